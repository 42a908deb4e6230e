/*
 * Draws a craft with immediate-mode OpenGL and builds the volume of its shadow. Craft::draw turns
 * the craft's state into arguments, and drawCraftModel emits body, fin, engines, flames and
 * marker, with bodyRing and flameFan supplying vertices. The matrix is moved in place and moved
 * back at the end, and later parts rely on GL switches set by earlier ones, so order matters and
 * an early return would shift whatever is drawn next. For the shadow, drawShadow hands
 * countShadowVolume a callback that draws a stretched ring.
 */
#include "world/craftmodel.h"

#include <algorithm>
#include <cmath>

#include "engine/gl.h"
#include "engine/textures.h"
#include "world/craft.h"
#include "world/shadowpass.h"

namespace {
const float Pi = 3.14159265358979f;

struct BodyRingPoint {
    int radius;
    int y;
    float v;
};

// One ring of the body: two points per angle, each (q sin e, y, q cos e).
void bodyRing(float segments, BodyRingPoint first, BodyRingPoint second, bool normalsAtRim) {
    // Emits vertices only, so a quad strip must already be open. With 16 segments k runs from 0 to
    // 16, and the last angle repeats the first to close the band. end lies one step past the full
    // turn, so u climbs from 0 to 32/17, about 1.88.
    const float step = 2.0f * Pi / segments;
    const float end = (segments + 1.0f) * step;
    for (int k = 0; static_cast<float>(k) < segments + 1.0f; ++k) {
        const float e = static_cast<float>(k) * step;
        const float s = std::sin(e), c = std::cos(e);
        const float u = e * 2.0f / end;
        const BodyRingPoint points[2] = {first, second};
        for (const BodyRingPoint& p : points) {
            const int px = static_cast<int>(static_cast<float>(p.radius) * s);
            const int pz = static_cast<int>(static_cast<float>(p.radius) * c);
            if (normalsAtRim) glNormal3f(static_cast<float>(p.radius) * s, -80.0f, static_cast<float>(p.radius) * c);
            else glNormal3i(px, p.y, pz);
            glTexCoord2f(u, p.v);
            glVertex3i(px, p.y, pz);
        }
    }
}

// A fan from tip to a ring of count + 1 points (the last closes the ring)
// around (cx, -45) at z -170, starting at the top.
void flameFan(float tipX, float tipZ, float cx, float radius, int count) {
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(tipX, -30.0f, tipZ);
    for (int j = 0; j <= count; ++j) {
        const float a = static_cast<float>(j) * 2.0f * Pi / static_cast<float>(count);
        glVertex3f(cx + radius * std::sin(a), -45.0f + radius * std::cos(a), -170.0f);
    }
    glEnd();
}
}  // namespace

void drawCraftModel(int facing, int verticalSpeed, Vec3 previousPosition, Vec3 position, float redTint, float segments,
                    int speed, bool ghost) {
    // 1. Place and face the model.
    glTranslatef(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z));
    // r also scales the fin turn and the flame length. With facing 0 it is 0, so the fin stays
    // straight and the flames stay at their shortest.
    const int r = std::max(-1, std::min(1, facing));
    if (r < 0) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);

    // 2. Alpha.
    const float a = ghost ? 0.0f : 1.0f;

    // 3. Body radii from the vertical speed.
    const int h = verticalSpeed / 2;
    // A fall at -100 gives h = -50 and radii 200, 250 and 190; from -160 on the upper limits hold.
    // A jump at 125 gives 88, 138 and 78.
    const int w = std::min(150 - h, 230);
    const int d = std::min(200 - h, 280);
    const int c = std::min(140 - h, 220);

    // 4. Body: one quad strip through five rings.
    bindTexture(TexCraft);
    glBegin(GL_QUAD_STRIP);
    glColor4f(0.6f + redTint, 0.6f, 0.6f, a);
    bodyRing(segments, {w, -80, 0.01f}, {d, -100, 0.2f}, true);
    glColor4f(0.5f + redTint, 0.5f, 0.5f, a);
    bodyRing(segments, {d, -100, 0.2f}, {d, -130, 0.3f}, false);
    glColor4f(0.4f + redTint, 0.4f, 0.4f, a);
    bodyRing(segments, {d, -130, 0.33f}, {w, -150, 0.5f}, false);
    glColor4f(0.3f + redTint, 0.3f, 0.3f, a);
    // The two inner bands name their lower ring first, opposite to the outer ones. This flips the
    // winding so that they face the axis.
    bodyRing(segments, {c, -115, 0.25f}, {w, -80, 0.0f}, false);
    glColor4f(0.3f + redTint, 0.3f, 0.3f, a);
    bodyRing(segments, {w, -150, 0.5f}, {c, -115, 0.25f}, false);
    glEnd();

    // 5. The fin turns toward the sideways motion.
    const float finTurn = static_cast<float>(r) * static_cast<float>(position.x - previousPosition.x) / 10.0f;
    // A sideways move of 95 with r = 1 gives 9.5 degrees. The rotation lasts until the restore, so
    // engines, flames and marker turn too.
    glRotatef(finTurn, 0.0f, 1.0f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, a);
    // The fin is a single sheet seen from both sides. Culling is switched on afterwards, whatever
    // the caller had set.
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    const bool swapped = facing < 1;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < 16; ++i) {
        const int n = 120 - 6 * i;
        const float fy = 70.0f * std::sin(0.3f * static_cast<float>(i));
        const float fz = static_cast<float>(20 * i - 90);
        const float v = 0.025f * static_cast<float>(i) + 0.51f;
        glTexCoord2f(swapped ? 0.5f : 0.0f, v);
        glVertex3f(static_cast<float>(n), fy, fz);
        glTexCoord2f(swapped ? 0.0f : 0.5f, v);
        glVertex3f(static_cast<float>(-n), fy, fz);
    }
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);

    // 6. Engines: a cone and a rear disk on each side.
    for (int s = -1; s <= 1; s += 2) {
        const float ex = static_cast<float>(s * 100);
        glBegin(GL_TRIANGLE_FAN);
        glTexCoord2f(0.75f, 0.75f);
        glNormal3f(0.0f, -40.0f, 15.0f);
        glVertex3f(0.0f, -40.0f, 15.0f);
        float theta = 0.0f;
        for (int k = 0; k <= 16; ++k) {
            // The cone's rim runs from the top toward -x and the disk's toward +x, so each winds
            // counterclockwise seen from its own outer side.
            const float px = ex - 50.0f * std::sin(theta), py = 50.0f * std::cos(theta) - 45.0f;
            glTexCoord2f(0.5f, 0.5f + static_cast<float>(k) * 0.03125f);
            glNormal3f(px, py, -170.0f);
            glVertex3f(px, py, -170.0f);
            theta += Pi / 8.0f;
        }
        glEnd();

        glBegin(GL_TRIANGLE_FAN);
        glTexCoord2f(0.875f, 0.75f);
        glNormal3f(ex, -45.0f, -165.0f);
        glVertex3f(ex, -45.0f, -165.0f);
        for (int k = 0; k <= 16; ++k) {
            const float t = static_cast<float>(k) * 2.0f * Pi / 16.0f;
            const float px = ex + 50.0f * std::sin(t), py = -45.0f + 50.0f * std::cos(t);
            glTexCoord2f(0.875f + 0.125f * std::sin(t), 0.75f + 0.25f * std::cos(t));
            glNormal3f(px, py, -165.0f);
            glVertex3f(px, py, -165.0f);
        }
        glEnd();
    }

    // 7. Flames, as long as the last forward move.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    const bool forward = previousPosition.z * r < position.z * r;
    float length = static_cast<float>((position.z - previousPosition.z) * r);
    if (ghost) length *= 0.5f;
    float tip = -165.0f;
    // A forward move of 300 puts the tip at -465, or at -315 for a ghost, whose length is already
    // halved; from 500 on it stays at -665.
    if (forward) tip = length >= 500.0f ? -665.0f : -165.0f - length;
    glColor4f(static_cast<float>(speed / 500) + 0.1f, static_cast<float>(speed / 900) + 0.1f, 0.0f, 0.0f);
    for (int s = -1; s <= 1; s += 2) flameFan(static_cast<float>(s * 90), tip, static_cast<float>(s * 100), 33.0f, 7);
    if (forward) {
        glEnable(GL_BLEND);
        const float outer = 1.5f * length >= 500.0f ? -670.0f : -170.0f - 1.5f * length;
        glColor4f(0.3f + static_cast<float>(speed / 600), 0.2f, 0.2f, 0.0f);
        for (int s = -1; s <= 1; s += 2)
            flameFan(static_cast<float>(s * 80), outer, static_cast<float>(s * 100), 45.0f, 16);
        // After a forward move blending is off on return, even if the caller had turned it on.
        glDisable(GL_BLEND);
    }

    // 8. The marker above player crafts.
    if (facing >= -1 && facing <= 1 && !ghost) {
        // The test uses the raw facing, not r: a value such as 2 still faces +z but gets no
        // marker.
        glColor4f(1.0f, 0.0f, 0.0f, 0.8f);
        glBegin(GL_TRIANGLES);
        glVertex3i(0, 500, 0);
        glVertex3i(300, 1400, 0);
        glVertex3i(-300, 1400, 0);
        glEnd();
    }

    // 9. Restore.
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    // Both rotations are about y, so either can be undone first; the translation came before them
    // and must be undone last.
    if (r < 0) glRotatef(-180.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(-finTurn, 0.0f, 1.0f, 0.0f);
    glTranslatef(-static_cast<float>(position.x), -static_cast<float>(position.y), -static_cast<float>(position.z));
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Craft::draw() const {
    // Health 97 gives a tint of 0.3, which takes the first band's red from 0.6 to 0.9. Healing can
    // reach 101, where the tint is slightly negative.
    drawCraftModel(side, v_speed, previousPosition(), positionValue(), static_cast<float>(100 - health) / 10.0f, 16.0f,
                   f_speed, false);
}

namespace {
// The shadow ring: radius 200 in 30-degree steps from +z toward +x, as (x, z).
const int ShadowRing[12][2] = {{0, 200},  {99, 173},   {173, 100},   {200, 0},  {173, -99},  {100, -173},
                               {0, -200}, {-99, -173}, {-173, -100}, {-200, 0}, {-173, 100}, {-99, 173}};
}  // namespace

// A null direction means straight down. The far ring uses the same angles as ShadowRing, so equal
// indices pair up: straight down, index 3 joins (200, -90, 0) to (200, -10000, 0).
void Craft::drawShadowVolume(const ShadowDir* direction) const {
    const ShadowDir dir = direction ? *direction : ShadowDir{0.0f, -1.0f, 0.0f};
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    int extruded[12][3];
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * Pi / 6.0f;
        extruded[i][0] = static_cast<int>(10000.0f * dir.x + 200.0f * std::sin(angle));
        extruded[i][1] = static_cast<int>(10000.0f * dir.y);
        extruded[i][2] = static_cast<int>(10000.0f * dir.z + 200.0f * std::cos(angle));
    }
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= 12; ++k) {
        // Index 12 wraps to 0, which closes the side wall.
        const int i = k % 12;
        glVertex3i(ShadowRing[i][0], -90, ShadowRing[i][1]);
        glVertex3i(extruded[i][0], extruded[i][1], extruded[i][2]);
    }
    glEnd();
    glBegin(GL_POLYGON);
    for (int k = 0; k <= 12; ++k) glVertex3i(ShadowRing[k % 12][0], -90, ShadowRing[k % 12][1]);
    glEnd();
    glTranslatef(-static_cast<float>(x), -static_cast<float>(y), -static_cast<float>(z));
}

void Craft::drawShadow(const ShadowDir* direction) const {
    countShadowVolume([&] { drawShadowVolume(direction); });
}
