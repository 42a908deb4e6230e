// The race's drawing: the two halves of the split screen, each with its
// heads-up display, and the debug overlay over both. It only draws: the
// bump, the race's end and the field of view are the update's.
#include <cstdio>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "twoplayer/racem.h"
#include "world/blockwalks.h"
#include "world/scenedraw.h"

namespace {
// The blocks are lit, and a lit surface takes its colour from its material,
// not from glColor: the shade k scales GL's default material (ambient 0.2,
// diffuse 0.8), so 1 draws a block as every mode does and 0.3 darkens it.
void shadeBlocks(float k) {
    const GLfloat ambient[4] = {0.2f * k, 0.2f * k, 0.2f * k, 1.0f};
    const GLfloat diffuse[4] = {0.8f * k, 0.8f * k, 0.8f * k, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glColor3f(k, k, k);
}
}  // namespace

void RaceM::draw() {
    if (!hasLevel()) return;
    const int64_t farthest = farthestReach(craftA, craftB, rulesA.startZ());
    drawHalf(ScreenHalf::Lower, craftA, craftB, farthest);
    drawHalf(ScreenHalf::Upper, craftB, craftA, farthest);
    useWholeViewport();
    if (debugMode) drawDebugInfo();
}

void RaceM::drawHalf(ScreenHalf half, Craft& view, Craft& other, int64_t farthest) {
    applyCameraProjection(view.camera, halfAspect());
    glLoadIdentity();
    lookThroughCamera(view.camera);
    glColor3f(1, 1, 1);
    useHalfViewport(half);
    drawBackground(TexSpace4, 1);

    // The blocks from the far end toward the start; those beyond the farthest
    // point either craft has reached are drawn darker.
    const int ez = view.camera.eye.z;
    const int drawDist = settings[SetDrawDist];
    const int cz = view.z;
    bool bright = false;
    shadeBlocks(0.3f);
    forBlocksAhead(modeLevel, ez, drawDist, [cz, farthest, &bright](const LevelObject& slot) {
        const Block& b = *slot.block;
        if (!bright && b.z <= farthest) {
            bright = true;
            shadeBlocks(1.0f);
        }
        b.draw(false, b.z - cz);
    });
    if (!bright) shadeBlocks(1.0f);

    view.draw();
    other.draw();

    if (settings[SetShadows] != 0 && !glowPass && settings[SetDetails] > 1) {
        // The crafts' shadows only: the race draws none of the blocks.
        drawCraftShadows(view, other);
    }

    if (settings[SetGlow] != 0 && !glowPass) {
        glEnable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        drawHalos(modeLevel, ez, drawDist, twoPlayerHalos);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glDisable(GL_BLEND);
    }

    // Only the jump bursts: the race draws no smoke or sparks.
    const uint32_t now = rulesA.source.ticks();
    drawJumpBurst(craftB, now);
    drawJumpBurst(craftA, now);

    drawHud(view);
}

void RaceM::drawHud(const Craft& view) {
    // The window's projection inside the half: fractions of the half, text
    // squeezed to half its height.
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    char text[64];
    std::snprintf(text, sizeof text, "Points: %d", view.race().points);
    drawText(int(0.75 * W), int(0.1 * H), text, 0.9f, 1, 1, 1);
    std::snprintf(text, sizeof text, "Distance: %lld", static_cast<long long>(raceHudDistance(view, rulesA.startZ())));
    drawText(int(0.75 * W), int(0.05 * H), text, 0.9f, 1, 1, 1);

    const int spare = spareLives(view);
    if (spare <= 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    beginWindow2D();
    glColor3f(0.8f, 0.0f, 0.1f);
    auto diamonds = [&](double inner, double outer, double halfHeight) {
        glBegin(GL_QUADS);
        for (int i = 0; i < spare; ++i) {
            const double x = 0.82 + 0.03 * i;
            glVertex2i(int(x * W), int((0.96 - halfHeight) * H));
            glVertex2i(int((x + outer) * W), int(0.96 * H));
            glVertex2i(int(x * W), int((0.96 + halfHeight) * H));
            glVertex2i(int((x - inner) * W), int(0.96 * H));
        }
        glEnd();
    };
    diamonds(0.01, 0.01, 0.01);
    glEnable(GL_BLEND);
    diamonds(0.015, 0.015, 0.015);
    glDisable(GL_BLEND);
    endWindow2D();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
}

void RaceM::drawDebugInfo() { drawTwoCraftDebug(craftB, craftA); }
