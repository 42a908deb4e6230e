// The fixed-step rule, the frame counter and the event dispatch of the frame loop.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/gamestate.h"

namespace {

// One row of the fixed-step table. The three vectors run in parallel and must have equal length:
// the loop counts over frames and indexes the other two without a bounds check.
struct StepCase {
    const char* name;
    const StepClock* clock;
    std::vector<int> frames;        // elapsed ms of each update
    std::vector<bool> steps;        // whether that update ran a step
    std::vector<int> accumulators;  // the accumulator after that update
};

// One update of a mode that follows the fixed-step rule.
bool update(int& accumulator, int ms, const StepClock& clock) {
    // When no step is due, the added time stays in the accumulator for the next update; endStep
    // runs only after a true beginStep.
    if (!beginStep(accumulator, ms, clock)) return false;
    endStep(accumulator, clock);
    return true;
}

// The rows pin both the threshold and the remainder of each clock. The game needs more than 21 ms:
// 21 waits, 42 steps and leaves 0. The menu already steps at 21. The editor waits at 35 and steps
// at 36, leaving 6; 42 leaves 12 and 100 leaves 10, the remainders by 30.
TEST(FixedStep, TableOfFrameTimes) {
    const StepCase cases[] = {
        {"game, 21 ms frames", &GameStep, {21, 21, 21, 21}, {false, true, false, true}, {21, 0, 21, 0}},
        {"game, 10 ms frames", &GameStep, {10, 10, 10, 10, 10}, {false, false, true, false, true}, {10, 20, 9, 19, 8}},
        {"game, 50 ms frames", &GameStep, {50, 50, 50}, {true, true, true}, {8, 16, 3}},
        {"game, one 22 ms frame", &GameStep, {22}, {true}, {1}},
        {"menu, 21 ms frames", &MenuStep, {21, 21}, {true, true}, {0, 0}},
        {"menu, 20 ms then 1 ms", &MenuStep, {20, 1}, {false, true}, {20, 0}},
        {"menu, first frame after a 2.5 s start-up", &MenuStep, {2500}, {true}, {1}},
        {"editor, 35 ms then 1 ms", &EditorStep, {35, 1}, {false, true}, {35, 6}},
        {"editor, 36 ms frames", &EditorStep, {36, 36}, {true, true}, {6, 12}},
        {"editor, 100 ms frame", &EditorStep, {100}, {true}, {10}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from zero, then carries its accumulator from frame to frame: 50 ms game
        // frames see 50, 58 and 66, leaving 8, 16 and 3.
        int accumulator = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(update(accumulator, c.frames[i], *c.clock), c.steps[i]);
            EXPECT_EQ(accumulator, c.accumulators[i]);
        }
    }
}

TEST(FixedStep, TenMillisecondFramesGiveTenStepsInTwentyOneFrames) {
    int accumulator = 0;
    // Warm-up to 9, a value the 10 ms pattern returns to. Counting from 0 would give nine steps
    // and end at 21, because exactly 21 does not step yet.
    for (int i = 0; i < 3; ++i) update(accumulator, 10, GameStep);
    ASSERT_EQ(accumulator, 9);
    int steps = 0;
    // 21 frames add 210 ms, exactly ten times 21, so the accumulator comes back to 9.
    for (int i = 0; i < 21; ++i) steps += update(accumulator, 10, GameStep) ? 1 : 0;
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(accumulator, 9);
}

TEST(FixedStep, OneStepPerUpdateWhateverTheElapsedTime) {
    int accumulator = 0;
    EXPECT_TRUE(update(accumulator, 10000, GameStep));
    // The remainder is 4: the 476 whole steps in 10000 ms collapse into the one that ran, so a
    // long stall is not caught up afterwards.
    EXPECT_EQ(accumulator, 10000 % 21);
    EXPECT_FALSE(update(accumulator, 0, GameStep));
}

TEST(FixedStep, AStepThatEndsEarlyKeepsTheCollectedTime) {
    // A death inside the step skips endStep: the next update steps at once.
    int accumulator = 0;
    ASSERT_TRUE(beginStep(accumulator, 30, GameStep));
    EXPECT_EQ(accumulator, 30);
    EXPECT_TRUE(beginStep(accumulator, 1, GameStep));
    // beginStep only adds time and never subtracts it, hence 30 + 1. The reduction to 10 happens
    // in endStep alone.
    EXPECT_EQ(accumulator, 31);
    endStep(accumulator, GameStep);
    EXPECT_EQ(accumulator, 10);
}

TEST(FixedStep, DefaultClockIsTheGameStep) {
    int accumulator = 0;
    // The first 21 ms tell the default from MenuStep, which would step here; the final 0 tells it
    // from EditorStep, which would leave 12 of 42.
    EXPECT_FALSE(beginStep(accumulator, 21));
    EXPECT_TRUE(beginStep(accumulator, 21));
    endStep(accumulator);
    EXPECT_EQ(accumulator, 0);
}

TEST(FrameCounter, LongFirstFrameGivesOneFpsAndKeepsTheRest) {
    // fps is a global that outlives each test, so it is reset before the counter runs.
    fps = 0;
    FrameCounter counter;
    counter.frame(2500);
    // The value is the number of frames counted, not a rate scaled by elapsed time: one frame in
    // 2500 ms gives 1, and both whole seconds are dropped from the sum.
    EXPECT_EQ(fps, 1);
    EXPECT_EQ(counter.sum, 500u);
    EXPECT_EQ(counter.frames, 0);
}

TEST(FrameCounter, CountsTheFramesOfEachFullSecond) {
    fps = 0;
    FrameCounter counter;
    for (int i = 0; i < 62; ++i) counter.frame(16);  // 992 ms
    EXPECT_EQ(fps, 0);
    counter.frame(16);  // 1008 ms: the second is complete
    EXPECT_EQ(fps, 63);
    EXPECT_EQ(counter.sum, 8u);
    for (int i = 0; i < 99; ++i) counter.frame(10);  // 8 + 990 = 998
    EXPECT_EQ(fps, 63);
    counter.frame(2);  // exactly 1000
    // The 99 frames of 10 ms and this one make 100; reaching 1000 exactly is enough to close the
    // second.
    EXPECT_EQ(fps, 100);
    EXPECT_EQ(counter.sum, 0u);
}

// Test screens that record what reaches them.
struct Received {
    Uint8 type;
    // Stays 0 for anything but a user event, just as sym stays SDLK_UNKNOWN for anything but a key
    // event.
    int code;
    SDLKey sym;
};

class RecordingScreen : public Gamestate {
public:
    std::vector<Received> events;
    int enters = 0;
    int switchTo = -1;  // switch to this screen on the first event
    int result = 0;     // handleEvent's result for every event
    void enter() override { ++enters; }
    // Records the event before any switch, so the event that triggers a switch is logged by the
    // old screen.
    int handleEvent(SDL_Event event, SDL_keysym key) override {
        bool isKey = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
        events.push_back(
            {event.type, event.type == SDL_USEREVENT ? event.user.code : 0, isKey ? key.sym : SDLK_UNKNOWN});
        if (switchTo >= 0) {
            int target = switchTo;
            // Cleared before switching, which makes the switch happen once even if this screen
            // receives more events.
            switchTo = -1;
            switchScreen(target);
        }
        return result;
    }
    void draw() override {}
    void update(int) override {}
};

class DispatchTest : public ::testing::Test {
protected:
    // Indexed by screen number. The fixture owns these objects; the global screens array only
    // borrows their addresses.
    RecordingScreen table[ScreenCount];
    void SetUp() override {
        // Must come before SDL_Init, which picks the video driver from this variable; the dummy
        // driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        for (int i = 0; i < ScreenCount; ++i) screens[i] = &table[i];
        // Assigned directly rather than through switchScreen, so every enter count starts at 0.
        currentScreen = screens[ScreenMenu];
        SDL_Event drain;
        // Events queued during start-up would otherwise reach the menu screen and upset the exact
        // counts in the tests.
        while (SDL_PollEvent(&drain)) {
        }
    }
    void TearDown() override {
        // The table dies with the fixture, so the globals must not keep pointing into it.
        for (int i = 0; i < ScreenCount; ++i) screens[i] = nullptr;
        currentScreen = nullptr;
        consoleReturnScreen = nullptr;
        SDL_Quit();
    }
    // Returns void because ASSERT_EQ needs that; a failure leaves only this helper, not the
    // calling test. The code serves as a marker to identify the event later.
    static void pushUser(int code) {
        SDL_Event e;
        e.type = SDL_USEREVENT;
        e.user.code = code;
        e.user.data1 = e.user.data2 = nullptr;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
    }
    static void pushKey(Uint8 type, SDLKey sym) {
        SDL_Event e;
        e.type = type;
        e.key.type = type;
        e.key.which = 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = 0;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = KMOD_NONE;
        e.key.keysym.unicode = static_cast<Uint16>(sym);
        ASSERT_EQ(SDL_PushEvent(&e), 0);
    }
};

TEST_F(DispatchTest, EventsAfterASwitchGoToTheNewScreen) {
    table[ScreenMenu].switchTo = ScreenMapSel;
    pushUser(1);
    pushUser(2);
    pushUser(3);
    // The current screen is looked up anew for each event: the menu takes event 1 and switches,
    // and events 2 and 3 of the same call land on the new screen.
    EXPECT_FALSE(dispatchEvents());
    ASSERT_EQ(table[ScreenMenu].events.size(), 1u);
    EXPECT_EQ(table[ScreenMenu].events[0].code, 1);
    ASSERT_EQ(table[ScreenMapSel].events.size(), 2u);
    EXPECT_EQ(table[ScreenMapSel].events[0].code, 2);
    EXPECT_EQ(table[ScreenMapSel].events[1].code, 3);
    EXPECT_EQ(table[ScreenMapSel].enters, 1);
    EXPECT_EQ(table[ScreenMenu].enters, 0);
    EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
}

TEST_F(DispatchTest, KeyEventsCarryTheirKeyRecord) {
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    EXPECT_FALSE(dispatchEvents());
    ASSERT_EQ(table[ScreenMenu].events.size(), 2u);
    EXPECT_EQ(table[ScreenMenu].events[0].type, SDL_KEYDOWN);
    EXPECT_EQ(table[ScreenMenu].events[0].sym, SDLK_a);
    EXPECT_EQ(table[ScreenMenu].events[1].type, SDL_KEYUP);
    EXPECT_EQ(table[ScreenMenu].events[1].sym, SDLK_ESCAPE);
}

TEST_F(DispatchTest, QuitResultStillDeliversTheRestOfTheQueue) {
    table[ScreenMenu].result = -1;
    pushUser(1);
    pushUser(2);
    // A result of -1 makes the call return true, but only after the queue has been emptied.
    EXPECT_TRUE(dispatchEvents());
    EXPECT_EQ(table[ScreenMenu].events.size(), 2u);
    // The queue is empty afterwards: the next frame has nothing to deliver.
    table[ScreenMenu].result = 0;
    EXPECT_FALSE(dispatchEvents());
    EXPECT_EQ(table[ScreenMenu].events.size(), 2u);
}

TEST_F(DispatchTest, OtherResultsThanMinusOneAreIgnored) {
    table[ScreenMenu].result = 1;
    pushUser(1);
    EXPECT_FALSE(dispatchEvents());
    EXPECT_EQ(table[ScreenMenu].events.size(), 1u);
}

TEST_F(DispatchTest, WindowCloseRequestEndsNothing) {
    SDL_Event e;
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    // SDL_QUIT reaches the screen like any other event, and the screen's result of 0 decides the
    // outcome.
    EXPECT_FALSE(dispatchEvents());
    ASSERT_EQ(table[ScreenMenu].events.size(), 1u);
    EXPECT_EQ(table[ScreenMenu].events[0].type, SDL_QUIT);
}

TEST_F(DispatchTest, SwitchScreenRunsEnterAgainForTheCurrentScreen) {
    switchScreen(ScreenMenu);
    switchScreen(ScreenMenu);
    // switchScreen does not compare the target with the current screen, so each call runs enter.
    EXPECT_EQ(table[ScreenMenu].enters, 2);
    EXPECT_EQ(currentScreen, screens[ScreenMenu]);
}

TEST_F(DispatchTest, ConsoleOpensOnTabOrBackquoteKeyDownWithoutEnter) {
    struct Case {
        Uint8 type;
        SDLKey sym;
        bool opens;
    };
    const Case cases[] = {
        {SDL_KEYDOWN, SDLK_TAB, true},
        {SDL_KEYDOWN, SDLK_BACKQUOTE, true},
        {SDL_KEYUP, SDLK_TAB, false},
        {SDL_KEYDOWN, SDLK_a, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sym);
        // An opening case changes both globals, so they are set again for each case. Time attack
        // differs from the menu set in SetUp, which shows that the return screen is taken from the
        // current one.
        currentScreen = screens[ScreenTimeAttack];
        consoleReturnScreen = nullptr;
        SDL_Event e;
        e.type = c.type;
        e.key.type = c.type;
        e.key.keysym.sym = c.sym;
        e.key.keysym.unicode = 0;
        EXPECT_EQ(openConsoleOnKey(e, e.key.keysym), c.opens);
        if (c.opens) {
            EXPECT_EQ(currentScreen, screens[ScreenConsole]);
            EXPECT_EQ(consoleReturnScreen, screens[ScreenTimeAttack]);
        } else {
            EXPECT_EQ(currentScreen, screens[ScreenTimeAttack]);
            EXPECT_EQ(consoleReturnScreen, nullptr);
        }
    }
    // Checked once for all cases: the two openings set the current screen without enter, unlike
    // switchScreen.
    EXPECT_EQ(table[ScreenConsole].enters, 0);
}

}  // namespace
