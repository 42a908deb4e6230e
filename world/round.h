// Rounded edges and corners: the tables built at start-up and the pieces the
// block drawing and the title block use.
#pragma once
#include "world/block.h"

// 5 points (y, z): a quarter circle of radius 50 from (0, -50) to (50, 0).
extern float* edgeProfile;
// 35 vertices (x, y, z) of a sphere octant of radius 50 (+y, -x, -z).
extern float* cornerMesh;

// Allocates and fills edgeProfile and cornerMesh (once, in video set-up).
void buildRoundGeometry();
// Frees them (shut-down).
void freeRoundGeometry();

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
