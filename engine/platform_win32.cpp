// The platform layer for 32-bit Windows: folders are listed with a wildcard
// pattern, GL entry points come from wglGetProcAddress, images are read with
// libpng (the image's file looked at as every file the game reads,
// engine/savefile.h). Built only there.
#ifdef _WIN32
#include "engine/platform.h"

#include <SDL/SDL.h>
#include <windows.h>

#include <cstdio>

#include "engine/pngimage.h"
#include "engine/savefile.h"

bool listDirectory(const char* path, std::vector<std::string>& names) {
    std::string pattern(path);
    if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\') pattern += '/';
    pattern += '*';
    WIN32_FIND_DATAA found;
    HANDLE handle = FindFirstFileA(pattern.c_str(), &found);
    if (handle == INVALID_HANDLE_VALUE) return false;
    do {
        names.emplace_back(found.cFileName);
    } while (FindNextFileA(handle, &found));
    FindClose(handle);
    return true;
}

void* getGLProcAddress(const char* name) {
    PROC proc = wglGetProcAddress(name);
    return reinterpret_cast<void*>(proc);
}

SDL_Surface* loadImage(const char* path) {
    // Looked at as the game's other files are first: a device's name in the
    // image's place ("con.png") is not read from, and counts as unreadable.
    FILE* file = openToRead(path, "rb", nullptr);
    if (!file) return nullptr;
    SDL_Surface* image = loadPngImage(file);
    if (!closeRead(file, path) && image) {
        SDL_FreeSurface(image);
        image = nullptr;
    }
    return image;
}
#endif
