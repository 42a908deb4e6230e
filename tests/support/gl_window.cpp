#include "support/gl_window.h"

#include <SDL/SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/video.h"
#include "fixtures/engine/fixture_files.h"
#include "support/testdir.h"

namespace vt {
namespace {
bool opened = false;
int openWidth = 0, openHeight = 0;

// The window picture (bottom row first, as GL reads it) as a PNG file.
void writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgbBottomUp) {
    std::string rows;
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    for (int y = h - 1; y >= 0; --y)
        rows.append(reinterpret_cast<const char*>(&rgbBottomUp[static_cast<size_t>(y) * rowBytes]), rowBytes);
    vt::writeFile(path, fixture::pngBytes(w, h, fixture::RGB, 8, rows));
}
}  // namespace

// The GL driver is unloaded when the display closes, and the leak checker
// then can't name the driver's own allocations (to suppress them). Keeping
// the software drivers loaded for the whole run lets it.
// The drivers are those of the build's own architecture (its multiarch
// library folder).
void keepGLDriversLoaded() {
    const char* drivers[] = {"/usr/lib/" VANTREL_LIBRARY_ARCH "/dri/swrast_dri.so",
                             "/usr/lib/" VANTREL_LIBRARY_ARCH "/dri/kms_swrast_dri.so"};
    for (const char* path : drivers) dlopen(path, RTLD_NOW | RTLD_NODELETE);
}

void ensureGLWindow(int width, int height) {
    if (!opened) {
        keepGLDriversLoaded();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
            std::abort();
        }
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    }
    if (!opened || width != openWidth || height != openHeight) {
        if (!SDL_SetVideoMode(width, height, 16, SDL_OPENGL)) {
            std::fprintf(stderr, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
            std::abort();
        }
        opened = true;
        openWidth = width;
        openHeight = height;
    }
    settings[SetWidth] = width;
    settings[SetHeight] = height;
    initGl(width, height);
}

void openWithDefaultSettings(int width, int height) {
    ensureGLWindow(width, height);
    setDefaultSettings();
    settings[SetWidth] = width;
    settings[SetHeight] = height;
    settings[SetSounds] = 0;
}

std::vector<unsigned char> readPixels(int x, int y, int width, int height, bool front) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::string artefactPath(const std::string& file) {
    const char* dir = std::getenv("VANTREL_ARTEFACTS");
    std::string folder = dir ? dir : std::string(VANTREL_SOURCE_DIR) + "/build/artefacts";
    mkdir(folder.c_str(), 0755);
    return folder + "/" + file;
}

std::string screenshot(const std::string& name) {
    std::string path = artefactPath(name + ".png");
    writePng(path, openWidth, openHeight, readPixels(0, 0, openWidth, openHeight));
    return path;
}
}  // namespace vt
