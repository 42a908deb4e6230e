// The small platform layer: directory listing and GL entry-point lookup.
#pragma once
#include <string>
#include <vector>

// The names in a folder, in the order the system lists them ("." and ".."
// included where the system lists them). False when the folder can't be opened.
bool listDirectory(const char* path, std::vector<std::string>& names);

// Looks up a GL entry point by name; null when there is none.
void* getGLProcAddress(const char* name);
