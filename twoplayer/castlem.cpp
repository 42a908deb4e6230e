#include "twoplayer/castlem.h"

CastleM::CastleM() {}
CastleM::~CastleM() {}
void CastleM::enter() {}
int CastleM::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void CastleM::draw() {}
void CastleM::update(int) {}
