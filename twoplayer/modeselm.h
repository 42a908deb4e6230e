#pragma once
#include "engine/gamestate.h"

class ModeSelM : public Gamestate {
public:
    ModeSelM();
    ~ModeSelM() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;
};
