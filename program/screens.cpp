// The program's wiring: the fifteen screens of the game, created in the
// order start-up creates them.
#include "program/screens.h"

#include "editor/leveled.h"
#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/options.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/menu.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "singleplayer/timeattack.h"
#include "twoplayer/castlem.h"
#include "twoplayer/castlemend.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/raceend.h"
#include "twoplayer/racem.h"

// The index decides a screen's place in the table, so the order of the lines sets only the order
// of construction. Each place takes a new object without deleting an earlier one, so this is meant
// to run once, on an empty table.
void createScreens() {
    screens[ScreenMenu] = new Menu();
    screens[ScreenMapSel] = new MapSel();
    screens[ScreenTimeAttack] = new TimeAttack();
    // This place must hold a Single: stepBallGame casts it to that type without a check when the
    // last life is lost.
    screens[ScreenSingle] = new Single();
    screens[ScreenSinglePlSel] = new SinglePlSel();
    screens[ScreenConsole] = new Console();
    screens[ScreenRaceM] = new RaceM();
    screens[ScreenRaceEnd] = new RaceEnd();
    screens[ScreenLevelEd] = new LevelEd();
    screens[ScreenLevelEnd] = new LevelEnd();
    screens[ScreenModeSelM] = new ModeSelM();
    screens[ScreenCastleM] = new CastleM();
    screens[ScreenCastleMEnd] = new CastleMEnd();
    screens[ScreenOptions] = new Options();
    screens[ScreenSinglePlCSel] = new SinglePlCSel();
}
