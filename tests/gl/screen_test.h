// A fixture for drawing a screen over the shipped data: the shared window at
// 1024 x 768 with the default settings for it, no sound, and the game's
// textures, title image and font loaded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"

#include "engine/settings.h"
#include "gl/menu_graphics.h"
#include "support/gl_window.h"
#include "support/testdir.h"

class ScreenOverDataTest : public DataDirTest {
public:
    static constexpr int W = 1024, H = 768;

protected:
    void SetUp() override {
        DataDirTest::SetUp();
        vt::ensureGLWindow(W, H);
        setDefaultSettings();
        settings[SetSounds] = 0;
        settings[SetWidth] = W;
        settings[SetHeight] = H;
        ASSERT_TRUE(menutest::loadGraphics());
    }
    void TearDown() override {
        menutest::releaseGraphics();
        DataDirTest::TearDown();
    }

    // One frame of a screen drawn into the cleared window as the frame loop
    // does (without the glow), kept as a screenshot when shot is not empty;
    // its pixels as RGB rows, bottom row first.
    std::vector<unsigned char> drawnFrame(Gamestate& screen, const std::string& shot) {
        glBlendFunc(GL_ONE, GL_ONE);
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glLoadIdentity();
        screen.draw();
        if (!shot.empty()) vt::screenshot(shot);
        std::vector<unsigned char> pixels = vt::readPixels(0, 0, W, H);
        SDL_GL_SwapBuffers();
        return pixels;
    }
};

namespace vt {
// How many pixels of a rectangle (x0..x1, y0..y1 from the bottom left) of a
// frame of the fixture's window pass a test.
inline int pixelsPassing(const std::vector<unsigned char>& rgb, int x0, int y0, int x1, int y1,
                         bool (*is)(int, int, int)) {
    const int w = ScreenOverDataTest::W;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            size_t k = (static_cast<size_t>(y) * w + x) * 3;
            n += is(rgb[k], rgb[k + 1], rgb[k + 2]) ? 1 : 0;
        }
    return n;
}
}  // namespace vt
