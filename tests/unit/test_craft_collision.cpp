// Craft::collideBlock against single blocks: the vertical bands, side pushes
// and crashes, the look-ahead, riding movers and the power-up pick-up.
#include <gtest/gtest.h>

#include "tests/support/craft_harness.h"
#include "tests/support/testdir.h"

using vt::CraftHarness;

namespace {
// Poses a craft over, under or beside one block and checks what Craft::collideBlock answers and
// where it leaves the craft. Each test loads its own level, then sets by hand the values the
// answer depends on: the position, the previous position, the direction or the block's counter.
// Where the craft is shifted, the camera eye has to shift by the same amount. The riding test
// plays whole steps instead, because there the block itself must travel. The harness is shared by
// all cases of a test, so a case has to set again whatever an earlier one may have changed.
class CraftCollision : public EmptyDirTest {
protected:
    CraftHarness h;
};
}  // namespace

// The craft hovers 150 over a block's top, and a height from 110 to 190 above it is drawn to that
// level from either side. Under 110 the previous height decides: 300 to 20 has fallen through 150
// and lands, while -400 to 100 has come up from below and crashes.
TEST_F(CraftCollision, VerticalBandsOverAStaticBlock) {
    ASSERT_TRUE(h.loadTestLevel("craft/kinds.slv"));
    const Block& b = h.block(0);  // top 0, bottom -500, x -1000 .. 1000
    struct Case {
        const char* name;
        int prevY, y;
        BlockContact expected;
        int yAfter;
    };
    const Case cases[] = {
        {"top + 190 snaps down", 190, 190, BlockContact::OnTop, 150},
        {"top + 191 is clear", 191, 191, BlockContact::Clear, 191},
        {"top + 110 snaps up", 110, 110, BlockContact::OnTop, 150},
        {"falling through the hover level", 300, 20, BlockContact::OnTop, 150},
        {"top + 109 is the side band", 109, 109, BlockContact::Crash, 109},
        {"rising from below", -400, 100, BlockContact::Crash, 100},
        {"more than 129 below the bottom", -630, -630, BlockContact::Clear, -630},
        {"129 below the bottom", -629, -629, BlockContact::Crash, -629},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.place(0, c.y, 1000);
        h.craft.prevY = c.prevY;
        const int eyeY = h.craft.camera.eye.y;
        EXPECT_EQ(h.craft.collideBlock(&h.slot(0), *h.rules), c.expected);
        // The cases place the craft at absolute heights, which match offsets from the top because
        // this top is 0.
        EXPECT_EQ(h.craft.y, b.y + c.yAfter);
        EXPECT_EQ(h.craft.camera.eye.y, eyeY + (c.yAfter - c.y));
    }
}

TEST_F(CraftCollision, SidePushesAndCrashes) {
    ASSERT_TRUE(h.loadTestLevel("craft/wall.slv"));
    const Block& wall = h.block(1);  // x 2000 .. 3000, y -1000 .. 2000
    // A block's x is its +x face and its size extends toward -x: here 3000, and 3000 - 1000 =
    // 2000.
    const int plusFace = wall.x, minusFace = wall.x - wall.sizeX;
    struct Case {
        const char* name;
        int x, prevX;
        BlockContact expected;
        int xAfter;
    };
    // A push needs the previous x to lie outside the margin as well. At 3196 coming from 3196 the
    // craft is set to 3195; coming from 3194 the same place is a crash and x stays.
    const Case cases[] = {
        {"beyond +x, came from beyond", plusFace + 196, plusFace + 196, BlockContact::PushedPlusX, plusFace + 195},
        {"beyond +x, came from the margin", plusFace + 196, plusFace + 194, BlockContact::Crash, plusFace + 196},
        {"beyond +x, out of reach", plusFace + 198, plusFace + 198, BlockContact::None, plusFace + 198},
        {"beyond -x, came from beyond", minusFace - 196, minusFace - 196, BlockContact::PushedMinusX, minusFace - 195},
        {"beyond -x, came from the margin", minusFace - 196, minusFace - 194, BlockContact::Crash, minusFace - 196},
        {"inside, entered from the front", 2500, 2500, BlockContact::Crash, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.place(c.x, 1000, 1000);
        h.craft.prevX = c.prevX;
        // Any speed but 0 would do: it shows that a push stops the sideways motion while a crash
        // or a miss leaves it.
        h.craft.s_speed = 77;
        const Vec3 eye = h.craft.camera.eye;
        EXPECT_EQ(h.craft.collideBlock(&h.slot(1), *h.rules), c.expected);
        EXPECT_EQ(h.craft.x, c.xAfter);
        EXPECT_EQ(h.craft.camera.eye.x, eye.x + (c.xAfter - c.x));
        const bool pushed = c.expected == BlockContact::PushedPlusX || c.expected == BlockContact::PushedMinusX;
        EXPECT_EQ(h.craft.s_speed, pushed ? 0 : 77);
    }
}

TEST_F(CraftCollision, LookAheadStopsOnlyForwardCrafts) {
    ASSERT_TRUE(h.loadTestLevel("craft/reach.slv"));
    // Slot 1 starts at z 6000; slot 2 is a mover stored at z 8000.
    struct Case {
        int slot;
        int side;
        int z;
        int moveCounter;
        BlockContact expected;
    };
    // Beyond needs a gap of at least 156 and side 1; one unit closer the block is touched. With
    // the mover at counter 25 even its stored place is 4156 ahead of z 3844, yet the answer is
    // None.
    const Case cases[] = {
        {1, 1, 6000 - 156, 0, BlockContact::Beyond},
        {1, -1, 6000 - 156, 0, BlockContact::None},
        {1, 1, 6000 - 155, 0, BlockContact::OnTop},
        // A mover away from its rest is never Beyond: at counter 25 it
        // stands at z 4000, more than 155 ahead.
        {2, 1, 4000 - 156, 25, BlockContact::None},
        // At rest it is judged by its stored place.
        {2, 1, 8000 - 156, 0, BlockContact::Beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot * 10 + c.side);
        Block& b = h.block(c.slot);
        // Set in every case, since the level is not reloaded and the last case needs the mover
        // back at rest after counter 25.
        b.moveCounter = c.moveCounter;
        // Centred in x and at hover height, so that only the distance in z decides the answer.
        h.place(b.x - b.sizeX / 2, b.y + 150, c.z);
        h.craft.side = c.side;
        EXPECT_EQ(h.craft.collideBlock(&h.slot(c.slot), *h.rules), c.expected);
    }
}

TEST_F(CraftCollision, RidingMoversCarriesTheCraftAndItsEye) {
    ASSERT_TRUE(h.loadTestLevel("craft/movers.slv"));
    struct Case {
        const char* name;
        int slot;
        bool sideways;  // else it sinks
    };
    const Case cases[] = {{"sideways", 1, true}, {"down", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.restart();
        h.placeOn(c.slot);
        // The world stands still until a run has started, and the mover with it.
        h.startRun();
        const Vec3 start = h.craft.positionValue();
        const Vec3 eyeOffset = {h.craft.camera.eye.x - start.x, h.craft.camera.eye.y - start.y,
                                h.craft.camera.eye.z - start.z};
        const Block& b = h.block(c.slot);
        for (int i = 1; i <= 20; ++i) {
            h.step();
            const Vec3 now = moverPosition(b);
            // Fatal, because the position checks below mean nothing once the craft has lost the
            // block.
            ASSERT_EQ(h.craft.contactType, 0);
            EXPECT_EQ(h.craft.x - start.x, now.x - b.x);
            EXPECT_EQ(h.craft.y, now.y + 150);
            EXPECT_EQ(h.craft.z, start.z);
            // The eye keeps its offset to the craft.
            EXPECT_EQ(h.craft.camera.eye.x - h.craft.x, eyeOffset.x);
            EXPECT_EQ(h.craft.camera.eye.y - h.craft.y, eyeOffset.y);
            EXPECT_EQ(h.craft.camera.eye.z - h.craft.z, eyeOffset.z);
        }
        EXPECT_EQ(b.moveCounter, 20);
        if (c.sideways) {
            // 20 counts at about 20 units each; the tolerance of 1 allows for whole-number
            // positions.
            EXPECT_NEAR(h.craft.x - start.x, 400, 1);
        } else {
            EXPECT_NEAR(start.y - h.craft.y, 200, 1);
        }
    }
}

TEST_F(CraftCollision, PickUpWithinFiveHundredOfTheItemPoint) {
    ASSERT_TRUE(h.loadTestLevel("craft/item.slv"));
    // The item point is (19000, 350, 2000).
    struct Case {
        const char* name;
        int dx, dy, dz;
        int slot1, itemTimer;
        bool picked;
    };
    // The distance must be under 500: 286, 2, 410 gives the root of 249900, about 499.9, while
    // 300, 0, 400 gives exactly 500. A timer of 0 or less means the item is there.
    const Case cases[] = {
        {"499.9 away", 286, 2, 410, 0, 0, true},     {"500 away", 300, 0, 400, 0, 0, false},
        {"standing on it", 0, -200, 0, 0, 0, true},  {"already holding one", 0, 0, 0, 4, 0, false},
        {"item not back yet", 0, 0, 0, 0, 1, false}, {"item timer below 0", 0, 0, 0, 0, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.place(19000 + c.dx, 350 + c.dy, 2000 + c.dz);
        // Both are set anew because a pick-up in an earlier case leaves a mode in the slot and
        // 2500 on the timer.
        h.craft.modeSlot1 = c.slot1;
        h.slot(1).itemTimer = c.itemTimer;
        const BlockContact r = h.craft.collideBlock(&h.slot(1), *h.rules);
        // Picking up does not change the contact, which still follows from the height alone.
        EXPECT_TRUE(r == BlockContact::Clear || r == BlockContact::OnTop);
        if (c.picked) {
            EXPECT_GE(h.craft.modeSlot1, 1);
            EXPECT_LE(h.craft.modeSlot1, 6);
            EXPECT_EQ(h.slot(1).itemTimer, 2500);
        } else {
            EXPECT_EQ(h.craft.modeSlot1, c.slot1);
            EXPECT_EQ(h.slot(1).itemTimer, c.itemTimer);
        }
    }
}
