#pragma once
#include "engine/gamestate.h"

class CastleMEnd : public Gamestate {
public:
    CastleMEnd();
    ~CastleMEnd() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;
};
