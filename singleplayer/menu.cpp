#include "singleplayer/menu.h"

Menu::Menu() {}
Menu::~Menu() {}
void Menu::enter() {}
int Menu::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type == SDL_KEYDOWN && key.sym == SDLK_ESCAPE) return -1;
    return 0;
}
void Menu::draw() {}
void Menu::update(int) {}
