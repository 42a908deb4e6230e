// The time attack (screen 5).
#pragma once
#include <cstdint>
#include "engine/gamestate.h"
#include "singleplayer/levelend.h"
#include "world/level.h"

class TimeAttack : public Gamestate {
public:
    int32_t objectCount = 0;
    LevelObject* levelObjects = nullptr;
    int32_t goldMs = 0;
    int32_t silverMs = 0;
    int32_t bronzeMs = 0;

    TimeAttack();
    ~TimeAttack() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // 0 after loading the level at path, -1 when it can't be read.
    int loadLevel(const char* path);
    // Frees the level and the ghost buffers.
    void releaseLevel();
    RunResult runResult() const;
};
