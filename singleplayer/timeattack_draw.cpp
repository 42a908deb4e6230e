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

void drawSinglePlayerScene(const Craft& craft, const ModeLevel& level) {
    applyCameraProjection(craft.camera, windowAspect());
    lookThroughCamera(craft.camera);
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

    drawSmokeAndSparks(craft, rules.source);
    drawJumpBurst(craft, rules.source.ticks());

    SinglePlayerSlots s = craft.timeAttack();
    if (ghostLoaded && s.timerState != 0) {
        glEnable(GL_BLEND);
        drawCraftModel(1, 0, Vec3{ghostPrevPos.x, ghostPrevPos.y, ghostPrevPos.z},
                       Vec3{ghostPos.x, ghostPos.y, ghostPos.z}, 1.0f, 8, 0, true);
        glDisable(GL_BLEND);
    }

    drawHud();
    passDone("puffs, ghost, HUD");
}

void drawRunClock(const Craft& craft) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    ConstSinglePlayerSlots s = craft.timeAttack();
    char text[16];
    std::snprintf(text, sizeof text, "%2d:", s.minutes);
    drawText(int(0.78 * W), int(0.06 * H), text, 1.0f, 0.9f, 0.9f, 0.9f);
    std::snprintf(text, sizeof text, "%2d:", s.seconds);
    drawText(int(0.84 * W), int(0.06 * H), text, 1.0f, 0.9f, 0.9f, 0.9f);
    std::snprintf(text, sizeof text, "%2d", s.msPart / 10);
    drawText(int(0.9 * W), int(0.06 * H), text, 1.0f, 0.9f, 0.9f, 0.9f);
}

void TimeAttack::drawHud() {
    if (glowPass) return;  // text draws nothing in the glow pass
    const int H = settings[SetHeight];
    drawRunClock(craft);
    if (!debugMode) return;
    char text[300];
    struct Line {
        const char* format;
        int value;
        double y;
    };
    const Line lines[] = {
        {"f_speed:    %d", craft.f_speed, 0.977}, {"s_speed:    %d", craft.s_speed, 0.957},
        {"v_speed:    %d", craft.v_speed, 0.937}, {"ypos:       %d", craft.y, 0.918},
        {"health:     %d", craft.health, 0.898},  {"fps:        %d", fps, 0.879},
    };
    for (const Line& l : lines) {
        std::snprintf(text, sizeof text, l.format, l.value);
        drawText(0, int(l.y * H), text, 0.6f, 1, 1, 0);
    }
    std::snprintf(text, sizeof text, "Msg:        %s", debugMessage);
    drawText(0, int(0.85 * H), text, 0.6f, 1, 1, 0);
}
