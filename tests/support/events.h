// Key events as SDL delivers them, and a screen that stands in for any other,
// for tests that drive screens by hand.
#pragma once
#include <SDL/SDL.h>

#include <cstring>

#include "engine/gamestate.h"

namespace vt {

inline SDL_Event keyEvent(bool down, int sym, Uint16 unicode = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.unicode = unicode;
    return e;
}

inline SDL_Event keyDown(int sym, Uint16 unicode = 0) { return keyEvent(true, sym, unicode); }

// Counts how often it is entered and does nothing else.
struct StandInScreen : Gamestate {
    int entered = 0;
    void enter() override { ++entered; }
    int handleEvent(SDL_Event, SDL_keysym) override { return 0; }
    void draw() override {}
    void update(int) override {}
};

}  // namespace vt

namespace vt {

// While it lives, every entry of the screen table is a stand-in (a test puts
// the screens it drives in their places); afterwards the table, the current
// screen and the console's return screen are as they were.
struct StandInScreens {
    StandInScreen standIns[ScreenCount];
    Gamestate* saved[ScreenCount];
    Gamestate* savedCurrent;
    Gamestate* savedConsoleReturn;
    StandInScreens() : savedCurrent(currentScreen), savedConsoleReturn(consoleReturnScreen) {
        for (int i = 0; i < ScreenCount; ++i) {
            saved[i] = screens[i];
            screens[i] = &standIns[i];
        }
        consoleReturnScreen = nullptr;
    }
    ~StandInScreens() {
        for (int i = 0; i < ScreenCount; ++i) screens[i] = saved[i];
        currentScreen = savedCurrent;
        consoleReturnScreen = savedConsoleReturn;
    }
    StandInScreens(const StandInScreens&) = delete;
    StandInScreens& operator=(const StandInScreens&) = delete;
    StandInScreen& operator[](int i) { return standIns[i]; }
};

}  // namespace vt
