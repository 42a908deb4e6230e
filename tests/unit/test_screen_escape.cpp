// Screens reached from the title menu lead back to it with Escape.
#include <gtest/gtest.h>

#include <memory>

#include "editor/leveled.h"
#include "engine/gamestate.h"
#include "singleplayer/singleplcsel.h"
#include "support/events.h"
#include "twoplayer/modeselm.h"

namespace {
struct Case {
    const char* name;
    int index;
    std::unique_ptr<Gamestate> (*make)();
};

// Each instantiation has the plain function type that Case::make holds, so a screen is built only
// when its turn in the loop comes.
template <typename T>
std::unique_ptr<Gamestate> makeScreen() {
    return std::unique_ptr<Gamestate>(new T());
}
}  // namespace

TEST(ScreenEscape, CampaignsTwoPlayersAndEditorReturnToTheTitleMenu) {
    const Case cases[] = {
        {"campaign list", ScreenSinglePlCSel, makeScreen<SinglePlCSel>},
        {"two-player mode selection", ScreenModeSelM, makeScreen<ModeSelM>},
        {"level editor", ScreenLevelEd, makeScreen<LevelEd>},
    };
    vt::StandInScreen menu;
    Gamestate* saved = screens[ScreenMenu];
    screens[ScreenMenu] = &menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Gamestate> screen = c.make();
        currentScreen = screen.get();
        menu.entered = 0;
        // Escape's key-up leaves it where it is.
        SDL_Event up = vt::keyEvent(false, SDLK_ESCAPE);
        EXPECT_EQ(screen->handleEvent(up, up.key.keysym), 0);
        EXPECT_EQ(currentScreen, screen.get());
        EXPECT_EQ(menu.entered, 0);
        SDL_Event escape = vt::keyDown(SDLK_ESCAPE);
        // Both key events return 0, so only the current screen and the count tell them apart.
        EXPECT_EQ(screen->handleEvent(escape, escape.key.keysym), 0);
        EXPECT_EQ(currentScreen, &menu);
        EXPECT_EQ(menu.entered, 1);
    }
    screens[ScreenMenu] = saved;
    currentScreen = nullptr;
}
