// The campaign player (screen 13): one level of a campaign with lives and
// checkpoints; the goal stores the result in the campaign's progress.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"
#include "world/craft.h"
#include "world/level.h"

class Single : public Gamestate {
public:
    int32_t checkpointCount = 0;
    LevelObject* levelObjects = nullptr;
    int32_t objectCount = 0;
    int32_t* checkpointZ = nullptr;
    int32_t messageKind = -1;
    int32_t messageTimer = 0;
    Craft craft;

    Single();
    ~Single() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // 0 after loading the level at path; -1 when the file can't be opened
    // ("Level not found." on standard error) or holds no block, and the
    // previous level stays.
    int loadLevel(const char* path);
    // Frees the level.
    void releaseLevel();
};
