// Graphics for the menu and options tests: the game's own art, or plain
// stand-in colours where the working directory has none.
#pragma once
#include <SDL/SDL.h>

namespace menutest {
// The stand-in colour of each texture of the table.
Uint32 standInColour(int index);
// Writes a style folder of stand-in images, "gfx/<style>".
bool writeStandInGraphics(const char* style);
// Loads the texture table, the title image, the font and the rounded pieces.
bool loadGraphics();
// Releases what loadGraphics loaded.
void releaseGraphics();
}  // namespace menutest
