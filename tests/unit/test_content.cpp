// The shipped data folder holds every file that start-up loads, in the format
// its loader needs: 32-bit RGBA images with packed rows at power-of-two sizes,
// one style folder, and fifteen WAV sounds the mixer can decode.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sound.h"
#include "engine/textures.h"
#include "support/testdir.h"

namespace {

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Loads an image and checks what the uploads rely on; returns "" when fine.
std::string checkImage(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return path + ": cannot be loaded";
    std::string fault;
    if (s->format->BitsPerPixel != 32 || s->format->BytesPerPixel != 4) fault = "not 32 bits per pixel";
    else if (s->format->Amask == 0) fault = "no alpha channel";
    else if (s->pitch != 4 * s->w) fault = "rows not packed";
    else if (!isPowerOfTwo(s->w) || !isPowerOfTwo(s->h)) fault = "size not a power of two";
    else if (s->format->Rmask != 0x000000ffu || s->format->Gmask != 0x0000ff00u || s->format->Bmask != 0x00ff0000u)
        fault = "bytes not in R, G, B, A order";
    SDL_FreeSurface(s);
    return fault.empty() ? "" : path + ": " + fault;
}

bool loads(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

// The entries of "gfx/" without a '.', in listing order: the style folders.
std::vector<std::string> styleEntries() {
    std::vector<std::string> names;
    DIR* d = opendir("gfx");
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.find('.') == std::string::npos) names.push_back(n);
    }
    closedir(d);
    return names;
}

// Number of consecutive frames 00, 01, ... of an animated style image.
int frameCount(const std::string& style, const std::string& name) {
    int n = 0;
    for (;; ++n) {
        char buf[256];
        snprintf(buf, sizeof buf, "gfx/%s/%s%d%d.png", style.c_str(), name.c_str(), n / 10, n % 10);
        if (!loads(buf)) return n;
    }
}

}  // namespace

TEST_F(DataDirTest, EveryStyleFolderHoldsTheStyleImages) {
    std::vector<std::string> styles = styleEntries();
    ASSERT_FALSE(styles.empty()) << "no style folder in gfx/";
    int animated = 0;
    for (const std::string& style : styles) {
        EXPECT_LE(style.size(), 15u) << style;
        for (int i = 0; i < TextureCount; ++i) {
            if (!textureIsStyle[i]) continue;
            std::string single = "gfx/" + style + "/" + textureNames[i] + ".png";
            if (vt::fileExists(single)) {
                EXPECT_EQ("", checkImage(single));
                continue;
            }
            ASSERT_TRUE(textureMayAnimate[i]) << single << " is missing and may not animate";
            int frames = frameCount(style, textureNames[i]);
            EXPECT_GE(frames, 1) << single << " is missing and has no frame 00";
            for (int f = 0; f < frames; ++f) {
                char buf[256];
                snprintf(buf, sizeof buf, "gfx/%s/%s%d%d.png", style.c_str(), textureNames[i], f / 10, f % 10);
                EXPECT_EQ("", checkImage(buf));
            }
            if (frames > 1) ++animated;
        }
    }
    EXPECT_GE(animated, 1) << "no style image animates";
}

TEST_F(DataDirTest, SharedImagesTitleAndFontLoadAsPackedRGBA) {
    for (int i = 0; i < TextureCount; ++i) {
        if (textureIsStyle[i]) continue;
        EXPECT_EQ("", checkImage(std::string("gfx/") + textureNames[i] + ".png"));
    }
    EXPECT_EQ("", checkImage("gfx/titles.png"));
    EXPECT_EQ("", checkImage("gfx/font1.png"));
}

TEST_F(DataDirTest, FontLeavesTheWrappedControlCodeCellsBlank) {
    SDL_Surface* s = IMG_Load("gfx/font1.png");
    ASSERT_TRUE(s);
    ASSERT_EQ(32, s->format->BitsPerPixel);
    const int cw = s->w / 16, ch = s->h / 8;
    auto cellLit = [&](int col, int row) {
        const Uint8* px = static_cast<const Uint8*>(s->pixels);
        int lit = 0;
        for (int y = row * ch; y < (row + 1) * ch; ++y)
            for (int x = col * cw; x < (col + 1) * cw; ++x) {
                const Uint8* p = px + y * s->pitch + x * 4;
                if (p[0] > 16 || p[1] > 16 || p[2] > 16) ++lit;
            }
        return lit;
    };
    // A tab, a line feed and a carriage return: k = code - 32 is negative, and
    // the repeat wrap maps column k % 16 and row k / 16 back into the grid.
    for (int code : {9, 10, 13}) {
        int k = code - 32;
        int col = ((k % 16) + 16) % 16, row = ((k / 16) + 8) % 8;
        EXPECT_EQ(0, cellLit(col, row)) << "cell of code " << code;
    }
    // Printable characters have glyphs; glyphs stay in the cell's left three quarters.
    for (int code = 33; code < 127; ++code) {
        int k = code - 32;
        EXPECT_GT(cellLit(k % 16, k / 16), 0) << "no glyph for code " << code;
    }
    const Uint8* px = static_cast<const Uint8*>(s->pixels);
    int outside = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (x % cw >= cw * 3 / 4 && px[y * s->pitch + x * 4] > 16) ++outside;
    EXPECT_EQ(0, outside) << "glyph pixels in the right quarter of a cell";
    SDL_FreeSurface(s);
}

TEST_F(DataDirTest, NothingElseInGfxLooksLikeAStyle) {
    // Every entry of "gfx/" without a '.' counts as a style; each must be a folder.
    for (const std::string& n : styleEntries()) {
        DIR* d = opendir(("gfx/" + n).c_str());
        EXPECT_TRUE(d != nullptr) << "gfx/" << n << " is not a folder";
        if (d) closedir(d);
    }
}

TEST_F(DataDirTest, AllSoundsDecodeWithTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError();
    ASSERT_EQ(0, Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024)) << Mix_GetError();
    for (int i = 0; i < SoundCount; ++i) {
        std::string path = soundFiles[i];
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        EXPECT_TRUE(c != nullptr) << path << ": " << Mix_GetError();
        if (!c) continue;
        // Device format: 2 channels of 16 bits at 22050 Hz; 0.1 s to 1 s long.
        double seconds = c->alen / (22050.0 * 4);
        EXPECT_GE(seconds, 0.09) << path;
        EXPECT_LE(seconds, 1.01) << path;
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

TEST_F(DataDirTest, TwoPlayerMapsShipWithTheirPreviewsAs24BitRGB) {
    // The previews are uploaded as rows of R, G, B bytes at the image's size.
    auto check24 = [](const std::string& path) -> std::string {
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) return path + ": cannot be loaded";
        std::string fault;
        if (!isRowAlignedRGB(s)) fault = path + ": not 24-bit RGB";
        else if (s->w < 64 || s->h < 64) fault = path + ": too small to show";
        SDL_FreeSurface(s);
        return fault;
    };
    EXPECT_EQ("", check24("maps/nopic.png"));
    int race = 0, castle = 0;
    DIR* d = opendir("maps");
    ASSERT_TRUE(d != nullptr);
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        bool twoPlayer = n.rfind("ra-", 0) == 0 || n.rfind("ca-", 0) == 0;
        if (!twoPlayer || n.size() < 5 || n.compare(n.size() - 4, 4, ".slv") != 0) continue;
        race += n.rfind("ra-", 0) == 0 ? 1 : 0;
        castle += n.rfind("ca-", 0) == 0 ? 1 : 0;
        EXPECT_LE(n.size(), 31u) << n << " is cut in the mode selection's list";
        EXPECT_EQ("", check24("maps/" + n.substr(0, n.size() - 4) + ".png"));
    }
    closedir(d);
    EXPECT_GE(race, 4);
    EXPECT_GE(castle, 3);
}
