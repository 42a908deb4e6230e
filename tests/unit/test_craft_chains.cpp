// Switch chains fired by touch blocks, and MoveOnce movers started by them.
#include <gtest/gtest.h>

#include "tests/support/craft_harness.h"
#include "tests/support/testdir.h"

using vt::CraftHarness;

namespace {
// Slots of chains.slv.
const int C = 1, A = 2, B = 3, D = 4, E = 5, F = 6, G = 7, M = 8;

class CraftChains : public EmptyDirTest {
protected:
    CraftHarness h;
    void SetUp() override {
        EmptyDirTest::SetUp();
        ASSERT_TRUE(h.loadTestLevel("craft/chains.slv"));
    }
    // A chain starts a stopped block (moving -1); a landing on a touch block
    // starts it with moving 1.
    bool switched(int i) { return h.block(i).moving == -1 || h.block(i).changeTimer != 0; }
};
}  // namespace

TEST_F(CraftChains, ChainsWalkTheirLinksOnce) {
    struct Case {
        const char* name;
        int touched;
        std::vector<int> switchedSlots;
    };
    const Case cases[] = {
        {"a loop A -> B -> A fired from C", C, {A, B}},
        {"a link beyond the level ends the chain", D, {}},
        {"a link beyond the level after one block", E, {F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.restart();
        h.placeOn(c.touched);
        h.step();
        ASSERT_EQ(h.craft.lastBlock, &h.slot(c.touched));
        for (int i = 0; i < h.slotCount(); ++i) {
            const bool expected = std::find(c.switchedSlots.begin(), c.switchedSlots.end(), i) != c.switchedSlots.end();
            EXPECT_EQ(switched(i), expected) << "slot " << i;
            if (expected) {
                // Switched exactly once: started, and its change on.
                EXPECT_EQ(h.block(i).moving, -1);
                EXPECT_EQ(h.block(i).changeTimer, 99999999);
                EXPECT_EQ(h.block(i).changedType, BlockFlag::changeTarget(h.block(i).flags) + 1);
            }
        }
    }
}

TEST_F(CraftChains, SwitchedChangeGivesTheNewContact) {
    // F turns into a Heal block once E's chain has switched it.
    h.placeOn(E);
    h.step();
    h.placeOn(F);
    h.craft.health = 50;
    h.step();
    EXPECT_EQ(h.craft.contactType, BlockKind::Heal);
    EXPECT_EQ(h.craft.health, 52);
}

TEST_F(CraftChains, MoveOnceMoverStopsAtTheEndOfEachWay) {
    const Block& m = h.block(M);
    struct Leg {
        int moveCounter;
        int y;  // where it rests
    };
    const Leg legs[] = {{50, 1000}, {100, 0}};
    h.startRun();
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.moveCounter);
        // Off G for a step, then onto it: a new contact fires the chain.
        h.placeOn(0);
        h.step();
        h.placeOn(G);
        h.step();
        EXPECT_EQ(m.moving, -1);
        h.steps(80);
        EXPECT_EQ(m.moving, 0);
        EXPECT_EQ(m.moveCounter, leg.moveCounter);
        EXPECT_EQ(moverPosition(m).y, leg.y);
    }
}

TEST(CraftWorld, AdvanceWorldCountsMoversAndPulses) {
    Block mover(Vec3{0, 0, 0}, Vec3{1000, 500, 1000}, 0, Vec3{1, 1, 1});
    mover.endX = 500;
    mover.flags = BlockFlag::Move | BlockFlag::Start | (1 << BlockFlag::PeriodShift);
    setUpMover(mover);
    Block stopped = mover;
    stopped.moving = 0;
    stopped.moveCounter = 700;  // beyond a full cycle: back to its rest
    Block hurt(Vec3{0, 0, 0}, Vec3{1000, 500, 1000}, BlockKind::Hurt, Vec3{1, 1, 1});
    hurt.pulsePhase = 2.001f;
    LevelObject slots[3];
    slots[0].block = new Block(mover);
    slots[1].block = new Block(stopped);
    slots[2].kind = BlockKind::Hurt;
    slots[2].block = new Block(hurt);
    slots[0].block->moveCounter = 500;  // a full cycle: starts again
    const LevelView view(slots, 3);
    animationTick = 7;
    advanceWorld(view);
    EXPECT_EQ(animationTick, 8);
    EXPECT_EQ(slots[0].block->moveCounter, 0);
    EXPECT_EQ(slots[1].block->moveCounter, 0);
    EXPECT_FLOAT_EQ(slots[2].block->pulsePhase, 0.0f);
    advanceWorld(view);
    EXPECT_EQ(slots[0].block->moveCounter, 1);
    EXPECT_FLOAT_EQ(slots[2].block->pulsePhase, 0.015f);
    advanceWorld(view, WorldStep{0.007, false});
    EXPECT_FLOAT_EQ(slots[2].block->pulsePhase, static_cast<float>(static_cast<double>(0.015f) + 0.007));
}

TEST(CraftWorld, AdvanceWorldCountsDownItemAndChangeTimersWhenAsked) {
    LevelObject slots[1];
    slots[0].block = new Block(Vec3{0, 0, 0}, Vec3{1000, 500, 1000}, 0, Vec3{1, 1, 1});
    slots[0].itemTimer = 2;
    slots[0].block->changeTimer = 1;
    const LevelView view(slots, 1);
    advanceWorld(view);
    EXPECT_EQ(slots[0].itemTimer, 2);
    advanceWorld(view, WorldStep{0.007, true});
    EXPECT_EQ(slots[0].itemTimer, 1);
    EXPECT_EQ(slots[0].block->changeTimer, 0);
    advanceWorld(view, WorldStep{0.007, true});
    EXPECT_EQ(slots[0].block->changeTimer, 0);
}
