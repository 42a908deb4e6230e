// Behaviour that differs from a literal reading of the rules: touch lifts,
// chains under a straddling craft, movers that reach back under the craft,
// and key codes outside the key tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/settings.h"
#include "tests/support/craft_harness.h"
#include "tests/support/testdir.h"

using vt::CraftHarness;

namespace {
class CraftFaults : public EmptyDirTest {
protected:
    CraftHarness h;
};

// One block of a level written by a test, in the order given (the builder
// would sort by z).
struct TestBlock {
    int kind;
    Vec3 position, size;
    int flags;
    Vec3 end;
};

// Writes the blocks as a level file in the given order and loads it.
bool loadBlocks(CraftHarness& h, const std::vector<TestBlock>& blocks) {
    const int n = static_cast<int>(blocks.size());
    LevelObject* slots = new LevelObject[n];
    for (int i = 0; i < n; ++i) {
        const TestBlock& b = blocks[static_cast<size_t>(i)];
        slots[i].kind = b.kind;
        slots[i].block = new Block(b.position, b.size, b.kind, Vec3{1, 1, 1});
        slots[i].block->flags = b.flags;
        slots[i].block->endX = b.end.x;
        slots[i].block->endY = b.end.y;
        slots[i].block->endZ = b.end.z;
    }
    const bool written = writeLevelFile("level.slv", LevelView(slots, n), MedalTimes());
    delete[] slots;
    return written && h.load("level.slv");
}
}  // namespace

TEST_F(CraftFaults, TouchLiftRestartsOnlyOnALanding) {
    ASSERT_TRUE(h.loadTestLevel("craft/movers.slv"));
    const int Lift = 3;
    const Block& lift = h.block(Lift);
    h.startRun();
    // Drop onto the stopped lift: the landing starts it.
    h.place(lift.x - lift.sizeX / 2, 250, 1000);
    h.craft.contactType = -1;
    int steps = 0;
    while (h.craft.contactType < 0 && steps < 50) {
        h.step();
        ++steps;
    }
    ASSERT_EQ(h.craft.contactType, 0);
    EXPECT_EQ(lift.moving, 1);
    // It rises for one way and stops at its end; the craft rides it up and
    // stays on it, the lift staying where it stopped.
    h.steps(150);
    EXPECT_EQ(lift.moving, 0);
    EXPECT_EQ(lift.moveCounter, 50);
    EXPECT_EQ(moverPosition(lift).y, 1000);
    EXPECT_EQ(h.craft.y, 1150);
    EXPECT_EQ(h.craft.contactType, 0);
    EXPECT_EQ(h.events.falls, 0);

    // Jump off and land again: that landing restarts it from its start.
    h.hold(CraftHarness::Jump);
    h.step();
    h.release(CraftHarness::Jump);
    ASSERT_LT(h.craft.contactType, 0 + 1);
    steps = 0;
    do {
        h.step();
        ++steps;
    } while (h.craft.contactType < 0 && steps < 100);
    ASSERT_EQ(h.craft.contactType, 0);
    EXPECT_GT(steps, 10);
    EXPECT_EQ(lift.moving, 1);
    EXPECT_EQ(lift.moveCounter, 0);
}

TEST_F(CraftFaults, StraddledTouchBlockFiresItsChainOnce) {
    ASSERT_TRUE(h.loadTestLevel("craft/chains.slv"));
    const int H = 9, I = 10, T = 11;
    const Block& t = h.block(T);
    struct Visit {
        int x;          // craft x (H spans 89000 .. 91000, I 91000 .. 93000)
        bool airborne;  // a step in the air above it first
        int steps;
        int changeTimer;  // T's change after the visit
    };
    struct Case {
        const char* name;
        std::vector<Visit> visits;
        LevelObject* lastBlock;
    };
    const Case cases[] = {
        {"straddling H and I", {{91000, false, 10, 99999999}}, &h.slot(I)},
        {"landing again on H", {{90000, false, 1, 99999999}, {90000, true, 1, 99999999}}, &h.slot(H)},
        {"back on H after I",
         {{90000, false, 3, 99999999}, {92000, false, 1, 99999999}, {90000, false, 3, 0}},
         &h.slot(H)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.restart();
        for (const Visit& v : c.visits) {
            if (v.airborne) {
                h.place(v.x, 1000, 1000);
                h.step();
                ASSERT_LT(h.craft.contactType, 0);
            }
            h.place(v.x, 150, 1000);
            h.steps(v.steps);
            EXPECT_EQ(h.craft.contactType, 0);
            EXPECT_EQ(t.changeTimer, v.changeTimer);
        }
        EXPECT_EQ(h.craft.lastBlock, c.lastBlock);
    }
}

TEST_F(CraftFaults, ScanFindsAMoverReachingBackBehindAStoppingBlock) {
    ASSERT_TRUE(h.loadTestLevel("craft/reach.slv"));
    EXPECT_EQ(moverBackReach(h.level()), 8000 + 2);  // with the margin for rounding
    struct Case {
        int moveCounter;
        int contact;
    };
    // The mover (slot 2, stored at z 8000) stands at z 0 .. 2000 at counter
    // 50, under the craft; at its rest it lies far ahead.
    const Case cases[] = {{50, BlockKind::Speed}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveCounter);
        h.restart();
        h.block(2).moveCounter = c.moveCounter;
        h.block(2).moving = 0;
        h.place(19000, 150, 1000);
        EXPECT_EQ(h.timeAttack.checkContacts(h.craft), c.contact);
        if (c.contact >= 0) {
            EXPECT_EQ(h.craft.lastBlock, &h.slot(2));
        }
    }
}

TEST_F(CraftFaults, MoverReachAllowsForTheRoundingOfItsPosition) {
    // Spans that single precision can't hold: the way back, interpolated in
    // floats, can end beyond the stored end.
    const int spans[] = {8000, (1 << 25) + 3, (1 << 28) + 7, (1 << 29) - 1};
    for (int span : spans) {
        SCOPED_TRACE(span);
        LevelObject slot;
        slot.block = new Block(Vec3{1000, 0, span}, Vec3{2000, 100, 1000}, 0, Vec3{1, 1, 1});
        Block& b = *slot.block;
        b.endX = 1000;
        b.endZ = 0;
        b.movePeriod = 1;
        long long farthest = 0;
        for (int c = 0; c <= 500; ++c)
            farthest = std::max(farthest, static_cast<long long>(b.z) - moverPositionAt(b, c).z);
        EXPECT_GE(moverBackReach(LevelView(&slot, 1)), farthest);
    }
}

TEST_F(CraftFaults, MoverReachIsZeroWithoutMoversReachingBack) {
    ASSERT_TRUE(h.loadTestLevel("craft/kinds.slv"));
    EXPECT_EQ(moverBackReach(h.level()), 0);
    ASSERT_TRUE(h.loadTestLevel("craft/movers.slv"));
    EXPECT_EQ(moverBackReach(h.level()), 0);
}

TEST_F(CraftFaults, KeyStatesOnlyThroughCodesOfTheTable) {
    struct Case {
        int code;
        bool usable;
    };
    const Case cases[] = {{0, true},    {322, true},   {273, true},      {-1, false},
                          {323, false}, {1000, false}, {INT_MAX, false}, {INT_MIN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Craft craft;
        craft.setKey(c.code, true);
        EXPECT_EQ(craft.keyHeld(c.code), c.usable);
        int held = 0;
        for (int i = 0; i < KeyStateCount; ++i) held += craft.keys[i];
        EXPECT_EQ(held, c.usable ? 1 : 0);
        craft.setKey(c.code, false);
        EXPECT_FALSE(craft.keyHeld(c.code));
    }
}

TEST_F(CraftFaults, SettingsKeyOutsideTheTableSteersNothing) {
    ASSERT_TRUE(h.loadTestLevel("craft/kinds.slv"));
    settings[SetForward2] = 5000;
    settings[SetLeft2] = -7;
    h.placeOn(0);
    // Every key state held: the keys out of range are still never held.
    for (int i = 0; i < KeyStateCount; ++i) h.craft.keys[i] = 1;
    settings[SetBackward2] = 400;
    settings[SetRight2] = 401;
    settings[SetJump2] = 402;
    h.step();
    EXPECT_EQ(h.craft.f_speed, 0);
    EXPECT_EQ(h.craft.s_speed, 0);
    EXPECT_EQ(h.craft.v_speed, 0);
}

TEST_F(CraftFaults, BeyondStopIsJudgedFromWhereAMoverCarriedTheCraft) {
    // Out of z order: a long mover on its way back carries the craft about
    // 200 toward -z; the next block, 100 ahead of where the craft stood
    // before, is then beyond the look-ahead and ends the scan, so the Speed
    // block after it is never reached.
    const int move = BlockFlag::setPeriod(BlockFlag::Move | BlockFlag::Start, 1);
    ASSERT_TRUE(loadBlocks(h, {
                                  {BlockKind::Plain, {1000, 0, 0}, {2000, 100, 20000}, move, {1000, 0, 10050}},
                                  {BlockKind::Plain, {50000, 0, 13100}, {2000, 100, 1000}, 0, {0, 0, 0}},
                                  {BlockKind::Speed, {1000, 0, 12000}, {2000, 100, 3000}, 0, {0, 0, 0}},
                              }));
    ASSERT_EQ(moverBackReach(h.level()), 0);
    Block& mover = h.block(0);
    mover.moveCounter = 60;  // on its way back
    const int carry = moverPosition(mover).z - moverPositionAt(mover, 59).z;
    ASSERT_LT(carry, -150);
    h.place(0, 150, 13000);
    EXPECT_EQ(h.timeAttack.checkContacts(h.craft), BlockKind::Plain);
    EXPECT_EQ(h.craft.z, 13000 + carry);
    EXPECT_EQ(h.craft.lastBlock, &h.slot(0));
}

TEST_F(CraftFaults, FortyStackedTouchPlatesFireEachChainOnce) {
    // Forty Touch + Link plates in one place, each linked to a block of its
    // own that a chain switches (its change toggles with every firing).
    const int Plates = 40;
    std::vector<TestBlock> blocks;
    for (int i = 0; i < Plates; ++i) {
        blocks.push_back({BlockKind::Plain,
                          {1000, 0, 0},
                          {2000, 100, 4000},
                          BlockFlag::setLinkIndex(BlockFlag::Touch | BlockFlag::Link, Plates + i),
                          {0, 0, 0}});
    }
    for (int i = 0; i < Plates; ++i)
        blocks.push_back({BlockKind::Plain, {1000, 0, 100000}, {2000, 100, 1000}, BlockFlag::ChangeType, {0, 0, 0}});
    ASSERT_TRUE(loadBlocks(h, blocks));
    h.place(0, 150, 1000);
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        h.step();
        ASSERT_EQ(h.craft.contactType, BlockKind::Plain);
        for (int i = 0; i < Plates; ++i) EXPECT_EQ(h.block(Plates + i).changeTimer, 99999999) << "plate " << i;
    }
}
