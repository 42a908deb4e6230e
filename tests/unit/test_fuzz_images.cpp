// The texture loader uploads RGBA bytes whatever format an image is stored
// in: grey, paletted, 24-bit, 16 bits per channel and 32-bit images all come
// out of convertToRGBA as packed R, G, B, A rows.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/textures.h"

namespace {

const std::string imageDir = VANTREL_SOURCE_DIR "/tests/fixtures/images/";

std::vector<Uint8> rgbaBytes(SDL_Surface* s) {
    std::vector<Uint8> bytes;
    SDL_LockSurface(s);
    const Uint8* p = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w * 4; ++x) bytes.push_back(p[y * s->pitch + x]);
    SDL_UnlockSurface(s);
    return bytes;
}

struct ImageCase {
    const char* file;
    int storedBitsPerPixel;   // what SDL_image hands over
    std::vector<Uint8> rgba;  // 3 x 2 pixels, row by row
};

const std::vector<ImageCase> imageCases = {
    {"grey8.png", 8, {0x00, 0x00, 0x00, 255, 0x80, 0x80, 0x80, 255, 0xff, 0xff, 0xff, 255,
                      0x10, 0x10, 0x10, 255, 0x20, 0x20, 0x20, 255, 0x30, 0x30, 0x30, 255}},
    // Index 2 is the one transparent entry of the palette.
    {"palette8.png", 8, {255, 0,  0,  255, 0,   255, 0, 255, 0, 0,   255, 0,
                         10,  20, 30, 255, 255, 0,   0, 255, 0, 255, 0,   255}},
    {"rgb24.png", 24, {255, 0, 0, 255, 0,   255, 0,  255, 0,   0,   255, 255,
                       1,   2, 3, 255, 200, 100, 50, 255, 255, 255, 255, 255}},
    {"rgb16.png", 24, {255, 0, 0, 255, 0,   255, 0,  255, 0,   0,   255, 255,
                       1,   2, 3, 255, 200, 100, 50, 255, 255, 255, 255, 255}},
    {"rgba32.png", 32, {255, 0, 0, 255, 0,   255, 0,  128, 0,   0,   255, 0,
                        1,   2, 3, 1,   200, 100, 50, 254, 255, 255, 255, 77}},
};

TEST(TextureConversion, StoredFormatsBecomePackedRGBA) {
    for (const ImageCase& c : imageCases) {
        SCOPED_TRACE(c.file);
        SDL_Surface* image = IMG_Load((imageDir + c.file).c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->format->BitsPerPixel, c.storedBitsPerPixel);
        SDL_Surface* rgba = convertToRGBA(image);
        ASSERT_NE(rgba, nullptr);
        EXPECT_EQ(rgba->w, 3);
        EXPECT_EQ(rgba->h, 2);
        EXPECT_EQ(rgba->format->BytesPerPixel, 4);
        EXPECT_EQ(rgba->pitch, rgba->w * 4);
        EXPECT_EQ(rgbaBytes(rgba), c.rgba);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(image);
    }
}

// A 16-bit (5-6-5) surface in memory: its channels widen to bytes.
TEST(TextureConversion, SixteenBitSurfaceWidensToBytes) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(s, nullptr);
    Uint16* p = static_cast<Uint16*>(s->pixels);
    p[0] = 0xF800;  // full red
    p[1] = 0x07E0;  // full green
    p[2] = 0xFFFF;  // white
    SDL_Surface* rgba = convertToRGBA(s);
    ASSERT_NE(rgba, nullptr);
    std::vector<Uint8> expected = {255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(rgbaBytes(rgba), expected);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

// Cut-off and empty images never reach the conversion as garbage.
TEST(TextureConversion, BrokenImagesGiveNoSurface) {
    EXPECT_EQ(convertToRGBA(nullptr), nullptr);
    SDL_Surface* empty = SDL_CreateRGBSurface(SDL_SWSURFACE, 0, 0, 32, 0xff, 0xff00, 0xff0000, 0xff000000);
    if (empty) {
        EXPECT_EQ(convertToRGBA(empty), nullptr);
        SDL_FreeSurface(empty);
    }
    // The first 40 bytes of a PNG: the header and part of the first chunk.
    std::string path = imageDir + "rgb24.png";
    SDL_RWops* whole = SDL_RWFromFile(path.c_str(), "rb");
    ASSERT_NE(whole, nullptr);
    char head[40];
    ASSERT_EQ(SDL_RWread(whole, head, 1, sizeof head), static_cast<int>(sizeof head));
    SDL_RWclose(whole);
    SDL_RWops* cut = SDL_RWFromMem(head, sizeof head);
    SDL_Surface* image = IMG_Load_RW(cut, 1);
    EXPECT_EQ(image, nullptr);
    if (image) SDL_FreeSurface(image);
}

}  // namespace
