// The mode's level record and the pieces around the craft step that the
// modes share, on the simulation alone.
#include <gtest/gtest.h>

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
        {0, 1, 40, 1, 40},   // not a mover: untouched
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
    const Case cases[] = {{100, 0, 0}, {95, 0, 0}, {87, 0, 0}, {86, 0, 1},
                          {5, 0, 10},  {-40, 0, 10}, {100, BlockKind::NoJump, 10}};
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
