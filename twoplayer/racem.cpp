#include "twoplayer/racem.h"

RaceM::RaceM() {}
RaceM::~RaceM() {}
void RaceM::enter() {}
int RaceM::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void RaceM::draw() {}
void RaceM::update(int) {}
