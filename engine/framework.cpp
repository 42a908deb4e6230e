// The screen table, the switch between screens, the fixed-step convention
// and the frame counting.
#include "engine/gamestate.h"

#include <cstdlib>
#include <cstring>

// Keeps the table of screens and the current one, moves control between them and times their
// steps. Each polled event goes to the current screen, whose handler may replace it through
// switchScreen or openConsoleOnKey. A mode brackets its step with beginStep and endStep, passing
// both the same accumulator.
Gamestate* screens[ScreenCount];
Gamestate* currentScreen = nullptr;
Gamestate* consoleReturnScreen = nullptr;
int fps = 0;
bool debugMode = false;
bool wireframe = false;

const StepClock GameStep = {21, 21};
const StepClock MenuStep = {20, 21};
const StepClock EditorStep = {35, 30};

void switchScreen(int index) {
    currentScreen = screens[index];
    currentScreen->enter();
}

bool openConsoleOnKey(const SDL_Event& event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return false;
    if (key.sym != SDLK_TAB && key.sym != SDLK_BACKQUOTE) return false;
    // Saved before the next line overwrites it, or the console would return to itself.
    consoleReturnScreen = currentScreen;
    currentScreen = screens[ScreenConsole];
    return true;
}

KeyboardState keyboardNow() {
    KeyboardState state;
    state.count = 0;
    state.held = SDL_GetKeyState(&state.count);
    return state;
}

void deleteScreens() {
    for (int i = 0; i < ScreenCount; ++i) {
        delete screens[i];
        screens[i] = nullptr;
    }
    currentScreen = nullptr;
}

bool beginStep(int& stepAccumulator, int ms, const StepClock& clock) {
    stepAccumulator += ms;
    return stepAccumulator > clock.threshold;
}

// With GameStep, 50 collected ms run one step and leave 50 % 21 = 8, so a second whole step is
// dropped, not caught up.
void endStep(int& stepAccumulator, const StepClock& clock) { stepAccumulator %= clock.modulus; }

namespace {
class SystemSource : public StepSource {
public:
    uint32_t ticks() override { return SDL_GetTicks(); }
    int random() override { return std::rand(); }
};
}  // namespace

StepSource& systemSource() {
    static SystemSource source;
    return source;
}

void FrameCounter::frame(unsigned elapsed) {
    ++frames;
    sum += elapsed;
    if (sum > 999) {
        fps = frames;
        frames = 0;
        // Carries the excess into the next second: 990 + 20 = 1010 leaves 10.
        sum %= 1000;
    }
}

bool dispatchEvents() {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The key record means something only for key events.
        SDL_keysym key;
        std::memset(&key, 0, sizeof key);
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) key = event.key.keysym;
        // A quit request doesn't end the loop: events still queued are delivered first.
        if (currentScreen->handleEvent(event, key) == -1) quit = true;
    }
    return quit;
}
