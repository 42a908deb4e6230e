#include "twoplayer/modeselm.h"

ModeSelM::ModeSelM() {}
ModeSelM::~ModeSelM() {}
void ModeSelM::enter() {}
// Until the screen is built, Escape at least leads back to the title menu.
int ModeSelM::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type == SDL_KEYDOWN && key.sym == SDLK_ESCAPE) switchScreen(ScreenMenu);
    return 0;
}
void ModeSelM::draw() {}
void ModeSelM::update(int) {}
