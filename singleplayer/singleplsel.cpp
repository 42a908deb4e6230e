#include "singleplayer/singleplsel.h"

SinglePlSel::SinglePlSel() {}
SinglePlSel::~SinglePlSel() {}
void SinglePlSel::enter() {}
int SinglePlSel::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void SinglePlSel::draw() {}
void SinglePlSel::update(int) {}
