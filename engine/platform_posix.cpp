// The platform layer for Linux: readdir, glXGetProcAddressARB and SDL_image
// (the image's file opened as every file the game reads, engine/savefile.h).
#ifndef _WIN32
#include "engine/platform.h"

#include <GL/glx.h>
#include <SDL/SDL_image.h>
#include <dirent.h>

#include <cstdio>
#include <cstring>

#include "engine/savefile.h"

bool listDirectory(const char* path, std::vector<std::string>& names) {
    DIR* dir = opendir(path);
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return true;
}

void* getGLProcAddress(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

SDL_Surface* loadImage(const char* path) {
    // Opened as the game's other files are: a FIFO or a device in the
    // image's place is not waited on, and counts as unreadable.
    FILE* file = openToRead(path, "rb", nullptr);
    if (!file) return nullptr;
    SDL_Surface* image = nullptr;
    if (SDL_RWops* source = SDL_RWFromFP(file, 0)) {
        // The type from the name's extension, as IMG_Load takes it.
        std::string type;
        if (const char* dot = std::strrchr(path, '.')) type = dot + 1;
        image = IMG_LoadTyped_RW(source, 1, type.empty() ? nullptr : &type[0]);
    }
    if (!closeRead(file, path) && image) {
        SDL_FreeSurface(image);
        image = nullptr;
    }
    return image;
}
#endif
