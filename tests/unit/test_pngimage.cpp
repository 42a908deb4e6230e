// The libpng reader of the Windows build against SDL_image, which the Linux
// build uses: the same RGBA pixels for every image the game ships and every
// stored PNG kind, and no surface wherever SDL_image gives none.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pngimage.h"
#include "engine/textures.h"
#include "fixtures/engine/fixture_files.h"
#include "support/testdir.h"

namespace {

// The PNG files below a folder, depth first.
void findPngs(const std::string& folder, std::vector<std::string>& found) {
    DIR* dir = opendir(folder.c_str());
    // A folder that can't be opened adds nothing and reports nothing. A plain file without a dot
    // in its name also ends here, since the last branch below passes it on as if it were a folder.
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + name;
        // Asking for more than four characters keeps size() - 4 from wrapping around on short
        // names. The match is case-sensitive, and a folder with a dot in its name is not searched.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) found.push_back(path);
        else if (name.find('.') == std::string::npos) findPngs(path, found);
    }
    closedir(dir);
}

// Width, height and the packed RGBA rows of a surface as the game uploads
// it (convertToRGBA).
std::string uploaded(SDL_Surface* s) {
    // The result is freed below while the caller still frees s, so this counts on convertToRGBA
    // handing out a reference of its own even where it takes the surface as it is.
    SDL_Surface* rgba = convertToRGBA(s);
    if (!rgba) return "not convertible";
    // The size in front tells apart pictures whose bytes agree: 3 x 2 and 2 x 3 pixels both give
    // 24 bytes.
    std::string bytes = std::to_string(rgba->w) + "x" + std::to_string(rgba->h) + ":";
    SDL_LockSurface(rgba);
    // Copied row by row because the pitch may exceed w * 4, and padding bytes would make equal
    // pictures differ.
    for (int y = 0; y < rgba->h; ++y)
        bytes.append(static_cast<const char*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bytes;
}

// Both readers on one file: the reader's surface must already be packed RGBA
// (the upload takes it as it is) and hold SDL_image's pixels.
void expectSamePixels(const std::string& path) {
    SCOPED_TRACE(path);
    SDL_Surface* reference = IMG_Load(path.c_str());
    // A fatal assertion here leaves this helper alone, so the caller's loop still goes on to the
    // next file.
    ASSERT_NE(reference, nullptr) << IMG_GetError();
    SDL_Surface* ours = loadPngImage(path.c_str());
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->format->BytesPerPixel, 4);
    EXPECT_EQ(ours->pitch, ours->w * 4);
    const SDL_Surface* packed = convertToRGBA(ours);
    EXPECT_NE(packed, nullptr);
    if (packed) SDL_FreeSurface(const_cast<SDL_Surface*>(packed));
    EXPECT_TRUE(uploaded(ours) == uploaded(reference)) << "the pixels differ from SDL_image's";
    SDL_FreeSurface(ours);
    SDL_FreeSurface(reference);
}

TEST(PngReader, EveryShippedImageAsSdlImageReadsIt) {
    std::vector<std::string> images;
    findPngs(VANTREL_DATA_DIR, images);
    findPngs(VANTREL_SOURCE_DIR "/tests/fixtures/images", images);
    // Without this a wrong folder would give an empty list and the loop below would pass without
    // comparing anything.
    ASSERT_GT(images.size(), 40u);
    for (const std::string& path : images) expectSamePixels(path);
}

class PngReaderFiles : public EmptyDirTest {};

TEST_F(PngReaderFiles, EveryStoredKindAsSdlImageReadsIt) {
    struct Kind {
        const char* name;
        fixture::PngColour colour;
        int depth;
        std::string rows;  // 3 x 2 pixels
        std::string palette;
    };
    const std::string pal = std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x12\x34\x56", 12);
    // Each row of pixels starts on a new byte: 3 pixels of 1 bit take one byte, so two rows take
    // 2, while 3 x 2 RGBA pixels of 16 bits take 6 * 8 = 48.
    const Kind kinds[] = {
        {"grey, 1 bit", fixture::Grey, 1, std::string("\xa0\x40", 2), ""},
        {"grey, 16 bits", fixture::Grey, 16, std::string("\x00\x01\x80\xff\xff\x00\x12\x34\x56\x78\x9a\xbc", 12), ""},
        {"grey with alpha", fixture::GreyAlpha, 8, std::string("\x10\x00\x20\x80\x30\xff\x40\x11\x50\x22\x60\x33", 12),
         ""},
        {"paletted, 2 bits", fixture::Palette, 2, std::string("\x1c\xe4", 2), pal},
        {"paletted, 8 bits", fixture::Palette, 8, std::string("\x00\x01\x02\x03\x02\x01", 6), pal},
        {"RGBA, 16 bits", fixture::RGBA, 16, std::string(48, '\x7d'), ""},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        vt::writeFile("image.png", fixture::pngBytes(3, 2, k.colour, k.depth, k.rows, k.palette));
        expectSamePixels("image.png");
    }
}

TEST_F(PngReaderFiles, NoSurfaceWhereSdlImageGivesNone) {
    const std::string png = vt::readFile(VANTREL_SOURCE_DIR "/tests/fixtures/images/rgb24.png");
    ASSERT_GT(png.size(), 60u);
    std::string badCrc = png;
    // The signature takes 8 bytes, the chunk's length and type 4 each and the header data 13, so
    // the checksum starts at 8 + 4 + 4 + 13 = 29. XOR with a nonzero value is sure to change the
    // byte.
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0x55);  // the IHDR checksum
    const std::string zeroWidth = fixture::pngBytes(0, 2, fixture::RGB, 8, "");
    struct Broken {
        const char* name;
        bool write;
        std::string bytes;
    };
    // The end chunk takes 12 bytes, so cutting 16 also takes the checksum of the chunk before it.
    const Broken cases[] = {
        {"missing file", false, ""},
        {"empty file", true, ""},
        {"text", true, "not an image at all\n"},
        {"the signature alone", true, png.substr(0, 8)},
        {"cut inside the header chunk", true, png.substr(0, 20)},
        {"cut before the end chunk", true, png.substr(0, png.size() - 16)},
        {"damaged header checksum", true, badCrc},
        {"zero width", true, zeroWidth},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed in each round so that a case that writes nothing can't find the file of an
        // earlier one.
        std::remove("broken.png");
        if (c.write) vt::writeFile("broken.png", c.bytes);
        SDL_Surface* reference = IMG_Load("broken.png");
        EXPECT_EQ(reference, nullptr) << "SDL_image reads it: the case shows nothing";
        if (reference) SDL_FreeSurface(reference);
        SDL_Surface* ours = loadPngImage("broken.png");
        EXPECT_EQ(ours, nullptr);
        if (ours) SDL_FreeSurface(ours);
    }
}

}  // namespace
