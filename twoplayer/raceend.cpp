#include "twoplayer/raceend.h"

RaceEnd::RaceEnd() {}
RaceEnd::~RaceEnd() {}
void RaceEnd::enter() {}
int RaceEnd::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void RaceEnd::draw() {}
void RaceEnd::update(int) {}
