// World markers: the ball-game paddle, the star and the checkpoint gate.
#pragma once
#include "world/block.h"

// The paddle marker at a point (a launcher block: marker x, its y, marker z).
void drawPaddle(int x, int y, int z);
// The star, turned by angle degrees about the vertical axis; standing 80 to
// 500 above position. Blending is left to the caller.
void drawStar(int angle, Vec3 position, float r, float g, float b);
// A checkpoint gate between leftX and rightX standing on y at z, opened by
// the viewing craft's z.
void drawGate(int leftX, int rightX, int y, int z, int craftZ);
// The gate doors' opening angle in degrees (0..90) for a gate at z.
int gateAngle(int z, int craftZ);
