#include "singleplayer/single.h"

#include <cstdio>

Single::Single() {}

Single::~Single() { releaseLevel(); }

int Single::loadLevel(const char* path) {
    LevelObject* slots = nullptr;
    int count = 0;
    MedalTimes medals;
    const int result = readLevelFile(path, &slots, &count, &medals);
    if (result == LevelReadMissing) {
        std::fputs("Level not found.", stderr);
        return -1;
    }
    if (result != LevelReadOk) return -1;
    craft.forgetContacts();
    freeLevel(levelObjects, objectCount);
    levelObjects = slots;
    objectCount = count;
    return 0;
}

void Single::releaseLevel() {
    craft.forgetContacts();
    freeLevel(levelObjects, objectCount);
}

void Single::enter() {}
int Single::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void Single::draw() {}
void Single::update(int) {}
