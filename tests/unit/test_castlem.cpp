// The castle attack without drawing: the mirrored map and the starts, the
// crafts' steps by its rules (side, walls, gravity, the shared world), the
// castle hits, the power-ups, the mines, the restart, the keys, and maps that
// can't be played.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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
#include "twoplayer/castlem.h"
#include "twoplayer/modeselm.h"

namespace {

using vt::BlockSpec;
using vt::writeMap;

const int Item = BlockFlag::PowerupItem;

// The mode selection as the castle attack reads it, without its previews.
struct Selection : ModeSelM {
    int entered = 0;
    void enter() override { ++entered; }
};

// The castle attack with the mode selection it reads, in the screen table.
struct CastleScreens {
    vt::StandInScreens standIns;
    Selection selection;
    CastleM castle;
    Console console;
    CastleScreens() {
        setDefaultSettings();
        settings[SetSounds] = 0;
        screens[ScreenModeSelM] = &selection;
        screens[ScreenCastleM] = &castle;
        screens[ScreenConsole] = &console;
    }
};

std::string iniText(int lives, int powerups, int gravity) {
    return "[CASTLE-ATTACK]\nlives = " + std::to_string(lives) + "\npowerups = " + std::to_string(powerups) +
           "\ngravity = " + std::to_string(gravity) + "\n\n[RACE]\nlives = 3\ngravity = 8\n\n";
}

// A half with its castle as the start (slot 0, middle x 0), a floor, an item
// at (500, 11000) and more floor to the middle at z 30000. The whole map:
// castle A 0..4000, floors to 30000 and on to 56000, castle B 56000..60000.
const std::vector<BlockSpec> testHalf = {
    {BlockKind::Goal, 2000, 0, 0, 4000, 500, 4000},
    {BlockKind::Plain, 2000, 0, 4000, 4000, 500, 6000},
    {BlockKind::Plain, 2000, 0, 10000, 4000, 500, 2000, Item, {500, 11000, 0}},
    {BlockKind::Plain, 2000, 0, 12000, 4000, 500, 18000},
};

class CastleTest : public EmptyDirTest {
protected:
    CastleScreens table;
    vt::StandInScreens& standIns = table.standIns;
    Selection& selection = table.selection;
    CastleM& castle = table.castle;
    Craft& a = castle.craftA;
    Craft& b = castle.craftB;

    void SetUp() override {
        EmptyDirTest::SetUp();
        mkdir("maps", 0755);
        writeMap("ca-test.slv", testHalf);
        vt::writeFile(MultiplayerIniFile, iniText(5, 1, 8));
    }
    void TearDown() override {
        vt::releaseKeyboard();
        EmptyDirTest::TearDown();
    }
    // Selects the castle map by name and enters the castle attack as Return
    // does.
    void start(const std::string& map = "ca-test.slv") {
        selection.scanCastleMaps();
        selection.cursor = 0;
        for (int i = 0; i < selection.castleMapCount; ++i)
            if (map == selection.castleMaps[i]) selection.cursor = i;
        currentScreen = &castle;
        castle.enter();
    }
    // A key as the keyboard and the castle attack see it.
    void key(bool down, int sym) {
        vt::keyboardHolds(sym, down);
        SDL_Event e = vt::keyEvent(down, sym);
        castle.handleEvent(e, e.key.keysym);
    }
    // Both crafts' accumulators run one step's worth.
    void update(int n = 1) {
        for (int i = 0; i < n; ++i) castle.update(22);
    }
    // The step of the rules between the crafts due in this update, the
    // crafts' own steps not.
    void rulesStepAlone() {
        castle.clocks.first = castle.clocks.second = 0;
        castle.clocks.between = 21;
        castle.update(1);
    }
    const Block& blockAt(int i) { return *castle.levelObjects[i]->block; }
    // Puts a craft at rest at a place, its previous place the same.
    void place(Craft& c, int x, int y, int z) {
        c.x = c.prevX = x;
        c.y = c.prevY = y;
        c.z = c.prevZ = z;
        c.f_speed = c.s_speed = c.v_speed = 0;
    }
};

TEST_F(CastleTest, TheHalfIsTurnedAboutItsMiddleAndFarEndAndSortedWithItsLinks) {
    // m = 0 (slot 0: x 1000, sizeX 2000), a = 8000 (the castle's far edge).
    writeMap("ca-half.slv", {{BlockKind::Plain, 1000, 0, 0, 2000, 500, 6000},
                             {BlockKind::Plain, 1000, 0, 1000, 500, 500, 1000,
                              BlockFlag::setLinkIndex(BlockFlag::Link | BlockFlag::Touch, 0)},
                             {BlockKind::Plain, 1000, 0, 3000, 2000, 500, 1000, Item, {300, 2000, 0}},
                             {BlockKind::Goal, 600, 0, 6000, 800, 500, 2000}});
    start("ca-half.slv");
    ASSERT_TRUE(castle.hasLevel());
    ASSERT_EQ(castle.objectCount, 4);
    ASSERT_EQ(castle.slotCount(), 8);
    for (int i = 1; i < 8; ++i) EXPECT_LE(blockAt(i - 1).z, blockAt(i).z) << "sorted by z at " << i;

    // The castles: the read one covers x -200..600 and z 6000..8000, its copy
    // x -600..200 and z 8000..10000.
    EXPECT_EQ(castle.levelObjects[castle.castleOfA]->kind, BlockKind::Goal);
    EXPECT_EQ(blockAt(castle.castleOfA).x, 600);
    EXPECT_EQ(blockAt(castle.castleOfA).z, 6000);
    EXPECT_EQ(blockAt(castle.castleOfB).x, 200);
    EXPECT_EQ(blockAt(castle.castleOfB).z, 8000);

    // The copy of slot 0 covers 10000..16000 and is the farthest block.
    const Block& farthest = blockAt(castle.farthestIndex);
    EXPECT_EQ(farthest.x, 1000);
    EXPECT_EQ(farthest.z, 10000);
    EXPECT_EQ(farthest.sizeZ, 6000);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.z, 15500);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.z, 500);

    // The item copied from (300, 2000) to (-300, 14000).
    int items = 0;
    for (int i = 0; i < 8; ++i) {
        const Block& blk = blockAt(i);
        if (!BlockFlag::has(blk.flags, Item)) continue;
        ++items;
        if (blk.z == 3000) {
            EXPECT_EQ(blk.endX, 300);
            EXPECT_EQ(blk.endY, 2000);
        } else {
            EXPECT_EQ(blk.z, 12000);
            EXPECT_EQ(blk.endX, -300);
            EXPECT_EQ(blk.endY, 14000);
        }
    }
    EXPECT_EQ(items, 2);

    // The copies of slots 0 and 1 came in the wrong order (16000 - 6000 and
    // 16000 - 2000) and were exchanged: both links still name the copy of the
    // block they named.
    int linked = 0;
    for (int i = 0; i < 8; ++i) {
        const Block& blk = blockAt(i);
        if (!BlockFlag::has(blk.flags, BlockFlag::Link)) continue;
        ++linked;
        const Block& target = blockAt(BlockFlag::linkIndex(blk.flags));
        if (blk.z == 1000) EXPECT_EQ(target.z, 0);
        else EXPECT_EQ(target.z, 10000) << "the copy at z " << blk.z;
    }
    EXPECT_EQ(linked, 2);
}

TEST_F(CastleTest, BothCraftsStartOnTheirCastlesFacingEachOther) {
    vt::writeFile(MultiplayerIniFile, iniText(7, 1, 6));
    start();
    ASSERT_EQ(currentScreen, &castle);
    EXPECT_EQ(castle.castleLives, 7);
    EXPECT_EQ(castle.gravity, 6);
    EXPECT_EQ(castle.castleOfA, 0);
    EXPECT_EQ(castle.castleOfB, 7);
    EXPECT_EQ(castle.farthestIndex, 7);
    struct Expect {
        Craft* craft;
        int side, z, eyeZ, lookZ;
    };
    const Expect crafts[] = {{&a, 1, 500, 500 - 5000, 1000}, {&b, -1, 59500, 59500 + 5000, -1000}};
    for (const Expect& e : crafts) {
        const Craft& c = *e.craft;
        SCOPED_TRACE(e.side);
        EXPECT_EQ(c.side, e.side);
        EXPECT_EQ(c.x, 0);
        EXPECT_EQ(c.y, 150);
        EXPECT_EQ(c.z, e.z);
        EXPECT_EQ(c.prevZ, c.z);
        EXPECT_EQ(c.health, 100);
        EXPECT_FLOAT_EQ(c.camera.fov, 35);
        EXPECT_EQ(c.camera.eye.x, 0);
        EXPECT_EQ(c.camera.eye.y, 1650);
        EXPECT_EQ(c.camera.eye.z, e.eyeZ);
        EXPECT_EQ(c.camera.lookOffset.y, 700);
        EXPECT_EQ(c.camera.lookOffset.z, e.lookZ);
        EXPECT_EQ(c.camera.up.y, 1);
        ConstCastleSlots s = c.castle();
        EXPECT_EQ(s.castleHealth, 7);
        EXPECT_EQ(s.deaths, 0);
        EXPECT_EQ(s.powerupsUsed, 0);
        EXPECT_EQ(s.heldPowerup, 0);
        EXPECT_EQ(s.startState, 0);
        EXPECT_EQ(c.mine.z, 0);
    }
}

TEST_F(CastleTest, EachCraftDrivesInItsOwnDirectionWithTheCastlesGravity) {
    vt::writeFile(MultiplayerIniFile, iniText(5, 1, 6));
    start();
    key(true, settings[SetForward2]);
    key(true, settings[SetLeft2]);
    key(true, settings[SetForward1]);
    key(true, settings[SetLeft1]);
    update(10);
    // craftB's forward is -z and its left -x; craftA's are +z and +x.
    EXPECT_LT(b.z, 59500);
    EXPECT_LT(b.x, 0);
    EXPECT_GT(a.z, 500);
    EXPECT_GT(a.x, 0);
    // Its camera follows from behind, closer as its view has widened.
    EXPECT_GT(b.camera.fov, 35);
    EXPECT_EQ(b.camera.eye.z - b.z, 5000 - static_cast<int>((b.camera.fov - 35) * 45));
    EXPECT_EQ(b.camera.eye.x, b.x);
    EXPECT_GT(b.f_speed, 0);  // speeds count in the craft's own direction
    // In the air the castle's gravity pulls.
    place(b, 0, 5000, 40000);
    update();
    EXPECT_EQ(b.v_speed, -6);
}

TEST_F(CastleTest, TheWorldWaitsForAMoveThenCountsTheItemAndChangeTimers) {
    start();
    LevelObject& itemSlot = *castle.levelObjects[2];
    Block& floor = *castle.levelObjects[1]->block;
    itemSlot.itemTimer = 10;
    floor.changeTimer = 10;
    update(3);
    EXPECT_EQ(itemSlot.itemTimer, 10);  // nobody has moved
    EXPECT_EQ(castle.itemAngle, 0);
    key(true, settings[SetForward1]);
    castle.stepCraft(a, 22);  // craftA moves: its start state 1
    EXPECT_EQ(a.castle().startState, 1);
    castle.stepCraft(b, 22);  // craftB's step starts the world for both
    EXPECT_EQ(b.castle().startState, 2);
    EXPECT_EQ(a.castle().startState, 2);
    EXPECT_EQ(itemSlot.itemTimer, 10);
    update();  // a world step in each craft's step
    EXPECT_EQ(itemSlot.itemTimer, 8);
    EXPECT_EQ(floor.changeTimer, 8);
    EXPECT_EQ(castle.itemAngle, 2);
    castle.itemAngle = 359;
    update();
    EXPECT_EQ(castle.itemAngle, 1);
}

TEST_F(CastleTest, ACastleHitCountsOnAnyGoalBlockWithinReachOfTheEnemyCastle) {
    // Goal strips at the middle are the castles: the read one 28000..30000
    // and its copy 30000..32000, as the castle search finds them.
    writeMap("ca-strips.slv",
             {{BlockKind::Plain, 2000, 0, 0, 4000, 500, 28000}, {BlockKind::Goal, 2000, 0, 28000, 4000, 500, 2000}});
    struct Case {
        const char* what;
        bool isA;
        int z;
        bool hits;
    };
    const Case cases[] = {
        {"A on its own castle, ending within 1000 of B's", true, 29000, true},
        {"A 1001 before B's castle", true, 28999, false},
        {"B on its own castle, 999 behind A's far edge", false, 30999, true},
        {"B 1000 behind it", false, 31000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("ca-strips.slv");
        ASSERT_EQ(blockAt(castle.castleOfA).z, 28000);
        ASSERT_EQ(blockAt(castle.castleOfB).z, 30000);
        Craft& attacker = c.isA ? a : b;
        Craft& defender = c.isA ? b : a;
        place(attacker, 0, 150, c.z);
        update();
        EXPECT_EQ(defender.castle().castleHealth, c.hits ? 4 : 5);
        // A hit restarts the attacker; otherwise it stays on the goal block.
        EXPECT_EQ(attacker.z == (c.isA ? 500
                                       : castle.levelObjects[castle.farthestIndex]->block->z +
                                             castle.levelObjects[castle.farthestIndex]->block->sizeZ - 500),
                  c.hits);
        EXPECT_EQ(attacker.castle().deaths, 0);
    }
}

TEST_F(CastleTest, TheLastCastleHealthShowsTheResultAndTheUpdateGoesOn) {
    start();
    a.castle().castleHealth = 1;
    b.castle().castleHealth = 1;
    // Both stand in the enemy castle: craftA's step ends the match, and
    // craftB's step in the same update lowers craftA's castle too.
    place(a, 0, 150, 57000);
    place(b, 0, 150, 3000);
    castle.update(22);
    EXPECT_EQ(b.castle().castleHealth, 0);
    EXPECT_EQ(a.castle().castleHealth, 0);
    EXPECT_EQ(currentScreen, &standIns[ScreenCastleMEnd]);
    EXPECT_EQ(standIns[ScreenCastleMEnd].entered, 2);
    EXPECT_EQ(a.z, 500);
    EXPECT_EQ(b.z, 59500);
    EXPECT_EQ(a.f_speed, 0);
    EXPECT_LE(castle.clocks.first, 21);
    EXPECT_LE(castle.clocks.second, 21);
}

TEST_F(CastleTest, AfterTheLastCastleHitTheRulesBetweenTheCraftsStandStill) {
    start();
    b.castle().castleHealth = 1;
    place(a, 0, 150, 57000);
    // A mine at craftA's start, and craftB pushing from the air close by:
    // neither acts once the match is over.
    b.mine = {0, 0, 500};
    place(b, 300, 1500, 1500);
    b.castle().pushTimer = 3;
    castle.update(22);
    ASSERT_EQ(currentScreen, &standIns[ScreenCastleMEnd]);
    EXPECT_EQ(a.z, 500);
    EXPECT_EQ(a.castle().deaths, 0);
    EXPECT_EQ(a.v_speed, 0);
}

TEST_F(CastleTest, TheMinesTheBumpAndThePushWaitForAStep) {
    start();
    // A mine crossed, the crafts close and a push running: an update that
    // brings no step changes nothing ...
    place(a, 0, 150, 9000);
    a.prevZ = 8800;
    b.mine = {0, 0, 8900};
    place(b, 200, 150, 9300);
    b.castle().pushTimer = 3;
    castle.update(0);
    castle.update(21);
    EXPECT_EQ(a.castle().deaths, 0);
    EXPECT_EQ(a.castle().bumpCooldown, 0);
    EXPECT_EQ(a.v_speed, 0);
    b.castle().pushTimer = 0;
    // ... and the step of the rules between the crafts acts once: the mine.
    rulesStepAlone();
    EXPECT_EQ(a.castle().deaths, 1);
    EXPECT_EQ(a.z, 500);
    // The bump ...
    place(a, 0, 150, 9000);
    a.f_speed = 400;
    rulesStepAlone();
    EXPECT_EQ(a.castle().bumpCooldown, 25);
    EXPECT_EQ(b.castle().bumpCooldown, 25);
    EXPECT_EQ(b.f_speed, -100);
    EXPECT_EQ(a.v_speed, 15);
    // ... and the push, once a step while its timer runs.
    place(b, 300, 150, 10000);
    b.castle().pushTimer = 3;
    a.v_speed = 0;
    rulesStepAlone();
    rulesStepAlone();
    EXPECT_EQ(a.v_speed, 20);
    EXPECT_EQ(a.s_speed, -100);
    EXPECT_EQ(b.castle().pushTimer, 3);  // the push's steps count only in the crafts' steps
}

TEST_F(CastleTest, TheRulesStepTurnsBothViews) {
    start();
    a.f_speed = 400;
    b.f_speed = 300;
    castle.update(0);
    EXPECT_FLOAT_EQ(a.camera.fov, 35);  // not before the step
    // Wider at once, narrower by 1.5 a step; the eye behind along the side.
    rulesStepAlone();
    EXPECT_FLOAT_EQ(a.camera.fov, 85);
    EXPECT_FLOAT_EQ(b.camera.fov, 72.5f);
    EXPECT_EQ(a.camera.eye.z, a.z - 5000 + 50 * 45);
    EXPECT_EQ(b.camera.eye.z, b.z + 5000 - static_cast<int>(37.5f * 45));
    EXPECT_EQ(b.camera.eye.y, b.y + 1500 - static_cast<int>(37.5f * 6));
    b.f_speed = 0;
    rulesStepAlone();
    EXPECT_FLOAT_EQ(b.camera.fov, 71);
    // A request above 170 leaves the camera as it is.
    a.f_speed = 1200;
    const Vec3 eye = a.camera.eye;
    rulesStepAlone();
    EXPECT_FLOAT_EQ(a.camera.fov, 85);
    EXPECT_EQ(a.camera.eye.z, eye.z);
    // With Speed off both views narrow to 35 and stay there.
    settings[SetSpeed] = 0;
    for (int i = 0; i < 40; ++i) rulesStepAlone();
    EXPECT_FLOAT_EQ(a.camera.fov, 35);
    EXPECT_FLOAT_EQ(b.camera.fov, 35);
    EXPECT_EQ(a.camera.eye.z, a.z - 5000);
    EXPECT_EQ(b.camera.eye.z, b.z + 5000);
    EXPECT_EQ(b.camera.eye.y, b.y + 1500);
    settings[SetSpeed] = 1;
}

// The rules between the crafts at every frame rate: over the same game time,
// each frame plan gives what frames of 22 ms (one frame one step) give, step
// for step: the rules act once for each step the crafts take. Frames of more
// than 21 ms bring fewer steps into the same time, so such a plan is held to
// its own steps; a visit to the console changes nothing.
class CastleFrameRates : public CastleTest {
protected:
    // Runs the match for ms of game time by a plan and observes after each
    // update; returns the steps craftB took.
    int run(const vt::FramePlan& plan, int ms, const std::function<void()>& observe) {
        return vt::runFrames(
            plan, ms, [this](int frame) { castle.update(frame); }, castle.clocks.second,
            [this] { ASSERT_TRUE(vt::visitConsole(castle)); },
            [&](int) {
                observe();
                return true;
            });
    }
    // A fresh match with both crafts at rest side by side on the floor at z
    // 9000 (b 'apart' in x), the accumulators as a new screen has them.
    void freshMatch(int apart) {
        castle.clocks = TwoCraftClocks();
        start();
        place(a, 0, 150, 9000);
        place(b, apart, 150, 9300);
    }
};

TEST_F(CastleFrameRates, ThePushTheBumpAMineAndTheViewsActOnceAStep) {
    struct Outcome {
        int pushHeight, bumps, mineDeaths, mineSteps;
        float viewA, viewB;
        int viewSteps;
        std::vector<float> all() const {
            return {float(pushHeight), float(bumps), float(mineDeaths), float(mineSteps), viewA, viewB,
                    float(viewSteps)};
        }
    };
    auto play = [this](const vt::FramePlan& plan) {
        Outcome o{};
        // A push with 5 steps to run lifts the craft beside the pusher:
        // its highest point above the floor in 660 ms.
        freshMatch(0);
        b.castle().pushTimer = 5;
        run(plan, 660, [&] { o.pushHeight = std::max(o.pushHeight, static_cast<int>(a.y) - 150); });
        // Two crafts on one spot bump, part and meet again: bumps in 1100 ms.
        freshMatch(0);
        int cooldown = 0;
        run(plan, 1100, [&] {
            if (a.castle().bumpCooldown > cooldown) ++o.bumps;
            cooldown = a.castle().bumpCooldown;
        });
        // A mine on craftA's start: a death each step for 660 ms.
        freshMatch(3000);
        a.mine = {0, 0, 500};
        place(a, 0, 150, 500);
        o.mineSteps = run(plan, 660, [] {});
        o.mineDeaths = a.castle().deaths;
        // Both views from 85 degrees with both crafts stopped: 132 ms later.
        freshMatch(3000);
        setCastleFieldOfView(a, true, 85);
        setCastleFieldOfView(b, true, 85);
        o.viewSteps = run(plan, 132, [] {});
        o.viewA = a.camera.fov;
        o.viewB = b.camera.fov;
        return o;
    };
    const std::vector<vt::FramePlan> plans = vt::framePlans();
    const Outcome reference = play(plans[0]);
    // What frames of 22 ms give: one step a frame, and each rule acted.
    EXPECT_GT(reference.pushHeight, 0);
    EXPECT_EQ(reference.bumps, 2);
    EXPECT_EQ(reference.mineSteps, 30);
    EXPECT_EQ(reference.mineDeaths, 30);
    EXPECT_EQ(reference.viewSteps, 6);
    EXPECT_FLOAT_EQ(reference.viewA, 76);
    EXPECT_FLOAT_EQ(reference.viewB, 76);
    for (const vt::FramePlan& plan : plans) {
        SCOPED_TRACE(plan.name);
        const Outcome o = play(plan);
        if (!plan.slowFrames()) {
            EXPECT_NEAR(o.mineSteps, reference.mineSteps, 1);
            EXPECT_NEAR(o.viewSteps, reference.viewSteps, 1);
        }
        EXPECT_EQ(o.pushHeight, reference.pushHeight);
        EXPECT_NEAR(o.bumps, reference.bumps, 1);
        EXPECT_NEAR(o.mineDeaths, o.mineSteps, 1);
        EXPECT_NEAR(o.viewA, 85 - 1.5f * o.viewSteps, 1.5f);
        EXPECT_NEAR(o.viewB, 85 - 1.5f * o.viewSteps, 1.5f);
        if (plan.consoleVisit) {
            EXPECT_EQ(o.all(), play(plan.withoutConsole()).all());
        }
    }
}

// Every sound of the match as its rules send it: sound, channel and order,
// and the craft it is heard for.
TEST_F(CastleTest, EachEventSoundsOnItsChannelInOrder) {
    using Heard = vt::HeardSound;
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<Heard> heard;
    };
    const Case cases[] = {
        {"a bump", [&] { place(a, 0, 150, 9000), place(b, 200, 150, 9300), rulesStepAlone(); }, {{'A', SndBump, -1}}},
        {"a castle hit",
         [&] {
             place(a, 0, 150, 57000);
             update();
         },
         {{'A', SndHurt, 1}}},
        {"a push and a shield",
         [&] {
             a.castle().heldPowerup = PowerupPush;
             b.castle().heldPowerup = PowerupShield;
             key(true, settings[SetUse2]);
             key(true, settings[SetUse1]);
         },
         {{'B', SndPush, 1}, {'A', SndPush, 1}}},
        {"a power-up picked up",
         [&] {
             place(a, 500, 150, 11000);
             update();
         },
         {{'A', SndPowerup, 1}}},
        {"a mine placed, then crossed",
         [&] {
             place(a, 0, 150, 6000);
             a.castle().heldPowerup = PowerupMine;
             key(true, settings[SetUse1]);
             update();
             ASSERT_EQ(a.mine.z, 5880);
             place(a, 0, 150, 20000);
             place(b, 0, 150, 5800);
             b.prevZ = 6000;
             rulesStepAlone();
         },
         {{'A', SndPlace, -1}, {'B', SndExplode, -1}}},
        {"a fall, then a castle hit in the same update",
         [&] {
             place(a, 0, 150, 57000);
             place(b, 0, -20000, 30000);
             b.v_speed = -441;
             update();
         },
         {{'A', SndHurt, 1}, {'B', SndExplode, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        std::vector<Heard> heard;
        for (CastleM::Rules* r : {&castle.rulesA, &castle.rulesB})
            r->sounds.listener = [&](const Craft& craft, int sound, int channel) {
                heard.push_back({&craft == &a ? 'A' : 'B', sound, channel});
            };
        c.play();
        EXPECT_EQ(vt::heardText(heard), vt::heardText(c.heard));
        for (CastleM::Rules* r : {&castle.rulesA, &castle.rulesB}) r->sounds.listener = nullptr;
    }
}

TEST_F(CastleTest, DeathsAreCountedAndTheCraftStartsAgain) {
    // A hot floor and a wall across the lane.
    writeMap("ca-danger.slv", {{BlockKind::Goal, 2000, 0, 0, 4000, 500, 4000},
                               {BlockKind::Hurt, 2000, 0, 4000, 4000, 500, 10000},
                               {BlockKind::Plain, 2000, 0, 14000, 4000, 500, 16000},
                               {BlockKind::Plain, 2000, 2000, 20000, 4000, 2000, 2000}});
    start("ca-danger.slv");
    // A fall: counted, restarted, the accumulator left for the next update.
    place(a, 0, 20000, 10000);
    a.v_speed = -441;
    castle.update(22);
    EXPECT_EQ(a.castle().deaths, 1);
    EXPECT_EQ(a.z, 500);
    EXPECT_EQ(castle.clocks.first, 22);
    castle.update(0);
    EXPECT_EQ(castle.clocks.first, 1);
    // Health used up on the hot floor.
    place(a, 0, 150, 6000);
    a.health = 3;
    update();
    EXPECT_EQ(a.castle().deaths, 2);
    EXPECT_EQ(a.health, 100);
    // Head-on into the wall.
    place(a, 0, 150, 19700);
    a.f_speed = 400;
    update(2);
    EXPECT_EQ(a.castle().deaths, 3);
    EXPECT_EQ(a.z, 500);
}

TEST_F(CastleTest, AShieldHoldsOffHotBlocksButNotAMine) {
    writeMap("ca-hot.slv",
             {{BlockKind::Goal, 2000, 0, 0, 4000, 500, 4000}, {BlockKind::Hurt, 2000, 0, 4000, 4000, 500, 26000}});
    start("ca-hot.slv");
    a.castle().heldPowerup = PowerupShield;
    key(true, settings[SetUse1]);
    EXPECT_EQ(a.castle().shieldTimer, 1200);
    EXPECT_EQ(a.castle().powerupsUsed, 1);
    place(a, 0, 150, 10000);
    place(b, 0, 150, 12000);  // craftB on the same floor, unshielded
    update(5);
    EXPECT_EQ(a.health, 100);
    EXPECT_EQ(b.health, 85);
    EXPECT_EQ(a.castle().shieldTimer, 1195);
    // The shield runs out with the craft's steps: its last step is counted
    // down before the block acts.
    a.castle().shieldTimer = 2;
    update();
    EXPECT_EQ(a.health, 100);
    update();
    EXPECT_EQ(a.health, 97);
    // A mine still kills.
    a.castle().shieldTimer = 500;
    b.mine = {0, 0, 10500};
    place(a, 0, 150, 10400);
    a.z = 10600;
    castle.testMines();
    EXPECT_EQ(a.castle().deaths, 1);
}

TEST_F(CastleTest, BlockPowerupsChangeTheBlockStoodOnButNotTheProtectedOnes) {
    start();
    // Ice on the floor: the block turns to ice for 2000 world steps.
    place(a, 0, 150, 6000);
    a.castle().heldPowerup = PowerupIce;
    update();
    key(true, settings[SetUse1]);
    EXPECT_EQ(a.castle().activePowerup, PowerupIce);
    update();
    const Block& floor = blockAt(1);
    EXPECT_EQ(floor.changedType, BlockKind::Ice);
    EXPECT_EQ(floor.changeTimer, 2000);
    EXPECT_EQ(a.contactType, BlockKind::Ice);
    EXPECT_EQ(a.castle().activePowerup, 0);
    // A mine 120 behind craftB along its way (+z), at the block's top.
    place(b, 700, 150, 40000);
    b.castle().heldPowerup = PowerupMine;
    update();
    key(true, settings[SetUse2]);
    update();
    EXPECT_EQ(b.mine.x, 700);
    EXPECT_EQ(b.mine.y, 0);
    EXPECT_EQ(b.mine.z, 40120);

    // A refused ice power-up on a castle is given back, and the castle hit is
    // tested in the same step.
    place(a, 0, 150, 3000);
    a.castle().heldPowerup = PowerupIce;
    update();
    key(true, settings[SetUse1]);
    update();
    EXPECT_EQ(a.castle().heldPowerup, PowerupIce);
    EXPECT_EQ(a.castle().activePowerup, 0);
    EXPECT_EQ(a.contactType, BlockKind::Goal);
    EXPECT_EQ(blockAt(0).changeTimer, 0);
    EXPECT_EQ(a.castle().powerupsUsed, 2);  // counted when used, given back all the same

    // Slot 0 and craftB's start block are protected even when no castle.
    writeMap("ca-plainstart.slv", {{BlockKind::Plain, 2000, 0, 0, 4000, 500, 10000},
                                   {BlockKind::Goal, 2000, 0, 10000, 4000, 500, 4000},
                                   {BlockKind::Plain, 2000, 0, 14000, 4000, 500, 16000}});
    start("ca-plainstart.slv");
    ASSERT_EQ(castle.levelObjects[0]->kind, BlockKind::Plain);
    ASSERT_EQ(castle.levelObjects[castle.farthestIndex]->kind, BlockKind::Plain);
    a.castle().heldPowerup = PowerupMine;
    b.castle().heldPowerup = PowerupHurt;
    update();
    key(true, settings[SetUse1]);
    key(true, settings[SetUse2]);
    update();
    EXPECT_EQ(a.castle().heldPowerup, PowerupMine);
    EXPECT_EQ(b.castle().heldPowerup, PowerupHurt);
    EXPECT_EQ(a.mine.z, 0);
    EXPECT_EQ(blockAt(castle.farthestIndex).changeTimer, 0);

    // Pressed in the air they stay held.
    place(a, 0, 5000, 20000);
    update();
    key(true, settings[SetUse1]);
    EXPECT_EQ(a.castle().heldPowerup, PowerupMine);
    EXPECT_EQ(a.castle().activePowerup, 0);
}

TEST_F(CastleTest, ItemsArePickedUpOnlyWithPowerupsOn) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        vt::writeFile(MultiplayerIniFile, iniText(5, on, 8));
        start();
        // Standing at the item's point (500, 11000).
        place(a, 500, 150, 11000);
        update();
        EXPECT_EQ(a.castle().heldPowerup != 0, on == 1);
        if (on) {
            EXPECT_GE(a.castle().heldPowerup, 1);
            EXPECT_LE(a.castle().heldPowerup, 6);
        }
        EXPECT_EQ(castle.levelObjects[2]->itemTimer, on ? 2500 : 0);
        // The Use key then finds nothing held.
        key(true, settings[SetUse1]);
        if (!on) {
            EXPECT_EQ(a.castle().powerupsUsed, 0);
        }
    }
}

TEST_F(CastleTest, TheAirJumpIsUsedWithTheJumpKeyWhileFalling) {
    start();
    place(a, 0, 3000, 20000);
    update();  // airborne now
    a.castle().heldPowerup = PowerupAirJump;
    key(true, settings[SetUse1]);  // the Use key does nothing with it
    EXPECT_EQ(a.castle().heldPowerup, PowerupAirJump);
    key(true, settings[SetJump1]);
    update();
    EXPECT_EQ(a.v_speed, 125 - 8);
    EXPECT_EQ(a.castle().heldPowerup, 0);
    EXPECT_EQ(a.castle().powerupsUsed, 1);
    EXPECT_GE(a.puffs[JumpBurstPuff].scaleX, 2.5f);  // the burst under it
}

TEST_F(CastleTest, MinesStayAndKeepWorkingAlsoOnTheirOwnCraft) {
    start();
    a.mine = {0, 0, 20000};
    for (int n = 1; n <= 2; ++n) {
        place(a, 100, 150, 20100);
        a.prevZ = 19900;
        castle.testMines();
        EXPECT_EQ(a.castle().deaths, n);
        EXPECT_EQ(a.z, 500);
        EXPECT_EQ(a.mine.z, 20000);
    }
    // craftB drives through craftA's mine from the other side.
    place(b, -900, 150, 19990);
    b.prevZ = 20200;
    castle.testMines();
    EXPECT_EQ(b.castle().deaths, 1);
    EXPECT_EQ(b.z, 59500);
    EXPECT_EQ(a.castle().deaths, 2);
}

TEST_F(CastleTest, ARestartKeepsThePowerupsShieldCooldownAndMineButNotThePush) {
    start();
    CastleSlots s = a.castle();
    s.heldPowerup = PowerupHurt;
    s.activePowerup = PowerupMine;
    s.shieldTimer = 300;
    s.bumpCooldown = 7;
    s.pushTimer = 3;
    s.powerupsUsed = 4;
    s.deaths = 2;
    s.startState = 2;
    a.mine = {100, 0, 7000};
    place(a, 900, 3000, 25000);
    a.health = 40;
    key(true, settings[SetReset1]);
    EXPECT_EQ(a.z, 500);
    EXPECT_EQ(a.health, 100);
    EXPECT_EQ(s.heldPowerup, PowerupHurt);
    EXPECT_EQ(s.activePowerup, PowerupMine);
    EXPECT_EQ(s.shieldTimer, 300);
    EXPECT_EQ(s.bumpCooldown, 7);
    EXPECT_EQ(s.pushTimer, 0);
    EXPECT_EQ(s.powerupsUsed, 4);
    EXPECT_EQ(s.deaths, 2);  // a Reset is no death
    EXPECT_EQ(s.startState, 2);
    EXPECT_EQ(a.mine.z, 7000);
}

TEST_F(CastleTest, WallsAndTheirKicksGoByTheCraftsSide) {
    // A wall whose copy stands at x -1500..-500, z 38000..42000, on the -x
    // side of both crafts placed at x -320 beside it: contact 16 for both,
    // on craftB's left and craftA's right.
    writeMap("ca-wall.slv", {{BlockKind::Goal, 2000, 0, 0, 4000, 500, 4000},
                             {BlockKind::Plain, 2000, 0, 4000, 4000, 500, 26000},
                             {BlockKind::Plain, 1500, 1500, 18000, 1000, 2000, 4000}});
    struct Case {
        bool isB;
        const char* key;
        int sSpeed;  // after the step that met the wall
    };
    const Case cases[] = {
        {true, "Left", 0},   {true, "Right", -40}, {true, "Jump", -95},
        {false, "Left", 40}, {false, "Right", 0},  {false, "Jump", 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isB ? "craftB " : "craftA ") + c.key);
        start("ca-wall.slv");
        Craft& craft = c.isB ? b : a;
        Craft& idle = c.isB ? a : b;
        place(craft, -320, 150, 40000);
        craft.prevX = -250;  // coming from +x
        place(idle, 0, 150, c.isB ? 2000 : 58000);
        const int set = c.isB ? SetForward2 : SetForward1;
        const int code = std::string(c.key) == "Left" ? SetLeft1 : std::string(c.key) == "Right" ? SetRight1 : SetJump1;
        key(true, settings[set + (code - SetForward1)]);
        update();
        EXPECT_EQ(craft.contactType, ContactType::WallMinusX);
        EXPECT_EQ(craft.s_speed, c.sSpeed);
    }
}

TEST_F(CastleTest, TheKeysReachBothCraftsAndEscapeLeaves) {
    start();
    key(true, SDLK_k);
    EXPECT_TRUE(a.keyHeld(SDLK_k));
    EXPECT_TRUE(b.keyHeld(SDLK_k));
    key(false, SDLK_k);
    EXPECT_FALSE(a.keyHeld(SDLK_k));
    EXPECT_FALSE(b.keyHeld(SDLK_k));
    key(true, 400);  // outside the key tables: nothing
    // The Reset keys restart only their own craft.
    place(a, 0, 150, 9000);
    place(b, 0, 150, 30000);
    key(true, settings[SetReset2]);
    EXPECT_EQ(b.z, 59500);
    EXPECT_EQ(a.z, 9000);
    EXPECT_TRUE(b.keyHeld(settings[SetReset2]));
    // The Use keys use only their own craft's power-up.
    a.castle().heldPowerup = PowerupPush;
    b.castle().heldPowerup = PowerupPush;
    key(true, settings[SetUse2]);
    EXPECT_EQ(b.castle().pushTimer, 5);
    EXPECT_EQ(a.castle().pushTimer, 0);
    key(true, SDLK_TAB);
    EXPECT_EQ(currentScreen, screens[ScreenConsole]);
    EXPECT_EQ(consoleReturnScreen, &castle);
    currentScreen = &castle;
    selection.entered = 0;
    key(true, SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, &selection);
    EXPECT_EQ(selection.entered, 1);
}

TEST_F(CastleTest, AMapThatCannotBePlayedSendsBackToTheModeSelection) {
    // 4097 records: more than the links of the whole map can name.
    std::vector<BlockSpec> tooMany;
    for (int i = 0; i < MaxCastleHalf + 1; ++i) tooMany.push_back({BlockKind::Plain, 2000, 0, i * 100, 4000, 500, 100});
    writeMap("ca-huge.slv", tooMany);
    // A half whose copy would lie beyond the coordinate limit.
    writeMap("ca-far.slv", {{BlockKind::Plain, LevelCoordinateLimit, 0, 0, 0, 500, 1000},
                            {BlockKind::Plain, -LevelCoordinateLimit, 0, 1000, 0, 500, 1000}});
    struct Case {
        const char* map;
        std::string bytes;  // empty: written before, removed after the list was made
        const char* said;   // on standard error: the reason, or all of it
    };
    const Case cases[] = {{"ca-empty.slv", std::string("\0\0\0\0", 4), "it holds no block"},
                          {"ca-short.slv", std::string("\x05\0\0\0", 4), "it is too short for its 5 blocks"},
                          {"ca-over.slv", vt::laneLevelBytes(MaxLevelBlocks + 1), "it holds more than 32768 blocks"},
                          {"ca-gone.slv", "", "Level not found."},
                          {"ca-huge.slv", "keep", "a castle map holds at most 4096 blocks"},
                          {"ca-far.slv", "keep", "its turned half would reach beyond 2^29"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        start();
        update();
        ASSERT_TRUE(castle.hasLevel());
        ASSERT_NE(b.lastBlock, nullptr);
        const std::string path = std::string("maps/") + c.map;
        if (c.bytes != "keep") vt::writeFile(path, c.bytes.empty() ? "x" : c.bytes);
        selection.scanCastleMaps();
        for (int i = 0; i < selection.castleMapCount; ++i)
            if (std::string(c.map) == selection.castleMaps[i]) selection.cursor = i;
        ASSERT_STREQ(selection.selectedCastleMap(), c.map);
        if (c.bytes.empty()) std::remove(path.c_str());
        selection.entered = 0;
        testing::internal::CaptureStderr();
        castle.enter();
        const std::string why = c.bytes.empty() ? c.said : "Error: " + path + " can't be played: " + c.said + ".\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), why);
        EXPECT_EQ(currentScreen, &selection);
        EXPECT_EQ(selection.entered, 1);
        EXPECT_FALSE(castle.hasLevel());
        EXPECT_EQ(castle.levelObjects, nullptr);
        EXPECT_EQ(castle.slotCount(), 0);
        EXPECT_EQ(castle.modeLevel.view().count(), 0);
        EXPECT_EQ(a.lastBlock, nullptr);
        EXPECT_EQ(b.lastBlock, nullptr);
        update();  // nothing to step on, nothing read
        key(true, settings[SetReset1]);
    }
}

}  // namespace
