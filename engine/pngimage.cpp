// PNG reading over libpng (see pngimage.h).
#include "engine/pngimage.h"

#include <SDL/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {
// Surfaces keep their pitch in 16 bits: wider images can't be held.
const png_uint_32 MaxWidth = 65535 / 4;
const png_uint_32 MaxHeight = 65535;

#if SDL_BYTEORDER == SDL_LIL_ENDIAN
const Uint32 RMask = 0x000000ff, GMask = 0x0000ff00, BMask = 0x00ff0000, AMask = 0xff000000;
#else
const Uint32 RMask = 0xff000000, GMask = 0x00ff0000, BMask = 0x0000ff00, AMask = 0x000000ff;
#endif

// The file is read through the game's own stream, not libpng's: on Windows
// the library may use another C runtime than the game.
void readFromFile(png_structp png, png_bytep data, png_size_t length) {
    std::FILE* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, file) != length) png_error(png, "file cut short");
}

void quiet(png_structp, png_const_charp) {}

// Decodes into the surface; false on any error. Nothing here owns memory
// that a long jump out of libpng would leak: the surface and the row pointers
// belong to the caller.
bool decode(png_structp png, png_infop info, SDL_Surface** surface, std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > MaxWidth || height > MaxHeight) return false;
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) return false;
    *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(width), static_cast<int>(height), 32, RMask, GMask,
                                    BMask, AMask);
    if (!*surface || (*surface)->pitch != width * 4) return false;
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = static_cast<png_bytep>((*surface)->pixels) + static_cast<size_t>(y) * (*surface)->pitch;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}
}  // namespace

SDL_Surface* loadPngImage(std::FILE* file) {
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet, quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    SDL_Surface* surface = nullptr;
    std::vector<png_bytep> rows;
    bool decoded = false;
    if (info) {
        png_set_read_fn(png, file, readFromFile);
        png_set_sig_bytes(png, sizeof signature);
        decoded = decode(png, info, &surface, &rows);
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!decoded && surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

SDL_Surface* loadPngImage(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    SDL_Surface* surface = loadPngImage(file);
    std::fclose(file);
    return surface;
}
