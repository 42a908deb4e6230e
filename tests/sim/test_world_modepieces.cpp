// The mode's level record and the pieces around the craft step that the
// modes share, on the simulation alone.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_source.h"
#include "world/blockwalks.h"
#include "world/craftstep.h"
#include "world/modelevel.h"
#include "world/modepieces.h"

namespace {
// A level of n plain blocks, 10000 apart, each 10000 long.
LevelObject* makeLevel(int n) {
    LevelObject* slots = new LevelObject[n];
    for (int i = 0; i < n; ++i) slots[i].block = new Block({1000, 0, 10000 * i}, {2000, 500, 10000}, 0, {1, 1, 1});
    return slots;
}
}  // namespace

#ifndef NDEBUG
TEST(ModeLevelDeathTest, WalksStopAtSlotsFreedOrSortedBehindTheirBack) {
    struct Case {
        const char* name;
        bool sort;
        const char* message;
    };
    const Case cases[] = {{"freed", false, "freed without ModeLevel::set"},
                          {"sorted", true, "sorted without ModeLevel::set"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                int count = 3;
                LevelObject* slots = makeLevel(count);
                ModeLevel level;
                level.set(LevelView(slots, count));
                if (c.sort) {
                    sortLevelByZ(LevelView(slots, count));
                } else {
                    freeLevel(slots, count);
                    slots = makeLevel(1);  // another level, perhaps in the same place
                }
                advanceWorld(level);
            },
            c.message);
    }
}
#endif

TEST(ModeLevel, SetAgainAfterAFreeOrSortTheWalksGoOn) {
    int count = 3;
    LevelObject* slots = makeLevel(count);
    ModeLevel level;
    level.set(LevelView(slots, count));
    sortLevelByZ(LevelView(slots, count));
    level.set(LevelView(slots, count));
    int visited = 0;
    forNearBlocks(level, 10000, 100000, [&](const Block&) { ++visited; });
    EXPECT_EQ(visited, 3);
    freeLevel(slots, count);
    level.set(LevelView(slots, count));
    EXPECT_EQ(level.view().count(), 0);
    forNearBlocks(level, 10000, 100000, [&](const Block&) { ++visited; });
    EXPECT_EQ(visited, 3);
}

TEST(ModePieces, WorldStartPutsMoversAtRestAndStopsThoseALandingStarted) {
    struct Case {
        int movePeriod, moving, counter;
        int movingAfter, counterAfter;
    };
    const Case cases[] = {
        {2, 1, 40, 0, 0},    // started by a landing: stops at its rest
        {2, -1, 40, -1, 0},  // running from the start or a chain: runs on from its rest
        {2, 0, 40, 0, 0},
        {0, 1, 40, 1, 40},  // not a mover: untouched
    };
    LevelObject slots[4];
    for (int i = 0; i < 4; ++i) {
        slots[i].block = new Block({0, 0, 0}, {1000, 500, 1000}, 0, {1, 1, 1});
        slots[i].block->movePeriod = cases[i].movePeriod;
        slots[i].block->moving = cases[i].moving;
        slots[i].block->moveCounter = cases[i].counter;
    }
    ModeLevel level;
    level.set(LevelView(slots, 4));
    animationTick = 9;
    startWorld(level);
    EXPECT_EQ(animationTick, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i].block->moving, cases[i].movingAfter);
        EXPECT_EQ(slots[i].block->moveCounter, cases[i].counterAfter);
    }
}

// A craft comes into play at rest; a restart of the run also forgets what it
// last stood on and touched, which a computer craft's entry keeps. Its place
// and its mode slots are the mode's either way.
TEST(ModePieces, ACraftAtRestAndARestartedCraft) {
    LevelObject touched;
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "at rest");
        Craft c;
        c.health = 3;
        c.side = 7;
        c.f_speed = 300;
        c.s_speed = -40;
        c.v_speed = 90;
        c.contactType = 6;
        c.prevContactType = 7;
        c.lastBlock = &touched;
        c.touchedNow.push_back({&touched, true});
        c.setKey(100, true);
        c.puffs[4].expiry = 1234;
        c.puffs[4].scaleZ = 3.0f;
        c.x = c.prevX = 5;
        c.modeSlot7 = 20;
        if (restart) restartCraft(c, -1);
        else putCraftAtRest(c, -1);
        EXPECT_EQ(c.health, 100);
        EXPECT_EQ(c.side, -1);
        EXPECT_EQ(c.f_speed, 0);
        EXPECT_EQ(c.s_speed, 0);
        EXPECT_EQ(c.v_speed, 0);
        EXPECT_EQ(c.contactType, 0);
        EXPECT_FALSE(c.keyHeld(100));
        EXPECT_EQ(c.puffs[4].expiry, 0);
        EXPECT_FLOAT_EQ(c.puffs[4].scaleZ, 1.0f);
        EXPECT_EQ(c.prevContactType, restart ? 0 : 7);
        EXPECT_EQ(c.lastBlock, restart ? nullptr : &touched);
        EXPECT_EQ(c.touchedNow.empty(), restart);
        EXPECT_EQ(c.x, 5);
        EXPECT_EQ(c.modeSlot7, 20);
    }
    Craft c;
    placeCraft(c, {1, -2, 3});
    for (const Vec3& p : {c.positionValue(), c.previousPosition()}) {
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.y, -2);
        EXPECT_EQ(p.z, 3);
    }
}

TEST(ModePieces, JumpBurstTakesItsTimeAndSizesFromTheSource) {
    vt::TestSource source;
    source.now = 5000;
    source.numbers = {600, 7, 3};  // 300 + 600 % 601; 7 % 8 / 10; 3 % 8 / 10
    Craft craft;
    craft.x = 100;
    craft.y = 200;
    craft.z = 300;
    jumpBurst(craft, source);
    const SmokePuff& p = craft.puffs[JumpBurstPuff];
    EXPECT_EQ(p.expiry, 5900);
    EXPECT_FLOAT_EQ(p.scaleX, 3.2f);
    EXPECT_FLOAT_EQ(p.scaleY, 2.8f);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 300);
    EXPECT_EQ(p.z, 300);
}

TEST(ModePieces, SmokeGrowsAsHealthFallsAndSparksFlyOnNoJump) {
    struct Case {
        int health, contact;
        int drawn;
    };
    const Case cases[] = {
        {100, 0, 0}, {95, 0, 0}, {87, 0, 0}, {86, 0, 1}, {5, 0, 10}, {-40, 0, 10}, {100, BlockKind::NoJump, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        vt::TestSource source;
        source.now = 1000;
        Craft craft;
        craft.health = c.health;
        craft.contactType = c.contact;
        EXPECT_EQ(renewSmokeAndSparks(craft, source), c.drawn);
        // Every puff drawn was renewed (all had run out); the others were not.
        for (int i = 0; i < CraftPuffCount; ++i) EXPECT_EQ(craft.puffs[i].expiry > 0, i < c.drawn) << i;
    }
    // A puff still alive is kept where it is.
    vt::TestSource source;
    source.now = 1000;
    Craft craft;
    craft.health = 86;
    craft.puffs[0].expiry = 1001;
    craft.puffs[0].x = 42;
    EXPECT_EQ(renewSmokeAndSparks(craft, source), 1);
    EXPECT_EQ(craft.puffs[0].x, 42);
}

namespace {
// Slots visited by the walk of a camera looking toward -z.
std::vector<int> walkedTowardMinusZ(const ModeLevel& level, int z, int dist) {
    std::vector<int> visited;
    const LevelView& view = level.view();
    forBlocksAheadTowardMinusZ(level, z, dist, [&](const LevelObject& slot) {
        for (int i = 0; i < view.count(); ++i)
            if (view.slot(i) == &slot) visited.push_back(i);
    });
    return visited;
}
}  // namespace

TEST(BlockWalks, TowardMinusZSkipsBlocksBehindTheDistanceAndStopsFarBehindTheEye) {
    LevelObject slots[4];
    const int zs[4] = {0, 10000, 60000, 70000};
    for (int i = 0; i < 4; ++i) slots[i].block = new Block({1000, 0, zs[i]}, {2000, 500, 1000}, 0, {1, 1, 1});
    ModeLevel level;
    level.set(LevelView(slots, 4));
    // At z 12000 with a distance of 5000: the first block ends more than
    // 5000 beyond (toward -z), the second not; the third begins more than
    // 23000 behind the eye and ends the walk.
    EXPECT_EQ(walkedTowardMinusZ(level, 12000, 5000), std::vector<int>({1}));
    EXPECT_EQ(walkedTowardMinusZ(level, 12000, 100000), std::vector<int>({0, 1}));
    EXPECT_EQ(walkedTowardMinusZ(level, 50000, 100000), std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(walkedTowardMinusZ(level, 90000, 1000), std::vector<int>());
}

TEST(BlockWalks, TowardMinusZTheIndexedWalkVisitsWhatTheWholeLevelWalkDoes) {
    // Blocks of many lengths (some negative), movers reaching back and
    // forth, in ascending z.
    const int n = 300;
    LevelObject* slots = new LevelObject[n];
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    int z = -50000;
    for (int i = 0; i < n; ++i) {
        z += next(3000);
        const int sizeZ = next(10) == 0 ? -next(2000) : next(20000);
        slots[i].block = new Block({1000, 0, z}, {2000, 500, sizeZ}, 0, {1, 1, 1});
        if (next(8) == 0) {
            Block& b = *slots[i].block;
            b.movePeriod = 1 + next(4);
            b.endX = 1000;
            b.endZ = z + next(40000) - 20000;
        }
    }
    ModeLevel indexed, whole;
    indexed.set(LevelView(slots, n));
    whole.set(LevelView(slots, n), false);
    for (int eye = -60000; eye < z + 60000; eye += 1777)
        for (int dist : {1, 5000, 100000, 400000}) {
            SCOPED_TRACE(testing::Message() << "eye " << eye << " distance " << dist);
            EXPECT_EQ(walkedTowardMinusZ(indexed, eye, dist), walkedTowardMinusZ(whole, eye, dist));
        }
    int count = n;
    freeLevel(slots, count);
}
