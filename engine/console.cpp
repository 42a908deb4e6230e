#include "engine/console.h"

#include <cstring>

Console::Console() : lineCount(0) {
    std::memset(lines, 0, sizeof lines);
    std::memset(input, 0, sizeof input);
}

Console::~Console() { consoleReturnScreen = nullptr; }

void Console::enter() {
    std::memset(lines, 0, sizeof lines);
    std::memset(input, 0, sizeof input);
    lineCount = 0;
}

void Console::print(const char* text) {
    for (int k = lineCount; k >= 1; --k) std::memcpy(lines[k], lines[k - 1], LineLength);
    std::strncpy(lines[0], text, LineLength - 1);
    lines[0][LineLength - 1] = 0;
    if (lineCount <= 18) ++lineCount;
}

int Console::handleEvent(SDL_Event, SDL_keysym) { return 0; }
void Console::draw() {}
void Console::update(int) {}

Console* console() { return static_cast<Console*>(screens[ScreenConsole]); }
