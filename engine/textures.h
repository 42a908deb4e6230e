// The texture table and texture styles.
#pragma once
#include "engine/counts.h"
#include "engine/gl.h"

enum TextureIndex {
    TexKind0 = 0,
    TexKind1 = 1,
    TexKind2 = 2,
    TexKind3 = 3,
    TexKind4 = 4,
    TexKind5 = 5,
    TexKind6 = 6,
    TexCraft = 7,
    TexSide = 8,
    TexMenuTop = 9,
    TexMenu01 = 10,
    TexMenu02 = 11,
    TexMenu03 = 12,
    TexMenu04 = 13,
    TexMenu05 = 14,
    TexKind7 = 15,
    TexLev03 = 16,
    TexLev04 = 17,
    TexLev01 = 18,
    TexLev02 = 19,
    TexKind8 = 20,
    TexKind9 = 21,
    TexEfx01 = 22,
    TexSpace1 = 23,
    TexMenu06 = 24,
    TexSpaceMenu = 25,
    TexKind10 = 26,
    TexGui = 27,
    TexSpace2 = 28,
    TexPowerups = 29,
    TexWall = 30,
    TexShield = 31,
    TexSingle = 32,
    TexCheckp = 33,
    TexSpace3 = 34,
    TexSpace4 = 35,
    TexLev05 = 36,
    TexKind11 = 37
};

extern const char* const textureNames[TextureCount];
// true for the style images (in "gfx/<style>/"), false for the shared ones.
extern const bool textureIsStyle[TextureCount];
// true where a single image may be replaced by numbered frames.
extern const bool textureMayAnimate[TextureCount];

// Each entry: an array of GL names, one per frame (one for a single image).
extern GLuint* textureTable[TextureCount];
// 0 for a single image, else the number of frames.
extern int textureFrames[TextureCount];
extern int styleCount;

extern const int levelBackgrounds[4];

// Lists the style folders of "gfx/" (entries without '.'); returns a new
// array of *count names of 16 characters each. Free with freeStyles.
char** listStyles(int* count);
void freeStyles(char** names, int count);

// Builds the table for the current Style and Mipmaps settings. 0, or -1 with
// the table in use kept as it was.
int loadTextures();
// Sets a setting that the table depends on (Style, Mipmaps) and rebuilds the
// table. When the rebuild fails the old textures stay in use, and so does the
// old value, so that the setting names what is really shown. True on success.
bool setAndReloadTextures(int setting, int value);
// Releases the whole table (shut-down).
void releaseTextures();
// Counts the loads and releases of the table: a GL name may be reused by a
// new image, so what is kept of a texture's picture keeps its generation.
extern unsigned textureGeneration;
// The folder name of the style the table was last built from ("" while no
// table is loaded). It can differ from the Style setting's folder: a style
// whose images are missing is never loaded.
const char* loadedStyleName();

// The frame pick rule: the frame of entry i at the given step count.
int textureFrameIndex(int index, int animationTick);
// Binds entry i at the given step count (element 0 for single images).
void bindTexture(int index, int animationTick = 0);
// The GL name of entry i at the given step count (0 when not loaded).
GLuint textureName(int index, int animationTick = 0);

// Uploads an SDL surface of any pixel format as RGBA bytes into the bound
// texture; mipmapped when mipmaps is true. Returns false on a bad surface.
struct SDL_Surface;
// Loads one image into a new texture (never mipmapped, linear filters), then
// enables 2D texturing and sets the additive blend function. 0, or -1 when the
// image can't be loaded.
int loadImageTexture(const char* path, GLuint* texture);
bool uploadSurfaceRGBA(SDL_Surface* surface, bool mipmaps);
// Converts any surface to a new 32-bit RGBA surface with packed rows (R,G,B,A
// byte order in memory). The caller frees it. Null on failure.
SDL_Surface* convertToRGBA(SDL_Surface* surface);
// The same as 24-bit RGB (R,G,B byte order, rows padded to 4 bytes).
SDL_Surface* convertToRGB(SDL_Surface* surface);
// Whether a surface is 24-bit R,G,B with rows padded to 4 bytes, as GL reads
// GL_RGB bytes with its default unpack alignment.
bool isRowAlignedRGB(const SDL_Surface* surface);
// Uploads any surface into the bound texture as GL_RGB bytes at its own size,
// level 0, linear filters; converted first unless it is 24-bit RGB already.
// Returns false on a bad surface.
bool uploadSurfaceRGB(SDL_Surface* surface);
