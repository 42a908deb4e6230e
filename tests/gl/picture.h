// A drawn frame read back for the drawing tests: one screen drawn once into
// the 1024 x 768 window as the frame loop draws it, and the picture's pixels.
#pragma once
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "support/gl_window.h"

namespace vt {

const int PictureWidth = 1024, PictureHeight = 768;

struct Picture {
    std::vector<unsigned char> rgb;  // rows from the bottom
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * PictureWidth + x) * 3]; }
    // The sum of one channel over a rectangle (y from the bottom).
    long sum(int channel, int x0, int y0, int x1, int y1) const {
        long total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) total += at(x, y)[channel];
        return total;
    }
    // The pixels of a rectangle for which test(rgb) holds.
    template <typename Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
    // The pixels that differ from another picture.
    int differences(const Picture& other) const {
        int n = 0;
        for (size_t i = 0; i < rgb.size(); i += 3)
            if (rgb[i] != other.rgb[i] || rgb[i + 1] != other.rgb[i + 1] || rgb[i + 2] != other.rgb[i + 2]) ++n;
        return n;
    }
};

// Draws the screen once from a cleared window with the frame's starting
// state; with shot, the picture is also kept under that name.
inline Picture drawPicture(Gamestate* screen, const std::string& shot = "") {
    glBlendFunc(GL_ONE, GL_ONE);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glViewport(0, 0, PictureWidth, PictureHeight);
    glDisable(GL_BLEND);
    screen->draw();
    Picture p{readPixels(0, 0, PictureWidth, PictureHeight)};
    if (!shot.empty()) screenshot(shot);
    SDL_GL_SwapBuffers();
    return p;
}

}  // namespace vt
