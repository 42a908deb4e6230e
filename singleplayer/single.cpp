#include "singleplayer/single.h"

Single::Single() {}
Single::~Single() {}
void Single::enter() {}
int Single::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void Single::draw() {}
void Single::update(int) {}
