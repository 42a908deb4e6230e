#include "singleplayer/singleplcsel.h"

SinglePlCSel::SinglePlCSel() {}
SinglePlCSel::~SinglePlCSel() {}
void SinglePlCSel::enter() {}
// Until the screen is built, Escape at least leads back to the title menu.
int SinglePlCSel::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type == SDL_KEYDOWN && key.sym == SDLK_ESCAPE) switchScreen(ScreenMenu);
    return 0;
}
void SinglePlCSel::draw() {}
void SinglePlCSel::update(int) {}
