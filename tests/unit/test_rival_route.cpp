// The computer crafts' route planning and steering on small levels: which
// slot a jump reaches, the dead ends, the remembered next slot, the
// fall-back targets, the keep-level rows, the jumps and the ram cycle.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/settings.h"
#include "singleplayer/opponents.h"
#include "singleplayer/rival_route.h"
#include "singleplayer/timeattack.h"
#include "support/opponent_fixtures.h"

namespace {
using vt::SlotLevel;
using vt::SlotSpec;

class Route : public vt::OpponentTest {
protected:
    // The rival in play on slot index at (x, z), at rest.
    void rivalOn(SlotLevel& level, int index, int x, int z) {
        rivalActive = true;
        rival.releaseKeys();
        rival.side = RivalSide;
        rival.x = rival.prevX = x;
        rival.y = rival.prevY = level.block(index).y + 150;
        rival.z = rival.prevZ = z;
        rival.f_speed = rival.s_speed = rival.v_speed = 0;
        rival.computer().countdown = 0;
        rival.computer().difficulty = 0;
        rivalBlockIndex = index;
    }
    // The player at a point, at rest.
    static Craft playerAt(int x, int y, int z) {
        Craft p;
        p.x = x;
        p.y = y;
        p.z = z;
        return p;
    }
    int indexOf(SlotLevel& level, const LevelObject* slot) {
        for (int i = 0; i < level.count; ++i)
            if (level.slot(i) == slot) return i;
        return -1;
    }
};
}  // namespace

// A: x 0 .. 1000, top 0, z 0 .. 5000. Where a jump from it lands.
TEST_F(Route, WhichSlotsAJumpReaches) {
    struct Case {
        const char* what;
        int fromKind;
        SlotSpec to;
        bool reached;
    };
    const Case cases[] = {
        {"level, 13000 after its end", BlockKind::Plain, {0, 1000, 0, 18000, 1000, 500, 5000}, true},
        {"level, 13500 after its end", BlockKind::Plain, {0, 1000, 0, 18500, 1000, 500, 5000}, false},
        {"980 up: 6750 ahead", BlockKind::Plain, {0, 1000, 980, 11749, 1000, 500, 5000}, true},
        {"980 up: too far", BlockKind::Plain, {0, 1000, 980, 11750, 1000, 500, 5000}, false},
        {"980 up, 1424 to -x", BlockKind::Plain, {0, -1424, 980, 8000, 1000, 500, 5000}, true},
        {"980 up, 1425 to -x", BlockKind::Plain, {0, -1425, 980, 8000, 1000, 500, 5000}, false},
        {"980 up, 1424 to +x", BlockKind::Plain, {0, 3424, 980, 8000, 1000, 500, 5000}, true},
        {"980 up, 1425 to +x", BlockKind::Plain, {0, 3425, 980, 8000, 1000, 500, 5000}, false},
        {"1099 up", BlockKind::Plain, {0, 1000, 1099, 8000, 1000, 500, 5000}, true},
        {"1100 up", BlockKind::Plain, {0, 1000, 1100, 8000, 1000, 500, 5000}, false},
        {"from a push block: 155 a step", BlockKind::Left, {0, -4649, 0, 8000, 1000, 500, 5000}, true},
        {"from a push block: too far", BlockKind::Right, {0, -4650, 0, 8000, 1000, 500, 5000}, false},
        {"from a plain block: 95 a step", BlockKind::Plain, {0, -2849, 0, 8000, 1000, 500, 5000}, true},
        {"from a plain block: too far", BlockKind::Plain, {0, -2850, 0, 8000, 1000, 500, 5000}, false},
        {"far below: 14400", BlockKind::Plain, {0, 1000, -3000, 19399, 1000, 500, 5000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotLevel level({{c.fromKind, 1000, 0, 0, 1000, 500, 5000}, c.to});
        EXPECT_EQ(canReach(*level.slot(0), *level.slot(1)), c.reached);
    }
    EXPECT_EQ(climbPenalty(980), 15);
    EXPECT_EQ(climbPenalty(979), 8);
    EXPECT_EQ(climbPenalty(-240), -2);
    EXPECT_EQ(jumpRise(239).airSteps, 30);
}

TEST_F(Route, TargetsThatNeedAJump) {
    struct Case {
        const char* what;
        SlotSpec target;
        bool jump;
    };
    const Case cases[] = {
        {"right after the end", {0, 1000, 0, 5249, 1000, 500, 5000}, false},
        {"250 after it", {0, 1000, 0, 5250, 1000, 500, 5000}, true},
        {"lower", {0, 1000, -500, 5000, 1000, 500, 5000}, false},
        {"higher", {0, 1000, 1, 5000, 1000, 500, 5000}, true},
        {"touching to +x", {0, 2000, 0, 5000, 1000, 500, 5000}, false},
        {"beside to +x", {0, 2001, 0, 5000, 1000, 500, 5000}, true},
        {"beside to -x", {0, -1, 0, 5000, 1000, 500, 5000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotLevel level({{0, 1000, 0, 0, 1000, 500, 5000}, c.target});
        routeTarget = level.slot(1);
        EXPECT_EQ(targetNeedsJump(level.view(), 0), c.jump);
    }
}

// Two dead ends in a row, low blocks from which nothing is reached, are
// both dropped: the route goes on to the block that leads on.
TEST_F(Route, DeadEndsAreDropped) {
    SlotLevel level({
        {0, 1000, 0, 0, 1000, 500, 5000},          // 0: A
        {0, 3500, -2000, 6000, 1000, 500, 1000},   // 1: low, to +x
        {0, -1500, -2000, 7000, 1000, 500, 1000},  // 2: low, to -x
        {0, 1000, 0, 12000, 1000, 500, 5000},      // 3: leads on
        {0, 1000, 0, 20000, 1000, 500, 5000},      // 4
        {0, 1000, 0, 28000, 1000, 500, 5000},      // 5
    });
    ASSERT_TRUE(canReach(*level.slot(0), *level.slot(1)));
    ASSERT_TRUE(canReach(*level.slot(0), *level.slot(2)));
    rivalOn(level, 0, 500, 1000);
    planRoute(rival, -1, level.view());
    EXPECT_EQ(indexOf(level, routeTarget), 3);
    EXPECT_EQ(indexOf(level, routeNext), 4);
    // On the same slot as before nothing is planned again.
    routeTarget = level.slot(5);
    planRoute(rival, 0, level.view());
    EXPECT_EQ(indexOf(level, routeTarget), 5);
}

TEST_F(Route, TheTargetsChosen) {
    SlotLevel level({
        {0, 1000, 0, 0, 1000, 500, 5000},      // 0: A
        {0, 1000, 0, 4994, 1000, 500, 1000},   // 1: 6 before A's end
        {0, 1000, 0, 4995, 1000, 500, 1000},   // 2: 5 before: counts as at its end
        {0, 1000, 0, 8000, 1000, 500, 5000},   // 3
        {0, 1000, 0, 14000, 1000, 500, 5000},  // 4
        {0, 1000, 0, 22000, 1000, 500, 5000},  // 5
    });
    rivalOn(level, 0, 500, 1000);
    planRoute(rival, -1, level.view());
    EXPECT_EQ(indexOf(level, routeTarget), 2);
    EXPECT_EQ(indexOf(level, routeNext), 3);  // the first that begins at 2's end or later
    // The next slot of the previous plan is preferred while it stays a
    // candidate, even over one that begins at A's end.
    routeNext = level.slot(3);
    planRoute(rival, -1, level.view());
    EXPECT_EQ(indexOf(level, routeTarget), 3);
    EXPECT_EQ(indexOf(level, routeNext), 4);
}

// With no slot reached from A the targets are simply the next two slots;
// past a target that leads only to a dead end, that dead end stays next.
TEST_F(Route, FallBackTargets) {
    SlotLevel level({
        {0, 1000, 0, 0, 1000, 500, 5000},      // 0: A
        {0, 1000, 0, 40000, 1000, 500, 5000},  // 1: out of reach
        {0, 1000, 0, 60000, 1000, 500, 5000},  // 2
        {0, 1000, 0, 70000, 1000, 500, 5000},  // 3
    });
    rivalOn(level, 0, 500, 1000);
    planRoute(rival, -1, level.view());
    EXPECT_EQ(indexOf(level, routeTarget), 1);
    EXPECT_EQ(indexOf(level, routeNext), 2);

    SlotLevel dead({
        {0, 1000, 0, 0, 1000, 500, 5000},          // 0: A
        {0, 1000, 0, 8000, 1000, 500, 5000},       // 1: T
        {0, 1000, -2000, 16000, 1000, 500, 2000},  // 2: low, a dead end
        {0, 1000, 0, 60000, 1000, 500, 5000},      // 3
    });
    rivalOn(dead, 0, 500, 1000);
    planRoute(rival, -1, dead.view());
    EXPECT_EQ(indexOf(dead, routeTarget), 1);
    EXPECT_EQ(indexOf(dead, routeNext), 2);
}

// Slots between A and the target that stand up in the way.
TEST_F(Route, ObstaclesOnTheWay) {
    SlotLevel level({
        {0, 1000, 0, 0, 1000, 500, 5000},       // 0: A
        {0, 800, 1500, 5500, 400, 2200, 500},   // 1: a pillar over A's span
        {0, 5000, 1500, 6000, 400, 2200, 500},  // 2: beside it
        {0, 800, 3000, 6500, 400, 1500, 500},   // 3: its bottom 750 over A's top
        {0, 1000, 0, 9000, 1000, 500, 5000},    // 4: T
        {0, 1000, 0, 16000, 1000, 500, 5000},   // 5
        {0, 1000, 0, 24000, 1000, 500, 5000},   // 6
    });
    rivalOn(level, 0, 500, 1000);
    planRoute(rival, -1, level.view());
    ASSERT_EQ(indexOf(level, routeTarget), 4);
    EXPECT_EQ(nearObstacles[0], level.slot(1));
    EXPECT_EQ(nearObstacles[1], nullptr);
    EXPECT_EQ(farObstacles[0], nullptr);
}

// Rule 3: level with the player by the gap in z and the forward speeds. The
// craft is in the air, so only this rule presses keys.
TEST_F(Route, KeepingLevelWithThePlayer) {
    struct Case {
        bool bonus;
        int ahead;  // craft z - player z
        int df;     // craft f - player f
        int key;    // setting pressed, -1 none
    };
    const Case cases[] = {
        {false, 3000, -60, -1},
        {false, 3000, -91, SetForward1},
        {false, 3000, -55, SetBackward1},
        {false, 1000, -35, SetBackward1},
        {false, 1000, -40, -1},
        {false, 1000, -51, SetForward1},
        {false, -3000, 55, SetForward1},
        {false, -3000, 60, -1},
        {false, -3000, 91, SetBackward1},
        {false, -1000, 35, SetForward1},
        {false, -1000, 51, SetBackward1},
        {false, 200, -90, -1},
        {false, -200, 90, -1},
        {true, 3000, -15, SetBackward1},
        {true, 3000, -17, -1},
        {true, 3000, -20, SetForward1},
        {true, 1000, -6, SetForward1},
        {true, 1000, -5, SetBackward1},
        {true, -3000, 15, SetForward1},
        {true, -3000, 18, -1},
        {true, -3000, 21, SetBackward1},
        {true, -1000, 5, SetForward1},
        {true, -1000, 6, SetBackward1},
        {true, 150, 50, -1},
    };
    SlotLevel level({{0, 4000, 0, 0, 8000, 500, 90000},
                     {0, 4000, 0, 90000, 8000, 500, 5000},
                     {0, 4000, 0, 95000, 8000, 500, 5000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bonus ? "bonus " : "rival ") + std::to_string(c.ahead) + " ahead, f " +
                     std::to_string(c.df));
        Craft& craft = c.bonus ? bonusCraft : rival;
        rivalActive = !c.bonus;
        bonusActive = c.bonus;
        craft.releaseKeys();
        craft.x = 0;
        craft.y = 3000;
        craft.z = 40000 + c.ahead;
        craft.v_speed = -50;  // in the air
        craft.f_speed = 200 + c.df;
        blockIndexOf(craft) = -1;
        const Craft player = playerAt(0, 150, 40000);
        Craft p = player;
        p.f_speed = 200;
        steerOpponent(craft, -1, p, level.view());
        for (int k : {SetForward1, SetBackward1}) EXPECT_EQ(held(craft, k), k == c.key) << k;
        EXPECT_FALSE(held(craft, SetLeft1));
        EXPECT_FALSE(held(craft, SetRight1));
    }
}

// The jump toward a target beyond a gap, with its debug message.
TEST_F(Route, JumpsOverAGap) {
    SlotLevel level({{0, 1000, 0, 0, 1000, 500, 5000},
                     {0, 1000, 0, 8000, 1000, 500, 5000},
                     {0, 1000, 0, 16000, 1000, 500, 5000},
                     {0, 1000, 0, 24000, 1000, 500, 5000}});
    // A step before A's end: "JUMP 3".
    rivalOn(level, 0, 500, 4800);
    rival.f_speed = 300;
    Craft player = playerAt(-5000, 150, 4800);
    player.f_speed = 300;
    steerOpponent(rival, -1, player, level.view());
    EXPECT_TRUE(held(rival, SetJump1));
    EXPECT_STREQ(debugMessage, "JUMP 3");
    // Far from the end, too slow to reach: no jump, only the message that
    // one is needed.
    debugMessage[0] = 0;
    rivalOn(level, 0, 500, 1000);
    rival.f_speed = 100;
    player.z = 1000;
    player.f_speed = 100;
    steerOpponent(rival, -1, player, level.view());
    EXPECT_FALSE(held(rival, SetJump1));
    EXPECT_STREQ(debugMessage, "JUUUUUMP !!!");
    EXPECT_EQ(jumpReach, 30 * 100);
    EXPECT_EQ(steerReachLeft, 30 * 95);
    EXPECT_EQ(steerReachRight, -30 * 95);
}

// Off a Hurt block at once: jump, no steering.
TEST_F(Route, LeavesAHurtBlockByJumping) {
    SlotLevel level({{BlockKind::Hurt, 1000, 0, 0, 1000, 500, 5000},
                     {0, 1000, 0, 5000, 1000, 500, 5000},
                     {0, 1000, 0, 10000, 1000, 500, 5000}});
    rivalOn(level, 0, 500, 1000);
    rival.f_speed = 100;
    rival.setKey(settings[SetLeft1], true);
    rival.computer().countdown = 130;  // a fresh ram's key would stay
    steerOpponent(rival, -1, playerAt(-5000, 150, 1000), level.view());
    EXPECT_TRUE(held(rival, SetJump1));
    EXPECT_FALSE(held(rival, SetLeft1));
    EXPECT_FALSE(held(rival, SetRight1));
}

// With the player alongside on an easy way, the rival rams every 150, 100
// and 50 steps by difficulty; between rams it presses nothing once the ram's
// key has gone.
TEST_F(Route, TheRamCycle) {
    SlotLevel level({{0, 4000, 0, 0, 8000, 500, 30000},
                     {0, 4000, 0, 30000, 8000, 500, 30000},
                     {0, 4000, 0, 60000, 8000, 500, 30000}});
    for (int d = 0; d <= 2; ++d) {
        SCOPED_TRACE(d);
        rivalOn(level, 0, 0, 10000);
        rival.computer().difficulty = d;
        const Craft player = playerAt(150, 150, 10000);
        std::vector<int> rams;
        int prev = -1, keySteps = 0;
        for (int step = 0; step < 400; ++step) {
            ComputerSlots c = rival.computer();
            if (c.countdown > 0) c.countdown -= 1;
            const int before = c.countdown;
            steerOpponent(rival, prev, player, level.view());
            prev = rivalBlockIndex;
            if (c.countdown > before) rams.push_back(step);
            if (held(rival, SetLeft1)) ++keySteps;
            EXPECT_FALSE(held(rival, SetRight1));
        }
        ASSERT_GE(rams.size(), 2u);
        for (size_t i = 1; i < rams.size(); ++i) EXPECT_EQ(rams[i] - rams[i - 1], 150 - 50 * d);
        // The ram's key (toward the player, at +x) lasts 30 steps of each ram.
        EXPECT_EQ(keySteps, 30 * static_cast<int>(rams.size()));
    }
}

// The rules that divide by the forward speed never do so at 0 (a division
// by 0 would end the run): standing still before a pillar, and past a target
// with a high block beyond, the rival drives off without braking.
TEST_F(Route, StandingStillDividesByNothing) {
    SlotLevel level({
        {0, 1000, 0, 0, 1000, 500, 5000},        // 0: A
        {0, 800, 1500, 1500, 400, 2200, 500},    // 1: a pillar on A
        {0, 1000, 0, 9000, 1000, 500, 5000},     // 2: T
        {0, 1000, 3000, 15000, 1000, 500, 500},  // 3: high over the way on
        {0, 1000, 0, 18000, 1000, 500, 5000},    // 4: N
        {0, 1000, 0, 26000, 1000, 500, 5000},    // 5
    });
    for (int left : {0, 1}) {
        rivalOn(level, 0, 600, 1000);
        if (left) rival.setKey(settings[SetLeft1], true);
        planRoute(rival, -1, level.view());
        ASSERT_NE(nearObstacles[0], nullptr);
        steerOpponent(rival, 0, playerAt(600, 150, 1000), level.view());
        EXPECT_TRUE(held(rival, SetForward1)) << "left " << left;
        EXPECT_FALSE(held(rival, SetBackward1)) << "left " << left;
    }
    rivalOn(level, 2, 600, 10000);
    steerOpponent(rival, -1, playerAt(600, 150, 10000), level.view());
    EXPECT_TRUE(held(rival, SetForward1));
    EXPECT_FALSE(held(rival, SetBackward1));
}
