// The time attack: loading, the restart, the keys, the clock and its timer
// states, the deaths, the goal and the ghost calls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/settings.h"
#include "singleplayer/ghost.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/file_bytes.h"
#include "support/level_fixtures.h"
#include "support/level_writer.h"
#include "support/testdir.h"
#include "world/blockwalks.h"

namespace {
// The level fixtures, built once by the level builder from these descriptions.
const char* const Fixtures[][2] = {
    {"flat",
     "medals 30000 40000 50000\n"
     "block plain 1000 0 0 3001 500 20000\n"
     "block plain 1000 0 20000 3001 500 20000 start move end=3000,0,20000 period=2\n"
     "block hurt 1000 0 40000 3001 500 20000 start target=heal\n"
     "block goal 1000 0 60000 3001 500 4000\n"},
    {"speedstart", "block speed 1500 0 0 3000 500 60000\nblock goal 1500 0 60000 3000 500 4000\n"},
    {"goalstart", "block goal 1500 0 0 3000 500 4000\n"},
    {"ledge", "block plain 1500 0 0 3000 500 2000\n"},
    {"coals", "block hurt 1500 0 0 3000 500 60000\n"},
    {"wall", "block plain 1500 0 0 3000 500 20000\nblock plain 1500 2000 4000 3000 2000 2000\n"},
};
// Filled once for the whole suite and removed at its end. Tests play copies under their own
// "maps", so one may overwrite or delete a level without spoiling it for the next.
std::string fixtureDir;

using vt::le32;

// Zeroes the event first, so the fields not set here (modifiers, unicode and so on) are 0 and not
// stack garbage. sym is a plain int because one test sends a symbol past the key table.
SDL_Event key(bool down, int sym) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    return e;
}

class TimeAttackTest : public EmptyDirTest {
protected:
    // The same object as screens[ScreenTimeAttack], which owns it: deleteScreens() in TearDown
    // frees it, so tests must not delete it.
    TimeAttack* mode = nullptr;

    static void SetUpTestSuite() { fixtureDir = vt::buildLevelFixtures(Fixtures); }
    static void TearDownTestSuite() { vt::run("rm -rf '" + fixtureDir + "'"); }

    // The order matters. The base class comes first because "maps" is a relative path. The levels
    // are copied before the map list is entered, since entering it scans the directory into
    // mapRecords, where play() looks names up.
    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
        vt::copyLevelFixtures(fixtureDir, Fixtures, "maps");
        screens[ScreenMapSel] = new MapSel();
        screens[ScreenTimeAttack] = mode = new TimeAttack();
        screens[ScreenLevelEnd] = new LevelEnd();
        screens[ScreenConsole] = new Console();
        screens[ScreenConsole]->enter();
        screens[ScreenMapSel]->enter();
        currentScreen = screens[ScreenMapSel];
    }
    // The selection and the list's scroll position are globals that outlive the screens, so they
    // are put back by hand; otherwise the next test would begin with this one's map selected.
    void TearDown() override {
        deleteScreens();
        consoleReturnScreen = nullptr;
        selectedMap = 0;
        mapListTop = 0;
        EmptyDirTest::TearDown();
    }
    // Selects a fixture and loads it as the map list's Return does.
    void play(const std::string& name) {
        // A name not in the list leaves selectedMap as it was. The load below goes by path, so a
        // wrong selection would show only in what depends on the record, such as the best time or
        // the background.
        for (int i = 0; i < mapCount; ++i)
            if (name + ".slv" == mapRecords[i].name) selectedMap = i;
        // A failed ASSERT in a helper returns from the helper only: the screen is not switched,
        // but the calling test runs on.
        ASSERT_EQ(mode->loadLevel(("maps/" + name + ".slv").c_str()), 0);
        switchScreen(ScreenTimeAttack);
    }
    // Sends the key to whichever screen is current, not to mode. After Escape or a goal that is
    // another screen, so tests that go on with the time attack set currentScreen back first.
    void press(int sym) {
        SDL_Event e = key(true, sym);
        currentScreen->handleEvent(e, e.key.keysym);
    }
    void lift(int sym) {
        SDL_Event e = key(false, sym);
        currentScreen->handleEvent(e, e.key.keysym);
    }
    // 0 while waiting for a key or a moving block, 1 once the clock is started but the start step
    // is still to come, 2 while the run is timed.
    int timerState() { return mode->craft.timeAttack().timerState; }
    const Console& log() { return *console(); }
};
}  // namespace

TEST_F(TimeAttackTest, MissingLevelKeepsTheOldOneAndSaysSoExactly) {
    play("flat");
    LevelObject* before = mode->levelObjects;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(mode->loadLevel("maps/nothere.slv"), -1);
    // The message has no newline at its end, and the comparison is exact. The 4 blocks and 30000
    // ms checked below are those of "flat".
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Level not found.");
    EXPECT_EQ(mode->levelObjects, before);
    EXPECT_EQ(mode->objectCount, 4);
    EXPECT_EQ(mode->goldMs, 30000);
}

TEST_F(TimeAttackTest, EmptyOrMalformedLevelsAreRefusedAndKeepTheOldOne) {
    play("flat");
    const std::string cases[] = {
        le32(0),                                           // count 0, no medal header
        le32(-1) + le32(1) + le32(2) + le32(3) + le32(0),  // count 0 after the medal times
        le32(-5),                                          // a negative count
        le32(3) + std::string(64, '\0'),                   // a count the file can't hold
    };
    // The last case holds 64 bytes after its count, which is room for one block record where three
    // are claimed. The old level's count and medal times must survive each refusal.
    for (const std::string& bytes : cases) {
        vt::writeFile("maps/bad.slv", bytes);
        EXPECT_EQ(mode->loadLevel("maps/bad.slv"), -1);
        EXPECT_EQ(mode->objectCount, 4);
        EXPECT_EQ(mode->goldMs, 30000);
        EXPECT_EQ(mode->bronzeMs, 50000);
    }
}

TEST_F(TimeAttackTest, MedalTimesWithAndWithoutHeader) {
    play("flat");
    EXPECT_EQ(mode->goldMs, 30000);
    EXPECT_EQ(mode->silverMs, 40000);
    EXPECT_EQ(mode->bronzeMs, 50000);
    // The same first record without the header: no medal times.
    std::string withHeader = vt::readFile("maps/flat.slv");
    // The header is five 32-bit values (the -1 mark, three medal times and the count), so the
    // first record starts at byte 20 and is 64 bytes long. Put behind a bare count of 1, it makes
    // a level without medal times.
    vt::writeFile("maps/old.slv", le32(1) + withHeader.substr(20, 64));
    ASSERT_EQ(mode->loadLevel("maps/old.slv"), 0);
    EXPECT_EQ(mode->objectCount, 1);
    EXPECT_EQ(mode->goldMs, 0);
    EXPECT_EQ(mode->silverMs, 0);
    EXPECT_EQ(mode->bronzeMs, 0);
}

TEST_F(TimeAttackTest, RestartPlacesTheCraftOnTheFirstBlock) {
    play("flat");
    const Craft& c = mode->craft;
    // A block reaches from its x towards -x, so this is its middle. The odd width pins the integer
    // division: 3001 / 2 is 1500, which gives x -500.
    EXPECT_EQ(c.x, 1000 - 3001 / 2);
    EXPECT_EQ(c.y, 150);
    EXPECT_EQ(c.z, 500);
    EXPECT_EQ(c.prevZ, 500);
    EXPECT_EQ(c.health, 100);
    EXPECT_EQ(c.camera.eye.y, 1950);
    EXPECT_EQ(c.camera.eye.z, 500 - 6000);
    EXPECT_FLOAT_EQ(c.camera.fov, 35.0f);
    EXPECT_EQ(timerState(), 0);
}

TEST_F(TimeAttackTest, OnlyOtherKeysStartTheClock) {
    play("flat");
    // Jump, reset and Tab are handled without starting the run. A key may leave another screen
    // current, so mode is made current again before each press.
    for (int sym : {settings[SetJump2], settings[SetReset2], int(SDLK_TAB)}) {
        currentScreen = mode;
        press(sym);
        EXPECT_EQ(timerState(), 0) << sym;
    }
    currentScreen = mode;
    lift(SDLK_TAB);
    mode->update(500);  // a step while waiting; 500 % 21 = 17 is kept
    EXPECT_EQ(mode->craft.timeAttack().totalMs, 0u);
    press(settings[SetForward2]);
    EXPECT_EQ(timerState(), 1);
    EXPECT_EQ(mode->craft.keys[settings[SetForward2]], 1);
    mode->update(4);  // 21 is not above 21: no step yet, but the clock runs
    EXPECT_EQ(timerState(), 1);
    EXPECT_EQ(mode->craft.timeAttack().totalMs, 4u);
    // 22 is above the limit of 21 even when nothing is left over from earlier calls, so an
    // update(22) is sure to step. The other tests rely on this when they count steps.
    mode->update(22);  // the start step zeroes it
    EXPECT_EQ(timerState(), 2);
    EXPECT_EQ(mode->craft.timeAttack().totalMs, 0u);
    mode->update(22);
    EXPECT_EQ(mode->craft.timeAttack().totalMs, 22u);
}

TEST_F(TimeAttackTest, EveryKeyDownIsHeldEscapeIncluded) {
    play("flat");
    press(SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
    EXPECT_EQ(mode->craft.keys[SDLK_ESCAPE], 1);
    // Escape frees the level and the recording as well as switching screens, so the key event
    // below reaches a mode without a level.
    EXPECT_EQ(mode->levelObjects, nullptr);
    EXPECT_EQ(mode->objectCount, 0);
    EXPECT_EQ(ghostRecording, nullptr);
    // A key symbol beyond the key table changes nothing.
    currentScreen = mode;
    SDL_Event e = key(true, 400);
    EXPECT_EQ(mode->handleEvent(e, e.key.keysym), 0);
}

TEST_F(TimeAttackTest, JumpKeyJumpsWithoutASpeedTest) {
    play("flat");
    mode->craft.contactType = 0;
    // The craft is already rising when the key comes, and the jump must still raise its speed to
    // 125.
    mode->craft.v_speed = 120;
    press(settings[SetJump2]);
    EXPECT_EQ(mode->craft.v_speed, 125);
    // The burst under the craft (its expiry is the tick count plus up to 900,
    // which the clock of a process without SDL set up can take past 2^31).
    EXPECT_GE(mode->craft.puffs[JumpBurstPuff].scaleX, 2.5f);
    mode->craft.v_speed = 7;
    // -1 is no contact at all, a craft in the air. The speed of 7 is there only so that a change
    // would show.
    for (int contact : {-1, int(BlockKind::NoJump)}) {
        mode->craft.contactType = contact;
        press(settings[SetJump2]);
        EXPECT_EQ(mode->craft.v_speed, 7);
    }
}

TEST_F(TimeAttackTest, ClockTakesOneThousandOffOncePerCall) {
    play("flat");
    press(settings[SetForward2]);
    mode->update(22);
    ASSERT_EQ(timerState(), 2);
    // One call carries over a single second however long it was: 2500 ms become 1 second and 1500
    // ms. The next 5 ms make 1505, and the second carried then leaves 505. totalMs takes the full
    // time at once.
    mode->update(2500);
    // Held by value, yet its members follow the craft: the checks after later updates read new
    // values through s, and writes to it set the craft's own clock.
    SinglePlayerSlots s = mode->craft.timeAttack();
    EXPECT_EQ(s.totalMs, 2500u);
    EXPECT_EQ(s.seconds, 1);
    EXPECT_EQ(s.msPart, 1500);
    mode->update(5);
    EXPECT_EQ(s.seconds, 2);
    EXPECT_EQ(s.msPart, 505);
    // Seconds roll over into minutes.
    s.seconds = 59;
    // 990 + 20 = 1010 ms: one second is carried and 10 ms stay. That second makes 60, which in
    // turn becomes a minute.
    s.msPart = 990;
    mode->update(20);
    EXPECT_EQ(s.minutes, 1);
    EXPECT_EQ(s.seconds, 0);
    EXPECT_EQ(s.msPart, 10);
}

TEST_F(TimeAttackTest, FallDeathLogsAndRestarts) {
    play("ledge");
    press(settings[SetForward2]);
    uint32_t before = 0;
    int steps = 0;
    // The restart zeroes the clock in the very step that logs the death, so the time is noted
    // before each step. The cap of 400 ends the loop if the craft never falls.
    while (log().lineCount == 0 && steps < 400) {
        before = mode->craft.timeAttack().totalMs;
        mode->update(22);
        ++steps;
    }
    ASSERT_EQ(log().lineCount, 1);
    // The fatal step's own 22 ms are counted before the line is written. A t of 3456 would print
    // as " 0:03:45": minutes padded with a space, then seconds, then hundredths cut off and not
    // rounded.
    uint32_t t = before + 22;
    char expected[64];
    std::snprintf(expected, sizeof expected, "Died after %2u:%02u:%02u", t / 60000, t / 1000 % 60, t % 1000 / 10);
    EXPECT_STREQ(log().lines[0], expected);
    EXPECT_EQ(timerState(), 0);
    EXPECT_EQ(mode->craft.z, 500);
    EXPECT_EQ(mode->craft.timeAttack().totalMs, 0u);
}

// Both deaths share one console. The line logged at the wall stays in it, so a count still at 1
// after the coals shows that the hurt death added none.
TEST_F(TimeAttackTest, CrashLogsAndHurtDeathDoesNot) {
    play("wall");
    press(settings[SetForward2]);
    for (int i = 0; i < 200 && log().lineCount == 0; ++i) mode->update(22);
    ASSERT_EQ(log().lineCount, 1);
    EXPECT_EQ(std::string(log().lines[0]).substr(0, 11), "Died after ");
    EXPECT_EQ(timerState(), 0);

    play("coals");
    press(settings[SetForward2]);
    int restarts = 0;
    for (int i = 0; i < 200 && restarts == 0; ++i) {
        mode->update(22);
        // The key press set the state to 1, so a 0 here can only come from a restart; with no log
        // line to wait for, it is the sign of the death.
        if (timerState() == 0) ++restarts;
    }
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(mode->craft.health, 100);
    EXPECT_EQ(log().lineCount, 1);  // no line for a hurt death
}

TEST_F(TimeAttackTest, RecordOnlyWhenStrictlyFaster) {
    struct Case {
        uint32_t total;
        uint32_t record;
        bool newRecord;
    };
    const Case cases[] = {{59999, 60000, true}, {60000, 60000, false}, {60001, 60000, false}, {1, 999999, true}};
    for (const Case& c : cases) {
        play("flat");
        // Must follow play(), which chooses selectedMap and resets the clock. The times are then
        // set by hand and the goal called directly, so the comparison is tested to the millisecond
        // without driving.
        mapRecords[selectedMap].recordTimeMs = c.record;
        SinglePlayerSlots s = mode->craft.timeAttack();
        s.timerState = 2;
        s.totalMs = c.total;
        mode->reachGoal();
        EXPECT_EQ(s.newRecord != 0, c.newRecord) << c.total;
        EXPECT_EQ(currentScreen, screens[ScreenLevelEnd]);
    }
}

TEST_F(TimeAttackTest, GoalWithAClockThatNeverRanSetsNoRecord) {
    play("goalstart");
    // The craft stands on the goal from the first step, with the clock at 0. That 0 would beat any
    // stored time if it counted as a finish.
    mode->update(22);  // waiting on the goal
    EXPECT_EQ(currentScreen, screens[ScreenLevelEnd]);
    EXPECT_EQ(mode->craft.timeAttack().newRecord, 0);
    // In the start step the clock is 0 again.
    play("goalstart");
    press(SDLK_p);
    ASSERT_EQ(timerState(), 1);
    mode->update(22);
    EXPECT_EQ(currentScreen, screens[ScreenLevelEnd]);
    EXPECT_EQ(mode->craft.timeAttack().newRecord, 0);
    // Leaving the result screen then writes nothing.
    SDL_Event e = key(true, SDLK_RETURN);
    currentScreen->handleEvent(e, e.key.keysym);
    EXPECT_FALSE(vt::fileExists("highscore.hsc"));
    EXPECT_FALSE(vt::fileExists("maps/goalstart.gho"));
}

TEST_F(TimeAttackTest, GhostStartsWithTheRunWhenABlockStartsTheClock) {
    play("speedstart");
    mode->update(22);  // the speed block moves the craft: the clock starts
    ASSERT_EQ(timerState(), 1);
    EXPECT_EQ(ghostIndex, 0);
    mode->update(22);  // the start step
    ASSERT_EQ(timerState(), 2);
    // A copy and not a reference, so the last check can tell whether sample 0 was overwritten by
    // later recording.
    const GhostSample first = ghostRecording[0];
    EXPECT_EQ(first.z, mode->craft.z);
    // The start step stored sample 0. Five more steps must leave the index alone, and the sixth
    // stores sample 1 at the craft's place of that moment.
    for (int i = 0; i < 5; ++i) mode->update(22);
    EXPECT_EQ(ghostIndex, 0);
    mode->update(22);  // six steps in
    EXPECT_EQ(ghostIndex, 1);
    EXPECT_EQ(ghostRecording[1].z, mode->craft.z);
    EXPECT_EQ(ghostRecording[0].z, first.z);
}

TEST_F(TimeAttackTest, StartBlocksKeepTheirStateAcrossRestarts) {
    play("flat");
    // These references are taken after the load and used across the restart, which works because a
    // restart resets the blocks in place and does not build new ones.
    Block& mover = *mode->levelObjects[1].block;
    Block& coals = *mode->levelObjects[2].block;
    ASSERT_TRUE(BlockFlag::has(mover.flags, BlockFlag::Start));
    EXPECT_EQ(mover.moving, -1);
    mover.moving = 0;  // stopped by a chain
    mover.moveCounter = 77;
    coals.changeTimer = 99999999;  // switched by a chain
    coals.changedType = BlockKind::Heal;
    Block& plain = *mode->levelObjects[0].block;
    plain.moving = 1;
    plain.changeTimer = 5;
    // Blocks 1 and 2 carry the Start flag and block 0 does not. The restart therefore leaves the
    // first two as the chain left them, stopped and switched, but clears the plain block's
    // movement and timer.
    press(settings[SetReset2]);
    EXPECT_EQ(mover.moving, 0);
    EXPECT_EQ(mover.moveCounter, 0);  // movers go back to their stored place
    EXPECT_EQ(coals.changeTimer, 99999999);
    EXPECT_EQ(plain.moving, 0);
    EXPECT_EQ(plain.changeTimer, 0);
}

TEST_F(TimeAttackTest, EnterPicksTheBackgroundFromTheName) {
    play("flat");  // "flat.slv": byte 4 is '.', 46
    EXPECT_EQ(levelBackground, (selectedMap + 46) % 4);
    std::strcpy(mapRecords[selectedMap].name, "abcd\xF1x.slv");  // -15
    mode->enter();
    // The byte F1 counts as a signed char, 241 - 256 = -15. The remainder in C++ takes the
    // dividend's sign: with map 1 selected, -14 % 4 is -2, and adding 4 gives background 2.
    int expected = (selectedMap - 15) % 4;
    if (expected < 0) expected += 4;
    EXPECT_EQ(levelBackground, expected);
}

TEST_F(TimeAttackTest, EscapeAnotherMapAndQuitFreeEverything) {
    // Written before play(), which picks up the ghost file that shares the level's name.
    vt::writeFile("maps/flat.gho", le32(2) + le32(1) + le32(2) + le32(3) + le32(4) + le32(5) + le32(6));
    play("flat");
    EXPECT_TRUE(ghostLoaded);
    press(SDLK_ESCAPE);
    EXPECT_EQ(ghostSamples, nullptr);
    EXPECT_FALSE(ghostLoaded);
    currentScreen = screens[ScreenMapSel];
    play("ledge");
    vt::writeFile("maps/flat.gho", "");  // a failed load leaves nothing behind
    // Takes the level's path and finds the .gho beside it. The file is now empty, so the load
    // fails.
    loadGhost("maps/flat.slv");
    EXPECT_EQ(ghostSamples, nullptr);
    // The destructor in TearDown frees the rest; the leak checker watches.
}

TEST_F(TimeAttackTest, MapListReturnSwitchesOnlyAfterALoad) {
    currentScreen = screens[ScreenMapSel];
    for (int i = 0; i < mapCount; ++i)
        if (std::strcmp(mapRecords[i].name, "ledge.slv") == 0) selectedMap = i;
    ::remove("maps/ledge.slv");  // gone since the scan
    ::testing::internal::CaptureStderr();
    press(SDLK_RETURN);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Level not found.");
    EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
    // A map of more blocks than a level may hold is refused, with its
    // reason, before anything is made of it.
    vt::writeFile("maps/huge.slv", vt::laneLevelBytes(MaxLevelBlocks + 1));
    // Entering the list again rescans the directory; without it the new file would have no record
    // to select.
    screens[ScreenMapSel]->enter();
    for (int i = 0; i < mapCount; ++i)
        if (std::strcmp(mapRecords[i].name, "huge.slv") == 0) selectedMap = i;
    ::testing::internal::CaptureStderr();
    press(SDLK_RETURN);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: maps/huge.slv can't be played: it holds more than 32768 blocks.\n");
    EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
    // The refused map is still selected, so another entry is chosen to show that Return works
    // again after two refusals.
    selectedMap = 0;
    press(SDLK_RETURN);
    EXPECT_EQ(currentScreen, screens[ScreenTimeAttack]);
    EXPECT_GT(mode->objectCount, 0);
    // No maps at all: Return does nothing.
    vt::run("rm -f maps/*.slv");
    currentScreen = screens[ScreenMapSel];
    // Rescans the emptied directory, which brings mapCount to 0 and leaves Return without a record
    // to load.
    screens[ScreenMapSel]->enter();
    ASSERT_EQ(mapCount, 0);
    press(SDLK_RETURN);
    EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
}

TEST_F(TimeAttackTest, EveryWalkUsesTheSecondShorterLevel) {
    // Rules built for a level of four blocks, then a level of one Hurt block.
    play("flat");
    press(settings[SetForward2]);
    // Steps through the first level long enough for the contact scan and the world step to have
    // used its four blocks. Anything kept from them would point at freed blocks after the next
    // load.
    for (int i = 0; i < 40; ++i) mode->update(22);
    ASSERT_EQ(mode->loadLevel("maps/coals.slv"), 0);
    ASSERT_EQ(mode->objectCount, 1);
    switchScreen(ScreenTimeAttack);
    const Block* only = mode->levelObjects[0].block;
    const int cz = mode->craft.z;

    // The draw walks: blocks, shadows and halos see the one new block.
    std::vector<const Block*> near, shadows, halos;
    forNearBlocks(mode->modeLevel, cz, settings[SetDrawDist], [&](const Block& b) { near.push_back(&b); });
    forNearBlocks(mode->modeLevel, cz, settings[SetShadowDist], [&](const Block& b) { shadows.push_back(&b); });
    forBlocksAhead(mode->modeLevel, cz, settings[SetDrawDist], [&](const LevelObject& s) {
        if (haloOf(s) == Halo::Red) halos.push_back(s.block);
    });
    // Comparing whole lists catches a block visited twice or left over from the old level, not
    // just one that is missing.
    const std::vector<const Block*> expected = {only};
    EXPECT_EQ(near, expected);
    EXPECT_EQ(shadows, expected);
    EXPECT_EQ(halos, expected);

    // The contact scan and the world step of the next steps: the new block.
    press(settings[SetForward2]);
    mode->update(22);  // the run starts
    // Read between the two steps, so the last check measures the growth of a single step. The sum
    // there is made in double and then narrowed to float, to round the way the expected value
    // needs.
    const float pulse = only->pulsePhase;
    mode->update(22);
    EXPECT_EQ(mode->craft.contactType, BlockKind::Hurt);
    EXPECT_EQ(mode->craft.lastBlock, &mode->levelObjects[0]);
    EXPECT_EQ(mode->craft.health, 94);
    EXPECT_FLOAT_EQ(only->pulsePhase, static_cast<float>(static_cast<double>(pulse) + 0.015));
}
