// The screen contract, the screen table and the frame loop.
#pragma once
#include <SDL/SDL.h>

#include "engine/utility.h"

class Gamestate {
public:
    virtual void enter() = 0;
    virtual int handleEvent(SDL_Event event, SDL_keysym key) = 0;
    virtual void draw() = 0;
    virtual void update(int ms) = 0;
    // Whether draw() begins with an opaque picture over the whole window, so
    // that the window's colour needs no clear before it.
    virtual bool coversWindow() const { return false; }
    // The console closes over this screen and gives it the game back. While
    // the console was open the screen saw no key; a screen that keeps keys
    // held takes them from the keyboard as it is now (keyboardNow).
    virtual void backFromConsole() {}
    virtual ~Gamestate() {}
};

enum ScreenIndex {
    ScreenMenu = 0,
    ScreenOptions = 1,
    ScreenMapSel = 2,
    ScreenLevelEd = 3,
    ScreenLevelEnd = 4,
    ScreenTimeAttack = 5,
    ScreenConsole = 6,
    ScreenModeSelM = 7,
    ScreenCastleM = 8,
    ScreenCastleMEnd = 9,
    ScreenRaceM = 10,
    ScreenRaceEnd = 11,
    ScreenSinglePlSel = 12,
    ScreenSingle = 13,
    ScreenSinglePlCSel = 14,
    ScreenCount = 15
};

extern Gamestate* screens[ScreenCount];
extern Gamestate* currentScreen;
extern Gamestate* consoleReturnScreen;
extern int fps;
extern bool debugMode;
extern bool wireframe;

void switchScreen(int index);

// The console convention: on a key-down of Tab (9) or backquote (96) the
// calling screen stores itself and makes the console current without its
// enter(). Returns true when the key opened the console.
bool openConsoleOnKey(const SDL_Event& event, SDL_keysym key);

// The keyboard as SDL knows it now: count entries indexed by key code, not 0
// while held.
struct KeyboardState {
    const Uint8* held;
    int count;
};
KeyboardState keyboardNow();

// Deletes the screens in table order 0..14 and empties currentScreen.
void deleteScreens();

// The fixed-step convention. stepAccumulator is a mode's own millisecond
// counter. beginStep adds ms and tells whether a step runs (accumulator >
// threshold); endStep reduces the accumulator modulo the step length. A mode
// whose step ends early (a death, the goal) may skip endStep, leaving the
// collected time unreduced.
struct StepClock {
    int threshold;  // a step runs when the accumulator is greater than this
    int modulus;    // the remainder kept after a step
};
extern const StepClock GameStep;    // > 21, keep mod 21
extern const StepClock MenuStep;    // > 20 (21 or more), keep mod 21
extern const StepClock EditorStep;  // > 35 (36 or more), keep mod 30
bool beginStep(int& stepAccumulator, int ms, const StepClock& clock = GameStep);
void endStep(int& stepAccumulator, const StepClock& clock = GameStep);

// The game's source of time and random numbers for the rules: SDL's tick
// count and std::rand.
StepSource& systemSource();

// Frame counting: one frame of elapsed ms; sets fps once per full second.
struct FrameCounter {
    int frames = 0;
    unsigned sum = 0;
    void frame(unsigned elapsed);
};

// One iteration of the frame loop after rendering: passes every pending event
// to the current screen (read again for each event). Returns true when a
// screen asked to quit.
bool dispatchEvents();
// Runs start-up (createScreens fills the screen table), the frame loop and
// shut-down; main's result.
int runGame(void (*createScreens)());
// The shut-down: the screens deleted, the textures, the background copies,
// the glow and the rounded geometry released, and SDL ended.
void shutDownGame();
