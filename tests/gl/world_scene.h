// The world drawn for the world-drawing tests and for tools/world_pictures.cpp:
// a texture style of plain fixture colours, the test level with some life in
// it, and the level drawn from a viewer's eye with its markers and shadows as
// the game modes draw them.
#pragma once
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "world/level.h"
#include "world/markers.h"
#include "world/round.h"
#include "world/shadowpass.h"

namespace worldtest {

const int W = 1024, H = 768;

struct Rgb {
    int r, g, b;
};

// The fixture style: one plain colour per texture with a dark border and a
// diagonal stripe, so tiles and orientation show. Entry 1 is an animation
// of four frames of different colours.
inline Rgb fixtureColour(int index) {
    switch (index) {
    case 0: return {200, 200, 200};
    case 2: return {220, 40, 40};
    case 3: return {230, 230, 0};
    case 4: return {0, 220, 220};
    case 5: return {255, 255, 255};
    case 6: return {150, 180, 255};
    case 8: return {110, 100, 90};
    case 15: return {255, 140, 0};
    case 20: return {255, 105, 180};
    case 21: return {140, 60, 220};
    case 26: return {255, 215, 0};
    case 33: return {60, 60, 255};
    case 37: return {120, 0, 0};
    default: return {128, 128, 128};
    }
}
const Rgb frameColours[4] = {{0, 255, 0}, {0, 255, 128}, {128, 255, 0}, {0, 128, 0}};

inline void writeImage(const std::string& path, Rgb c) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    ASSERT_NE(s, nullptr);
    Uint32* p = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            bool stripe = std::abs(x - y) < 2;
            int f = edge ? 2 : stripe ? 3 : 4;  // in quarters
            Uint32 r = c.r * f / 4, g = c.g * f / 4, b = c.b * f / 4;
            p[y * (s->pitch / 4) + x] = (r << 16) | (g << 8) | b;
        }
    // The loader looks at the content, not the extension.
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

inline void makeFixtureStyle() {
    mkdir("gfx", 0755);
    mkdir("gfx/test", 0755);
    for (int i = 0; i < TextureCount; i++) {
        std::string folder = textureIsStyle[i] ? "gfx/test/" : "gfx/";
        if (i == 1) {
            for (int f = 0; f < 4; f++) writeImage(folder + "tex10" + std::to_string(f) + ".png", frameColours[f]);
            continue;
        }
        writeImage(folder + textureNames[i] + ".png", fixtureColour(i));
    }
}

inline void lookAt(double ex, double ey, double ez, double tx, double ty, double tz, double ux = 0, double uy = 1,
                   double uz = 0) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, double(W) / H, 150.5, 120000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(ex, ey, ez, tx, ty, tz, ux, uy, uz);
}

// The shadow pass and the darkening quad as the game modes run them.
inline void shadowPass(const LevelView& level) {
    beginShadowVolumes();
    const ShadowDir down{0.0f, -1.0f, 0.0f};
    for (int i = 0; i < level.count(); i++) level[i].block->drawShadow(&down);
    darkenShadowedPixels();
}

inline void drawMarkers(const LevelView& level, int craftZ, int tick) {
    for (int i = 0; i < level.count(); i++) {
        const Block& b = *level[i].block;
        if (b.endX == 0) continue;
        if (BlockFlag::has(b.flags, BlockFlag::Checkpoint)) drawGate(b.x, b.x - b.sizeX, b.y, b.endY, craftZ);
        if (BlockFlag::has(b.flags, BlockFlag::Launcher)) drawPaddle(b.endX, b.y, b.endY);
        if (BlockFlag::has(b.flags, BlockFlag::PowerupItem | BlockFlag::BonusTrigger)) {
            glEnable(GL_BLEND);
            drawStar(tick % 360, Vec3{b.endX, b.y, b.endY}, 1.0f, 0.8f, 0.0f);
            glDisable(GL_BLEND);
        }
    }
}

// A frame's start as the game's frame loop makes it (blending, where on,
// adds), cleared to the background of the level views.
inline void beginLevelFrame() {
    glBlendFunc(GL_ONE, GL_ONE);
    glClearColor(0.05f, 0.05f, 0.15f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
}

// The level seen from eye by a craft at craft, looking toward +z.
inline void drawLevel(const LevelView& level, Vec3 craft, Vec3 eye, bool shadows) {
    beginLevelFrame();
    lookAt(eye.x, eye.y, eye.z, craft.x, craft.y + 700, craft.z + 1000);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    for (int i = level.count() - 1; i >= 0; i--) {
        const Block& b = *level[i].block;
        if (b.z + b.sizeZ + 4999 < craft.z && b.endX == 0) continue;
        b.draw(false, b.z - craft.z);
    }
    drawMarkers(level, craft.z, 45);
    if (shadows) shadowPass(level);
}

// tests/levels/world_test.slv, read for the lifetime of the object.
struct TestLevel {
    LevelObject* slots = nullptr;
    int count = 0;
    bool read = false;
    TestLevel() {
        read = readLevelFile(VANTREL_SOURCE_DIR "/tests/levels/world_test.slv", &slots, &count, nullptr) == LevelReadOk;
    }
    ~TestLevel() { freeLevel(slots, count); }
    TestLevel(const TestLevel&) = delete;
    TestLevel& operator=(const TestLevel&) = delete;
    LevelView view() const { return LevelView(slots, count); }
    // Some life in the level: movers part way, a change switched on, a
    // pulse, the animations at tick 20.
    void liven() {
        animationTick = 20;
        for (int i = 0; i < count; i++) {
            Block& b = *slots[i].block;
            if (b.movePeriod) b.moveCounter = 30;
            if (slots[i].kind == BlockKind::Hurt) b.pulsePhase = 1.0f;
            if (BlockFlag::has(b.flags, BlockFlag::ChangeType) && BlockFlag::changeTarget(b.flags) == 7) {
                b.changeTimer = 99999999;
                b.changedType = 8;
            }
        }
    }
};

}  // namespace worldtest

// The shared window at 1024 x 768 in an empty folder with the fixture style
// loaded (mipmaps off), Details 2 and the rounded pieces built.
class WorldDrawing : public EmptyDirTest {
protected:
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::ensureGLWindow(worldtest::W, worldtest::H);
        settings[SetStyle] = 0;
        settings[SetMipmaps] = 0;
        settings[SetAnimSpeed] = 10;
        settings[SetDetails] = 2;
        worldtest::makeFixtureStyle();
        ASSERT_EQ(loadTextures(), 0);
        ASSERT_EQ(textureFrames[1], 4);
        buildRoundGeometry();
        animationTick = 0;
    }
    void TearDown() override {
        releaseTextures();
        freeRoundGeometry();
        glDisable(GL_STENCIL_TEST);
        glColor4f(1, 1, 1, 1);
        EmptyDirTest::TearDown();
    }
};
