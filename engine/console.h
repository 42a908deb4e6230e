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
    // Runs the input line as a command and prints the reply (Return).
    void runCommand();
};

// The help, printed for a line that is no command; the first line ends up
// highest on the panel.
const int ConsoleHelpLines = 9;
extern const char* const consoleHelp[ConsoleHelpLines];

// The number after "texset", read like strtol and kept in the int range.
int consoleStyleNumber(const char* text);
// The AnimSpeed divisor for the number read from text like strtol: 53 minus
// it, never below 1, and the largest int for numbers too far below zero.
int consoleAnimSpeed(const char* text);

// The console object, screens[6].
Console* console();
