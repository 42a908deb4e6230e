// The command console (screen 6).
#pragma once
#include <cstdint>
#include "engine/gamestate.h"

class Console : public Gamestate {
public:
    static const int HistoryLines = 20;
    static const int LineLength = 128;

    char lines[HistoryLines][LineLength];
    char input[LineLength];
    int32_t lineCount;

    Console();
    ~Console() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;
    void print(const char* text);
};

// The console object, screens[6].
Console* console();
