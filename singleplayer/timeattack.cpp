#include "singleplayer/timeattack.h"

TimeAttack::TimeAttack() {}
TimeAttack::~TimeAttack() {}
void TimeAttack::enter() {}
int TimeAttack::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void TimeAttack::draw() {}
void TimeAttack::update(int) {}
