#include "editor/leveled.h"

LevelEd::LevelEd() {}
LevelEd::~LevelEd() {}
void LevelEd::enter() {}
int LevelEd::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void LevelEd::draw() {}
void LevelEd::update(int) {}
