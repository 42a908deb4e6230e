// What the two result screens of the two-player modes share: the picture
// (the winner's line and the statistics over the space background, in a
// frame) and the keys (Return plays again, Escape goes to the mode
// selection).
#pragma once
#include "engine/gamestate.h"

// One statistics line: its text and its height as a fraction of the window.
struct ResultLine {
    const char* text;
    double y;
};

// The space background dimmed to 0.7; the winner's line at (0.17W, 0.872H),
// scale 1.3, in the mode's colour; the lines at 0.2W, scale 1, white; the
// frame around them in the mode's colour. Lighting is off while it draws.
void drawResultScreen(const char* winner, const ResultLine* lines, int count, float r, float g, float b);

// A key-down of Return switches to again (a new match on the same map),
// Escape to the mode selection; every other event and key does nothing (the
// console does not open).
void resultScreenKey(const SDL_Event& event, SDL_keysym key, int again);
