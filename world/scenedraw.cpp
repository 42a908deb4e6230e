#include "world/scenedraw.h"

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "world/blockwalks.h"
#include "world/modepieces.h"
#include "world/shadowpass.h"

float windowAspect() {
    const int width = glowPass ? savedScreenWidth : settings[SetWidth];
    const int height = glowPass ? savedScreenHeight : settings[SetHeight];
    return height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 4.0f / 3.0f;
}

void applyCameraProjection(const Camera& camera, float aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camera.fov, aspect, 50.5, 400000.0);
    glMatrixMode(GL_MODELVIEW);
}

void lookThroughCamera(const Camera& camera) {
    const Vec3 look = cameraLookPoint(camera);
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, look.x, look.y, look.z, camera.up.x, camera.up.y,
              camera.up.z);
}

void drawNearBlocks(const ModeLevel& level, int cz, int drawDist) {
    forNearBlocks(level, cz, drawDist, [cz](const Block& b) { b.draw(false, b.z - cz); });
}

const HaloStyle singlePlayerHalos = {{0.8f, 0, 0, 0.3f}, 100, {0, 0, 1, 0.2f}, 100};

const HaloStyle twoPlayerHalos = {{1, 0, 0, 1}, 150, {0, 0, 1, 1}, 100};

void drawHalos(const ModeLevel& level, int z, int drawDist, const HaloStyle& style, int direction) {
    auto halo = [&style](const LevelObject& slot) {
        const Halo halo = haloOf(slot);
        if (halo == Halo::None) return;
        const float* colour = halo == Halo::Red ? style.red : style.blue;
        const int growth = halo == Halo::Red ? style.redGrowth : style.blueGrowth;
        glColor4f(colour[0], colour[1], colour[2], colour[3]);
        Block grown = *slot.block;
        grown.sizeX += 2 * growth;
        grown.sizeY += 2 * growth;
        grown.sizeZ += 2 * growth;
        grown.x += growth;
        grown.y += growth;
        grown.z -= growth;
        grown.draw(true, 0);
        glColor3f(1, 1, 1);
    };
    if (direction < 0) forBlocksAheadTowardMinusZ(level, z, drawDist, halo);
    else forBlocksAhead(level, z, drawDist, halo);
}

void drawStencilShadows(const ModeLevel& level, const Craft& craft, int shadowDist) {
    beginShadowVolumes();
    ShadowDir dir = {0.0f, -1.0f, 0.0f};
    forNearBlocks(level, craft.z, shadowDist, [&dir](const Block& b) { b.drawShadow(&dir); });
    craft.drawShadow(&dir);
    darkenShadowedPixels();
}

void drawCraftShadows(const Craft& first, const Craft& second) {
    beginShadowVolumes();
    ShadowDir dir = {0.0f, -1.0f, 0.0f};
    first.drawShadow(&dir);
    second.drawShadow(&dir);
    darkenShadowedPixels();
}

void drawSmokeAndSparks(Craft& craft, StepSource& source) {
    const int n = renewSmokeAndSparks(craft, source);
    for (int i = 0; i < n; ++i) drawPuff(craft.puffs[i]);
}

void drawJumpBurst(const Craft& craft, uint32_t now) {
    const SmokePuff& burst = craft.puffs[JumpBurstPuff];
    if (burst.expiry > static_cast<int>(now)) drawPuff(burst);
}
