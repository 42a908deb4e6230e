#include "singleplayer/timeattack.h"

#include <cstdio>

#include "singleplayer/ghost.h"

TimeAttack::TimeAttack() {}
TimeAttack::~TimeAttack() { releaseLevel(); }

int TimeAttack::loadLevel(const char* path) {
    LevelObject* slots = nullptr;
    int count = 0;
    MedalTimes medals;
    int result = readLevelFile(path, &slots, &count, &medals);
    if (result == LevelReadMissing) {
        std::fputs("Level not found.", stderr);
        return -1;
    }
    if (result != LevelReadOk) return -1;
    freeLevel(levelObjects, objectCount);
    levelObjects = slots;
    objectCount = count;
    goldMs = medals.goldMs;
    silverMs = medals.silverMs;
    bronzeMs = medals.bronzeMs;
    loadGhost(path);
    return 0;
}

void TimeAttack::releaseLevel() {
    freeLevel(levelObjects, objectCount);
    freeGhostBuffers();
}

RunResult TimeAttack::runResult() const { return RunResult(); }
void TimeAttack::enter() {}
int TimeAttack::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void TimeAttack::draw() {}
void TimeAttack::update(int) {}
