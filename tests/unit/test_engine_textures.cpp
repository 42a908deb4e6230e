// Texture styles, the frame pick rule and the conversion of images to RGBA.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/settings.h"
#include "engine/textures.h"
#include "fixtures/engine/fixture_files.h"
#include "support/testdir.h"

namespace {

using fixture::makeDir;

std::set<std::string> listedNames(int& count) {
    char** names = listStyles(&count);
    std::set<std::string> result;
    for (int i = 0; i < count; ++i) {
        EXPECT_LE(std::string(names[i]).size(), 15u);
        result.insert(names[i]);
    }
    freeStyles(names, count);
    return result;
}

class StyleListTest : public EmptyDirTest {
protected:
    int savedStyleCount = 0;
    void SetUp() override {
        EmptyDirTest::SetUp();
        savedStyleCount = styleCount;
    }
    void TearDown() override {
        styleCount = savedStyleCount;
        EmptyDirTest::TearDown();
    }
};

TEST_F(StyleListTest, CountsEveryEntryWithoutADot) {
    makeDir("gfx");
    makeDir("gfx/classic");
    makeDir("gfx/b");
    makeDir("gfx/with.dot");
    makeDir("gfx/averyveryverylongstylename");  // 27 characters
    vt::writeFile("gfx/README", "a file without an extension counts too");
    vt::writeFile("gfx/gui.png", "");
    vt::writeFile("gfx/.hidden", "");
    int count = -1;
    std::set<std::string> names = listedNames(count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(names, (std::set<std::string>{"classic", "b", "README", "averyveryverylo"}));
}

TEST_F(StyleListTest, KeepsTheDirectoryOrder) {
    makeDir("gfx");
    for (const char* name : {"one", "two", "three", "four", "five"}) makeDir(std::string("gfx/") + name);
    std::vector<std::string> order;
    DIR* dir = opendir("gfx");
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = readdir(dir)) {
        std::string n = entry->d_name;
        if (n.find('.') == std::string::npos) order.push_back(n);
    }
    closedir(dir);
    ASSERT_EQ(order.size(), 5u);
    int count = 0;
    char** names = listStyles(&count);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], names[i]) << i;
    freeStyles(names, count);
}

TEST_F(StyleListTest, MissingOrEmptyFolderGivesNoStyles) {
    int count = -1;
    listedNames(count);
    EXPECT_EQ(count, 0);
    makeDir("gfx");
    vt::writeFile("gfx/a.png", "");
    count = -1;
    listedNames(count);
    EXPECT_EQ(count, 0);
    // Callers pass styleCount itself, so the listing updates it.
    styleCount = 9;
    makeDir("gfx/only");
    char** listed = listStyles(&styleCount);
    freeStyles(listed, styleCount);
    EXPECT_EQ(styleCount, 1);
}

TEST_F(StyleListTest, NameOfExactlyFifteenCharactersIsKept) {
    makeDir("gfx");
    makeDir("gfx/fifteen_chars_x");  // 17
    makeDir("gfx/exactly15chars");   // 15
    int count = 0;
    std::set<std::string> names = listedNames(count);
    EXPECT_EQ(names, (std::set<std::string>{"fifteen_chars_x", "exactly15chars"}));
}

class FramePickTest : public ::testing::Test {
protected:
    int savedFrames[TextureCount];
    int savedAnimSpeed = 0;
    void SetUp() override {
        std::copy(textureFrames, textureFrames + TextureCount, savedFrames);
        savedAnimSpeed = settings[SetAnimSpeed];
    }
    void TearDown() override {
        std::copy(savedFrames, savedFrames + TextureCount, textureFrames);
        settings[SetAnimSpeed] = savedAnimSpeed;
    }
};

TEST_F(FramePickTest, FramesChangeEveryAnimSpeedStepsAndRepeat) {
    struct Case {
        int frames, animSpeed, tick, expected;
    };
    const Case cases[] = {
        {4, 10, 0, 0},
        {4, 10, 9, 0},
        {4, 10, 10, 1},
        {4, 10, 29, 2},
        {4, 10, 39, 3},
        {4, 10, 40, 0},
        {4, 10, 401, 0},
        {11, 2, 21, 10},
        {11, 2, 22, 0},
        {1, 10, 77, 0},
        {0, 10, 55, 0},
        {0, 1, 3, 0},
        {3, 53, 106, 2},
        {3, 1, 5, 2},
        // A divisor below 1 is taken as 1.
        {4, 0, 5, 1},
        {4, -3, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames " << c.frames << " speed " << c.animSpeed << " tick " << c.tick);
        textureFrames[TexSide] = c.frames;
        settings[SetAnimSpeed] = c.animSpeed;
        EXPECT_EQ(textureFrameIndex(TexSide, c.tick), c.expected);
    }
}

TEST_F(FramePickTest, EachEntryUsesItsOwnFrameCount) {
    settings[SetAnimSpeed] = 10;
    textureFrames[TexKind0] = 2;
    textureFrames[TexCheckp] = 5;
    textureFrames[TexKind11] = 0;
    EXPECT_EQ(textureFrameIndex(TexKind0, 30), 1);
    EXPECT_EQ(textureFrameIndex(TexCheckp, 30), 3);
    EXPECT_EQ(textureFrameIndex(TexKind11, 30), 0);
}

TEST(TextureNames, FixedTableOfThirtyEight) {
    const char* const expected[TextureCount] = {
        "tex0",   "tex1",   "tex2",   "tex3",   "tex4",   "tex5",      "tex6",  "tex7",  "tex8",   "menu00",
        "menu01", "menu02", "menu03", "menu04", "menu05", "tex9",      "lev03", "lev04", "lev01",  "lev02",
        "tex10",  "tex11",  "efx01",  "space1", "menu06", "spacemenu", "tex12", "gui",   "space2", "powerups",
        "wall",   "shield", "single", "checkp", "space3", "space4",    "lev05", "tex13"};
    const std::set<int> style = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 20, 21, 26, 30, 32, 33, 37};
    for (int i = 0; i < TextureCount; ++i) {
        EXPECT_STREQ(textureNames[i], expected[i]) << i;
        EXPECT_EQ(textureIsStyle[i], style.count(i) == 1) << i;
        EXPECT_EQ(textureMayAnimate[i], style.count(i) == 1 && i != 9 && i != 32) << i;
    }
    EXPECT_EQ(levelBackgrounds[0], 23);
    EXPECT_EQ(levelBackgrounds[1], 28);
    EXPECT_EQ(levelBackgrounds[2], 34);
    EXPECT_EQ(levelBackgrounds[3], 35);
}

// The bytes of pixel (x, y) of a converted surface, in memory order.
std::string pixelBytes(SDL_Surface* s, int x, int y) {
    const unsigned char* p = static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * 4;
    return std::string(reinterpret_cast<const char*>(p), 4);
}

std::string rgba(int r, int g, int b, int a) {
    std::string s;
    for (int v : {r, g, b, a}) s.push_back(static_cast<char>(v));
    return s;
}

void expectPacked(SDL_Surface* s, int w, int h) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, w);
    EXPECT_EQ(s->h, h);
    EXPECT_EQ(s->format->BytesPerPixel, 4);
    EXPECT_EQ(s->pitch, w * 4);
}

class ConvertTest : public EmptyDirTest {};

struct PngCase {
    const char* name;
    fixture::PngColour colour;
    int depth;
    std::string rows;  // 3 x 2 pixels
    std::string palette;
    std::string expected[6];
};

TEST_F(ConvertTest, StoredFormatsBecomePackedRGBA) {
    const std::string grey = std::string("\x00\x40\xff", 3) + std::string("\x80\x10\x20", 3);
    const std::string greyAlpha =
        std::string("\x10\x00\x20\x80\x30\xff", 6) + std::string("\x40\x11\x50\x22\x60\x33", 6);
    const std::string pal = std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x12\x34\x56", 12);
    const std::string palRows = std::string("\x00\x01\x02", 3) + std::string("\x03\x02\x01", 3);
    const std::string rgb =
        std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9) + std::string("\xa1\xa2\xa3\xb4\xb5\xb6\xc7\xc8\xc9", 9);
    std::string rgb16;
    for (unsigned char c : rgb) {
        rgb16.push_back(static_cast<char>(c));
        rgb16.push_back(static_cast<char>(0x5a));  // low byte is dropped
    }
    const std::string rgbaRows = std::string("\x01\x02\x03\x00\x04\x05\x06\x40\x07\x08\x09\xff", 12) +
                                 std::string("\xa1\xa2\xa3\x10\xb4\xb5\xb6\x20\xc7\xc8\xc9\x30", 12);
    const PngCase cases[] = {
        {"grey",
         fixture::Grey,
         8,
         grey,
         "",
         {rgba(0, 0, 0, 255), rgba(0x40, 0x40, 0x40, 255), rgba(255, 255, 255, 255), rgba(0x80, 0x80, 0x80, 255),
          rgba(0x10, 0x10, 0x10, 255), rgba(0x20, 0x20, 0x20, 255)}},
        {"grey with alpha",
         fixture::GreyAlpha,
         8,
         greyAlpha,
         "",
         {rgba(0x10, 0x10, 0x10, 0), rgba(0x20, 0x20, 0x20, 0x80), rgba(0x30, 0x30, 0x30, 255),
          rgba(0x40, 0x40, 0x40, 0x11), rgba(0x50, 0x50, 0x50, 0x22), rgba(0x60, 0x60, 0x60, 0x33)}},
        {"paletted",
         fixture::Palette,
         8,
         palRows,
         pal,
         {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255), rgba(0, 0, 255, 255), rgba(0x12, 0x34, 0x56, 255),
          rgba(0, 0, 255, 255), rgba(0, 255, 0, 255)}},
        {"24-bit",
         fixture::RGB,
         8,
         rgb,
         "",
         {rgba(1, 2, 3, 255), rgba(4, 5, 6, 255), rgba(7, 8, 9, 255), rgba(0xa1, 0xa2, 0xa3, 255),
          rgba(0xb4, 0xb5, 0xb6, 255), rgba(0xc7, 0xc8, 0xc9, 255)}},
        {"48-bit",
         fixture::RGB,
         16,
         rgb16,
         "",
         {rgba(1, 2, 3, 255), rgba(4, 5, 6, 255), rgba(7, 8, 9, 255), rgba(0xa1, 0xa2, 0xa3, 255),
          rgba(0xb4, 0xb5, 0xb6, 255), rgba(0xc7, 0xc8, 0xc9, 255)}},
        {"32-bit",
         fixture::RGBA,
         8,
         rgbaRows,
         "",
         {rgba(1, 2, 3, 0), rgba(4, 5, 6, 0x40), rgba(7, 8, 9, 255), rgba(0xa1, 0xa2, 0xa3, 0x10),
          rgba(0xb4, 0xb5, 0xb6, 0x20), rgba(0xc7, 0xc8, 0xc9, 0x30)}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        vt::writeFile("image.png", fixture::pngBytes(3, 2, c.colour, c.depth, c.rows, c.palette));
        SDL_Surface* loaded = IMG_Load("image.png");
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* converted = convertToRGBA(loaded);
        expectPacked(converted, 3, 2);
        if (converted) {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(pixelBytes(converted, i % 3, i / 3), c.expected[i]) << "pixel " << i;
            SDL_FreeSurface(converted);
        }
        SDL_FreeSurface(loaded);
    }
}

TEST_F(ConvertTest, SixteenBitSurfaceBecomesRGBA) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 1, 16, 0xf800, 0x07e0, 0x001f, 0);
    ASSERT_NE(s, nullptr);
    Uint16* p = static_cast<Uint16*>(s->pixels);
    p[0] = 0xf800;  // red
    p[1] = 0x07e0;  // green
    p[2] = 0x001f;  // blue
    p[3] = 0xffff;  // white
    p[4] = 0x0000;  // black
    SDL_Surface* c = convertToRGBA(s);
    expectPacked(c, 5, 1);
    if (c) {
        EXPECT_EQ(pixelBytes(c, 0, 0), rgba(255, 0, 0, 255));
        EXPECT_EQ(pixelBytes(c, 1, 0), rgba(0, 255, 0, 255));
        EXPECT_EQ(pixelBytes(c, 2, 0), rgba(0, 0, 255, 255));
        EXPECT_EQ(pixelBytes(c, 3, 0), rgba(255, 255, 255, 255));
        EXPECT_EQ(pixelBytes(c, 4, 0), rgba(0, 0, 0, 255));
        SDL_FreeSurface(c);
    }
    SDL_FreeSurface(s);
}

TEST_F(ConvertTest, OtherByteOrderWithPaddedRowsBecomesPackedRGBA) {
    // 32 bits in another byte order, with rows of 16 bytes for 3 pixels.
    std::vector<Uint32> buffer(8, 0xdeadbeefu);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceFrom(buffer.data(), 3, 2, 32, 16, 0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            buffer[static_cast<size_t>(y * 4 + x)] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(10 * x + 1), static_cast<Uint8>(20 * y + 2),
                            static_cast<Uint8>(x + y + 3), static_cast<Uint8>(100 + x));
    SDL_Surface* c = convertToRGBA(s);
    expectPacked(c, 3, 2);
    if (c) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(pixelBytes(c, x, y), rgba(10 * x + 1, 20 * y + 2, x + y + 3, 100 + x)) << x << "," << y;
        SDL_FreeSurface(c);
    }
    SDL_FreeSurface(s);
}

}  // namespace
