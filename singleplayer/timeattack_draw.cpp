// The time attack's drawing: the scene and the heads-up display.
#include "singleplayer/timeattack.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "singleplayer/ghost.h"
#include "world/craftmodel.h"
#include "world/scenedraw.h"

// Draws one frame of a run from the craft, the level view and the settings. TimeAttack::draw sets
// the order: scene, halos, shadows, smoke and sparks, the ghost, then the text, each layer over
// those before it. With the glow on, a frame is drawn twice, first with glowPass set, so drawing
// must leave the game as it was. The free functions take the craft and level as arguments, and
// blending, texturing and lighting pass from one step to the next as GL state.
void drawSinglePlayerScene(const Craft& craft, const ModeLevel& level) {
    applyCameraProjection(craft.camera, windowAspect());
    lookThroughCamera(craft.camera);
    // The mask keeps the index within 0 to 3, whatever levelBackground holds.
    drawBackground(levelBackgrounds[levelBackground & 3], 0);
    passDone("background");
    // The blocks, from the far end toward the start.
    drawNearBlocks(level, craft.z, settings[SetDrawDist]);
    passDone("blocks");
    craft.draw();
    passDone("craft");
}

void drawSinglePlayerHalos(const ModeLevel& level, int z, int drawDist, bool blendAfter) {
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    drawHalos(level, z, drawDist, singlePlayerHalos);
    glEnable(GL_LIGHTING);
    // With blendAfter the caller inherits blending switched on and has to end it itself.
    if (!blendAfter) glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void TimeAttack::draw() {
    const int cz = craft.z;
    const int drawDist = settings[SetDrawDist];
    drawSinglePlayerScene(craft, modeLevel);

    // In the glow pass blending stays on after the halos.
    if (settings[SetGlow] != 0) drawSinglePlayerHalos(modeLevel, cz, drawDist, glowPass);
    passDone("halos");

    // The shadows come after the halos, which take shadow too.
    if (settings[SetShadows] != 0 && !glowPass)
        drawStencilShadows(modeLevel, craft, settings[SetShadowDist], settings[SetGlow] != 0);

    // Smoke and burst take their time from the step source of the rules, not from a clock of their
    // own.
    drawSmokeAndSparks(craft, rules.source);
    drawJumpBurst(craft, rules.source.ticks());

    SinglePlayerSlots s = craft.timeAttack();
    // While the clock waits (timerState 0) no ghost is shown, even when one is loaded.
    if (ghostLoaded && s.timerState != 0) {
        glEnable(GL_BLEND);
        drawCraftModel(1, 0, Vec3{ghostPrevPos.x, ghostPrevPos.y, ghostPrevPos.z},
                       Vec3{ghostPos.x, ghostPos.y, ghostPos.z}, 1.0f, 8, 0, true);
        // This also ends the blending that the halos leave on in the glow pass, but only when a
        // ghost was drawn.
        glDisable(GL_BLEND);
    }

    drawHud();
    passDone("puffs, ghost, HUD");
}

// The three parts are placed separately at fractions of the window, rounded down: at a width of
// 1000 they start at x 780, 840 and 900.
void drawRunClock(const Craft& craft) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    ConstSinglePlayerSlots s = craft.timeAttack();
    char text[16];
    std::snprintf(text, sizeof text, "%2d:", s.minutes);
    drawText(int(0.78 * W), int(0.06 * H), text, 1.0f, 0.9f, 0.9f, 0.9f);
    std::snprintf(text, sizeof text, "%2d:", s.seconds);
    drawText(int(0.84 * W), int(0.06 * H), text, 1.0f, 0.9f, 0.9f, 0.9f);
    // Hundredths are cut, not rounded: msPart 567 shows 56.
    std::snprintf(text, sizeof text, "%2d", s.msPart / 10);
    drawText(int(0.9 * W), int(0.06 * H), text, 1.0f, 0.9f, 0.9f, 0.9f);
}

void TimeAttack::drawHud() {
    if (glowPass) return;  // text draws nothing in the glow pass
    drawRunClock(craft);
    if (!debugMode) return;
    const char* const labels[DebugLineCount] = {
        "f_speed:    ", "s_speed:    ", "v_speed:    ", "ypos:       ", "health:     ", "fps:        ", "Msg:        "};
    drawSinglePlayerDebug(craft, labels);
}

void drawSinglePlayerDebug(const Craft& craft, const char* const (&labels)[DebugLineCount]) {
    const int H = settings[SetHeight];
    // Values, rows and the first six labels are matched by index, so a new line needs an entry in
    // all three and a larger DebugLineCount.
    const int values[DebugLineCount - 1] = {craft.f_speed, craft.s_speed, craft.v_speed, craft.y, craft.health, fps};
    const double rows[DebugLineCount - 1] = {0.977, 0.957, 0.937, 0.918, 0.898, 0.879};
    char text[300];
    for (int i = 0; i < DebugLineCount - 1; ++i) {
        std::snprintf(text, sizeof text, "%s%d", labels[i], values[i]);
        drawText(0, int(rows[i] * H), text, 0.6f, 1, 1, 0);
    }
    // The last label belongs to the message. A full debugMessage of 255 characters after a label
    // of 12 still fits in text.
    std::snprintf(text, sizeof text, "%s%s", labels[DebugLineCount - 1], debugMessage);
    drawText(0, int(0.85 * H), text, 0.6f, 1, 1, 0);
}
