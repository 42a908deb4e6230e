// The opponents' drawing in the campaign's world view: the ball game's
// paddle and ball, the rival with its damage smoke and jump burst, the bonus
// craft's star, and in debug mode the rival's keys and reaches and the route
// plan. It changes only drawing state and the rival's smoke puffs.
#include <algorithm>
#include <cmath>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "singleplayer/opponents.h"
#include "singleplayer/rival_route.h"
#include "world/markers.h"
#include "world/modepieces.h"

namespace {
// One point of the ball body's profile: its radius, its depth below the
// centre and its texture t.
struct ProfilePoint {
    float radius;
    int depth;
    float t;
};

// A band of the profile from one point to another, swept around the axis.
void sweepBand(int x, int y, int z, int segments, const ProfilePoint& from, const ProfilePoint& to) {
    const float step = 2.0f * 3.14159265f / static_cast<float>(segments);
    const float end = static_cast<float>(segments + 1) * step;
    for (int k = 0; k <= segments; ++k) {
        const float a = static_cast<float>(k) * step;
        const float sinA = std::sin(a), cosA = std::cos(a);
        for (const ProfilePoint* p : {&from, &to}) {
            const int rx = static_cast<int>(p->radius * sinA), rz = static_cast<int>(p->radius * cosA);
            glNormal3i(rx, p->depth, rz);
            glTexCoord2f(a * 4.0f / end, p->t);
            glVertex3i(x + rx, y - p->depth, z + rz);
        }
    }
}

// The fence around a slot's top at its stored place: h0 high at its far
// -x corner, 150 elsewhere.
void drawFence(const LevelObject* slot, float r, float g, float b, int h0) {
    if (!slot || !slot->block) return;
    const Block& k = *slot->block;
    const int minX = k.x - k.sizeX, farZ = k.z + k.sizeZ, y = k.y;
    glColor3f(r, g, b);
    glBegin(GL_QUAD_STRIP);
    glVertex3i(minX, y, farZ);
    glVertex3i(minX, y + h0, farZ);
    glVertex3i(minX, y, k.z);
    glVertex3i(minX, y + 150, k.z);
    glVertex3i(k.x, y, k.z);
    glVertex3i(k.x, y + 150, k.z);
    glVertex3i(k.x, y, farZ);
    glVertex3i(k.x, y + 150, farZ);
    glVertex3i(minX, y, farZ);
    glVertex3i(minX, y + h0, farZ);
    glEnd();
}

void drawLine(int x0, int y0, int z0, int x1, int y1, int z1) {
    glBegin(GL_LINES);
    glVertex3i(x0, y0, z0);
    glVertex3i(x1, y1, z1);
    glEnd();
}

void drawRival() {
    StepSource& source = opponentSource();
    // The damage smoke, renewed here from the ticks, so that it looks the
    // same at any frame rate.
    const int n = renewDamageSmoke(rival, source);
    for (int i = 0; i < n; ++i) drawPuff(rival.puffs[i]);
    const SmokePuff& burst = rival.puffs[JumpBurstPuff];
    if (burst.expiry > static_cast<int>(source.ticks())) drawPuff(burst);
    rival.draw();
    if (!debugMode) return;
    // Its keys and its reaches.
    const CraftKeys keys = craftKeySet(settings, 1);
    const int x = rival.x, y = rival.y, z = rival.z;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    if (rival.keyHeld(keys.left)) drawLine(x, y, z, x + 1500, y, z);
    if (rival.keyHeld(keys.right)) drawLine(x, y, z, x - 1500, y, z);
    if (rival.keyHeld(keys.jump)) drawLine(x, y, z, x, y + 1500, z);
    glColor3f(0, 1, 0);
    drawLine(x, y, z, x, y, z + jumpReach);
    drawLine(x, y, z, x + steerReachLeft, y, z + jumpReach);
    drawLine(x, y, z, x + steerReachRight, y, z + jumpReach);
    glColor3f(1, 1, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}
}  // namespace

void drawDiscBody(int x, int y, int z, int segments, float tintR, float tintG, float tintB, float scale, float alpha) {
    if (segments < 1) return;
    const float rA = std::min(150.0f * scale, 230.0f), rB = std::min(200.0f * scale, 280.0f),
                rC = std::min(140.0f * scale, 220.0f);
    const ProfilePoint p1{rA, 80, 0.0f}, p2{rB, 100, 0.16f}, p3{rB, 130, 0.33f}, p4{rA, 150, 0.5f}, p5{rC, 115, 0.25f};
    struct Band {
        const ProfilePoint& from;
        const ProfilePoint& to;
        float shade;
    };
    const Band bands[] = {{p1, p2, 0.6f}, {p2, p3, 0.5f}, {p3, p4, 0.4f}, {p5, p1, 0.3f}, {p4, p5, 0.3f}};
    glBegin(GL_QUAD_STRIP);
    for (const Band& b : bands) {
        glColor4f(b.shade + tintR, b.shade + tintG, b.shade + tintB, alpha);
        sweepBand(x, y, z, segments, b.from, b.to);
    }
    glEnd();
}

void Ball::draw() const {
    bindTexture(TexCraft, 0);
    drawDiscBody(pos.x, pos.y, pos.z, 16, 0.5f, -0.1f, -0.1f, 1.0f, 1.0f);
    if (spin == 0) return;
    if (!glowPass) glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const float scales[5] = {1.0f, 0.5f, 1.0f / 3.0f, 0.25f, 0.2f};
    for (int i = 0; i < 5; ++i)
        drawDiscBody(trail[i].x, trail[i].y, trail[i].z, 8, -0.45f, -0.45f, -0.3f, scales[i], 0.3f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    if (!glowPass) glDisable(GL_BLEND);
}

void drawOpponents(const ModeLevel& level) {
    level.check();
    const LevelView& view = level.view();
    if (ball && ball->launcher && ball->launcher->block) {
        const Block& l = *ball->launcher->block;
        drawPaddle(paddleX, l.y, l.endY);
        ball->draw();
    }
    if (rivalActive) drawRival();
    if (bonusActive) {
        // Translucent while faded; with wireframe on, blending stays on.
        const bool faded = bonusCraft.computer().fadeCountdown > 0;
        if (faded) glEnable(GL_BLEND);
        drawStar(bonusCraft.s_speed / 2, bonusCraft.positionValue(), 0.6f, 0, 0);
        if (faded && !wireframe) glDisable(GL_BLEND);
    }
    if (!debugMode || !(rivalActive || bonusActive)) return;
    // The route plan: the rival's slot, the targets and the obstacles.
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // A blockIndex left from a longer level is not shown.
    if (rivalBlockIndex > 0 && rivalBlockIndex < view.count()) drawFence(view.slot(rivalBlockIndex), 1, 1, 0, 100);
    drawFence(routeTarget, 0, 1, 0, 100);
    drawFence(routeNext, 0, 0.6f, 0, 150);
    for (LevelObject* o : nearObstacles) drawFence(o, 1, 1, 1, 150);
    for (LevelObject* o : farObstacles) drawFence(o, 1, 1, 1, 150);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
}
