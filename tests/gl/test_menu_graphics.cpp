// Images for the menu and options drawing tests: the data's own when they
// load, else a stand-in set whose colours tell the textures apart.
#include <SDL/SDL.h>
#include <sys/stat.h>

#include <string>

#include "engine/gl.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "gl/menu_graphics.h"
#include "world/round.h"

namespace menutest {

// The stand-in colour of each texture of the table.
Uint32 standInColour(int index) {
    switch (index) {
    case TexMenu01: return 0xff2020;   // red
    case TexMenu02: return 0x20ff20;   // green
    case TexMenu03: return 0x2020ff;   // blue
    case TexMenu04: return 0xffff20;   // yellow
    case TexMenu05: return 0x20ffff;   // cyan
    case TexMenu06: return 0xff20ff;   // magenta
    case TexMenuTop: return 0xff8000;  // orange
    case TexSpaceMenu: return 0x202060;
    case TexGui: return 0xffffff;
    default: return 0x808080;
    }
}

namespace {
bool saveImage(const std::string& path, int size, Uint32 rgb, bool checker) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < size; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            bool dark = checker && (((x / 8) + (y / 8)) % 2 == 1);
            Uint32 c = dark ? ((rgb >> 1) & 0x7f7f7f) : rgb;
            row[x] = 0xff000000u | c;
        }
    }
    SDL_UnlockSurface(s);
    // The loader goes by the file's contents, so a bitmap under a .png name loads.
    bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A font of 16 x 8 cells, each glyph a filled box inside its cell (the blank
// stays empty), so that text shows where it is drawn and in which colour.
bool saveFont(const std::string& path) {
    const int cell = 16;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, cell * 16, cell * 8, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < cell * 8; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < cell * 16; ++x) {
            int cx = x % cell, cy = y % cell;
            bool blank = x < cell && y < cell;
            bool on = !blank && cx >= 3 && cx < 13 && cy >= 3 && cy < 13;
            row[x] = on ? 0xffffffffu : 0xff000000u;
        }
    }
    SDL_UnlockSurface(s);
    bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}
}  // namespace

bool writeStandInGraphics(const char* style) {
    mkdir("gfx", 0755);
    std::string folder = std::string("gfx/") + style;
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < TextureCount; ++i) {
        std::string path = textureIsStyle[i] ? folder + "/" + textureNames[i] + ".png"
                                             : std::string("gfx/") + textureNames[i] + ".png";
        bool checker = i != TexGui;
        if (!saveImage(path, 64, standInColour(i), checker)) return false;
    }
    return saveImage("gfx/titles.png", 256, 0xc0c0c0, true) && saveFont("gfx/font1.png");
}

// Loads the texture table, the title image, the font and the rounded pieces:
// from the working directory's data when it has them, else from stand-ins.
bool loadGraphics() {
    bool data = loadTextures() == 0 && loadTitleTexture() == 0 && loadFontTexture() == 0;
    if (!data) {
        if (!writeStandInGraphics("stand")) return false;
        if (loadTextures() != 0 || loadTitleTexture() != 0 || loadFontTexture() != 0) return false;
    }
    buildRoundGeometry();
    return true;
}

}  // namespace menutest

namespace menutest {
// Releases what loadGraphics loaded.
void releaseGraphics() {
    releaseTextures();
    glDeleteTextures(1, &titleTexture);
    glDeleteTextures(1, &fontTexture);
    titleTexture = 0;
    fontTexture = 0;
    freeRoundGeometry();
}
}  // namespace menutest
