// Main of the gl_tests binary: every GL test shares one window, opened here
// before the tests run and closed after them.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "support/gl_window.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vt::ensureGLWindow(1024, 768);
    int result = RUN_ALL_TESTS();
    SDL_Quit();
    return result;
}
