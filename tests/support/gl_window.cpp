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

namespace vt {
namespace {
bool opened = false;
int openWidth = 0, openHeight = 0;

void putU32(FILE* f, unsigned v) {
    unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                          (unsigned char)v};
    fwrite(b, 1, 4, f);
}

unsigned crc32(const unsigned char* data, size_t n, unsigned crc = 0xffffffffu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

unsigned adler32(const std::string& d) {
    unsigned a = 1, b = 0;
    for (unsigned char c : d) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void chunk(FILE* f, const char* type, const std::string& data) {
    putU32(f, static_cast<unsigned>(data.size()));
    std::string all = std::string(type, 4) + data;
    fwrite(all.data(), 1, all.size(), f);
    putU32(f, crc32(reinterpret_cast<const unsigned char*>(all.data()), all.size()) ^ 0xffffffffu);
}

// A plain PNG writer with stored (uncompressed) deflate blocks.
void writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgbBottomUp) {
    std::string raw;
    for (int y = h - 1; y >= 0; --y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(&rgbBottomUp[static_cast<size_t>(y) * w * 3]),
                   static_cast<size_t>(w) * 3);
    }
    std::string z = "\x78\x01";
    size_t pos = 0;
    while (pos < raw.size() || raw.empty()) {
        size_t n = raw.size() - pos;
        if (n > 65535) n = 65535;
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xff));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xff));
        z.push_back(static_cast<char>((~n >> 8) & 0xff));
        z.append(raw, pos, n);
        pos += n;
        if (raw.empty()) break;
    }
    unsigned ad = adler32(raw);
    for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<char>((ad >> s) & 0xff));
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite("\x89PNG\r\n\x1a\n", 1, 8, f);
    std::string ihdr;
    for (int v : {w, h}) {
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<char>((v >> s) & 0xff));
    }
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(f, "IHDR", ihdr);
    chunk(f, "IDAT", z);
    chunk(f, "IEND", "");
    fclose(f);
}
}  // namespace

// The GL driver is unloaded when the display closes, and the leak checker
// then can't name the driver's own allocations (to suppress them). Keeping
// the software drivers loaded for the whole run lets it.
void keepGLDriversLoaded() {
    const char* drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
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

std::vector<unsigned char> readPixels(int x, int y, int width, int height, bool front) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::string screenshot(const std::string& name) {
    const char* dir = std::getenv("VANTREL_ARTEFACTS");
    std::string folder = dir ? dir : std::string(VANTREL_SOURCE_DIR) + "/build/artefacts";
    mkdir(folder.c_str(), 0755);
    std::string path = folder + "/" + name + ".png";
    writePng(path, openWidth, openHeight, readPixels(0, 0, openWidth, openHeight));
    return path;
}
}  // namespace vt
