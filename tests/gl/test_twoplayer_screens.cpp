// The two-player screens drawn: the mode selection's previews as 24-bit
// textures of the images' own size whatever their stored format, its three
// tabs, and the race's result screen.
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "fixtures/engine/fixture_files.h"
#include "gl/menu_graphics.h"
#include "gl/screen_test.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/raceend.h"

namespace {

const int W = ScreenOverDataTest::W, H = ScreenOverDataTest::H;

struct TextureImage {
    int width = 0, height = 0, internalFormat = 0;
    std::string rgb;  // rows of 3 bytes a pixel, top row first
};

TextureImage readTexture(GLuint name) {
    TextureImage t;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &t.internalFormat);
    if (t.width > 0 && t.height > 0) {
        t.rgb.resize(static_cast<size_t>(t.width * t.height * 3));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, &t.rgb[0]);
    }
    return t;
}

class ModeSelMPreviewTest : public EmptyDirTest {
protected:
    ModeSelM screen;
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::ensureGLWindow(W, H);
        setDefaultSettings();
        settings[SetSounds] = 0;
        fixture::makeDir("maps");
    }
};

TEST_F(ModeSelMPreviewTest, EveryStoredFormatBecomesTheImagesOwnSizeInRGB) {
    // 3 x 2 pixels: rows of 9 bytes are padded in memory, which an upload at
    // the wrong size or alignment would show.
    const std::string rgb =
        std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9) + std::string("\xa1\xa2\xa3\xb4\xb5\xb6\xc7\xc8\xc9", 9);
    std::string rgb16, rgba;
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb16 += rgb[i];
        rgb16 += '\x5a';
        rgba += rgb[i];
        if (i % 3 == 2) rgba += '\x40';
    }
    const std::string grey = std::string("\x00\x80\xff\x10\x20\x30", 6);
    const std::string greyAsRgb =
        std::string("\x00\x00\x00\x80\x80\x80\xff\xff\xff\x10\x10\x10\x20\x20\x20\x30\x30\x30", 18);
    const std::string palette = std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff", 9);
    const std::string paletteRows = std::string("\x00\x01\x02\x02\x01\x00", 6);
    const std::string paletteAsRgb =
        std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\xff\x00\xff\x00\xff\x00\x00", 18);
    struct Case {
        const char* map;
        std::string png;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ra-a24.slv", fixture::pngBytes(3, 2, fixture::RGB, 8, rgb), rgb},
        {"ra-b48.slv", fixture::pngBytes(3, 2, fixture::RGB, 16, rgb16), rgb},
        {"ra-c32.slv", fixture::pngBytes(3, 2, fixture::RGBA, 8, rgba), rgb},
        {"ra-dgrey.slv", fixture::pngBytes(3, 2, fixture::Grey, 8, grey), greyAsRgb},
        {"ra-epal.slv", fixture::pngBytes(3, 2, fixture::Palette, 8, paletteRows, palette), paletteAsRgb},
    };
    for (const Case& c : cases) {
        std::string name = c.map;
        vt::writeFile("maps/" + name, "x");
        vt::writeFile("maps/" + name.substr(0, name.size() - 4) + ".png", c.png);
    }
    // Without an image of its own a map shows "maps/nopic.png".
    vt::writeFile("maps/ca-plain.slv", "x");
    vt::writeFile("maps/nopic.png", fixture::solidPng(4, 4, 10, 200, 30));
    testing::internal::CaptureStderr();  // no multiplayer.ini
    screen.enter();
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(screen.castleMapCount, 1);
    ASSERT_EQ(screen.raceMapCount, static_cast<int>(cases.size()));
    ASSERT_EQ(screen.previewCount, 1 + static_cast<int>(cases.size()));
    TextureImage nopic = readTexture(screen.previewTextures[0]);
    EXPECT_EQ(nopic.width, 4);
    EXPECT_EQ(nopic.height, 4);
    EXPECT_EQ(nopic.rgb.substr(0, 3), std::string("\x0a\xc8\x1e", 3));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].map);
        EXPECT_STREQ(screen.raceMaps[i], cases[i].map);
        TextureImage t = readTexture(screen.previewTextures[1 + i]);
        EXPECT_EQ(t.width, 3);
        EXPECT_EQ(t.height, 2);
        EXPECT_EQ(t.internalFormat, GL_RGB);
        EXPECT_EQ(t.rgb, cases[i].expected);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ModeSelMPreviewTest, WithoutAnyImageTheTextureStaysEmptyAndEnteringAgainReleasesTheOld) {
    vt::writeFile("maps/ra-one.slv", "x");
    testing::internal::CaptureStderr();
    screen.enter();
    ASSERT_EQ(screen.previewCount, 1);
    GLuint first = screen.previewTextures[0];
    EXPECT_EQ(readTexture(first).width, 0);
    screen.enter();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen.previewCount, 1);
    EXPECT_FALSE(first != screen.previewTextures[0] && glIsTexture(first));
}

// The screen over the shipped data, with one more castle map made from a race
// map, listed first and without a preview of its own.
class ModeSelMDrawTest : public ScreenOverDataTest {
protected:
    ModeSelM screen;
    void SetUp() override {
        ScreenOverDataTest::SetUp();
        vt::run("cp maps/ra-ferries.slv maps/ca-a-keep.slv");
        vt::writeFile("multiplayer.ini",
                      "[CASTLE-ATTACK]\nlives = 7\npowerups = 0\ngravity = 9\n\n[RACE]\nlives = 3\ngravity = 6\n\n");
        screen.enter();
    }
    std::vector<unsigned char> frame(const std::string& shot) {
        glBlendFunc(GL_ONE, GL_ONE);
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glLoadIdentity();
        screen.draw();
        if (!shot.empty()) vt::screenshot(shot);
        std::vector<unsigned char> pixels = vt::readPixels(0, 0, W, H);
        SDL_GL_SwapBuffers();
        return pixels;
    }
    void press(int sym) {
        SDL_Event e = vt::keyDown(sym);
        screen.handleEvent(e, e.key.keysym);
    }
};

// Pixels of a colour class inside a window rectangle (fractions, from the
// bottom left).
int countPixels(const std::vector<unsigned char>& rgb, double x0, double y0, double x1, double y1,
                bool (*is)(int, int, int)) {
    int n = 0;
    for (int y = int(y0 * H); y < int(y1 * H); ++y)
        for (int x = int(x0 * W); x < int(x1 * W); ++x) {
            size_t k = (static_cast<size_t>(y) * W + x) * 3;
            n += is(rgb[k], rgb[k + 1], rgb[k + 2]) ? 1 : 0;
        }
    return n;
}
bool magenta(int r, int g, int b) { return r > 200 && b > 200 && g < 100; }
bool cyan(int r, int g, int b) { return r < 100 && g > 200 && b > 200; }

// The colour in the middle of the preview quad, and of the image there.
void expectPreviewShows(const std::vector<unsigned char>& rgb, const char* image) {
    SDL_Surface* s = IMG_Load(image);
    ASSERT_NE(s, nullptr) << image;
    // The quad's middle shows the image's middle.
    Uint8 r, g, b;
    const Uint8* p =
        static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * s->format->BytesPerPixel;
    Uint32 v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    SDL_GetRGB(v, s->format, &r, &g, &b);
    SDL_FreeSurface(s);
    size_t k = (static_cast<size_t>(H * 2 / 5) * W + W / 2) * 3;
    EXPECT_NEAR(rgb[k], r, 40) << image;
    EXPECT_NEAR(rgb[k + 1], g, 40) << image;
    EXPECT_NEAR(rgb[k + 2], b, 40) << image;
}

TEST_F(ModeSelMDrawTest, EachTabShowsItsListOptionsAndPreview) {
    // Castle Attack: the shipped castle maps after the made one, which is
    // selected and has no preview of its own.
    ASSERT_GE(screen.castleMapCount, 4);
    ASSERT_STREQ(screen.castleMaps[0], "ca-a-keep.slv");
    std::vector<unsigned char> castle = frame("modeselm-castle");
    EXPECT_GT(countPixels(castle, 0.049, 0.45, 0.3, 0.5, magenta), 20);   // the selected name
    EXPECT_GT(countPixels(castle, 0.049, 0.69, 0.2, 0.72, magenta), 20);  // the tab's label
    expectPreviewShows(castle, "maps/nopic.png");
    EXPECT_GT(countPixels(castle, 0.26, 0.695, 0.285, 0.713, cyan), 5);  // marker toward Race

    // Race: the shipped maps with their own previews; the second one selected.
    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    ASSERT_GE(screen.raceMapCount, 4);
    std::vector<unsigned char> race = frame("modeselm-race");
    EXPECT_GT(countPixels(race, 0.049, 0.41, 0.3, 0.46, magenta), 20);
    char preview[64];
    mapPreviewPath(screen.selectedRaceMap(), preview, sizeof preview);
    expectPreviewShows(race, preview);
    EXPECT_GT(countPixels(race, 0.26, 0.695, 0.285, 0.713, cyan), 5);  // both markers
    EXPECT_GT(countPixels(race, 0.38, 0.695, 0.405, 0.713, cyan), 5);

    // Options: the values read from the file; the race's lives row selected.
    press(SDLK_RIGHT);
    for (int i = 0; i < 3; ++i) press(SDLK_DOWN);
    std::vector<unsigned char> options = frame("modeselm-options");
    EXPECT_GT(countPixels(options, 0.36, 0.335, 0.62, 0.36, magenta), 30);
    EXPECT_EQ(countPixels(options, 0.36, 0.545, 0.62, 0.57, magenta), 0);
    EXPECT_EQ(countPixels(options, 0.4, 0.3, 0.6, 0.5, cyan), 0);  // no preview here
}

TEST_F(ModeSelMDrawTest, TheGlowPassDrawsNoPreview) {
    press(SDLK_RIGHT);
    std::vector<unsigned char> shown = frame("");
    glowPass = true;
    std::vector<unsigned char> glow = frame("");
    glowPass = false;
    // The preview's middle differs from the background beneath it.
    size_t k = (static_cast<size_t>(H * 2 / 5) * W + W / 2) * 3;
    int diff = 0;
    for (int c = 0; c < 3; ++c) diff += std::abs(int(shown[k + c]) - int(glow[k + c]));
    EXPECT_GT(diff, 30);
}

}  // namespace

namespace {

class RaceEndDrawTest : public ScreenOverDataTest {};

bool red(int r, int g, int b) { return r > 200 && g < 80 && b < 80; }
bool white(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

TEST_F(RaceEndDrawTest, TheWinnerLineInRedAboveBothPlayersLines) {
    RaceEnd screen;
    RaceStanding player1, player2;
    player1.points = 3;
    player1.totalDistance = 412345;
    player1.longestRun = 161000;
    player2.points = 4;
    player2.totalDistance = 380000;
    player2.longestRun = 140500;
    glBlendFunc(GL_ONE, GL_ONE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    screen.drawResult(player1, player2);
    vt::screenshot("raceend");
    std::vector<unsigned char> rgb = vt::readPixels(0, 0, W, H);
    SDL_GL_SwapBuffers();
    EXPECT_GT(countPixels(rgb, 0.17, 0.83, 0.9, 0.872, red), 200);  // "Congratulations Player 2 ..."
    EXPECT_GT(countPixels(rgb, 0.2, 0.62, 0.6, 0.65, white), 100);  // "Player 1 earned 3 points"
    EXPECT_GT(countPixels(rgb, 0.2, 0.27, 0.6, 0.3, white), 100);   // Player 2's longest run
    EXPECT_GT(countPixels(rgb, 0.0, 0.16, 1.0, 0.18, red), 300);    // the frame's bottom edge
}

}  // namespace
