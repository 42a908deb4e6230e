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

// SDL's keyboard state as a real key down or up leaves it (what a screen
// reads back from the console), and every key released.
inline void keyboardHolds(int sym, bool down) { SDL_GetKeyState(nullptr)[sym] = down ? 1 : 0; }
inline void releaseKeyboard() {
    int count = 0;
    Uint8* held = SDL_GetKeyState(&count);
    std::memset(held, 0, static_cast<size_t>(count));
}

// Tab opens the console over screen, ten frames pass under it, and Tab
// closes it again: true when it opened and screen is current again.
inline bool visitConsole(Gamestate& screen) {
    SDL_Event tab = keyDown(SDLK_TAB);
    currentScreen = &screen;
    screen.handleEvent(tab, tab.key.keysym);
    if (currentScreen != screens[ScreenConsole] || currentScreen == &screen) return false;
    for (int i = 0; i < 10; ++i) currentScreen->update(22);
    currentScreen->handleEvent(tab, tab.key.keysym);
    return currentScreen == &screen;
}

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
