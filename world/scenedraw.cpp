#include "world/scenedraw.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "world/blockwalks.h"
#include "world/modepieces.h"
#include "world/shadowcull.h"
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
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, look.x, look.y, look.z, camera.up.x, camera.up.y, camera.up.z);
}

void drawNearBlocks(const ModeLevel& level, int cz, int drawDist) {
    // The software driver draws what it was sent only once it is flushed:
    // on a long level a flush every few dozen blocks lets its threads draw
    // the first blocks while the rest are being sent. The picture is the same.
    constexpr int blocksPerFlush = 32;
    int sent = 0;
    forNearBlocks(level, cz, drawDist, [cz, &sent](const Block& b) {
        b.draw(false, b.z - cz);
        if (++sent % blocksPerFlush == 0 && !plainDrawing) glFlush();
    });
}

const HaloStyle singlePlayerHalos = {{0.8f, 0, 0, 0.3f}, 100, {0, 0, 1, 0.2f}, 100};

const HaloStyle twoPlayerHalos = {{1, 0, 0, 1}, 150, {0, 0, 1, 1}, 100};

void drawHalos(const ModeLevel& level, int z, int drawDist, const HaloStyle& style, int direction) {
    // With texturing off a block's textures show nothing: the halos are
    // drawn without binding them (a bind costs the software driver more than
    // the halo).
    const bool bind = plainDrawing || glIsEnabled(GL_TEXTURE_2D);
    auto halo = [&style, bind](const LevelObject& slot) {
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
        grown.draw(true, 0, bind);
        glColor3f(1, 1, 1);
    };
    if (direction < 0) forBlocksAheadTowardMinusZ(level, z, drawDist, halo);
    else forBlocksAhead(level, z, drawDist, halo);
}

namespace {
// Window rectangles (left, bottom, width, height) joined while their joint
// rectangle is hardly larger than the two apart.
void joinRects(std::vector<WindowRect>& rects) {
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < rects.size() && !again; ++i)
            for (size_t j = i + 1; j < rects.size() && !again; ++j) {
                const WindowRect both = rects[i].joined(rects[j]);
                if (both.area() <= rects[i].area() + rects[j].area() + 64 * 64) {
                    rects[i] = both;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    again = true;
                }
            }
    }
}

bool boxRect(const WindowProjection& projection, const WorldBox& box, WindowRect& w) {
    return projection.rect(box.lo[0], box.lo[1], box.lo[2], box.hi[0], box.hi[1], box.hi[2], w.r);
}

// The rectangle of a box, or of its halves along its longest side where
// they cover clearly less of the window (a long box seen slanting), down to
// eighths.
bool addBoxRects(const WindowProjection& projection, const WorldBox& box, const WindowRect& whole, int depth,
                 std::vector<WindowRect>& rects) {
    if (whole.empty()) return true;
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (box.hi[a] - box.lo[a] > box.hi[axis] - box.lo[axis]) axis = a;
    if (depth < 3 && box.hi[axis] - box.lo[axis] > 400) {
        WorldBox half[2] = {box, box};
        const double middle = (box.lo[axis] + box.hi[axis]) / 2;
        half[0].hi[axis] = middle;
        half[1].lo[axis] = middle;
        WindowRect w[2];
        if (!boxRect(projection, half[0], w[0]) || !boxRect(projection, half[1], w[1])) return false;
        if ((w[0].area() + w[1].area()) * 4 < whole.area() * 3)
            return addBoxRects(projection, half[0], w[0], depth + 1, rects) &&
                   addBoxRects(projection, half[1], w[1], depth + 1, rects);
    }
    rects.push_back(whole);
    return true;
}

// The window rectangles where the given boxes show; false when one of them
// reaches the eye's plane.
bool windowRects(const WindowProjection& projection, const std::vector<WorldBox>& boxes,
                 std::vector<WindowRect>& rects) {
    rects.clear();
    for (const WorldBox& box : boxes) {
        WindowRect w;
        if (!boxRect(projection, box, w)) return false;
        if (!addBoxRects(projection, box, w, 0, rects)) return false;
    }
    joinRects(rects);
    return true;
}
}  // namespace

void drawStencilShadows(const ModeLevel& level, const Craft& craft, int shadowDist, bool halosDrawn) {
    beginShadowVolumes();
    ShadowDir dir = {0.0f, -1.0f, 0.0f};
    // Where the volumes lie on the window: no pixel outside is in shadow.
    ShadowedRect shadowed;
    const WindowProjection& projection = shadowed.projection();
    static std::vector<int> casters;
    casters.clear();
    forNearSlots(level, craft.z, shadowDist, [](int i, const Block&) { casters.push_back(i); });
    // Each volume only where something drawn comes near it (shadowcull.h),
    // while no pixel can count 255 volumes (the stencil would saturate).
    GLint depthBits = 0;
    if (!plainDrawing) glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    const bool cutting = !plainDrawing && casters.size() < 254 && depthBits > 0 && projection.nearPlane() > 0;
    const std::vector<WorldBox> extra = {drawnCraftBox(craft)};
    const double* eye = projection.eye();
    const OffsetReach offset = {{eye[0], eye[1], eye[2]}, projection.nearPlane(), depthBits, ShadowOffsetUnits};
    static std::vector<WorldBox> nearby;
    static std::vector<WindowRect> rects;
    bool scissored = false;
    for (int i : casters) {
        const Block& b = *level.view().block(i);
        const WorldBox volume = shadowVolumeBox(b, ShadowLength);
        const double* lo = volume.lo;
        const double* hi = volume.hi;
        // Only a volume wholly before the far plane.
        if (cutting && projection.beforeFarPlane(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2])) {
            surfacesNearVolume(level, i, volume, offset, halosDrawn, ownSurfacesLit(b, eye), extra, nearby);
            if (windowRects(projection, nearby, rects)) {
                if (!rects.empty() && !scissored) glEnable(GL_SCISSOR_TEST);
                scissored = scissored || !rects.empty();
                for (const WindowRect& w : rects) {
                    glScissor(w.r[0], w.r[1], w.r[2], w.r[3]);
                    b.drawShadow(&dir);
                    shadowed.addRect(w);
                }
                continue;
            }
        }
        if (scissored) glDisable(GL_SCISSOR_TEST);
        scissored = false;
        b.drawShadow(&dir);
        shadowed.addBox(lo[0] - 1, lo[1] - 1, lo[2] - 1, hi[0] + 1, hi[1] + 1, hi[2] + 1);
    }
    if (scissored) glDisable(GL_SCISSOR_TEST);
    craft.drawShadow(&dir);
    shadowed.addBox(craft.x - 201.0, craft.y - 10001.0, craft.z - 201.0, craft.x + 201.0, craft.y - 89.0,
                    craft.z + 201.0);
    passDone("shadow volumes");
    if (plainDrawing) {
        darkenShadowedPixels();
    } else {
        std::vector<WindowRect>& where = shadowed.rects();
        joinRects(where);
        darkenShadowedPixels(shadowed.whole() ? nullptr : &where);
    }
    passDone("shadow darkening quad");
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
