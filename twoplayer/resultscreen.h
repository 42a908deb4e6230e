// What the two result screens of the two-player modes share: the text (the
// winner's line and the statistics), the picture (the text over the space
// background, in a frame) and the screen itself (Return plays again, Escape
// goes to the mode selection).
#pragma once
#include <cstdio>

#include "engine/gamestate.h"

// A result screen's text: the winner line and LineCount statistics lines of
// at most LineSize - 1 characters each.
template <int Lines, int Size>
struct ResultText {
    static constexpr int LineCount = Lines;
    static constexpr int LineSize = Size;
    char winner[Size];
    char lines[Lines][Size];
    // "Congratulations Player %d - you win." with the winner's number.
    void setWinner(int player) { std::snprintf(winner, sizeof winner, "Congratulations Player %d - you win.", player); }
};

// One statistics line: its text and its height as a fraction of the window.
struct ResultLine {
    const char* text;
    double y;
};

// The space background dimmed to 0.7; the winner's line at (0.17W, 0.872H),
// scale 1.3, in the mode's colour; the lines at 0.2W, scale 1, white; the
// frame around them in the mode's colour. Lighting is off while it draws.
void drawResultScreen(const char* winner, const ResultLine* lines, int count, float r, float g, float b);
// The same for a result text, its lines at the heights rows (fractions of
// the window).
template <int Lines, int Size>
void drawResultScreen(const ResultText<Lines, Size>& text, const double (&rows)[Lines], float r, float g, float b) {
    ResultLine lines[Lines];
    for (int i = 0; i < Lines; ++i) lines[i] = {text.lines[i], rows[i]};
    drawResultScreen(text.winner, lines, Lines, r, g, b);
}

// A key-down of Return switches to again (a new match on the same map),
// Escape to the mode selection; every other event and key does nothing (the
// console does not open).
void resultScreenKey(const SDL_Event& event, SDL_keysym key, int again);

// A result screen: nothing on entry and in updates, the keys as above with
// Again the mode's own screen; the mode's result screen draws.
template <int Again>
class ResultScreen : public Gamestate {
public:
    void enter() override {}
    int handleEvent(SDL_Event event, SDL_keysym key) override {
        resultScreenKey(event, key, Again);
        return 0;
    }
    void update(int) override {}
};
