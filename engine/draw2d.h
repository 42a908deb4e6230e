// 2D and effect helpers shared by the screens.
#pragma once
#include <cstdint>
#include "engine/gl.h"

struct SmokePuff {
    int32_t x, y, z;
    int32_t expiry;
    int32_t frame;
    float r, g, b;
    float scaleX, scaleY, scaleZ;
};

extern GLuint puffListBase;

float minFloat(float a, float b);
void drawBackground(int texture, int middleHalf);
void buildPuffLists();
void drawPuff(SmokePuff puff);
void drawIcon(int x, int top, int icon);
void drawFrame(int x, int top, int width, int height, float r, float g, float b);
