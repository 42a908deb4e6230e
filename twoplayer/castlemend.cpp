#include "twoplayer/castlemend.h"

CastleMEnd::CastleMEnd() {}
CastleMEnd::~CastleMEnd() {}
void CastleMEnd::enter() {}
int CastleMEnd::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void CastleMEnd::draw() {}
void CastleMEnd::update(int) {}
