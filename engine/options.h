// The options screen (screen 1).
#pragma once
#include "engine/gamestate.h"

class Options : public Gamestate {
public:
    int row;
    int column;
    bool waitingForKey;
    char keyNameBuffer[32];
    char** styleNames;
    int styleNameCount;

    Options();
    ~Options() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    const char* keyName(int symbol);
    void loadSettings();
    // The Details row's value: "low", "medium", "high", and for 3 "ultra"
    // while the glow is usable, else "high".
    static const char* detailsName(int details);
};
