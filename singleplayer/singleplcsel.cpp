#include "singleplayer/singleplcsel.h"

SinglePlCSel::SinglePlCSel() {}
SinglePlCSel::~SinglePlCSel() {}
void SinglePlCSel::enter() {}
int SinglePlCSel::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void SinglePlCSel::draw() {}
void SinglePlCSel::update(int) {}
