#include "singleplayer/mapsel.h"

MapSel::MapSel() {}
MapSel::~MapSel() {}
void MapSel::enter() {}
int MapSel::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void MapSel::draw() {}
void MapSel::update(int) {}
