// The entry point. SDL's header comes first: on Windows it renames main to
// SDL_main, which SDL's own WinMain calls.
#include <SDL/SDL.h>

#include "engine/gamestate.h"
#include "program/screens.h"

int main(int, char**) { return runGame(createScreens); }
