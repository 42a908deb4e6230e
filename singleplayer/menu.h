#pragma once
#include "engine/gamestate.h"

class Menu : public Gamestate {
public:
    Menu();
    ~Menu() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;
};
