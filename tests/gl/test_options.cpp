// Drawing the options screen, and the style and mipmap rows with real
// texture reloads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/options.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "gl/menu_graphics.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {

const int W = 1024, H = 768;

using vt::keyDown;

void beginFrame() {
    glBlendFunc(GL_ONE, GL_ONE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glViewport(0, 0, W, H);
    glowPass = false;
    glDisable(GL_BLEND);
}

struct Counts {
    int magenta = 0, white = 0;
};

// Text pixels in a band right of x, from the line's top y down one line.
Counts textColours(const std::vector<unsigned char>& rgb, int x, int top) {
    Counts c;
    int bottom = std::max(0, top - 18);
    for (int y = bottom; y < top; ++y) {
        for (int px = x; px < std::min(W, x + 120); ++px) {
            size_t k = (static_cast<size_t>(y) * W + px) * 3;
            int r = rgb[k], g = rgb[k + 1], b = rgb[k + 2];
            if (r > 200 && b > 200 && g < 120) ++c.magenta;
            if (r > 200 && g > 200 && b > 200) ++c.white;
        }
    }
    return c;
}

class OptionsDrawTest : public EmptyDirTest {
protected:
    Options options;
    Gamestate* savedMenu = nullptr;
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::ensureGLWindow(W, H);
        setDefaultSettings();
        settings[SetSounds] = 0;
        ASSERT_TRUE(menutest::writeStandInGraphics("stand"));
        ASSERT_TRUE(menutest::loadGraphics());
        saveSettingsForSize();
        options.enter();
    }
    void TearDown() override {
        menutest::releaseGraphics();
        vt::ensureGLWindow(W, H);
        EmptyDirTest::TearDown();
    }
    // The file the screen re-reads on entry, for this window's size.
    void saveSettingsForSize() {
        settings[SetWidth] = W;
        settings[SetHeight] = H;
        saveSettings();
    }
    void press(int sym) {
        SDL_Event event = keyDown(sym);
        options.handleEvent(event, event.key.keysym);
    }
    std::vector<unsigned char> frame() {
        beginFrame();
        options.draw();
        return vt::readPixels(0, 0, W, H);
    }
};

TEST_F(OptionsDrawTest, SelectionIsMagenta) {
    const int labelX = static_cast<int>(0.206 * W);
    const int row1 = static_cast<int>(0.715 * H), row2 = static_cast<int>(0.675 * H);
    const int col1 = static_cast<int>(0.499 * W), col2 = static_cast<int>(0.669 * W);
    const int glowY = static_cast<int>(0.351 * H);

    std::vector<unsigned char> rgb = frame();
    EXPECT_GT(textColours(rgb, labelX, row1).magenta, 50);
    EXPECT_EQ(textColours(rgb, labelX, row2).magenta, 0);
    EXPECT_GT(textColours(rgb, labelX, row2).white, 50);
    EXPECT_GT(textColours(rgb, col1, row1).magenta, 20);  // column 1 selected
    EXPECT_EQ(textColours(rgb, col2, row1).magenta, 0);

    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    rgb = frame();
    EXPECT_EQ(textColours(rgb, labelX, row1).magenta, 0);
    EXPECT_GT(textColours(rgb, labelX, row2).magenta, 50);
    EXPECT_EQ(textColours(rgb, col1, row2).magenta, 0);
    EXPECT_GT(textColours(rgb, col2, row2).magenta, 20);

    // A graphics row: label and value both magenta.
    for (int i = 0; i < 6; ++i) press(SDLK_DOWN);
    ASSERT_EQ(options.row, 8);
    rgb = frame();
    EXPECT_GT(textColours(rgb, labelX, glowY).magenta, 30);
    EXPECT_GT(textColours(rgb, col1, glowY).magenta, 20);
    EXPECT_EQ(textColours(rgb, col2, row2).magenta, 0);
}

// Two working styles and one that lacks its images: Right and Left wrap over
// all three, and the broken one is never kept.
TEST_F(OptionsDrawTest, StyleWrapsAndABrokenStyleIsSkippedOver) {
    ASSERT_TRUE(menutest::writeStandInGraphics("other"));
    mkdir("gfx/broken", 0755);
    saveSettingsForSize();
    options.enter();
    ASSERT_EQ(styleCount, 3);
    ASSERT_EQ(options.styleNameCount, 3);
    int broken = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::string(options.styleNames[i]) == "broken") broken = i;
    }
    ASSERT_GE(broken, 0);
    options.row = 11;
    settings[SetStyle] = (broken + 1) % 3;  // a working style just after the broken one
    ASSERT_EQ(loadTextures(), 0);

    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        press(SDLK_RIGHT);
        seen.push_back(settings[SetStyle]);
    }
    for (int s : seen) EXPECT_NE(s, broken);
    // From broken + 1 Right goes to broken + 2, then fails on broken (stays),
    // and so on: every value reached is a working style.
    int first = (broken + 1) % 3, second = (broken + 2) % 3;
    EXPECT_EQ(seen, (std::vector<int>{second, second, second, second}));
    press(SDLK_LEFT);
    EXPECT_EQ(settings[SetStyle], first);
    press(SDLK_LEFT);  // onto the broken one: kept
    EXPECT_EQ(settings[SetStyle], first);
    EXPECT_NE(textureName(TexKind0), 0u);
}

// A style that could not be loaded (start-up fell back to another): the
// screen shows and writes back the style in use, not the file's.
TEST_F(OptionsDrawTest, StyleInUseReplacesAStyleThatCouldNotBeLoaded) {
    mkdir("gfx/broken", 0755);
    options.enter();
    ASSERT_EQ(options.styleNameCount, 2);
    const int broken = std::string(options.styleNames[0]) == "broken" ? 0 : 1;
    const int inUse = 1 - broken;
    ASSERT_STREQ(loadedStyleName(), options.styleNames[inUse]);
    settings[SetStyle] = broken;
    saveSettingsForSize();

    options.enter();
    EXPECT_EQ(settings[SetStyle], inUse);
    vt::StandInScreen menu;
    Gamestate* saved = screens[ScreenMenu];
    screens[ScreenMenu] = &menu;
    press(SDLK_ESCAPE);
    screens[ScreenMenu] = saved;
    currentScreen = nullptr;
    const std::string file = vt::readFile("settings.ini");
    EXPECT_NE(file.find("Style\t\t= " + std::to_string(inUse) + "\n"), std::string::npos) << file;
}

TEST_F(OptionsDrawTest, MipmapsReloadTheTable) {
    options.row = 10;
    settings[SetMipmaps] = 1;
    press(SDLK_RIGHT);
    EXPECT_EQ(settings[SetMipmaps], 0);
    GLint minFilter = 0;
    glBindTexture(GL_TEXTURE_2D, textureName(TexMenu01));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    press(SDLK_LEFT);
    EXPECT_EQ(settings[SetMipmaps], 1);
    glBindTexture(GL_TEXTURE_2D, textureName(TexMenu01));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
}

class OptionsScreenshotTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        vt::openWithDefaultSettings(W, H);
        ASSERT_TRUE(menutest::loadGraphics());
        saveSettings();
    }
    void TearDown() override {
        menutest::releaseGraphics();
        vt::ensureGLWindow(W, H);
        DataDirTest::TearDown();
    }
};

// The screen with the game's own background and font: the selection in
// magenta shows over the stars, on the key row in the second column and on
// the Details row, whose value is the only thing a change of Details
// changes on this screen.
TEST_F(OptionsScreenshotTest, KeyRowAndGraphicsRow) {
    const int labelX = static_cast<int>(0.206 * W);
    const int col1 = static_cast<int>(0.499 * W), col2 = static_cast<int>(0.669 * W);
    const int forwardY = static_cast<int>(0.715 * H), backwardY = static_cast<int>(0.675 * H);
    const int detailsY = static_cast<int>(0.191 * H), styleY = static_cast<int>(0.231 * H);
    Options options;
    options.enter();
    SDL_Event right = keyDown(SDLK_RIGHT);
    options.handleEvent(right, right.key.keysym);  // column "Player 2"
    auto frame = [&options](const char* shot) {
        beginFrame();
        options.draw();
        std::vector<unsigned char> rgb = vt::readPixels(0, 0, W, H);
        vt::screenshot(shot);
        return rgb;
    };
    std::vector<unsigned char> rgb = frame("options_keys");
    EXPECT_GT(textColours(rgb, labelX, forwardY).magenta, 50);
    EXPECT_GT(textColours(rgb, col2, forwardY).magenta, 10);  // "w", chosen
    EXPECT_EQ(textColours(rgb, col1, forwardY).magenta, 0);   // "up"
    EXPECT_GT(textColours(rgb, col1, forwardY).white, 10);
    EXPECT_EQ(textColours(rgb, labelX, backwardY).magenta, 0);

    options.row = 12;
    settings[SetDetails] = 3;
    rgb = frame("options_details");
    EXPECT_GT(textColours(rgb, labelX, detailsY).magenta, 50);
    EXPECT_GT(textColours(rgb, col1, detailsY).magenta, 20);
    EXPECT_EQ(textColours(rgb, labelX, styleY).magenta, 0);
    EXPECT_EQ(textColours(rgb, labelX, forwardY).magenta, 0);
    EXPECT_EQ(textColours(rgb, col2, forwardY).magenta, 0);

    // Details 1 ("medium") against 3: only the value's text differs.
    settings[SetDetails] = 1;
    beginFrame();
    options.draw();
    const std::vector<unsigned char> medium = vt::readPixels(0, 0, W, H);
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const size_t k = (static_cast<size_t>(y) * W + x) * 3;
            if (std::equal(&rgb[k], &rgb[k] + 3, &medium[k])) continue;
            const bool inValue = x >= col1 && x < col1 + 120 && y >= detailsY - 18 && y < detailsY;
            ++(inValue ? inside : outside);
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

}  // namespace
