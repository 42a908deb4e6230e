// The pieces of a mode's scene drawing that more than one mode draws the
// same way: the camera's projection and look, the block walks with their
// halos and shadows, and the craft's smoke, sparks and jump burst.
#pragma once
#include <cstdint>

#include "engine/utility.h"
#include "world/camera.h"
#include "world/craft.h"
#include "world/modelevel.h"

// The window's width over its height (4:3 without a height), also during the
// glow pass, whose settings hold the bloom size.
float windowAspect();

// The projection of a camera: perspective of its fov with the aspect, near
// 50.5, far 400000; the model-view matrix is current again.
void applyCameraProjection(const Camera& camera, float aspect);

// The look of a camera: from its eye at its target plus its look offset,
// with its up vector, on the current model-view matrix.
void lookThroughCamera(const Camera& camera);

// The single-player block walk (forNearBlocks) drawing each block with its
// detail for its distance ahead of cz.
void drawNearBlocks(const ModeLevel& level, int cz, int drawDist);

// The halos of the blocks ahead (forBlocksAhead): each red or blue block
// drawn grown on every side, plain, in its halo's colour, then the colour
// white. The caller switches blending on and texturing and lighting off
// before, and back after.
struct HaloStyle {
    float red[4];
    int redGrowth;
    float blue[4];
    int blueGrowth;
};
// The single-player halos: red (0.8, 0, 0) and blue (0, 0, 1), both grown
// by 100.
extern const HaloStyle singlePlayerHalos;
// The two-player modes' halos: red (1, 0, 0) grown by 150, blue (0, 0, 1)
// grown by 100.
extern const HaloStyle twoPlayerHalos;
// direction -1: the walk of a camera looking toward -z
// (forBlocksAheadTowardMinusZ).
void drawHalos(const ModeLevel& level, int z, int drawDist, const HaloStyle& style, int direction = 1);

// The single-player stencil shadows: the block shadows of the walk with
// Shadow-Dist, the craft's shadow, then the pixels in a shadow darkened. A
// block's volume is drawn only over the window rectangles where something
// drawn comes near it (world/shadowcull.h), which darkens the same pixels.
// halosDrawn: the halos were drawn before the shadows (they take shadow
// too).
void drawStencilShadows(const ModeLevel& level, const Craft& craft, int shadowDist, bool halosDrawn = false);

// The two-player modes' craft shadows (no block casts one): the shadow
// volumes of both crafts, first then second, then the pixels in a shadow
// darkened.
void drawCraftShadows(const Craft& first, const Craft& second);

// The smoke and sparks of the single-player modes (renewSmokeAndSparks,
// world/modepieces.h), drawn.
void drawSmokeAndSparks(Craft& craft, StepSource& source);
// The jump burst (puff 9) while it lasts at now.
void drawJumpBurst(const Craft& craft, uint32_t now);
