#include "editor/leveled.h"

LevelEd::LevelEd() {}
LevelEd::~LevelEd() {}
void LevelEd::enter() {}
// Until the screen is built, Escape at least leads back to the title menu.
int LevelEd::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type == SDL_KEYDOWN && key.sym == SDLK_ESCAPE) switchScreen(ScreenMenu);
    return 0;
}
void LevelEd::draw() {}
void LevelEd::update(int) {}
