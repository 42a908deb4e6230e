// The castle attack's drawing: the two halves of the split screen (craftA's
// view below, craftB's above, looking the other way), each with the level,
// the items, both crafts, the mines, shields and push rings, the halos, the
// enemy castle's health in the scene and a small display; the debug overlay
// over both. It only draws: the mines, the bump, the push and the field of
// view are the update's.
#include <cstdio>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "twoplayer/castlem.h"
#include "world/blockwalks.h"
#include "world/markers.h"
#include "world/scenedraw.h"

void CastleM::draw() {
    if (!hasLevel()) return;
    drawHalf(ScreenHalf::Lower, craftA, craftB);
    drawHalf(ScreenHalf::Upper, craftB, craftA);
    useWholeViewport();
    if (debugMode) drawDebugInfo();
}

void CastleM::drawHalf(ScreenHalf half, Craft& view, Craft& other) {
    const bool upper = half == ScreenHalf::Upper;
    glLoadIdentity();
    lookThroughCamera(view.camera);
    useHalfViewport(half);
    applyCameraProjection(view.camera, halfAspect());
    drawBackground(upper ? TexSpace2 : TexSpace1, 1);

    drawBlocksAndItems(view);
    view.draw();
    other.draw();
    drawMines();

    if (settings[SetShadows] != 0 && !glowPass && settings[SetDetails] > 1) drawCraftShadows(craftA, craftB);

    if (settings[SetGlow] != 0 && !glowPass) {
        glEnable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        drawHalos(modeLevel, view.camera.eye.z, settings[SetDrawDist], twoPlayerHalos, upper ? -1 : 1);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
    }

    // Only the jump bursts: no smoke or sparks. Below they come after the
    // shields, above before them.
    const uint32_t now = rulesA.source.ticks();
    if (upper) {
        drawJumpBurst(craftB, now);
        drawJumpBurst(craftA, now);
    }
    drawShields(view, other);
    if (!upper) {
        drawJumpBurst(craftB, now);
        drawJumpBurst(craftA, now);
    }

    drawCastleHealth(view);
    drawHud(view);
}

void CastleM::drawBlocksAndItems(const Craft& view) {
    const int ez = view.camera.eye.z;
    const int drawDist = settings[SetDrawDist];
    const int cz = view.z;
    const bool towardMinusZ = view.side < 0;
    auto draw = [this, cz, towardMinusZ](const LevelObject& slot) {
        const Block& b = *slot.block;
        b.draw(false, towardMinusZ ? cz - b.z : b.z - cz);
        if (b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::PowerupItem) && slot.itemTimer <= 0 && powerups)
            drawStar(itemAngle + b.z % 70, Vec3{b.endX, b.y + 200, b.endY}, 1, 1, 0);
    };
    if (towardMinusZ) forBlocksAheadTowardMinusZ(modeLevel, ez, drawDist, draw);
    else forBlocksAhead(modeLevel, ez, drawDist, draw);
}

void CastleM::drawMines() {
    bindTexture(TexWall);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    for (const Craft* c : {&craftA, &craftB}) {
        const Vec3& m = c->mine;
        if (m.x == 0 && m.y == 0 && m.z == 0) continue;
        // A wall across the track, 1600 wide and 700 high.
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3i(m.x - 800, m.y, m.z);
        glTexCoord2f(1, 0);
        glVertex3i(m.x + 800, m.y, m.z);
        glTexCoord2f(1, 1);
        glVertex3i(m.x + 800, m.y + 700, m.z);
        glTexCoord2f(0, 1);
        glVertex3i(m.x - 800, m.y + 700, m.z);
        glEnd();
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
}

namespace {
// A craft's shield and push ring, each a quad of the shield image standing
// across the track at dz from the craft (toward the camera of the half).
void drawShieldOf(const Craft& c, int dz) {
    if (c.castle().shieldTimer <= 0) return;
    const int z = c.z + dz;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3i(c.x + 400, c.y - 300, z);
    glTexCoord2f(1, 1);
    glVertex3i(c.x - 400, c.y - 300, z);
    glTexCoord2f(1, 0);
    glVertex3i(c.x - 400, c.y + 500, z);
    glTexCoord2f(0, 0);
    glVertex3i(c.x + 400, c.y + 500, z);
    glEnd();
}

void drawPushRingOf(const Craft& c, int dz) {
    const int timer = c.castle().pushTimer;
    if (timer <= 0) return;
    // 200 across its middle at the push's start, 1000 in its last step.
    const int s = 1200 - 200 * timer;
    const int z = c.z + dz;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3i(c.x + s, c.y - s, z);
    glTexCoord2f(1, 1);
    glVertex3i(c.x - s, c.y - s, z);
    glTexCoord2f(1, 0);
    glVertex3i(c.x - s, c.y + s, z);
    glTexCoord2f(0, 0);
    glVertex3i(c.x + s, c.y + s, z);
    glEnd();
}
}  // namespace

void CastleM::drawShields(const Craft& view, const Craft& other) {
    // Every quad stands between the crafts and this half's camera: toward -z
    // below, toward +z above. The view's own craft's quads are drawn over
    // everything, the other's hidden by nearer blocks.
    const int toward = view.side < 0 ? 1 : -1;
    bindTexture(TexShield);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glColor3f(1, 1, 1);
    if (view.side > 0) {
        glDisable(GL_DEPTH_TEST);
        drawShieldOf(view, 400 * toward);
        drawPushRingOf(view, 300 * toward);
        glEnable(GL_DEPTH_TEST);
        drawPushRingOf(other, 300 * toward);
        drawShieldOf(other, 400 * toward);
    } else {
        drawShieldOf(other, 400 * toward);
        drawPushRingOf(other, 300 * toward);
        glDisable(GL_DEPTH_TEST);
        drawShieldOf(view, 400 * toward);
        drawPushRingOf(view, 300 * toward);
        glEnable(GL_DEPTH_TEST);
    }
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
}

void CastleM::drawCastleHealth(const Craft& view) {
    // Over the enemy castle's end of the map: the last slot below, slot 0
    // above, the number standing centred over that block's middle.
    const bool below = view.side > 0;
    const int health = (below ? craftB : craftA).castle().castleHealth;
    const Block* s = modeLevel.view().block(below ? slotCount() - 1 : 0);
    if (!s) return;
    const int offset = health > 9 ? 1100 : 500;
    const int x = s->x - s->sizeX / 2 + (below ? offset : -offset);
    const int z = below ? s->z + s->sizeZ - 500 : s->z + 500;
    char text[16];
    std::snprintf(text, sizeof text, "%d", health);
    drawText3D(view.camera.eye.z, x, s->y + 6150, z, text, 1, 1, 1, 8);
}

void CastleM::drawHud(const Craft& view) {
    // The window's projection inside the half: fractions of the half,
    // squeezed to half its height.
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    drawIcon(int(0.9 * W), int(0.1 * H), view.castle().heldPowerup);
    char text[16];
    std::snprintf(text, sizeof text, "%d", view.castle().castleHealth);
    drawText(int(0.95 * W), int(0.1 * H), text, 1.0f, 1, 1, 1);
}

void CastleM::drawDebugInfo() { drawTwoCraftDebug(craftB, craftA); }
