// The campaign player: loading, entering, lives and checkpoints, the clock,
// the deaths with their console lines, the launcher and the ball-game
// steering, the bump cooldown, the field of view, the goal and Escape.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/settings.h"
#include "singleplayer/opponents.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "singleplayer/timeattack.h"
#include "support/events.h"
#include "support/file_bytes.h"
#include "support/level_fixtures.h"
#include "support/level_writer.h"
#include "support/testdir.h"

namespace {
// The level fixtures (campaign levels), built once by the level builder.
const char* const Fixtures[][2] = {
    // Two gates on a lane that ends in the void; the lane's middle is x 1000.
    {"s-1-lane",
     "block plain 2500 0 0 3000 500 20000\n"
     "block plain 2500 0 20000 3000 500 20000 checkpoint marker=1000,25000\n"
     "block plain 2500 0 40000 3000 500 20000 checkpoint marker=1000,45000\n"
     "block goal 2500 0 80000 3000 500 4000\n"},
    {"s-2-goal", "block plain 2500 0 0 3000 500 8000\nblock goal 2500 0 8000 3000 500 4000\n"},
    {"s-3-coals", "block hurt 2500 0 0 3000 500 60000\nblock goal 2500 0 60000 3000 500 4000\n"},
    {"s-4-wall", "block plain 2500 0 0 3000 500 20000\nblock plain 2500 2000 4000 3000 2000 2000\n"},
    // A long launcher (difficulty 2) 1000 below the lane's top, past its
    // end: its ball takes some 480 steps to reach the craft.
    {"s-5-launcher",
     "block plain 2500 0 0 3000 500 10000\n"
     "block plain 4000 -1000 10000 6000 500 100000 launcher marker=1000,108000 difficulty=2\n"
     "block goal 2500 -1000 110000 3000 500 4000\n"},
};
std::string fixtureDir;

using vt::le32;

class SingleTest : public EmptyDirTest {
protected:
    SinglePlCSel* campaigns = nullptr;
    SinglePlSel* list = nullptr;
    Single* mode = nullptr;

    static void SetUpTestSuite() { fixtureDir = vt::buildLevelFixtures(Fixtures); }
    static void TearDownTestSuite() { vt::run("rm -rf '" + fixtureDir + "'"); }

    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
        vt::copyLevelFixtures(fixtureDir, Fixtures, "maps/testcamp");
        screens[ScreenSinglePlCSel] = campaigns = new SinglePlCSel();
        screens[ScreenSinglePlSel] = list = new SinglePlSel();
        screens[ScreenSingle] = mode = new Single();
        screens[ScreenConsole] = new Console();
        screens[ScreenConsole]->enter();
        campaigns->enter();
        currentScreen = campaigns;
        press(SDLK_RETURN);  // the one campaign
    }
    void TearDown() override {
        deleteScreens();
        consoleReturnScreen = nullptr;
        EmptyDirTest::TearDown();
    }
    // Starts a fixture from the level list, as its Return does.
    void play(const std::string& name) {
        ASSERT_EQ(currentScreen, list);
        list->progress = list->levelCount;
        for (int i = 0; i < list->levelCount; ++i)
            if (name + ".slv" == campaignLevels[i].name) list->selected = i;
        press(SDLK_RETURN);
        ASSERT_EQ(currentScreen, mode);
    }
    void press(int sym) {
        SDL_Event e = vt::keyEvent(true, sym);
        currentScreen->handleEvent(e, e.key.keysym);
    }
    void lift(int sym) {
        SDL_Event e = vt::keyEvent(false, sym);
        currentScreen->handleEvent(e, e.key.keysym);
    }
    // One update that takes one step.
    void step() { currentScreen->update(22); }
    // Steps until the craft passes z (at most n steps); false when it never did.
    bool driveTo(int z, int n = 2000) {
        for (int i = 0; i < n && currentScreen == mode; ++i) {
            if (mode->craft.z >= z) return true;
            step();
        }
        return mode->craft.z >= z;
    }
    SinglePlayerSlots slots() { return mode->craft.campaign(); }
    const char* lastLine() {
        const Console& c = *console();
        return c.lineCount > 0 ? c.lines[0] : "";
    }
};
}  // namespace

TEST_F(SingleTest, LoadKeepsThePreviousLevelOnAFailure) {
    play("s-1-lane");
    LevelObject* before = mode->levelObjects;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(mode->loadLevel("maps/testcamp/s-9-none.slv"), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Level not found.");
    vt::writeFile("maps/testcamp/s-0-empty.slv", le32(-1) + le32(1) + le32(2) + le32(3) + le32(0));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(mode->loadLevel("maps/testcamp/s-0-empty.slv"), -1);
    vt::writeFile("maps/testcamp/s-0-huge.slv", vt::laneLevelBytes(MaxLevelBlocks + 1));
    EXPECT_EQ(mode->loadLevel("maps/testcamp/s-0-huge.slv"), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error: maps/testcamp/s-0-empty.slv can't be played: it holds no block.\n"
              "Error: maps/testcamp/s-0-huge.slv can't be played: it holds more than 32768 blocks.\n");
    EXPECT_EQ(mode->levelObjects, before);
    EXPECT_EQ(mode->objectCount, 4);
    // The medal header is read and dropped: the blocks come right.
    EXPECT_EQ(mode->levelObjects[3].kind, BlockKind::Goal);
}

TEST_F(SingleTest, EnteringALevel) {
    play("s-1-lane");
    EXPECT_EQ(slots().lives, 6);
    EXPECT_EQ(slots().checkpoint, 0);
    EXPECT_EQ(mode->craft.x, 1000);
    EXPECT_EQ(mode->craft.y, 150);
    EXPECT_EQ(mode->craft.z, 500);
    EXPECT_EQ(slots().totalMs, 0u);
    EXPECT_EQ(slots().timerState, 0);
    EXPECT_EQ(mode->messageKind, -1);
    EXPECT_EQ(mode->checkpointCount, 2);
    ASSERT_NE(mode->checkpointZ, nullptr);
    EXPECT_EQ(mode->checkpointZ[0], 25000);
    EXPECT_EQ(mode->checkpointZ[1], 45000);
    EXPECT_EQ(levelBackground, (4 + 2) % 4);
    // Another level: its own list and background.
    press(SDLK_ESCAPE);
    play("s-2-goal");
    EXPECT_EQ(mode->checkpointCount, 0);
    EXPECT_EQ(mode->checkpointZ, nullptr);
    EXPECT_EQ(levelBackground, 2);
}

TEST_F(SingleTest, LivesAndCheckpoints) {
    play("s-1-lane");
    press(settings[SetForward2]);
    // A fall before any gate costs nothing and starts again from 0.
    ASSERT_TRUE(driveTo(20000));
    mode->craft.v_speed = -441;
    step();
    EXPECT_EQ(slots().lives, 6);
    EXPECT_EQ(mode->craft.z, 500);
    EXPECT_EQ(slots().totalMs, 0u);
    EXPECT_EQ(slots().timerState, 0);

    // Past gate 2 (gate 1 on the way), then a fall: a life, back at gate 2
    // with the clock kept, going on after the next key.
    press(settings[SetForward2]);
    ASSERT_TRUE(driveTo(46000));
    EXPECT_EQ(slots().checkpoint, 2);
    EXPECT_EQ(mode->messageKind, 0);
    EXPECT_GT(mode->messageTimer, 100);
    const uint32_t clock = slots().totalMs;
    ASSERT_GT(clock, 0u);
    ASSERT_TRUE(driveTo(63000));  // off the end of the lane
    for (int i = 0; i < 200 && slots().lives == 6; ++i) step();
    EXPECT_EQ(slots().lives, 5);
    EXPECT_EQ(mode->craft.x, 1000);
    EXPECT_EQ(mode->craft.y, 150);
    EXPECT_EQ(mode->craft.z, 45000);
    EXPECT_GT(slots().totalMs, clock);
    const uint32_t atRespawn = slots().totalMs;
    EXPECT_EQ(slots().timerState, 0);
    step();
    EXPECT_EQ(slots().totalMs, atRespawn);  // waits for a key
    press(settings[SetForward2]);
    step();
    EXPECT_EQ(slots().totalMs, atRespawn + 22);

    // The restart key counts as a death, and an earlier gate is never taken
    // again.
    press(settings[SetReset2]);
    EXPECT_EQ(slots().lives, 4);
    EXPECT_EQ(mode->craft.z, 45000);
    EXPECT_EQ(slots().checkpoint, 2);
    // Down to the last life: that death restarts the level from its start.
    for (int lives = 3; lives >= 1; --lives) {
        press(settings[SetReset2]);
        EXPECT_EQ(slots().lives, lives);
    }
    press(settings[SetReset2]);
    EXPECT_EQ(slots().lives, 6);
    EXPECT_EQ(slots().checkpoint, 0);
    EXPECT_EQ(mode->craft.z, 500);
    EXPECT_EQ(slots().totalMs, 0u);
}

TEST_F(SingleTest, ALaterGateCanBeTakenWithoutTheEarlierOne) {
    play("s-1-lane");
    mode->craft.x = mode->craft.prevX = 1000;
    mode->craft.z = mode->craft.prevZ = 44000;
    press(settings[SetForward2]);
    ASSERT_TRUE(driveTo(45100));
    EXPECT_EQ(slots().checkpoint, 2);
    mode->craft.z = 30000;  // back over gate 1: it stays at 2
    step();
    EXPECT_EQ(slots().checkpoint, 2);
}

TEST_F(SingleTest, TheClock) {
    play("s-1-lane");
    mode->update(5);  // waiting: nothing
    EXPECT_EQ(slots().totalMs, 0u);
    press('x');  // any key but the special ones starts it
    EXPECT_EQ(slots().timerState, 1);
    mode->update(5);  // no step yet, the clock runs
    EXPECT_EQ(slots().totalMs, 5u);
    mode->update(30);  // the first step: not zeroed
    EXPECT_EQ(slots().timerState, 2);
    EXPECT_EQ(slots().totalMs, 35u);
    mode->update(1500);
    EXPECT_EQ(slots().seconds, 1);
    EXPECT_EQ(slots().msPart, 535);
    // The console pauses the mode and its clock.
    press(SDLK_TAB);
    ASSERT_EQ(currentScreen, screens[ScreenConsole]);
    currentScreen->update(4000);
    EXPECT_EQ(slots().totalMs, 1535u);
    press(SDLK_TAB);
    EXPECT_EQ(currentScreen, mode);
}

TEST_F(SingleTest, DeathsAndTheirConsoleLines) {
    play("s-1-lane");
    press(settings[SetForward2]);
    step();
    step();
    SinglePlayerSlots s = slots();
    s.minutes = 1;
    s.seconds = 5;
    s.msPart = 400;  // the update adds its 30 first
    // A fall ends the update before the modulo.
    mode->craft.v_speed = -441;
    mode->stepAccumulator = 0;
    mode->update(30);
    EXPECT_STREQ(lastLine(), "Died after 1:05:43");
    EXPECT_EQ(mode->stepAccumulator, 30);
    press(SDLK_ESCAPE);

    play("s-4-wall");
    press(settings[SetForward2]);
    for (int i = 0; i < 5; ++i) step();
    // Just before the wall's face, moving: the next step crashes.
    mode->craft.z = mode->craft.prevZ = 3900;
    mode->craft.f_speed = 300;
    s.minutes = 1;
    s.seconds = 5;
    s.msPart = 400;
    mode->update(30);
    EXPECT_STREQ(lastLine(), "Died after  1:05:43");
    EXPECT_EQ(mode->craft.z, 500);
    press(SDLK_ESCAPE);

    // Burning up writes nothing and ends the update before the modulo too.
    play("s-3-coals");
    const int before = console()->lineCount;
    press(settings[SetForward2]);
    int accumulator = -1;
    for (int i = 0; i < 100 && slots().timerState != 0; ++i) {
        mode->stepAccumulator = 0;
        mode->update(30);
        accumulator = mode->stepAccumulator;
    }
    EXPECT_EQ(slots().timerState, 0);
    EXPECT_EQ(mode->craft.health, 100);
    EXPECT_EQ(accumulator, 30);
    EXPECT_EQ(console()->lineCount, before);
}

TEST_F(SingleTest, TheGoalStoresTheResultAndReturnsToTheList) {
    play("s-2-goal");
    const int index = list->selected;
    list->progress = index;  // the frontier
    press(settings[SetForward2]);
    int before = 0;
    for (int updates = 0; currentScreen == mode && updates < 500; ++updates) {
        before = mode->stepAccumulator;
        mode->update(30);
    }
    ASSERT_EQ(currentScreen, list);
    EXPECT_EQ(mode->stepAccumulator, before + 30);  // the goal's update left it unreduced
    EXPECT_EQ(mode->checkpointZ, nullptr);
    EXPECT_NE(mode->levelObjects, nullptr);  // the level stays until the next load
    // The list read the file written at the goal.
    EXPECT_EQ(list->progress, index + 1);
    EXPECT_EQ(campaignLevels[index].livesLeft, 5);
    EXPECT_GT(campaignLevels[index].recordTimeMs, 0u);
    const std::string stat = vt::readFile("maps/testcamp/single.stat");
    ASSERT_EQ(stat.size(), 8u + 73u * list->levelCount);
    EXPECT_EQ(stat.substr(4, 4), le32(index + 1));
}

TEST_F(SingleTest, AGoalThatCantBeSavedStillShowsInTheList) {
    // A folder in place of "single.stat": the result stays in memory.
    ASSERT_EQ(vt::run("mkdir maps/testcamp/single.stat"), 0);
    play("s-2-goal");
    const int index = list->selected;
    list->progress = index;
    press(settings[SetForward2]);
    testing::internal::CaptureStderr();
    for (int updates = 0; currentScreen == mode && updates < 500; ++updates) mode->update(30);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(currentScreen, list);
    EXPECT_NE(said.find("Error: maps/testcamp/single.stat was not saved"), std::string::npos) << said;
    EXPECT_EQ(list->progress, index + 1);
    EXPECT_EQ(campaignLevels[index].livesLeft, 5);
    const uint32_t time = campaignLevels[index].recordTimeMs;
    EXPECT_LT(time, NoCampaignTime);
    testing::internal::CaptureStderr();
    list->enter();  // back in the list later
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list->progress, index + 1);
    EXPECT_EQ(campaignLevels[index].recordTimeMs, time);
    // Gone, the next save stores it.
    ASSERT_EQ(vt::run("rmdir maps/testcamp/single.stat"), 0);
    list->enter();
    EXPECT_EQ(list->progress, index + 1);
    ASSERT_TRUE(list->saveStats());
    EXPECT_EQ(vt::readFile("maps/testcamp/single.stat").substr(4, 4), le32(index + 1));
}

TEST_F(SingleTest, EscapeReturnsWithoutAResult) {
    play("s-1-lane");
    press(SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, list);
    EXPECT_EQ(mode->levelObjects, nullptr);
    EXPECT_EQ(mode->objectCount, 0);
    EXPECT_EQ(mode->checkpointZ, nullptr);
    EXPECT_FALSE(vt::fileExists("maps/testcamp/single.stat"));
    // Nothing to step or draw on: the update does nothing.
    mode->update(100);
}

TEST_F(SingleTest, TheLauncherStartsTheBallGame) {
    play("s-5-launcher");
    // Over the launcher, high above it: the ball game starts and stops the craft.
    mode->craft.x = mode->craft.prevX = 1000;
    mode->craft.y = mode->craft.prevY = 1000;
    mode->craft.z = mode->craft.prevZ = 12000;
    mode->craft.f_speed = 200;
    press(settings[SetForward2]);
    step();
    EXPECT_EQ(slots().specialState, BallGameRunning);
    EXPECT_EQ(slots().launcherContact, OnLauncher);
    EXPECT_EQ(mode->messageKind, 3);
    EXPECT_EQ(mode->messageTimer, BannerSteps - 1);
    EXPECT_EQ(mode->craft.f_speed, 0);
    ASSERT_NE(ball, nullptr);
    // Down onto the launcher: Forward and Backward do nothing ...
    for (int i = 0; i < 60 && mode->craft.contactType < 0; ++i) step();
    ASSERT_GE(mode->craft.contactType, 0);
    step();
    EXPECT_EQ(mode->craft.f_speed, 0);
    lift(settings[SetForward2]);
    press(settings[SetBackward2]);
    step();
    EXPECT_EQ(mode->craft.f_speed, 0);
    lift(settings[SetBackward2]);
    // ... and the craft slides as the bat, 95 a step, up to 49 inside the
    // launcher's side faces (x -2000 .. 4000).
    press(settings[SetLeft2]);
    int x = mode->craft.x;
    step();
    EXPECT_EQ(mode->craft.x, x + 95);
    for (int i = 0; i < 100; ++i) step();
    EXPECT_GE(mode->craft.x, 4000 - 49);
    EXPECT_LT(mode->craft.x, 4000 - 49 + 95);
    lift(settings[SetLeft2]);
    press(settings[SetRight2]);
    for (int i = 0; i < 100; ++i) step();
    EXPECT_LE(mode->craft.x, -2000 + 49);
    EXPECT_GT(mode->craft.x, -2000 + 49 - 95);
    // Jumping stays possible.
    press(settings[SetJump2]);
    EXPECT_EQ(mode->craft.v_speed, 125);
    EXPECT_NE(ball, nullptr);  // all the while the ball game ran

    // The hand-over: once the ball game has ended, the craft is free again
    // only on a block that is not a launcher.
    lift(settings[SetRight2]);
    lift(settings[SetJump2]);
    for (int i = 0; i < 60 && mode->craft.contactType >= 0; ++i) step();  // up
    for (int i = 0; i < 60 && mode->craft.contactType < 0; ++i) step();   // and down again
    step();
    slots().specialState = BallGameOver;
    step();
    EXPECT_EQ(slots().specialState, BallGameOver);
    mode->craft.x = mode->craft.prevX = 1000;
    mode->craft.z = mode->craft.prevZ = 5000;  // on the lane
    mode->craft.y = mode->craft.prevY = 150;
    mode->craft.v_speed = 0;
    step();
    EXPECT_EQ(slots().specialState, 0);
}

TEST_F(SingleTest, TheBumpCooldown) {
    play("s-1-lane");
    press(settings[SetForward2]);
    for (int i = 0; i < 30; ++i) step();
    slots().specialState = 20;
    mode->craft.s_speed = 70;
    press(settings[SetRight2]);
    const int x = mode->craft.x;
    step();
    EXPECT_EQ(mode->craft.s_speed, 70);  // kept, and Right does nothing
    EXPECT_EQ(mode->craft.x, x + 70);
    EXPECT_EQ(slots().specialState, 19);
    for (int i = 0; i < 19; ++i) step();
    EXPECT_EQ(slots().specialState, 0);
    step();
    EXPECT_LT(mode->craft.s_speed, 0);  // steering again
}

TEST_F(SingleTest, FieldOfViewWithSpeedOnAndOff) {
    settings[SetSpeed] = 0;
    play("s-1-lane");
    EXPECT_FLOAT_EQ(mode->craft.camera.fov, 40.0f);
    EXPECT_EQ(mode->craft.camera.eye.y, 150 + 1800);
    EXPECT_EQ(mode->craft.camera.eye.z, 500 - 6000);
    press(settings[SetForward2]);
    for (int i = 0; i < 80; ++i) step();
    EXPECT_FLOAT_EQ(mode->craft.camera.fov, 40.0f);
    mode->setFieldOfView(true, 35.0f);  // not even an exact 35
    EXPECT_FLOAT_EQ(mode->craft.camera.fov, 40.0f);
    press(SDLK_ESCAPE);

    settings[SetSpeed] = 1;
    play("s-1-lane");
    EXPECT_FLOAT_EQ(mode->craft.camera.fov, 35.0f);
    press(settings[SetForward2]);
    for (int i = 0; i < 80; ++i) step();
    EXPECT_GT(mode->craft.camera.fov, 35.0f);
}
