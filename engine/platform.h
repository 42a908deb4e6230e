// The small platform layer: directory listing, GL entry-point lookup, image
// loading, and the x87 unit's rounding while a frame is drawn.
#pragma once
#include <string>
#include <vector>

struct SDL_Surface;

// The names in a folder, in the order the system lists them ("." and ".."
// included where the system lists them). False when the folder can't be opened.
bool listDirectory(const char* path, std::vector<std::string>& names);

// Looks up a GL entry point by name; null when there is none.
void* getGLProcAddress(const char* name);

// Loads a PNG image into a new surface (SDL_image on Linux, the libpng reader
// of pngimage.h on Windows); null when it can't be read. Only a regular file
// is read (openToRead of engine/savefile.h): a FIFO or a device in its place
// is not waited on.
SDL_Surface* loadImage(const char* path);

// While one lives, the x87 unit rounds every result to single precision, as
// SSE does (32-bit x86 only; elsewhere it does nothing). The game's own code
// computes with SSE2, but a 32-bit GL and GLU may be built for the x87
// (Debian's i386 Mesa and GLU are): their single-precision matrix and vertex
// arithmetic then carries 64-bit intermediates and places each block a step
// or two of the depth buffer away from where x86-64 places it, which decides
// which of two surfaces that meet within that shows (the rounded end of a
// block just behind the side of the next). Double-precision code run
// meanwhile rounds to single precision as well, so it lives only while a
// frame is drawn: the game's logic keeps its own rounding.
class X87SinglePrecision {
public:
#if defined(__i386__) && defined(__GNUC__)
    X87SinglePrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_) : : "memory");
        // Precision control, bits 8 and 9: 00 is a 24-bit mantissa.
        const unsigned short single = static_cast<unsigned short>(saved_ & ~0x300u);
        __asm__ volatile("fldcw %0" : : "m"(single) : "memory");
    }
    ~X87SinglePrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory"); }
#else
    X87SinglePrecision() = default;
#endif
    X87SinglePrecision(const X87SinglePrecision&) = delete;
    X87SinglePrecision& operator=(const X87SinglePrecision&) = delete;

#if defined(__i386__) && defined(__GNUC__)
private:
    unsigned short saved_ = 0;
#endif
};
