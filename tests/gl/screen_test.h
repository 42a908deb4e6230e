// A fixture for drawing a screen over the shipped data: the shared window at
// 1024 x 768 with the default settings for it, no sound, and the game's
// textures, title image and font loaded.
#pragma once
#include <gtest/gtest.h>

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
};
