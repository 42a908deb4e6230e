// The craft model: a hovering ring body with a fin, two engines, exhaust
// flames and, for player crafts, a red marker triangle above it.
#pragma once
#include "world/block.h"

// Draws the model at position (craft-local: +z forward, +y up).
//  facing           the craft's side or a fixed value: below 0 turns the model
//                   to face -z; -1, 0 and 1 show the marker
//  verticalSpeed    widens the body while falling, narrows it while rising
//  previousPosition the position before the last move: the fin turns with the
//                   sideways motion and the flames grow with the forward one
//  redTint          added to the red of the body
//  segments         number of sides of the body's rings
//  speed            the forward speed, for the flame colours
//  ghost            alpha 0, half-length flames, no marker
// Callers set blending as they need it. Leaves the colour white, lighting and
// texturing on.
void drawCraftModel(int facing, int verticalSpeed, Vec3 previousPosition, Vec3 position, float redTint, float segments,
                    int speed, bool ghost);
