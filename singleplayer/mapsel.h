// The time-attack map list (screen 2).
#pragma once
#include <cstdint>
#include "engine/gamestate.h"

class MapSel : public Gamestate {
public:
    uint32_t totalTimeMs = 0;
    uint32_t averageTimeMs = 0;

    MapSel();
    ~MapSel() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // The sum and average of the listed record times.
    void computeTotals();
};
