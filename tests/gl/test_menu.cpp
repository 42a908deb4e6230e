// Drawing the title menu: the title blocks at each detail level, the block
// that faces the viewer, the overlay texts, and screenshots of the whole menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "gl/menu_graphics.h"
#include "singleplayer/menu.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {

const int W = 1024, H = 768;

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const std::vector<unsigned char>& rgb, int width, int x, int y) {
    size_t k = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[k], rgb[k + 1], rgb[k + 2]};
}

bool lit(Pixel p) { return p.r + p.g + p.b > 30; }

// Whether a pixel has the hue of a stand-in colour: the channels that are
// strong in the colour clearly outweigh the weak ones.
bool hasHue(Pixel p, Uint32 rgb) {
    int want[3] = {static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                   static_cast<int>(rgb & 0xff)};
    int got[3] = {p.r, p.g, p.b};
    int strongMin = 256, weakMax = 0;
    for (int i = 0; i < 3; ++i) {
        if (want[i] > 0x80) strongMin = std::min(strongMin, got[i]);
        else weakMax = std::max(weakMax, got[i]);
    }
    return strongMin > 40 && strongMin > 2 * weakMax;
}

// The frame set-up of the game's frame loop, without the glow.
void beginFrame() {
    glBlendFunc(GL_ONE, GL_ONE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glViewport(0, 0, W, H);
    glowPass = false;
    glDisable(GL_BLEND);
}

class MenuDrawTest : public EmptyDirTest {
protected:
    Menu menu;
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::openWithDefaultSettings(W, H);
        ASSERT_TRUE(menutest::writeStandInGraphics("stand"));
        ASSERT_TRUE(menutest::loadGraphics());
        debugMode = false;
    }
    void TearDown() override {
        menutest::releaseGraphics();
        debugMode = false;
        vt::ensureGLWindow(W, H);  // the game's projection and state again
        EmptyDirTest::TearDown();
    }
};

// One title block, untextured and unlit, seen along an axis with an
// orthographic projection of 4 world units per pixel centred on the block.
struct AxisView {
    const char* name;
    float dx, dy, dz;  // from the block's centre toward the eye
    float upX, upY, upZ;
};

const AxisView axisViews[6] = {
    {"front (-z)", 0, 0, -1, 0, 1, 0}, {"back (+z)", 0, 0, 1, 0, 1, 0}, {"left (-x)", -1, 0, 0, 0, 1, 0},
    {"right (+x)", 1, 0, 0, 0, 1, 0},  {"top (+y)", 0, 1, 0, 0, 0, 1},  {"bottom (-y)", 0, -1, 0, 0, 0, 1},
};

const float centreY = -250, centreZ = -4000;

std::vector<unsigned char> drawBlockAlong(const AxisView& v, int details) {
    settings[SetDetails] = details;
    beginFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-W * 2, W * 2, -H * 2, H * 2, 1, 40000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(20000 * v.dx, centreY + 20000 * v.dy, centreZ + 20000 * v.dz, 0, centreY, centreZ, v.upX, v.upY, v.upZ);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    drawTitleBlock(TexMenu01);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    return vt::readPixels(0, 0, W, H);
}

struct Extent {
    int lit = 0, minX = W, maxX = -1, minY = H, maxY = -1;
};

Extent litExtent(const std::vector<unsigned char>& rgb) {
    Extent e;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!lit(pixelAt(rgb, W, x, y))) continue;
            ++e.lit;
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
        }
    }
    return e;
}

// The silhouette size along the view's screen axes, in world units, and how
// much of its inner part (50 units in from every side) is covered: holes
// there are faces that are missing or wound the wrong way.
TEST_F(MenuDrawTest, TitleBlockIsClosedAtEveryDetailLevel) {
    struct Sizes {
        int width, height;  // world units across and up the screen
    };
    for (int details : {0, 1, 2, 3}) {
        bool plain = details == 0;
        int wide = plain ? 1800 : 1900, deep = plain ? 2000 : 2100;
        const Sizes expected[6] = {{wide, 500}, {wide, 500}, {deep, 500}, {deep, 500}, {wide, deep}, {wide, deep}};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::string(axisViews[i].name) + ", Details " + std::to_string(details));
            std::vector<unsigned char> rgb = drawBlockAlong(axisViews[i], details);
            Extent e = litExtent(rgb);
            if (plain && i == 5) {
                // The plain block has no bottom face: from below it is open.
                EXPECT_EQ(e.lit, 0);
                continue;
            }
            ASSERT_GT(e.lit, 0);
            EXPECT_NEAR((e.maxX - e.minX + 1) * 4, expected[i].width, 8);
            EXPECT_NEAR((e.maxY - e.minY + 1) * 4, expected[i].height, 8);
            int holes = 0, inside = 0;
            int inset = 50 / 4 + 1;
            for (int y = e.minY + inset; y <= e.maxY - inset; ++y) {
                for (int x = e.minX + inset; x <= e.maxX - inset; ++x) {
                    ++inside;
                    if (!lit(pixelAt(rgb, W, x, y))) ++holes;
                }
            }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(holes, 0);
        }
    }
}

// Where a world point lands in the window with the menu's camera.
void projectWithMenuCamera(float x, float y, float z, int* px, int* py) {
    GLdouble model[16], projection[16];
    GLint viewport[4] = {0, 0, W, H};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, 2000, -12000, 0, 0, 0, 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLdouble wx, wy, wz;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    *px = static_cast<int>(wx);
    *py = static_cast<int>(wy);
}

TEST_F(MenuDrawTest, SelectedEntryFacesTheViewer) {
    for (int details : {0, 1, 2}) {
        settings[SetDetails] = details;
        for (int k = 0; k < Menu::EntryCount; ++k) {
            SCOPED_TRACE("entry " + std::to_string(k) + ", Details " + std::to_string(details));
            menu.selectedEntry = k;
            menu.carouselAngle = -60 * k - (k % 2 ? 360 : 0);  // not wrapped, either way round
            menu.turning = 0;
            menu.enter();
            int px, py;
            projectWithMenuCamera(0, -250, -5050, &px, &py);
            beginFrame();
            menu.draw();
            std::vector<unsigned char> rgb = vt::readPixels(0, 0, W, H);
            Pixel p = pixelAt(rgb, W, px, py);
            EXPECT_TRUE(hasHue(p, menutest::standInColour(menuEntryTextures[k])))
                << p.r << " " << p.g << " " << p.b << " at " << px << "," << py;
        }
    }
}

TEST_F(MenuDrawTest, NeighboursStandLeftAndRight) {
    // Entry 1 stands on the viewer's right (the next entry, reached with
    // Right), entry 5 on the left.
    menu.enter();
    beginFrame();
    menu.draw();
    std::vector<unsigned char> rgb = vt::readPixels(0, 0, W, H);
    int right = 0, left = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            Pixel p = pixelAt(rgb, W, x, y);
            if (hasHue(p, menutest::standInColour(TexMenu02))) right += x > W / 2 ? 1 : -1;
            if (hasHue(p, menutest::standInColour(TexMenu06))) left += x < W / 2 ? 1 : -1;
        }
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
}

int countHue(const std::vector<unsigned char>& rgb, int x0, int y0, int x1, int y1, Uint32 colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += hasHue(pixelAt(rgb, W, x, y), colour) ? 1 : 0;
    }
    return n;
}

TEST_F(MenuDrawTest, DebugLinesOnlyInDebugMode) {
    menu.enter();
    const Uint32 yellow = 0xffff00;
    // The two lines stand at the top left: 0.977 H and 0.957 H are their tops.
    int x1 = 300, y0 = static_cast<int>(0.92 * H), y1 = H;
    beginFrame();
    menu.draw();
    EXPECT_EQ(countHue(vt::readPixels(0, 0, W, H), 0, y0, x1, y1, yellow), 0);
    debugMode = true;
    beginFrame();
    menu.draw();
    EXPECT_GT(countHue(vt::readPixels(0, 0, W, H), 0, y0, x1, y1, yellow), 100);
}

TEST_F(MenuDrawTest, EnterPutsTheCraftBackButKeepsItsSpeed) {
    menu.selectedEntry = 3;
    menu.carouselAngle = -180;
    menu.craftPos.y = 900;
    menu.craftVy = 50;
    menu.enter();
    EXPECT_EQ(menu.craftPos.y, 500);
    EXPECT_EQ(menu.craftPrevPos.y, 500);
    EXPECT_EQ(menu.craftPos.x, 20);
    EXPECT_EQ(menu.craftPos.z, -5250);
    EXPECT_EQ(menu.craftVy, 50);
    EXPECT_EQ(menu.selectedEntry, 3);
    EXPECT_EQ(menu.carouselAngle, -180);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // gluPerspective(45, 4/3, ...): m[5] = 1 / tan(22.5 degrees).
    EXPECT_NEAR(projection[5], 2.41421356, 1e-4);
    EXPECT_NEAR(projection[0], 2.41421356 / (4.0 / 3.0), 1e-4);
}

// Screenshots with the data's own images (stand-ins where the data has none).
class MenuScreenshotTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        vt::openWithDefaultSettings(W, H);
        ASSERT_TRUE(menutest::loadGraphics());
    }
    void TearDown() override {
        menutest::releaseGraphics();
        debugMode = false;
        vt::ensureGLWindow(W, H);
        DataDirTest::TearDown();
    }
};

// The pixels in which two pictures differ, in the rows from y0 up to y1.
int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int y0, int y1) {
    int n = 0;
    for (size_t k = static_cast<size_t>(y0) * W * 3; k < static_cast<size_t>(y1) * W * 3; k += 3)
        n += a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2];
    return n;
}

// The menu at each Details value: only the title blocks of the carousel, in
// the middle of the window, change (Details 3 draws them as 2 does); the logo
// above them and the space below stay. Then half way through a turn to the
// right, with the craft in its hop and the debug lines on.
TEST_F(MenuScreenshotTest, EachDetailLevelAndATurn) {
    Menu menu;
    menu.enter();
    std::vector<unsigned char> shown[4];
    for (int details : {0, 1, 2, 3}) {
        settings[SetDetails] = details;
        beginFrame();
        menu.draw();
        if (details < 3) vt::screenshot("menu_details" + std::to_string(details));
        shown[details] = vt::readPixels(0, 0, W, H);
    }
    const int carouselBottom = H / 4, carouselTop = H * 2 / 3;
    for (int details : {1, 2}) {
        SCOPED_TRACE("Details " + std::to_string(details - 1) + " and " + std::to_string(details));
        const std::vector<unsigned char>&a = shown[details - 1], &b = shown[details];
        EXPECT_GT(differing(a, b, carouselBottom, carouselTop), 5000);
        EXPECT_EQ(differing(a, b, 0, carouselBottom), 0);
        EXPECT_EQ(differing(a, b, carouselTop, H), 0);
    }
    EXPECT_EQ(differing(shown[2], shown[3], 0, H), 0);

    SDL_Event event;
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RIGHT;
    menu.handleEvent(event, event.key.keysym);
    for (int i = 0; i < 6; ++i) menu.step();
    debugMode = true;
    beginFrame();
    menu.draw();
    vt::screenshot("menu_turning");
    const std::vector<unsigned char> turning = vt::readPixels(0, 0, W, H);
    EXPECT_GT(differing(shown[2], turning, carouselBottom, carouselTop), 50000) << "the carousel did not turn";
    EXPECT_GT(countHue(turning, 0, static_cast<int>(0.92 * H), 300, H, 0xffff00), 100) << "no debug lines";
}

}  // namespace
