// The title menu's logic without a window: turning the carousel, the craft's
// hop, the step clock, and what each key opens.
#include <cstring>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/settings.h"
#include "singleplayer/menu.h"
#include "support/events.h"
#include "support/testdir.h"

namespace {

using vt::StandInScreen;

// The entry whose block faces the viewer at a carousel angle.
int facingEntry(int angle) { return (((-angle / 60) % 6) + 6) % 6; }

class MenuTest : public ::testing::Test {
protected:
    StandInScreen standIns[ScreenCount];
    Gamestate* savedScreens[ScreenCount];
    Gamestate* savedConsoleReturn = nullptr;
    Menu menu;

    void SetUp() override {
        for (int i = 0; i < ScreenCount; ++i) {
            savedScreens[i] = screens[i];
            screens[i] = &standIns[i];
        }
        screens[ScreenMenu] = &menu;
        currentScreen = &menu;
        savedConsoleReturn = consoleReturnScreen;
        consoleReturnScreen = nullptr;
        setDefaultSettings();
        settings[SetSounds] = 0;
    }
    void TearDown() override {
        for (int i = 0; i < ScreenCount; ++i) screens[i] = savedScreens[i];
        currentScreen = nullptr;
        consoleReturnScreen = savedConsoleReturn;
    }
    // Returns the menu's own answer: 0 to go on, -1 to end the program.
    int press(int sym) {
        SDL_Event event = vt::keyDown(sym);
        return menu.handleEvent(event, event.key.keysym);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) menu.step();
    }
    int enteredCount() const {
        int n = 0;
        for (const StandInScreen& s : standIns) n += s.entered;
        return n;
    }
};

// A script: a key symbol, or a negative number -n for n steps.
TEST_F(MenuTest, TurningTable) {
    const int R = SDLK_RIGHT, L = SDLK_LEFT;
    struct Case {
        const char* what;
        std::vector<int> script;
        int selection, angle;
    };
    // A step turns by 5 degrees, so an entry takes twelve. Right lowers the angle and raises the
    // selection, which changes on arrival: eleven steps give -55 and still entry 0. The selection
    // wraps within 0 to 5 while the angle runs on, to 360 after six Lefts and -420 after seven
    // Rights. A reversal goes back the way already made: three steps out need three back.
    const Case cases[] = {
        {"Right turns to the next entry", {R, -12}, 1, -60},
        {"d turns like Right", {'d', -12}, 1, -60},
        {"Left turns to the previous entry", {L, -12}, 5, 60},
        {"a turns like Left", {'a', -12}, 5, 60},
        {"a turn takes twelve steps", {R, -11}, 0, -55},
        {"Right, three steps, Left turns back", {R, -3, L, -3}, 0, 0},
        {"Left, three steps, Right turns back", {L, -3, R, -3}, 0, 0},
        {"Right then Left before any step cancels", {R, L}, 0, 0},
        {"the cancelled turn stays cancelled", {R, L, -24}, 0, 0},
        {"Left then Right before any step cancels", {'a', 'd', -12}, 0, 0},
        {"cancel, then Right again turns", {R, L, R, -12}, 1, -60},
        {"Right four times turns by one entry", {R, R, R, R, -12, -12}, 1, -60},
        {"two turns to the right", {R, -12, R, -12}, 2, -120},
        {"Left from entry 5 comes back to 0", {L, -12, R, -12}, 0, 0},
        {"Left all the way round", {L, -12, L, -12, L, -12, L, -12, L, -12, L, -12}, 0, 360},
        {"Right all the way round and one more", {R, -12, R, -12, R, -12, R, -12, R, -12, R, -12, R, -12}, 1, -420},
        {"reversal after two entries", {R, -12, R, -5, L, -5}, 1, -60},
        {"reversal of a reversal", {R, -3, L, -1, R, -10}, 1, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning into the same object keeps the pointers in screens and currentScreen valid.
        menu = Menu();
        for (int action : c.script) {
            if (action < 0) {
                steps(-action);
            } else {
                EXPECT_EQ(press(action), 0);
            }
        }
        EXPECT_EQ(menu.selectedEntry, c.selection);
        EXPECT_EQ(menu.carouselAngle, c.angle);
        // Only at rest must the selection match the block in front. At -420 that is 420 / 60 = 7,
        // entry 1; at 60 it is -1, which wraps to 5.
        if (menu.turning == 0) {
            EXPECT_EQ(menu.selectedEntry, facingEntry(menu.carouselAngle));
        }
    }
}

TEST_F(MenuTest, ReversalMayStandOffTheCarouselInBetween) {
    press(SDLK_LEFT);
    steps(3);
    press(SDLK_RIGHT);
    // Turning back lowers the selection at once so that the usual step up on arrival ends at 0. In
    // between there is no entry -1 to open, and Return has to cope with that.
    EXPECT_EQ(menu.selectedEntry, -1);  // corrected first, back to 0 on arrival
    EXPECT_EQ(press(SDLK_RETURN), 0);   // nothing to open
    EXPECT_EQ(enteredCount(), 0);
    EXPECT_EQ(currentScreen, &menu);
    steps(3);
    EXPECT_EQ(menu.selectedEntry, 0);
    EXPECT_EQ(menu.carouselAngle, 0);
    EXPECT_EQ(menu.turning, 0);
}

TEST_F(MenuTest, CancelledTurnStillHops) {
    press(SDLK_RIGHT);
    press(SDLK_LEFT);
    // The two keys cancel each other's turn, but the first one has already started the hop and
    // nothing takes that back.
    EXPECT_EQ(menu.turning, 0);
    EXPECT_EQ(menu.craftVy, Menu::HopSpeed);
}

// Heights after each step, so element i belongs to step i + 1.
std::vector<int> hopHeights(Menu& menu, int stepCount) {
    std::vector<int> heights;
    for (int i = 0; i < stepCount; ++i) {
        menu.step();
        heights.push_back(menu.craftPos.y);
    }
    return heights;
}

// The speed loses 10 before each move, so the first step rises by 110 to 610. The rises 110, 100
// down to 10 add up to 660, which gives the top of 1160 at step 11. Step 12 moves by 0, and the
// fall takes eleven more steps, landing at 23.
TEST_F(MenuTest, HopPeaksAndLands) {
    EXPECT_EQ(menu.craftPos.y, 500);
    press(SDLK_RIGHT);
    EXPECT_EQ(menu.craftVy, 120);
    std::vector<int> heights = hopHeights(menu, 30);
    int peak = 0, peakStep = 0, landing = 0;
    for (int i = 0; i < 30; ++i) {
        // The strict comparison keeps the first of the two steps at the top.
        if (heights[i] > peak) {
            peak = heights[i];
            peakStep = i + 1;
        }
        if (landing == 0 && heights[i] == 500) landing = i + 1;
    }
    EXPECT_EQ(peak, 1160);
    EXPECT_EQ(peakStep, 11);  // the top is held for two steps, 11 and 12
    EXPECT_EQ(heights[11], 1160);
    EXPECT_EQ(heights[12], 1150);
    EXPECT_EQ(landing, 23);
    EXPECT_EQ(heights[0], 610);
    for (int i = 23; i < 30; ++i) EXPECT_EQ(heights[i], 500);
    EXPECT_EQ(menu.craftVy, 0);
    // At rest the previous position has caught up as well, so the craft lies still between two
    // steps.
    EXPECT_EQ(menu.craftPrevPos.y, 500);
    EXPECT_EQ(menu.craftPos.x, 20);
    EXPECT_EQ(menu.craftPos.z, -5250);
}

TEST_F(MenuTest, NoSecondHopInTheAir) {
    Menu plain;
    SDL_Event right = vt::keyDown(SDLK_RIGHT);
    plain.handleEvent(right, right.key.keysym);
    // The reference: one hop without further keys. Its 23 steps match the 5 and 18 of the
    // disturbed one, so the two lists can be compared whole.
    std::vector<int> alone = hopHeights(plain, 23);

    press(SDLK_RIGHT);
    std::vector<int> pressed = hopHeights(menu, 5);
    press(SDLK_RIGHT);  // in the air: a sound, no new hop
    press(SDLK_LEFT);
    std::vector<int> rest = hopHeights(menu, 18);
    pressed.insert(pressed.end(), rest.begin(), rest.end());
    EXPECT_EQ(pressed, alone);

    press(SDLK_LEFT);  // landed: the next key hops again
    EXPECT_EQ(menu.craftVy, 120);
}

TEST_F(MenuTest, StepThreshold) {
    // A step is due once more than 20 milliseconds have gathered; then the counter keeps the sum
    // mod 21. 50 gives one step and 50 - 42 = 8, 2500 gives one step and 1. With 12 more, the 8
    // becomes 20, which is not enough, and a last 1 brings the second step.
    const struct {
        std::vector<int> frames;
        int angle;  // after the frames, with a turn to the right under way
        int counter;
    } cases[] = {
        {{20}, 0, 20},      {{21}, -5, 0},         {{10, 10}, 0, 20},
        {{10, 11}, -5, 0},  {{50}, -5, 8},  // at most one step per update, the rest mod 21
        {{2500}, -5, 1},                    // a long start-up still takes one step
        {{50, 12}, -5, 20}, {{50, 12, 1}, -10, 0},
    };
    for (const auto& c : cases) {
        menu = Menu();
        // With a turn under way each step shows as 5 degrees in the angle.
        press(SDLK_RIGHT);
        for (int ms : c.frames) menu.update(ms);
        EXPECT_EQ(menu.carouselAngle, c.angle) << c.frames.size() << " frames, first " << c.frames[0];
        EXPECT_EQ(menu.stepCounter, c.counter) << c.frames.size() << " frames, first " << c.frames[0];
    }
}

TEST_F(MenuTest, ReturnOpensEachEntry) {
    // Indexed by the menu entry. The sixth entry is missing because it ends the program instead of
    // opening a screen.
    const int targets[5] = {ScreenMapSel, ScreenSinglePlCSel, ScreenModeSelM, ScreenOptions, ScreenLevelEd};
    for (int entry = 0; entry < 5; ++entry) {
        SCOPED_TRACE(entry);
        // The counts add up over the rounds unless they are cleared.
        for (StandInScreen& s : standIns) s.entered = 0;
        currentScreen = &menu;
        menu.selectedEntry = entry;
        EXPECT_EQ(press(SDLK_RETURN), 0);
        EXPECT_EQ(currentScreen, screens[targets[entry]]);
        EXPECT_EQ(standIns[targets[entry]].entered, 1);
        EXPECT_EQ(enteredCount(), 1);
        EXPECT_EQ(menu.selectedEntry, entry);
    }
}

TEST_F(MenuTest, LastEntryAndEscapeEndTheProgram) {
    menu.selectedEntry = 5;
    EXPECT_EQ(press(SDLK_RETURN), -1);
    EXPECT_EQ(currentScreen, &menu);
    menu.selectedEntry = 2;
    EXPECT_EQ(press(SDLK_ESCAPE), -1);
    EXPECT_EQ(currentScreen, &menu);
    EXPECT_EQ(enteredCount(), 0);
    // Reaching the last entry by turning: Left from 0.
    menu = Menu();
    // Left from entry 0 wraps to 5, so the ending entry is one turn away.
    press(SDLK_LEFT);
    steps(12);
    EXPECT_EQ(press(SDLK_RETURN), -1);
}

TEST_F(MenuTest, ReturnDuringATurnOpensTheEntryBeforeIt) {
    press(SDLK_RIGHT);
    steps(6);
    // Halfway, at -30 degrees, the selection is still 0, because it changes on arrival.
    EXPECT_EQ(press(SDLK_RETURN), 0);
    EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
    // The turn finishes on the next visit.
    EXPECT_EQ(menu.turning, 2);
    steps(6);
    EXPECT_EQ(menu.selectedEntry, 1);
    EXPECT_EQ(menu.carouselAngle, -60);
}

TEST_F(MenuTest, TabAndBackquoteOpenTheConsole) {
    for (int sym : {SDLK_TAB, SDLK_BACKQUOTE}) {
        currentScreen = &menu;
        // Cleared for both keys, so the check below can't pass on what the first key left.
        consoleReturnScreen = nullptr;
        EXPECT_EQ(press(sym), 0);
        EXPECT_EQ(currentScreen, screens[ScreenConsole]);
        // The console needs to know which screen to go back to, so this is set along with the
        // switch.
        EXPECT_EQ(consoleReturnScreen, &menu);
        EXPECT_EQ(standIns[ScreenConsole].entered, 0);  // without its enter
    }
}

TEST_F(MenuTest, OnlyKeyDownCounts) {
    for (int sym : {SDLK_ESCAPE, SDLK_RETURN, SDLK_RIGHT, SDLK_TAB}) {
        // The same keys as releases: reacting to these too would make one press count twice.
        SDL_Event up = vt::keyEvent(false, sym);
        EXPECT_EQ(menu.handleEvent(up, up.key.keysym), 0);
    }
    EXPECT_EQ(menu.turning, 0);
    EXPECT_EQ(menu.craftVy, 0);
    EXPECT_EQ(currentScreen, &menu);
    EXPECT_EQ(press('q'), 0);
    EXPECT_EQ(currentScreen, &menu);
}

}  // namespace
