// The small platform layer: directory listing, GL entry-point lookup and
// image loading.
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
// of pngimage.h on Windows); null when it can't be read.
SDL_Surface* loadImage(const char* path);
