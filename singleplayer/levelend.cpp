#include "singleplayer/levelend.h"

LevelEnd::LevelEnd() {}
LevelEnd::~LevelEnd() {}
void LevelEnd::enter() {}
int LevelEnd::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void LevelEnd::draw() {}
void LevelEnd::update(int) {}
