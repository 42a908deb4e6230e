// Rounded edges and corners: the pieces the block drawing and the title
// block use, made from the tables of engine/roundtables.h.
#pragma once
#include "engine/roundtables.h"
#include "world/block.h"

// One quarter cylinder of radius 50 along -x from 0 to -length, turned by
// turnX, turnZ, turnY quarter turns and placed at position.
void drawRoundEdge(int turnY, int turnZ, int turnX, Vec3 position, int texRepeat, float length);
// One sphere octant of radius 50, turned and placed like an edge.
void drawRoundCorner(int turnY, int turnZ, int turnX, Vec3 position);

// Where one piece of a rounded box goes: its quarter turns and place as the
// two functions above take them; an edge also has its texture repeat and
// length.
struct RoundPart {
    bool corner;
    int turnY, turnZ, turnX;
    Vec3 position;
    int texRepeat;
    float length;
};
// The pieces drawn in one call, each turned and placed on the way (no matrix
// of its own): the same surfaces as drawRoundEdge and drawRoundCorner give,
// up to the rounding of single precision.
void drawRoundPieces(const RoundPart* pieces, int count);
