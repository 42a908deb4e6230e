// A screen that gets the game back from the console holds the keys that the
// keyboard holds then: keys let go or pressed while the console was open
// count, though the console took their events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/console.h"
#include "engine/settings.h"
#include "singleplayer/single.h"
#include "singleplayer/timeattack.h"
#include "support/events.h"
#include "twoplayer/castlem.h"
#include "twoplayer/racem.h"

namespace {

// A screen that opens the console, and the crafts whose keys it keeps.
struct Playing {
    std::unique_ptr<Gamestate> screen;
    std::vector<Craft*> crafts;
};

struct Case {
    const char* name;
    std::function<Playing()> make;
};

template <typename T>
Playing oneCraft() {
    T* t = new T();
    return {std::unique_ptr<Gamestate>(t), {&t->craft}};
}

template <typename T>
Playing twoCrafts() {
    T* t = new T();
    return {std::unique_ptr<Gamestate>(t), {&t->craftA, &t->craftB}};
}

class ConsoleKeys : public ::testing::Test {
protected:
    vt::StandInScreens table;
    Console console;

    void SetUp() override {
        setDefaultSettings();
        settings[SetSounds] = 0;
        screens[ScreenConsole] = &console;
    }
    void TearDown() override { vt::releaseKeyboard(); }
    // A key as the keyboard and the current screen see it.
    void key(bool down, int sym) {
        vt::keyboardHolds(sym, down);
        SDL_Event e = vt::keyEvent(down, sym);
        currentScreen->handleEvent(e, e.key.keysym);
    }
    // Tab, down and up: the console opens or closes.
    void tab() {
        key(true, SDLK_TAB);
        key(false, SDLK_TAB);
    }
};

const Case cases[] = {
    {"time attack", oneCraft<TimeAttack>},
    {"campaign", oneCraft<Single>},
    {"race", twoCrafts<RaceM>},
    {"castle attack", twoCrafts<CastleM>},
};

TEST_F(ConsoleKeys, EveryScreenThatOpensTheConsoleTakesTheKeyboardBack) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playing playing = c.make();
        currentScreen = playing.screen.get();
        // Forward of both key sets held, the console opened, both let go
        // there: none held when the screen is back.
        for (int forward : {settings[SetForward1], settings[SetForward2]}) key(true, forward);
        for (Craft* craft : playing.crafts) ASSERT_TRUE(craft->keyHeld(settings[SetForward2]));
        tab();
        ASSERT_EQ(currentScreen, &console);
        for (int forward : {settings[SetForward1], settings[SetForward2]}) key(false, forward);
        for (Craft* craft : playing.crafts) EXPECT_TRUE(craft->keyHeld(settings[SetForward2])) << "not yet";
        tab();
        ASSERT_EQ(currentScreen, playing.screen.get());
        for (Craft* craft : playing.crafts) {
            EXPECT_FALSE(craft->keyHeld(settings[SetForward1]));
            EXPECT_FALSE(craft->keyHeld(settings[SetForward2]));
        }
        // Left pressed while the console is open and held after: held, until
        // its key-up reaches the screen.
        tab();
        key(true, settings[SetLeft2]);
        tab();
        ASSERT_EQ(currentScreen, playing.screen.get());
        for (Craft* craft : playing.crafts) EXPECT_TRUE(craft->keyHeld(settings[SetLeft2]));
        key(false, settings[SetLeft2]);
        for (Craft* craft : playing.crafts) EXPECT_FALSE(craft->keyHeld(settings[SetLeft2]));
    }
    currentScreen = nullptr;
}

}  // namespace
