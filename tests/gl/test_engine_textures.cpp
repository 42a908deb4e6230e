// The texture table built from style and shared images, its animation frames,
// its failures (which keep the table in use), and the other image loaders.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "fixtures/engine/fixture_files.h"
#include "support/gl_window.h"
#include "support/testdir.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator replaces the C library's (no header with GCC).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using fixture::makeDir;

// Channels are widened to int so that failed checks print numbers rather than characters.
struct Texel {
    int r, g, b, a;
};

// The size and the first texel of a GL texture.
struct TexInfo {
    int width = 0, height = 0;
    // All of level 0 as RGBA bytes, rows packed without gaps, in the order they were uploaded.
    std::vector<unsigned char> pixels;
    // There is no range check: x must be below width and y below height. In a 3 x 2 texture, (1,
    // 1) starts at byte (1 x 3 + 1) x 4 = 16.
    Texel at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// Leaves the texture bound. expectPlainLinear depends on that when it queries filters and levels
// after this call.
TexInfo readTexture(GLuint name) {
    TexInfo info;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &info.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &info.height);
    info.pixels.assign(static_cast<size_t>(info.width) * info.height * 4, 0);
    // Asks for rows without padding, as at() assumes. An alignment of 8 would pad a row of three
    // texels from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A texture without storage has size 0, and there is then no buffer to hand to GL.
    if (!info.pixels.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, info.pixels.data());
    return info;
}

// Fixture images are 2 x 2 of one colour: red tells the table index, green the
// style (or 250 for a shared image), blue the frame (0 single, 100 + k frame k).
const int SharedTag = 250;

// Red is index x 6 cut to a byte, while expectImage compares it with the uncut product. This works
// for indices up to 42 (252); a longer table needs a smaller factor.
std::string image(int index, int tag, int blue) {
    return fixture::solidPng(2, 2, static_cast<unsigned char>(index * 6), static_cast<unsigned char>(tag),
                             static_cast<unsigned char>(blue));
}

std::string styleImagePath(const std::string& style, int index) {
    return "gfx/" + style + "/" + textureNames[index] + ".png";
}

std::string framePath(const std::string& style, int index, int frame) {
    // Always at least two digits: frame 3 ends in 03 and frame 10 in 10. snprintf cuts an overlong
    // path instead of overrunning the buffer.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "gfx/%s/%s%d%d.png", style.c_str(), textureNames[index], frame / 10,
                  frame % 10);
    return buffer;
}

// Writes the style entries only; a full load also needs writeShared(). Both create gfx, so they
// can be called in either order.
void writeStyle(const std::string& style, int tag) {
    makeDir("gfx");
    makeDir("gfx/" + style);
    for (int i = 0; i < TextureCount; ++i)
        if (textureIsStyle[i]) vt::writeFile(styleImagePath(style, i), image(i, tag, 0));
}

void writeShared() {
    makeDir("gfx");
    for (int i = 0; i < TextureCount; ++i)
        if (!textureIsStyle[i]) vt::writeFile(std::string("gfx/") + textureNames[i] + ".png", image(i, SharedTag, 0));
}

// Adds frames but leaves a single image in place. Since a single image wins over frames, callers
// that want an animation remove it first.
void writeFrames(const std::string& style, int index, const std::vector<int>& frames, int tag) {
    for (int k : frames) vt::writeFile(framePath(style, index, k), image(index, tag, 100 + k));
}

class TextureTableTest : public EmptyDirTest {
protected:
    int saved[SettingCount];
    int savedStyleCount = 0;
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::ensureGLWindow(1024, 768);
        // All settings are copied, so a test may change any of them without restoring it.
        for (int i = 0; i < SettingCount; ++i) saved[i] = settings[i];
        // loadTextures() sets styleCount, so it is put back along with the settings.
        savedStyleCount = styleCount;
        settings[SetStyle] = 0;
        settings[SetMipmaps] = 0;
        settings[SetAnimSpeed] = 10;
        // Starts from an empty table, so a name found later comes from the test's own load.
        releaseTextures();
    }
    void TearDown() override {
        releaseTextures();
        for (int i = 0; i < SettingCount; ++i) settings[i] = saved[i];
        styleCount = savedStyleCount;
        EmptyDirTest::TearDown();
    }
    // Checks that entry i holds the fixture image of that index and tag.
    void expectImage(int index, int tag, int blue, int tick = 0) {
        SCOPED_TRACE(testing::Message() << "entry " << index << " (" << textureNames[index] << ") tick " << tick);
        GLuint name = textureName(index, tick);
        // Name 0 is GL's default texture; reading on would compare pixels that belong to no entry.
        ASSERT_NE(name, 0u);
        TexInfo t = readTexture(name);
        ASSERT_EQ(t.width, 2);
        ASSERT_EQ(t.height, 2);
        // One texel is enough because fixture images are a single colour.
        Texel p = t.at(1, 1);
        EXPECT_EQ(p.r, index * 6);
        EXPECT_EQ(p.g, tag);
        EXPECT_EQ(p.b, blue);
        EXPECT_EQ(p.a, 255);
    }
    // Expects a single image (blue 0) in each entry, so it does not suit a table that holds
    // animations.
    void expectWholeTable(int styleTag) {
        for (int i = 0; i < TextureCount; ++i) expectImage(i, textureIsStyle[i] ? styleTag : SharedTag, 0);
    }
};

TEST_F(TextureTableTest, LoadsEveryEntryFromItsStyleOrSharedPath) {
    writeStyle("classic", 10);
    writeShared();
    // Switched off first, so that the check below proves loadTextures() turns it on.
    glDisable(GL_TEXTURE_2D);
    ASSERT_EQ(loadTextures(), 0);
    EXPECT_EQ(styleCount, 1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // 0 stands for a single image. An animation with just one frame counts as 1.
    for (int i = 0; i < TextureCount; ++i) EXPECT_EQ(textureFrames[i], 0) << i;
    expectWholeTable(10);
}

TEST_F(TextureTableTest, AnimationFramesByCount) {
    struct Case {
        const char* name;
        bool single;              // tex8.png present
        std::vector<int> frames;  // numbered frames present
        int expectedFrames;       // the entry's frame count
    };
    // Frames are counted from 00 up to the first missing number, so 00, 01, 03 gives 2. The run to
    // 10 crosses into two-digit numbers.
    const Case cases[] = {
        {"frames 00 to 03", false, {0, 1, 2, 3}, 4},
        {"frames 00 to 10", false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
        {"a gap after 01", false, {0, 1, 3}, 2},
        {"frame 00 only", false, {0}, 1},
        {"single image wins over frames", true, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames left from the previous case would lengthen the next series.
        vt::run("rm -rf gfx");
        writeStyle("classic", 10);
        writeShared();
        if (!c.single) std::remove(styleImagePath("classic", TexSide).c_str());
        writeFrames("classic", TexSide, c.frames, 10);
        ASSERT_EQ(loadTextures(), 0);
        EXPECT_EQ(textureFrames[TexSide], c.expectedFrames);
        if (c.expectedFrames == 0) {
            expectImage(TexSide, 10, 0);
            // A single image is the same at any tick.
            expectImage(TexSide, 10, 0, 25);
        } else {
            // With AnimSpeed 10 a frame lasts 10 steps and the series repeats.
            for (int k = 0; k < c.expectedFrames; ++k) {
                // The first tick of the frame, its last, and the first of its next turn. For frame
                // 3 of 4 these are 30, 39 and 70, as 70 / 10 = 7 and 7 mod 4 = 3.
                expectImage(TexSide, 10, 100 + k, 10 * k);
                expectImage(TexSide, 10, 100 + k, 10 * k + 9);
                expectImage(TexSide, 10, 100 + k, 10 * (k + c.expectedFrames));
            }
        }
        for (int i = 0; i < TextureCount; ++i)
            if (i != TexSide) {
                EXPECT_EQ(textureFrames[i], 0) << i;
            }
    }
}

TEST_F(TextureTableTest, EveryAnimatableStyleEntryTakesFrames) {
    writeStyle("classic", 10);
    writeShared();
    for (int i = 0; i < TextureCount; ++i) {
        if (!textureMayAnimate[i]) continue;
        // The single image goes, so the entry can load only from its two frames. The path is a
        // style path: the loop relies on animatable entries being style entries.
        std::remove(styleImagePath("classic", i).c_str());
        writeFrames("classic", i, {0, 1}, 10);
    }
    ASSERT_EQ(loadTextures(), 0);
    for (int i = 0; i < TextureCount; ++i) {
        EXPECT_EQ(textureFrames[i], textureMayAnimate[i] ? 2 : 0) << i;
        if (textureMayAnimate[i]) {
            expectImage(i, 10, 100, 0);
            expectImage(i, 10, 101, 10);
        }
    }
}

TEST_F(TextureTableTest, FailuresKeepTheTableInUse) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*breakIt)();
    };
    const Case cases[] = {
        {"menu00 missing", [] { std::remove("gfx/classic/menu00.png"); }},
        {"menu00 missing, frames do not count for it",
         [] {
             // menu00 is not animatable, so its frame 00 cannot stand in for the missing image.
             std::remove("gfx/classic/menu00.png");
             vt::writeFile("gfx/classic/menu0000.png", image(TexMenuTop, 10, 100));
         }},
        {"single missing", [] { std::remove("gfx/classic/single.png"); }},
        {"gui missing", [] { std::remove("gfx/gui.png"); }},
        {"last shared image missing", [] { std::remove("gfx/lev05.png"); }},
        {"tex0 missing without frame 00",
         [] {
             // Frame 01 alone does not help: a series has to begin at 00.
             std::remove("gfx/classic/tex0.png");
             vt::writeFile("gfx/classic/tex001.png", image(TexKind0, 10, 101));
         }},
        {"last style image missing", [] { std::remove("gfx/classic/tex13.png"); }},
        {"shared image only in the style folder", [] { vt::run("mv gfx/shield.png gfx/classic/shield.png"); }},
        {"no style folder", [] { vt::run("mv gfx/classic moved-away"); }},
        {"no gfx folder", [] { vt::run("rm -rf gfx"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case moves the style folder out of gfx, so that copy is removed separately.
        vt::run("rm -rf gfx moved-away");
        writeStyle("classic", 10);
        writeShared();
        // One entry starts out animated, so that the failed load has a frame list to preserve as
        // well as single images.
        std::remove(styleImagePath("classic", TexSide).c_str());
        writeFrames("classic", TexSide, {0, 1, 2, 3}, 10);
        ASSERT_EQ(loadTextures(), 0);
        // The GL names in use before the failure. Equal names afterwards show that no entry was
        // swapped.
        std::vector<GLuint> before;
        for (int i = 0; i < TextureCount; ++i) before.push_back(textureName(i));
        std::vector<GLuint> frames;
        for (int k = 0; k < 4; ++k) frames.push_back(textureName(TexSide, 10 * k));

        // Replace every image with one of another style tag, then break one.
        vt::run("rm -rf gfx");
        // The new set has a single image for TexSide, so a half-applied load would turn its frame
        // count from 4 to 0.
        writeStyle("classic", 20);
        writeShared();
        c.breakIt();
        EXPECT_EQ(loadTextures(), -1);

        EXPECT_EQ(textureFrames[TexSide], 4);
        for (int i = 0; i < TextureCount; ++i) {
            if (i != TexSide) {
                EXPECT_EQ(textureFrames[i], 0) << i;
            }
            EXPECT_EQ(textureName(i), before[static_cast<size_t>(i)]) << i;
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(textureName(TexSide, 10 * k), frames[static_cast<size_t>(k)]);
        // The old images are still there.
        for (int i = 0; i < TextureCount; ++i) {
            if (i == TexSide) continue;
            expectImage(i, textureIsStyle[i] ? 10 : SharedTag, 0);
        }
        for (int k = 0; k < 4; ++k) expectImage(TexSide, 10, 100 + k, 10 * k);
    }
}

TEST_F(TextureTableTest, StyleSettingPicksTheListedFolder) {
    writeStyle("first", 10);
    writeStyle("second", 20);
    writeShared();
    int count = 0;
    char** names = listStyles(&count);
    ASSERT_EQ(count, 2);
    // The order of the list is not assumed: each tag is worked out from the name returned at that
    // position. This has to happen before the names are freed.
    int tagOf[2] = {std::string(names[0]) == "first" ? 10 : 20, std::string(names[1]) == "first" ? 10 : 20};
    freeStyles(names, count);

    struct Case {
        int style;
        int listed;  // the list element used
    };
    // Values outside the list, above or below, fall back to element 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {5, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        settings[SetStyle] = c.style;
        // Loads again without a release in between, so each round also replaces a table in use.
        ASSERT_EQ(loadTextures(), 0);
        expectWholeTable(tagOf[c.listed]);
    }
}

TEST_F(TextureTableTest, AFileWithoutExtensionInGfxCountsAsAStyle) {
    // A stray file without '.' is listed like a style folder; choosing it fails.
    writeStyle("classic", 10);
    writeShared();
    vt::writeFile("gfx/NOTES", "x");
    int count = 0;
    char** names = listStyles(&count);
    ASSERT_EQ(count, 2);
    // The stray file may be listed first or second. With two entries, 1 - notesIndex is the real
    // style.
    int notesIndex = std::string(names[0]) == "NOTES" ? 0 : 1;
    freeStyles(names, count);
    settings[SetStyle] = 1 - notesIndex;
    ASSERT_EQ(loadTextures(), 0);
    expectWholeTable(10);
    settings[SetStyle] = notesIndex;
    EXPECT_EQ(loadTextures(), -1);
    // The failed load leaves the classic images from the load before it.
    expectWholeTable(10);
}

TEST_F(TextureTableTest, MipmapsSettingDecidesTheUpload) {
    writeStyle("classic", 10);
    writeShared();
    // 4 x 4 images, so level 1 exists only when mipmaps are built.
    vt::writeFile(styleImagePath("classic", TexKind0), fixture::solidPng(4, 4, 1, 2, 3));
    // One style image and one shared image, so both kinds of path are covered.
    vt::writeFile("gfx/gui.png", fixture::solidPng(4, 4, 4, 5, 6));
    // 7 shows that any non-zero value switches mipmaps on. The 0 between the two checks that the
    // setting is read again on each load.
    for (int mipmaps : {1, 0, 7}) {
        SCOPED_TRACE(mipmaps);
        settings[SetMipmaps] = mipmaps;
        // Reset in each round, so that a bias of -1.5 found below was set by this load and not an
        // earlier one.
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0.0f);
        ASSERT_EQ(loadTextures(), 0);
        for (int index : {TexKind0, TexGui}) {
            glBindTexture(GL_TEXTURE_2D, textureName(index));
            GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0, level1 = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
            // The width of level 1 is half of 4 when mipmaps exist, and 0 when the level was not
            // defined.
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
            EXPECT_EQ(magFilter, GL_LINEAR);
            EXPECT_EQ(wrapS, GL_REPEAT);
            EXPECT_EQ(wrapT, GL_REPEAT);
            if (mipmaps) {
                EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
                EXPECT_EQ(level1, 2);
            } else {
                EXPECT_EQ(minFilter, GL_LINEAR);
                EXPECT_EQ(level1, 0);
            }
        }
        if (mipmaps) {
            GLfloat bias = 0;
            glGetTexEnvfv(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, &bias);
            EXPECT_FLOAT_EQ(bias, -1.5f);
        }
    }
    // The bias belongs to the texture unit, not to a texture, so releasing the table would not
    // undo it.
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0.0f);
}

TEST_F(TextureTableTest, ImagesOfOtherFormatsAreUploadedAsRGBA) {
    writeStyle("classic", 10);
    writeShared();
    // A grey 3 x 1 image, a 24-bit 3 x 1 image (rows not a multiple of four
    // bytes) and a paletted 2 x 2 image.
    vt::writeFile(styleImagePath("classic", TexKind1),
                  fixture::pngBytes(3, 1, fixture::Grey, 8, std::string("\x10\x80\xf0", 3)));
    // A row of 9 bytes would be padded to 12 under an alignment of 4, so a wrong row length would
    // shift the colours.
    vt::writeFile(styleImagePath("classic", TexKind2),
                  fixture::pngBytes(3, 1, fixture::RGB, 8, std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)));
    // The lengths are given because the data contains zero bytes, which would end a plain C
    // string. Index 0 is red and index 1 is blue.
    vt::writeFile("gfx/efx01.png", fixture::pngBytes(2, 2, fixture::Palette, 8, std::string("\x00\x01\x01\x00", 4),
                                                     std::string("\xff\x00\x00\x00\x00\xff", 6)));
    ASSERT_EQ(loadTextures(), 0);

    TexInfo grey = readTexture(textureName(TexKind1));
    ASSERT_EQ(grey.width, 3);
    ASSERT_EQ(grey.height, 1);
    // Grey is spread over red, green and blue alike, and alpha becomes opaque.
    const int greys[3] = {0x10, 0x80, 0xf0};
    for (int x = 0; x < 3; ++x) {
        Texel p = grey.at(x, 0);
        EXPECT_EQ(p.r, greys[x]);
        EXPECT_EQ(p.g, greys[x]);
        EXPECT_EQ(p.b, greys[x]);
        EXPECT_EQ(p.a, 255);
    }
    TexInfo rgb = readTexture(textureName(TexKind2));
    ASSERT_EQ(rgb.width, 3);
    ASSERT_EQ(rgb.height, 1);
    for (int x = 0; x < 3; ++x) {
        Texel p = rgb.at(x, 0);
        // The bytes run from 1 to 9, so texel 2 must be (7, 8, 9). Swapped channels would show at
        // once.
        EXPECT_EQ(p.r, 3 * x + 1);
        EXPECT_EQ(p.g, 3 * x + 2);
        EXPECT_EQ(p.b, 3 * x + 3);
        EXPECT_EQ(p.a, 255);
    }
    TexInfo pal = readTexture(textureName(TexEfx01));
    ASSERT_EQ(pal.width, 2);
    ASSERT_EQ(pal.height, 2);
    // The top row has indices 0 and 1, so it reads red, then blue.
    Texel first = pal.at(0, 0), second = pal.at(1, 0);
    EXPECT_EQ(first.r, 255);
    EXPECT_EQ(first.b, 0);
    EXPECT_EQ(second.r, 0);
    EXPECT_EQ(second.b, 255);
    EXPECT_EQ(second.a, 255);
}

TEST_F(TextureTableTest, ReleaseEmptiesTheTable) {
    writeStyle("classic", 10);
    writeShared();
    ASSERT_EQ(loadTextures(), 0);
    releaseTextures();
    for (int i = 0; i < TextureCount; ++i) EXPECT_EQ(textureName(i), 0u) << i;
    releaseTextures();  // twice is harmless
}

TEST_F(TextureTableTest, UploadConvertsAnySurfaceIntoTheBoundTexture) {
    // 24 bits with no alpha mask: the upload has to supply the opaque alpha itself. The masks put
    // red in the lowest byte.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0x0000ff, 0x00ff00, 0xff0000, 0);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Rows are stepped by pitch, not by 3 x 3 bytes, since SDL may pad them.
            unsigned char* p = static_cast<unsigned char*>(s->pixels) + y * s->pitch + x * 3;
            p[0] = static_cast<unsigned char>(x + 1);
            p[1] = static_cast<unsigned char>(y + 10);
            p[2] = 77;
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    // uploadSurfaceRGBA takes no texture name and writes to whatever is bound, so the bind must
    // come first.
    glBindTexture(GL_TEXTURE_2D, name);
    EXPECT_TRUE(uploadSurfaceRGBA(s, false));
    TexInfo t = readTexture(name);
    ASSERT_EQ(t.width, 3);
    ASSERT_EQ(t.height, 2);
    // Red follows x and green follows y, so a flipped, shifted or transposed image fails.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            Texel p = t.at(x, y);
            EXPECT_EQ(p.r, x + 1);
            EXPECT_EQ(p.g, y + 10);
            EXPECT_EQ(p.b, 77);
            EXPECT_EQ(p.a, 255);
        }
    glDeleteTextures(1, &name);
    SDL_FreeSurface(s);
}

// The bytes the process has taken from the heap and not given back: the GL
// driver keeps a texture's storage there.
double heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 info = mallinfo2();
    // The C library serves large blocks straight from mmap and counts them in hblkhd, not in
    // uordblks, so a 1 MiB texture needs both. The result is a double so that a difference may go
    // below zero without wrapping.
    return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

TEST_F(TextureTableTest, AnUploadLeavesOneCopyOfItsLevelsInTheDriver) {
    // 512 x 512: 1 MiB at level 0, a third more for the smaller levels.
    const int size = 512;
    const double level0 = size * size * 4.0;
    struct Case {
        bool mipmaps;
        double most;  // the storage allowed, in level-0 sizes
    };
    // With mipmaps the levels add up to 1 + 1/4 + 1/16 and so on, about 1.33. Both limits leave a
    // little room for bookkeeping but stay well under the 2.33 or 2.0 that a second copy would
    // bring.
    const Case cases[] = {{true, 1.5}, {false, 1.15}};
    SDL_Surface* s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
    ASSERT_NE(s, nullptr);
    // The rows have no padding, so the surface itself is exactly level0 bytes.
    ASSERT_EQ(s->pitch, size * 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mipmaps ? "mipmapped" : "level 0 only");
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Pending GL work is finished first, so that its memory does not fall inside the
        // measurement.
        glFinish();
        const double before = heapInUse();
        ASSERT_TRUE(uploadSurfaceRGBA(s, c.mipmaps));
        const double held = heapInUse() - before;
        // A second copy of level 0 (kept until the texture's first draw)
        // would add another 1.0.
        EXPECT_GE(held, 0.9 * level0) << "the driver's storage does not show in the heap";
        EXPECT_LE(held, c.most * level0);
        glDeleteTextures(1, &name);
        // Lets the deletion complete before the next case takes its starting value.
        glFinish();
    }
    SDL_FreeSurface(s);
}

class ImageLoaderTest : public EmptyDirTest {
protected:
    int savedMipmaps = 0;
    GLuint savedTitle = 0, savedFont = 0;
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::ensureGLWindow(1024, 768);
        savedMipmaps = settings[SetMipmaps];
        // Mipmaps are switched on, so that finding none on the title and font shows that their
        // loaders ignore the setting.
        settings[SetMipmaps] = 1;
        // Both names are kept before a loader can replace them.
        savedTitle = titleTexture;
        savedFont = fontTexture;
        makeDir("gfx");
    }
    void TearDown() override {
        // Only a texture loaded by the test is deleted; an unchanged name belongs to whoever
        // loaded it earlier.
        if (titleTexture != savedTitle) glDeleteTextures(1, &titleTexture);
        if (fontTexture != savedFont) glDeleteTextures(1, &fontTexture);
        titleTexture = savedTitle;
        fontTexture = savedFont;
        settings[SetMipmaps] = savedMipmaps;
        EmptyDirTest::TearDown();
    }
    static void expectPlainLinear(GLuint name, int w, int h, Texel first) {
        // This also binds the texture, which the filter and level queries below rely on.
        TexInfo t = readTexture(name);
        ASSERT_EQ(t.width, w);
        ASSERT_EQ(t.height, h);
        Texel p = t.at(0, 0);
        EXPECT_EQ(p.r, first.r);
        EXPECT_EQ(p.g, first.g);
        EXPECT_EQ(p.b, first.b);
        EXPECT_EQ(p.a, first.a);
        GLint minFilter = 0, magFilter = 0, level1 = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        EXPECT_EQ(level1, 0) << "never mipmapped";
    }
};

TEST_F(ImageLoaderTest, TitleAndFontAreNeverMipmapped) {
    // The two images differ in size and colour, so a mix-up of the loaders would show. Alpha below
    // 255 checks that transparency is kept.
    vt::writeFile("gfx/titles.png", fixture::solidPng(8, 4, 9, 8, 7, 6));
    vt::writeFile("gfx/font1.png", fixture::solidPng(16, 8, 1, 2, 3, 4));
    ASSERT_EQ(loadTitleTexture(), 0);
    expectPlainLinear(titleTexture, 8, 4, {9, 8, 7, 6});
    ASSERT_EQ(loadFontTexture(), 0);
    expectPlainLinear(fontTexture, 16, 8, {1, 2, 3, 4});
}

TEST_F(ImageLoaderTest, TitleAndFontOfOtherFormatsAreConverted) {
    vt::writeFile("gfx/titles.png",
                  fixture::pngBytes(3, 1, fixture::RGB, 8, std::string("\x11\x22\x33\x44\x55\x66\x77\x88\x99", 9)));
    vt::writeFile("gfx/font1.png", fixture::pngBytes(3, 1, fixture::Grey, 8, std::string("\x40\x50\x60", 3)));
    ASSERT_EQ(loadTitleTexture(), 0);
    // Only the first texel is compared: the first three bytes, with alpha filled in as 255.
    expectPlainLinear(titleTexture, 3, 1, {0x11, 0x22, 0x33, 255});
    ASSERT_EQ(loadFontTexture(), 0);
    // The first grey value, 0x40, appears in all three colour channels.
    expectPlainLinear(fontTexture, 3, 1, {0x40, 0x40, 0x40, 255});
}

TEST_F(ImageLoaderTest, MissingOrBrokenImagesFail) {
    // gfx exists but is empty at this point, so these two calls cover the missing file.
    EXPECT_EQ(loadTitleTexture(), -1);
    EXPECT_EQ(loadFontTexture(), -1);
    vt::writeFile("gfx/titles.png", "not a picture");
    // Just the eight-byte PNG signature: it is recognised as a PNG but has no image data to
    // decode, unlike the plain text used for the title.
    vt::writeFile("gfx/font1.png", "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(loadTitleTexture(), -1);
    EXPECT_EQ(loadFontTexture(), -1);
}

}  // namespace
