// The opponents in the campaign player: the trigger windows, the rival that
// keeps up and rams, the bonus craft that can be caught, and the ball game
// won and lost, on small campaign levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/settings.h"
#include "singleplayer/opponents.h"
#include "singleplayer/rival_route.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "singleplayer/timeattack.h"
#include "support/events.h"
#include "support/level_fixtures.h"
#include "support/opponent_fixtures.h"
#include "support/plan_driver.h"
#include "support/testdir.h"

namespace {
const char* const Fixtures[][2] = {
    // A wide lane with markers beside it: a bonus trigger at z 60000, a rival
    // trigger at 62000 and a block with both bits at 90000.
    {"s-1-triggers",
     "block plain 4000 0 0 8000 500 120000\n"
     "block plain -5000 0 50000 1000 500 1000 bonus marker=-1500,60000 difficulty=0\n"
     "block plain 6000 0 51000 1000 500 1000 rival marker=1500,62000 difficulty=1\n"
     "block plain -5000 0 52000 1000 500 1000 rival bonus marker=-2500,90000\n"
     "block goal 4000 0 120000 8000 500 4000\n"},
    // A wide lane with a rival trigger whose marker stands 21000 ahead of
    // the start, beside the lane's middle.
    {"s-2-rival",
     "block plain 4000 0 0 8000 500 120000\n"
     "block plain 4000 0 120000 8000 500 60000\n"
     "block plain 4000 0 180000 8000 500 60000\n"
     "block goal 4000 0 240000 8000 500 4000\n"
     "block plain 9000 0 20000 1000 500 3000 rival marker=1500,21500 difficulty=1\n"},
    // The same, longer, with a bonus trigger.
    {"s-3-bonus",
     "block plain 4000 0 0 8000 500 200000\n"
     "block plain 4000 0 200000 8000 500 200000\n"
     "block plain 4000 0 400000 8000 500 200000\n"
     "block plain 4000 0 600000 8000 500 200000\n"
     "block goal 4000 0 800000 8000 500 4000\n"
     "block plain 9000 0 20000 1000 500 3000 bonus marker=1500,21500 difficulty=0\n"},
    // A lane that drops onto a launcher of difficulty 0, x -4500 to 4500 and
    // z 11000 to 40000, 1000 below it; the goal beyond.
    {"s-4-launcher",
     "block plain 1000 0 0 2000 500 10000\n"
     "block plain 4500 -1000 11000 9000 500 29000 launcher marker=10,38000 difficulty=0\n"
     "block goal 4500 -1000 40000 9000 500 4000\n"},
};
std::string fixtureDir;

class OpponentPlay : public EmptyDirTest {
protected:
    SinglePlCSel* campaigns = nullptr;
    SinglePlSel* list = nullptr;
    Single* mode = nullptr;
    vt::TestSource source;

    static void SetUpTestSuite() { fixtureDir = vt::buildLevelFixtures(Fixtures); }
    static void TearDownTestSuite() { vt::run("rm -rf '" + fixtureDir + "'"); }

    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
        setOpponentSource(&source);
        vt::copyLevelFixtures(fixtureDir, Fixtures, "maps/testcamp");
        screens[ScreenSinglePlCSel] = campaigns = new SinglePlCSel();
        screens[ScreenSinglePlSel] = list = new SinglePlSel();
        screens[ScreenSingle] = mode = new Single();
        screens[ScreenConsole] = new Console();
        screens[ScreenConsole]->enter();
        campaigns->enter();
        currentScreen = campaigns;
        press(SDLK_RETURN);
    }
    void TearDown() override {
        deleteScreens();
        consoleReturnScreen = nullptr;
        setOpponentSource(nullptr);
        EmptyDirTest::TearDown();
    }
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
    void step() {
        source.now += 22;
        currentScreen->update(22);
    }
    Craft& player() { return mode->craft; }
    // The player standing still on the lane at (x, z).
    void placePlayer(int x, int z) {
        player().x = player().prevX = x;
        player().y = player().prevY = 150;
        player().z = player().prevZ = z;
        player().f_speed = 0;
    }
    int keyCode(const std::string& word) {
        if (word == "left") return settings[SetLeft2];
        if (word == "right") return settings[SetRight2];
        return 0;
    }
    // Plays a ball game as the plans' bat does, with the spin key; until the
    // game is over or the screen changes. Returns the steps.
    int playBall(const std::string& spin) {
        int held = 0, steps = 0;
        for (; steps < 6000 && currentScreen == mode && (ball || steps == 0); ++steps) {
            const int want = keyCode(vt::batKey(player(), spin));
            if (want != held) {
                if (held) lift(held);
                if (want) press(want);
                held = want;
            }
            step();
        }
        if (held) lift(held);
        return steps;
    }
    // Drives on with Forward2 until the ball game starts (at most n steps).
    bool driveOntoTheLauncher(int n = 400) {
        press(settings[SetForward2]);
        for (int i = 0; i < n && !ball; ++i) step();
        return ball != nullptr;
    }
};
}  // namespace

// The window of a trigger: 20000 < marker z - player z <= 24999; a rival
// trigger takes the bonus craft out of play.
TEST_F(OpponentPlay, TriggerWindows) {
    play("s-1-triggers");
    struct Case {
        int z;
        bool rival, bonus;
    };
    const Case cases[] = {
        {42000, false, false},  // the rival marker 20000 ahead
        {41999, true, false},   // 20001
        {37001, true, false},   // 24999; the bonus window too, but the rival clears it
        {37000, false, true},   // 25000: only the bonus window (23000)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        resetOpponents();
        placePlayer(0, c.z);
        step();
        EXPECT_EQ(rivalActive, c.rival);
        EXPECT_EQ(bonusActive, c.bonus);
    }
}

TEST_F(OpponentPlay, TriggerPrecedence) {
    play("s-1-triggers");
    // The bonus craft comes in at its marker ...
    placePlayer(0, 36000);
    step();
    ASSERT_TRUE(bonusActive);
    EXPECT_EQ(bonusCraft.x, -1500);
    EXPECT_EQ(bonusCraft.z, 60000);
    // ... and a rival trigger replaces it with the rival at the rival's marker.
    placePlayer(0, 41000);
    step();
    EXPECT_FALSE(bonusActive);
    ASSERT_TRUE(rivalActive);
    EXPECT_EQ(rival.x, 1500);
    EXPECT_EQ(rival.z, 62000);
    EXPECT_EQ(rival.computer().difficulty, 1);
    // A bonus window while the rival is in play brings in nothing.
    placePlayer(0, 36000);
    step();
    EXPECT_FALSE(bonusActive);
    EXPECT_TRUE(rivalActive);
    // A marker with both bits is a bonus trigger.
    resetOpponents();
    placePlayer(0, 66000);
    step();
    EXPECT_TRUE(bonusActive);
    EXPECT_FALSE(rivalActive);
    EXPECT_EQ(bonusCraft.x, -2500);
    EXPECT_EQ(bonusCraft.z, 90000);
}

// A rival that falls inside its window comes back in the next step.
TEST_F(OpponentPlay, TheRivalReturnsWhileInTheWindow) {
    play("s-1-triggers");
    placePlayer(0, 41000);
    step();
    ASSERT_TRUE(rivalActive);
    rival.z = 80000;
    rival.v_speed = -441;
    step();
    EXPECT_FALSE(rivalActive);
    step();
    EXPECT_TRUE(rivalActive);
    EXPECT_EQ(rival.z, 62000);
    EXPECT_EQ(rival.x, 1500);
}

// The rival waits ahead, keeps level with the player, rams it off its line
// and stays with it.
TEST_F(OpponentPlay, TheRivalKeepsUpAndRams) {
    play("s-2-rival");
    press(settings[SetForward2]);
    int bumps = 0, bumpStep = -1, farthest = 0;
    for (int i = 0; i < 700 && currentScreen == mode; ++i) {
        const int state = player().campaign().specialState;
        step();
        ASSERT_TRUE(rivalActive) << i;
        if (player().campaign().specialState > 0 && state == 0) {
            ++bumps;
            if (bumpStep < 0) bumpStep = i;
        }
        if (bumpStep >= 0) farthest = std::max(farthest, std::abs(rival.z - player().z));
    }
    EXPECT_GE(bumps, 1);
    ASSERT_GE(bumpStep, 0);
    EXPECT_LT(bumpStep, 500);
    // After its first ram it never lets the player get away.
    EXPECT_LT(farthest, 3000);
    EXPECT_GT(player().z, 150000);
}

// The bonus craft stays near the player, fades now and then, and gives a
// life when the player touches it while it is not faded.
TEST_F(OpponentPlay, TheBonusCraftCanBeCaught) {
    play("s-3-bonus");
    press(settings[SetForward2]);
    int held = 0, fadedSteps = 0;
    bool caught = false;
    for (int i = 0; i < 3000 && currentScreen == mode && !caught; ++i) {
        int want = 0;
        if (bonusActive && std::abs(bonusCraft.z - player().z) < 3000) {
            if (bonusCraft.x > player().x + 100) want = settings[SetLeft2];
            else if (bonusCraft.x < player().x - 100) want = settings[SetRight2];
        }
        if (want != held) {
            if (held) lift(held);
            if (want) press(want);
            held = want;
        }
        const bool wasActive = bonusActive;
        step();
        if (bonusActive && bonusCraft.computer().fadeCountdown > 0) ++fadedSteps;
        caught = wasActive && !bonusActive;
    }
    ASSERT_TRUE(caught);
    EXPECT_EQ(player().campaign().lives, 7);
    EXPECT_GT(fadedSteps, 0);
}

TEST_F(OpponentPlay, TheBallGameWon) {
    play("s-4-launcher");
    ASSERT_TRUE(driveOntoTheLauncher());
    EXPECT_EQ(player().campaign().specialState, BallGameRunning);
    playBall("left");
    ASSERT_EQ(ball, nullptr);
    EXPECT_EQ(paddleX, -1000);
    EXPECT_EQ(player().campaign().lives, 6);
    EXPECT_EQ(player().campaign().specialState, BallGameOver);
    // Free again: it drives on to the goal.
    for (int i = 0; i < 500 && currentScreen == mode; ++i) step();
    EXPECT_EQ(currentScreen, list);
}

TEST_F(OpponentPlay, TheBallGameLost) {
    play("s-4-launcher");
    ASSERT_TRUE(driveOntoTheLauncher());
    lift(settings[SetForward2]);
    // A bat that stays where it is: the ball gets past it. That costs a
    // life, even before any checkpoint, and the player stays where it is.
    const int z = player().z;
    while (ball) step();
    EXPECT_EQ(player().campaign().lives, 5);
    EXPECT_EQ(player().campaign().specialState, BallGameOver);
    EXPECT_EQ(player().z, z);
    // On the last life the level starts again from the start.
    press(SDLK_ESCAPE);
    play("s-4-launcher");
    player().campaign().lives = 1;
    ASSERT_TRUE(driveOntoTheLauncher());
    lift(settings[SetForward2]);
    while (ball) step();
    EXPECT_EQ(player().campaign().lives, 6);
    EXPECT_EQ(player().campaign().specialState, 0);
    EXPECT_EQ(player().z, 500);
    EXPECT_EQ(paddleX, -1000);
}
