// One smoke puff, spark or jump burst of a craft: where it is drawn, until
// when (SDL ticks in ms), with which frame of the puff image, tint and scale.
#pragma once
#include <cstdint>

struct SmokePuff {
    int32_t x, y, z;
    int32_t expiry;
    int32_t frame;
    float r, g, b;
    float scaleX, scaleY, scaleZ;
};
