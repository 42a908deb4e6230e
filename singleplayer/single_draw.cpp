// The campaign player's drawing: the scene with the markers of checkpoints,
// launchers and triggers, the ball-game bat, the run clock, the progress bar
// with the spare lives, the banners and the debug overlay.
#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "singleplayer/opponents.h"
#include "singleplayer/single.h"
#include "singleplayer/timeattack.h"
#include "world/craftmodel.h"
#include "world/markers.h"
#include "world/scenedraw.h"

namespace {
// The craft within 200 of a block's x and z extent.
bool craftNear(const Craft& c, const Block& b) {
    const long long x = c.x, z = c.z;
    return static_cast<long long>(b.x) - b.sizeX - 200 <= x && x <= static_cast<long long>(b.x) + 200 &&
           static_cast<long long>(b.z) - 200 <= z && z <= static_cast<long long>(b.z) + b.sizeZ + 200;
}

// One piece of a banner: the title image's u and v (top, bottom) over a
// window rectangle (fractions of the window, y bottom and top).
struct BannerPiece {
    float uLeft, uRight, vTop, vBottom;
    double left, right, bottom, top;
};
const BannerPiece checkpointBanner[] = {{0.5f, 0.9f, 0.93f, 1.0f, 0.362, 0.662, 0.705, 0.762}};
const BannerPiece easyBanner[] = {{0.0f, 0.8f, 0.84f, 0.92f, 0.267, 0.767, 0.705, 0.762}};
const BannerPiece mediumBanner[] = {{0.2f, 0.8f, 0.84f, 0.92f, 0.43, 0.87, 0.705, 0.762},
                                    {0.0f, 0.3f, 0.93f, 1.0f, 0.17, 0.417, 0.709, 0.758}};
const BannerPiece hardBanner[] = {{0.2f, 0.8f, 0.84f, 0.92f, 0.383, 0.823, 0.705, 0.762},
                                  {0.31f, 0.48f, 0.93f, 1.0f, 0.22, 0.365, 0.709, 0.757}};

void drawDiamond(int cx, int cy, int halfWidth, int halfHeight) {
    glBegin(GL_QUADS);
    glVertex2i(cx, cy - halfHeight);
    glVertex2i(cx + halfWidth, cy);
    glVertex2i(cx, cy + halfHeight);
    glVertex2i(cx - halfWidth, cy);
    glEnd();
}
}  // namespace

void Single::draw() {
    const int cz = craft.z;
    const int drawDist = settings[SetDrawDist];
    drawSinglePlayerScene(craft, modeLevel);

    // Here the shadows come before the halos.
    if (settings[SetShadows] != 0 && !glowPass) drawStencilShadows(modeLevel, craft, settings[SetShadowDist]);
    // Blending is off after the halos, also in the glow pass.
    if (settings[SetGlow] != 0) drawSinglePlayerHalos(modeLevel, cz, drawDist, false);
    passDone("halos");

    drawSmokeAndSparks(craft, rules.source);
    drawOpponents(modeLevel);
    drawJumpBurst(craft, rules.source.ticks());
    passDone("puffs and opponents");

    // The markers of the whole level, wherever the craft is.
    const SinglePlayerSlots s = craft.campaign();
    const bool ballGame = s.specialState == BallGameRunning;
    for (int i = 0; i < objectCount; ++i) {
        const Block* b = levelObjects[i].block;
        if (!b || b->endX == 0) continue;
        if (BlockFlag::has(b->flags, BlockFlag::Checkpoint)) drawGate(b->x, b->x - b->sizeX, b->y, b->endY, cz);
        if (BlockFlag::has(b->flags, BlockFlag::Launcher)) {
            // The running ball game draws its own paddle.
            if (!(ballGame && craftNear(craft, *b))) drawPaddle(b->endX, b->y, b->endY);
        } else if (!bonusActive && BlockFlag::has(b->flags, BlockFlag::BonusTrigger)) {
            drawStar(0, Vec3{b->endX, b->y + 200, b->endY}, 0.6f, 0, 0);
        } else if (!rivalActive && BlockFlag::has(b->flags, BlockFlag::RivalTrigger)) {
            const Vec3 p = {b->endX, b->y + 200, b->endY};
            drawCraftModel(1, 0, p, p, 0, 16, 0, false);
        }
    }

    passDone("markers");

    if (ballGame) {
        // The bat: 900 wide and 100 high, 50 to 150 below the craft, 250
        // ahead of it.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glColor3f(0, 0, 1);
        const int x = craft.x, y = craft.y, z = craft.z + 250;
        glBegin(GL_QUADS);
        glVertex3i(x - 450, y - 150, z);
        glVertex3i(x - 450, y - 50, z);
        glVertex3i(x + 450, y - 50, z);
        glVertex3i(x + 450, y - 150, z);
        glEnd();
        glEnable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
    }

    if (!glowPass) drawRunClock(craft);  // text draws nothing in the glow pass
    glDisable(GL_LIGHTING);
    drawProgress();
    glEnable(GL_LIGHTING);

    if (messageTimer > 0) {
        const BannerPiece* pieces = nullptr;
        int count = 0;
        switch (messageKind) {
        case 0: pieces = checkpointBanner, count = 1; break;
        case 1: pieces = easyBanner, count = 1; break;
        case 2: pieces = mediumBanner, count = 2; break;
        case 3: pieces = hardBanner, count = 2; break;
        default: break;
        }
        const int W = settings[SetWidth];
        const int H = settings[SetHeight];
        for (int k = 0; k < count; ++k) {
            const BannerPiece& p = pieces[k];
            drawTitlePiece(int(p.left * W), int(p.bottom * H), int(p.right * W), int(p.top * H), p.uLeft, p.uRight,
                           p.vTop, p.vBottom, 1, 0, 0.5f);
        }
    }
    passDone("bat, HUD");
}

void Single::drawProgress() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    const Block* first = objectCount > 0 ? levelObjects[0].block : nullptr;
    const Block* last = objectCount > 0 ? levelObjects[objectCount - 1].block : nullptr;
    const int z0 = first ? first->z : 0;
    const int zEnd = last ? last->z + last->sizeZ : 0;

    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    beginWindow2D();
    const int barLeft = int(0.2 * W), barBottom = int(0.95 * H), barTop = int(0.96 * H);
    glColor3f(0, 0.6f, 0);
    glBegin(GL_QUADS);
    glVertex2i(barLeft, barBottom);
    glVertex2i(int(0.2 * W + progressBarLength(z0, zEnd, craft.z) * W), barBottom);
    glVertex2i(int(0.2 * W + progressBarLength(z0, zEnd, craft.z) * W), barTop);
    glVertex2i(barLeft, barTop);
    glEnd();
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_STRIP);
    glVertex2i(barLeft, barTop);
    glVertex2i(barLeft, barBottom);
    glVertex2i(int(0.8 * W), barBottom);
    glVertex2i(int(0.8 * W), barTop);
    glVertex2i(barLeft, barTop);
    glEnd();

    glBegin(GL_LINES);
    for (int i = 0; i < checkpointCount && checkpointZ; ++i) {
        const float x = checkpointTickX(z0, zEnd, checkpointZ[i]);
        if (x < 0) continue;  // no span to place it in
        glVertex2i(int(x * W), barBottom);
        glVertex2i(int(x * W), barTop);
    }
    glEnd();

    // The spare lives, each diamond drawn twice: the inner one is brighter
    // where the two add up (in the glow pass they are not blended).
    if (glowPass) glDisable(GL_BLEND);
    glColor3f(0.8f, 0, 0.1f);
    const int spare = craft.campaign().lives - 1;
    for (int i = 0; i < spare; ++i) {
        const int cx = int(0.82 * W + 0.03 * W * i), cy = int(0.955 * H);
        drawDiamond(cx, cy, int(0.01 * W), int(0.005 * H));
        drawDiamond(cx, cy, int(0.015 * W), int(0.01 * H));
    }

    glColor3f(1, 1, 1);
    glDisable(GL_BLEND);
    endWindow2D();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    if (debugMode && !glowPass) drawDebug();
}

void Single::drawDebug() {
    const char* const labels[DebugLineCount] = {"f_speed: \t", "s_speed: \t", "v_speed: \t", "ypos: \t",
                                                "health: \t",  "fps: \t\t",   "Msg: \t\t"};
    drawSinglePlayerDebug(craft, labels);
}
