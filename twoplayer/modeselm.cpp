#include "twoplayer/modeselm.h"

ModeSelM::ModeSelM() {}
ModeSelM::~ModeSelM() {}
void ModeSelM::enter() {}
int ModeSelM::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void ModeSelM::draw() {}
void ModeSelM::update(int) {}
