// The rounded-geometry tables: a quarter circle and a sphere octant of
// radius 50, built once at start-up. The rounded pieces of the block drawing
// (world/round.h) are made from them.
#pragma once

// 5 points (y, z): a quarter circle of radius 50 from (0, -50) to (50, 0).
extern float* edgeProfile;
// 35 vertices (x, y, z) of a sphere octant of radius 50 (+y, -x, -z).
extern float* cornerMesh;

// Allocates and fills edgeProfile and cornerMesh (once, in video set-up).
void buildRoundGeometry();
// Frees them (shut-down).
void freeRoundGeometry();
