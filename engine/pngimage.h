// PNG images read with libpng, for the builds that have no SDL_image (the
// Windows build): every PNG kind comes out as the same RGBA surface.
#pragma once

#include <cstdio>

struct SDL_Surface;

// Reads a PNG file into a new 32-bit surface of packed R, G, B, A bytes:
// grey and paletted images are expanded, a transparent colour (tRNS) becomes
// alpha, 16-bit channels keep their high byte, images without alpha are
// opaque. Null when the file is missing, is no PNG, or is cut short or
// damaged. Free it with SDL_FreeSurface.
SDL_Surface* loadPngImage(const char* path);
// The same from a file open for reading at its start (left open).
SDL_Surface* loadPngImage(std::FILE* file);
