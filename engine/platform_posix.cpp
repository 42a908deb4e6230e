// The platform layer for Linux: readdir, glXGetProcAddressARB and SDL_image.
#ifndef _WIN32
#include "engine/platform.h"

#include <GL/glx.h>
#include <SDL/SDL_image.h>
#include <dirent.h>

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

SDL_Surface* loadImage(const char* path) { return IMG_Load(path); }
#endif
