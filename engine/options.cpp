#include "engine/options.h"

#include <cstdio>

#include "engine/textures.h"

Options::Options() : row(1), column(1), waitingForKey(false), styleNames(nullptr), styleNameCount(0) {
    keyNameBuffer[0] = 0;
}
Options::~Options() { freeStyles(styleNames, styleNameCount); }
void Options::enter() {}
int Options::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void Options::draw() {}
void Options::update(int) {}
const char* Options::keyName(int symbol) {
    std::snprintf(keyNameBuffer, sizeof keyNameBuffer, "key%d", symbol);
    return keyNameBuffer;
}
