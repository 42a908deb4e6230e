// The race without drawing: the start, the crafts' steps by the race's rules
// (points, lives, distances, the shared world), the keys, and a map that
// can't be raced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/settings.h"
#include "engine/soundids.h"
#include "support/events.h"
#include "support/frame_plans.h"
#include "support/heard_sounds.h"
#include "support/level_writer.h"
#include "support/testdir.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/racem.h"

namespace {

using vt::BlockSpec;
using vt::writeMap;

// The mode selection as the race reads it, without its previews.
struct Selection : ModeSelM {
    int entered = 0;
    void enter() override { ++entered; }
};

// The race with the mode selection it reads, in the screen table.
struct RaceScreens {
    vt::StandInScreens standIns;
    Selection selection;
    RaceM race;
    Console console;
    RaceScreens() {
        setDefaultSettings();
        settings[SetSounds] = 0;
        screens[ScreenModeSelM] = &selection;
        screens[ScreenRaceM] = &race;
        screens[ScreenConsole] = &console;
    }
};

class RaceTest : public EmptyDirTest {
protected:
    RaceScreens table;
    vt::StandInScreens& standIns = table.standIns;
    Selection& selection = table.selection;
    RaceM& race = table.race;

    void SetUp() override {
        EmptyDirTest::SetUp();
        mkdir("maps", 0755);
        // A start block 3001 wide at x 1000 (middle -500), a long lane, and a
        // goal 30000 beyond the start.
        writeMap("ra-test.slv", {{BlockKind::Plain, 1000, 0, 1000, 3001, 500, 20000},
                                 {BlockKind::Plain, 1000, 0, 21000, 3001, 500, 10000},
                                 {BlockKind::Goal, 1000, 0, 31000, 3001, 500, 4000}});
        vt::writeFile(MultiplayerIniFile,
                      "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 3\ngravity = 8\n\n");
    }
    void TearDown() override {
        vt::releaseKeyboard();
        EmptyDirTest::TearDown();
    }
    // Selects the race map by name and enters the race as Return does.
    void start(const std::string& map = "ra-test.slv") {
        selection.scanRaceMaps();
        selection.cursor = 0;
        for (int i = 0; i < selection.raceMapCount; ++i)
            if (map == selection.raceMaps[i]) selection.cursor = i;
        currentScreen = &race;
        race.enter();
    }
    // A key as the keyboard and the race see it.
    void key(bool down, int sym) {
        vt::keyboardHolds(sym, down);
        SDL_Event e = vt::keyEvent(down, sym);
        race.handleEvent(e, e.key.keysym);
    }
    // Both crafts' accumulators run one step's worth.
    void update(int n = 1) {
        for (int i = 0; i < n; ++i) race.update(22);
    }
    // The step of the rules between the crafts due in this update, the
    // crafts' own steps not.
    void rulesStepAlone() {
        race.clocks.first = race.clocks.second = 0;
        race.clocks.between = 21;
        race.update(1);
    }
};

TEST_F(RaceTest, BothCraftsStartSideBySideOnTheFirstBlock) {
    start();
    ASSERT_EQ(currentScreen, &race);
    ASSERT_TRUE(race.hasLevel());
    struct Expect {
        Craft* craft;
        int side, x;
    };
    const Expect crafts[] = {{&race.craftA, 1, -750}, {&race.craftB, 2, -250}};
    for (const Expect& e : crafts) {
        const Craft& c = *e.craft;
        EXPECT_EQ(c.side, e.side);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, 150);
        EXPECT_EQ(c.z, 1500);
        EXPECT_EQ(c.prevX, c.x);
        EXPECT_EQ(c.health, 100);
        EXPECT_FLOAT_EQ(c.camera.fov, 35);
        EXPECT_EQ(c.camera.eye.x, c.x);
        EXPECT_EQ(c.camera.eye.y, 1650);
        EXPECT_EQ(c.camera.eye.z, 1500 - 5000);
        EXPECT_EQ(c.camera.lookOffset.z, 1000);
        EXPECT_EQ(c.race().lives, 3);
        EXPECT_EQ(c.race().points, 0);
        EXPECT_EQ(c.race().totalDistance, 0);
        EXPECT_EQ(c.race().longestRun, -99999999);
        EXPECT_EQ(c.race().startState, 0);
    }
}

TEST_F(RaceTest, AGoalScoresAPointBooksTheRunAndRestartsWithoutALife) {
    start();
    Craft& b = race.craftB;
    b.z = 31000 - 300;  // just short of the goal 30000 beyond the start
    b.f_speed = 400;
    update(2);
    EXPECT_EQ(b.race().points, 1);
    EXPECT_EQ(b.race().lives, 3);
    EXPECT_GE(b.race().totalDistance, 30000);
    EXPECT_EQ(b.race().longestRun, b.race().totalDistance);
    EXPECT_EQ(b.z, 1500);
    EXPECT_EQ(b.f_speed, 0);
    EXPECT_EQ(race.craftA.race().points, 0);
}

TEST_F(RaceTest, AHurtBlockKillsAtHealth3AndLeaves1FromHealth4) {
    writeMap("ra-hot.slv", {{BlockKind::Hurt, 1000, 0, 1000, 3001, 500, 40000}});
    for (int health : {3, 4}) {
        SCOPED_TRACE(health);
        start("ra-hot.slv");
        race.craftB.health = health;
        update();
        EXPECT_EQ(race.craftB.race().lives, health == 3 ? 2 : 3);
        EXPECT_EQ(race.craftB.health, health == 3 ? 100 : 1);
    }
}

TEST_F(RaceTest, AFallCostsALifeAndLeavesTheAccumulatorForTheNextUpdate) {
    start();
    Craft& a = race.craftA;
    a.y = 20000;
    a.v_speed = -441;
    a.z = 11000;
    race.update(22);
    EXPECT_EQ(a.race().lives, 2);
    EXPECT_EQ(a.race().totalDistance, 10000);
    EXPECT_EQ(a.z, 1500);
    EXPECT_EQ(race.clocks.first, 22);  // not reduced
    EXPECT_EQ(race.clocks.second, 1);  // craftB stepped as usual
    race.update(0);                    // steps again at once
    EXPECT_EQ(race.clocks.first, 1);
}

TEST_F(RaceTest, ACrashRestartsTheCraftAndTheStepGoesOnAtRest) {
    // A wall ahead of the start: the craft runs into its front face.
    writeMap("ra-wall.slv", {{BlockKind::Plain, 1000, 0, 1000, 3001, 500, 20000},
                             {BlockKind::Plain, 1000, 1500, 3000, 3001, 1500, 2000}});
    start("ra-wall.slv");
    Craft& b = race.craftB;
    b.f_speed = 400;
    key(true, settings[SetForward2]);
    for (int i = 0; i < 5 && b.race().lives == 3; ++i) update();
    EXPECT_EQ(b.race().lives, 2);
    EXPECT_EQ(b.z, 1500);
    EXPECT_EQ(b.f_speed, 0);
    EXPECT_EQ(b.contactType, 0);
    EXPECT_LE(race.clocks.second, 21);  // reduced as after any step
}

TEST_F(RaceTest, AResetKeyRestartsOnlyItsCraftAndCostsNothing) {
    start();
    race.craftA.z = 9000;
    race.craftB.z = 8000;
    key(true, settings[SetReset1]);
    EXPECT_EQ(race.craftA.z, 1500);
    EXPECT_EQ(race.craftB.z, 8000);
    EXPECT_EQ(race.craftA.race().lives, 3);
    EXPECT_EQ(race.craftA.race().totalDistance, 0);
    key(true, settings[SetReset2]);
    EXPECT_EQ(race.craftB.z, 1500);
}

TEST_F(RaceTest, TheWorldStartsWithTheFirstMoveAndRunsInEachCraftsStep) {
    writeMap("ra-mover.slv", {{BlockKind::Plain, 1000, 0, 1000, 3001, 500, 20000},
                              {BlockKind::Plain, 1000, 0, 30000, 3001, 500, 2000,
                               BlockFlag::Move | BlockFlag::Start | BlockFlag::setPeriod(0, 4), Vec3{5000, 0, 30000}}});
    start("ra-mover.slv");
    const Block& mover = *race.levelObjects[1].block;
    update(3);
    EXPECT_EQ(mover.moveCounter, 0);  // nobody has moved: the level stands still
    key(true, settings[SetForward1]);
    race.stepCraft(race.craftA, 22);  // craftA moves: startState 1
    EXPECT_EQ(race.craftA.race().startState, 1);
    EXPECT_EQ(race.craftB.race().startState, 0);
    race.stepCraft(race.craftB, 22);  // the next step, craftB's, starts the world for both
    EXPECT_EQ(race.craftA.race().startState, 2);
    EXPECT_EQ(race.craftB.race().startState, 2);
    EXPECT_EQ(mover.moveCounter, 0);  // started, not yet advanced
    update();
    EXPECT_EQ(mover.moveCounter, 2);  // once in each craft's step
    race.craftB.race().lives = 0;
    update();
    EXPECT_EQ(mover.moveCounter, 3);  // once per 21 ms with one craft left
}

TEST_F(RaceTest, ACraftOutOfLivesStaysAtTheStartAndIsStillBumped) {
    vt::writeFile(MultiplayerIniFile,
                  "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 1\ngravity = 8\n\n");
    start();
    Craft& a = race.craftA;
    a.y = 20000;
    a.v_speed = -441;
    update();
    ASSERT_EQ(a.race().lives, 0);
    ASSERT_EQ(a.x, -750);
    key(true, settings[SetForward1]);
    update(10);
    EXPECT_EQ(a.z, 1500);  // never steps again
    // craftB comes alongside and pushes it.
    race.craftB.x = a.x + 100;
    race.bumpCrafts();
    EXPECT_LT(a.x, -750);
    EXPECT_FALSE(raceOver(race.craftA, race.craftB));
}

TEST_F(RaceTest, TheRaceEndsInTheUpdateThatTakesTheLastLife) {
    vt::writeFile(MultiplayerIniFile,
                  "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 1\ngravity = 8\n\n");
    start();
    for (Craft* c : {&race.craftA, &race.craftB}) {
        c->y = 20000;
        c->v_speed = -441;
        race.update(22);
        EXPECT_EQ(c->race().lives, 0);
        // craftA's fall leaves craftB racing; craftB's ends the race.
        EXPECT_EQ(currentScreen, c == &race.craftA ? static_cast<Gamestate*>(&race) : &standIns[ScreenRaceEnd]);
    }
    EXPECT_EQ(standIns[ScreenRaceEnd].entered, 1);
    // The result screen reads the runs booked by both falls.
    EXPECT_EQ(race.standing(1).totalDistance, 500);
    EXPECT_EQ(race.standing(2).totalDistance, 500);
}

TEST_F(RaceTest, TheRulesStepBumpsAndTurnsBothViews) {
    start();
    // Alongside, Player 2 faster: not bumped in updates that bring no step ...
    race.craftB.x = race.craftA.x + 300;
    race.craftA.f_speed = 400;
    race.update(0);
    race.update(21);
    EXPECT_EQ(race.craftB.f_speed, 0);
    EXPECT_FLOAT_EQ(race.craftA.camera.fov, 35);
    // ... bumped once in the step of the rules between the crafts.
    rulesStepAlone();
    EXPECT_EQ(race.craftB.f_speed, 200);
    EXPECT_GE(race.craftB.x - race.craftA.x, 441);
    // Each step asks each view for its craft's speed: wider at once,
    // narrower by 1.5 a step; with Speed off it stays at 35.
    EXPECT_FLOAT_EQ(race.craftA.camera.fov, 85);
    EXPECT_FLOAT_EQ(race.craftB.camera.fov, 60);
    race.craftA.f_speed = 0;
    rulesStepAlone();
    EXPECT_FLOAT_EQ(race.craftA.camera.fov, 83.5f);
    EXPECT_EQ(race.craftA.camera.eye.z, race.craftA.z - 5000 + static_cast<int>(48.5f * 45));
    settings[SetSpeed] = 0;
    setRaceFieldOfView(race.craftA, true, 35);
    race.craftB.f_speed = 300;
    rulesStepAlone();
    EXPECT_FLOAT_EQ(race.craftA.camera.fov, 35);
    EXPECT_FLOAT_EQ(race.craftB.camera.fov, 58.5f);  // narrowing toward 35
    EXPECT_EQ(race.craftA.camera.eye.y, race.craftA.y + 1500);
    EXPECT_EQ(race.craftA.camera.eye.z, race.craftA.z - 5000);
    settings[SetSpeed] = 1;
}

// The rules between the crafts at every frame rate: over the same game time,
// each frame plan gives what frames of 22 ms (one frame one step) give, step
// for step. Frames of more than 21 ms bring fewer steps into the same time,
// so such a plan is held to its own steps; a visit to the console changes
// nothing.
TEST_F(RaceTest, TheBumpTheEndAndTheViewsActOnceAStepAtEveryFrameRate) {
    struct Outcome {
        int bumps = 0, bumpSteps = 0;
        int endedAt = -1;  // game time of the switch to the result screen
        float viewA = 0, viewB = 0;
        int viewSteps = 0;
        std::vector<float> all() const {
            return {float(bumps), float(bumpSteps), float(endedAt), viewA, viewB, float(viewSteps)};
        }
    };
    auto play = [this](const vt::FramePlan& plan) {
        Outcome o;
        // Runs by the plan; returns Player 2's steps.
        auto run = [&](int ms, const std::function<bool(int)>& observe) {
            return vt::runFrames(
                plan, ms, [this](int frame) { race.update(frame); }, race.clocks.first,
                [this] { ASSERT_TRUE(vt::visitConsole(race)); }, observe);
        };
        auto always = [](int) { return true; };
        // Player 2 steers into Player 1 for 1100 ms: they meet again each
        // step, and each meeting is one bump, which parts them.
        race.clocks = TwoCraftClocks();
        start();
        race.craftB.x = race.craftA.x + 300;
        race.rulesA.sounds.listener = [&](const Craft&, int sound, int) { o.bumps += sound == SndBump; };
        key(true, settings[SetLeft1]);
        o.bumpSteps = run(1100, always);
        key(false, settings[SetLeft1]);
        race.rulesA.sounds.listener = nullptr;
        // Both crafts fall with their last life: the race ends.
        vt::writeFile(MultiplayerIniFile,
                      "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 1\ngravity = 8\n\n");
        race.clocks = TwoCraftClocks();
        start();
        for (Craft* c : {&race.craftA, &race.craftB}) {
            c->y = 20000;
            c->v_speed = -441;
        }
        run(200, [&](int elapsed) {
            if (currentScreen != &race) o.endedAt = elapsed;
            return currentScreen == &race;
        });
        // Both views from 85 degrees with both crafts stopped: 132 ms later.
        vt::writeFile(MultiplayerIniFile,
                      "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 3\ngravity = 8\n\n");
        race.clocks = TwoCraftClocks();
        start();
        setRaceFieldOfView(race.craftA, true, 85);
        setRaceFieldOfView(race.craftB, true, 85);
        o.viewSteps = run(132, always);
        o.viewA = race.craftA.camera.fov;
        o.viewB = race.craftB.camera.fov;
        return o;
    };
    const std::vector<vt::FramePlan> plans = vt::framePlans();
    const Outcome reference = play(plans[0]);
    EXPECT_EQ(reference.bumpSteps, 50);
    EXPECT_EQ(reference.bumps, 50);
    EXPECT_EQ(reference.endedAt, 22);
    EXPECT_EQ(reference.viewSteps, 6);
    EXPECT_FLOAT_EQ(reference.viewA, 76);
    EXPECT_FLOAT_EQ(reference.viewB, 76);
    for (const vt::FramePlan& plan : plans) {
        SCOPED_TRACE(plan.name);
        const Outcome o = play(plan);
        if (!plan.slowFrames()) {
            // Frames of 22 ms step every 22 ms, faster ones every 21 ms.
            EXPECT_NEAR(o.bumpSteps, reference.bumpSteps, 2);
            EXPECT_NEAR(o.viewSteps, reference.viewSteps, 1);
        }
        EXPECT_NEAR(o.bumps, o.bumpSteps, 1);
        // The end within one step of the step that took the last lives.
        EXPECT_GE(o.endedAt, 22);
        EXPECT_LE(o.endedAt, 22 + 21 + 9);
        EXPECT_NEAR(o.viewA, 85 - 1.5f * o.viewSteps, 1.5f);
        EXPECT_NEAR(o.viewB, 85 - 1.5f * o.viewSteps, 1.5f);
        if (plan.consoleVisit) {
            EXPECT_EQ(o.all(), play(plan.withoutConsole()).all());
        }
    }
}

// Every sound of the race as its rules send it: sound, channel and order,
// and the craft it is heard for.
TEST_F(RaceTest, EachEventSoundsOnItsChannelInOrder) {
    Craft& a = race.craftA;
    Craft& b = race.craftB;
    auto at = [](Craft& c, int x, int y, int z) {
        c.x = c.prevX = x;
        c.y = c.prevY = y;
        c.z = c.prevZ = z;
    };
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<vt::HeardSound> heard;
    };
    const Case cases[] = {
        {"a bump", [&] { at(b, a.x + 300, a.y, a.z), rulesStepAlone(); }, {{'A', SndBump, -1}}},
        {"a goal", [&] { at(b, -500, 150, 32000), update(); }, {{'B', SndHurt, 1}}},
        {"a life lost", [&] { at(a, -500, 20000, 11000), a.v_speed = -441, update(); }, {{'A', SndExplode, -1}}},
        {"a goal, then a life lost in the same update",
         [&] {
             at(a, -500, 150, 32000);
             at(b, -500, 20000, 11000);
             b.v_speed = -441;
             update();
         },
         {{'A', SndHurt, 1}, {'B', SndExplode, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        std::vector<vt::HeardSound> heard;
        for (RaceM::Rules* r : {&race.rulesA, &race.rulesB})
            r->sounds.listener = [&](const Craft& craft, int sound, int channel) {
                heard.push_back({&craft == &a ? 'A' : 'B', sound, channel});
            };
        c.play();
        EXPECT_EQ(vt::heardText(heard), vt::heardText(c.heard));
        for (RaceM::Rules* r : {&race.rulesA, &race.rulesB}) r->sounds.listener = nullptr;
    }
}

TEST_F(RaceTest, GravityFromTheFileAndNoJumpRefusedForItsSpeed) {
    vt::writeFile(MultiplayerIniFile,
                  "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 3\ngravity = 5\n\n");
    start();
    EXPECT_EQ(race.gravity, 5);
    Craft& b = race.craftB;
    b.y = 5000;
    b.v_speed = 0;
    update();
    EXPECT_EQ(b.v_speed, -5);

    std::remove(MultiplayerIniFile);
    testing::internal::CaptureStderr();
    start();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(race.gravity, 8);
    EXPECT_EQ(race.raceLives, 5);

    // On the ground with v_speed above 99 the jump still happens.
    Craft& a = race.craftA;
    a.v_speed = 110;
    a.y = 150;
    key(true, settings[SetJump1]);
    update();
    EXPECT_EQ(a.v_speed, 125);
}

TEST_F(RaceTest, EveryKeyReachesBothCraftsAndEscapeLeaves) {
    start();
    key(true, SDLK_k);
    EXPECT_TRUE(race.craftA.keyHeld(SDLK_k));
    EXPECT_TRUE(race.craftB.keyHeld(SDLK_k));
    key(false, SDLK_k);
    EXPECT_FALSE(race.craftA.keyHeld(SDLK_k));
    EXPECT_FALSE(race.craftB.keyHeld(SDLK_k));
    key(true, 400);  // outside the key tables: nothing
    key(true, SDLK_TAB);
    EXPECT_EQ(currentScreen, screens[ScreenConsole]);
    EXPECT_EQ(consoleReturnScreen, &race);
    currentScreen = &race;
    selection.entered = 0;
    key(true, SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, &selection);
    EXPECT_EQ(selection.entered, 1);
}

TEST_F(RaceTest, AMapThatCannotBeRacedSendsBackToTheModeSelection) {
    struct Case {
        const char* map;
        std::string bytes;
    };  // no bytes: gone after the list was made
    const Case cases[] = {{"ra-empty.slv", std::string("\0\0\0\0", 4)},
                          {"ra-short.slv", std::string("\x05\0\0\0", 4)},
                          {"ra-huge.slv", vt::laneLevelBytes(MaxLevelBlocks + 1)},
                          {"ra-gone.slv", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        start();
        race.update(22);
        ASSERT_TRUE(race.hasLevel());
        ASSERT_NE(race.craftB.lastBlock, nullptr);
        vt::writeFile(std::string("maps/") + c.map, c.bytes.empty() ? "x" : c.bytes);
        selection.scanRaceMaps();
        for (int i = 0; i < selection.raceMapCount; ++i)
            if (std::string(c.map) == selection.raceMaps[i]) selection.cursor = i;
        ASSERT_STREQ(selection.selectedRaceMap(), c.map);
        if (c.bytes.empty()) std::remove((std::string("maps/") + c.map).c_str());
        selection.entered = 0;
        race.enter();
        EXPECT_EQ(currentScreen, &selection);
        EXPECT_EQ(selection.entered, 1);
        EXPECT_FALSE(race.hasLevel());
        EXPECT_EQ(race.levelObjects, nullptr);
        EXPECT_EQ(race.modeLevel.view().count(), 0);
        EXPECT_EQ(race.craftA.lastBlock, nullptr);
        EXPECT_EQ(race.craftB.lastBlock, nullptr);
        race.update(22);  // nothing to step on, nothing read
        std::remove((std::string("maps/") + c.map).c_str());
    }
}

}  // namespace

#include <dirent.h>

#include "support/plan_driver.h"

namespace {

// The shipped race maps raced by both players at once: each drives the map's
// plan, Player 2 (craftA, on the -x side) its mirror image. Both must reach
// the goal without losing a life, at the lightest, the default and the
// heaviest gravity.
class ShippedRaceMaps : public DataDirTest {
protected:
    RaceScreens table;
    Selection& selection = table.selection;
    RaceM& race = table.race;
    void SetUp() override {
        DataDirTest::SetUp();
        selection.scanRaceMaps();
    }
};

TEST_F(ShippedRaceMaps, BothPlayersReachTheGoalAtEveryGravity) {
    ASSERT_GE(selection.raceMapCount, 4);
    for (int gravity : {5, 8, 10}) {
        vt::writeFile(MultiplayerIniFile,
                      "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 3\n"
                      "gravity = " +
                          std::to_string(gravity) + "\n\n");
        for (int m = 0; m < selection.raceMapCount; ++m) {
            const std::string map = selection.raceMaps[m];
            SCOPED_TRACE(map + " at gravity " + std::to_string(gravity));
            std::vector<vt::PlanAction> plan;
            std::string error;
            ASSERT_TRUE(
                vt::readPlan(std::string(VANTREL_SOURCE_DIR) + "/tools/maps/" + map.substr(0, map.size() - 4) + ".plan",
                             plan, nullptr, &error))
                << error;
            selection.cursor = m;
            currentScreen = &race;
            race.enter();
            ASSERT_TRUE(race.hasLevel());
            ASSERT_EQ(race.gravity, gravity);
            auto sender = [this](int set) {
                return [this, set](int, bool down, const std::string& word) {
                    SDL_Event e = vt::keyEvent(down, vt::planKey(set, word));
                    race.handleEvent(e, e.key.keysym);
                };
            };
            const Block& start = *race.levelObjects[0].block;
            const int middle = start.x - start.sizeX / 2;
            vt::PlanDriver player1(plan, sender(2));
            vt::PlanDriver player2(plan, sender(1), true, middle);
            int step = 0;
            for (; step < 3000; ++step) {
                if (race.craftB.race().points < 1) player1.beforeUpdate(step, race.craftB);
                if (race.craftA.race().points < 1) player2.beforeUpdate(step, race.craftA);
                race.update(22);
                if (race.craftA.race().points >= 1 && race.craftB.race().points >= 1) break;
                if (race.craftA.race().lives < 3 || race.craftB.race().lives < 3) break;
            }
            EXPECT_EQ(race.craftB.race().lives, 3) << "Player 1 died at step " << step << ", z " << race.craftB.z;
            EXPECT_EQ(race.craftA.race().lives, 3) << "Player 2 died at step " << step << ", z " << race.craftA.z;
            EXPECT_EQ(race.craftB.race().points, 1);
            EXPECT_EQ(race.craftA.race().points, 1);
        }
    }
}

}  // namespace
