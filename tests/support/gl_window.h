// The one GL window that every test of a GL test binary shares.
#pragma once
#include <string>
#include <vector>

namespace vt {
// Opens the shared window (once) at the given size with the game's GL
// attributes and fixed state (initGl). Later calls with another size resize it.
void ensureGLWindow(int width = 1024, int height = 768);
// The shared window at this size, with the default settings for a window of
// that size and no sound: where most drawing tests start.
void openWithDefaultSettings(int width = 1024, int height = 768);
// Reads the back or front buffer as RGB rows, bottom row first.
std::vector<unsigned char> readPixels(int x, int y, int width, int height, bool front = false);
// The path of a file in the artefacts folder (VANTREL_ARTEFACTS, else
// build/artefacts of the sources), which it creates.
std::string artefactPath(const std::string& file);
// Writes the current frame (back buffer) as a PNG into the artefacts folder.
// Returns the path.
std::string screenshot(const std::string& name);
}  // namespace vt
