// The level index that lets the contact scan, the world step and the draw
// walks leave out slots: whatever it leaves out must be a slot that could
// give nothing, on any level a file can hold (unsorted, negative depths,
// movers reaching back or ahead, empty slots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/test_source.h"
#include "world/craft.h"
#include "world/craftstep.h"
#include "world/level.h"

namespace {

// view() passes the vector's own storage, so slots must not be resized or replaced while a view of
// it is in use.
struct RandomLevel {
    std::vector<LevelObject> slots;
    LevelView view() { return LevelView(slots.data(), static_cast<int>(slots.size())); }
};

// Both ends are included: between(0, 11) takes rand() % 12 and gives 0 to 11. hi must not lie
// below lo, since hi = lo - 1 would divide by zero.
int between(int lo, int hi) { return lo + std::rand() % (hi - lo + 1); }

void fill(RandomLevel& level, int count, bool sorted) {
    level.slots = std::vector<LevelObject>(static_cast<size_t>(count));
    int z = between(-5000, 5000);
    for (int i = 0; i < count; ++i) {
        LevelObject& s = level.slots[static_cast<size_t>(i)];
        // The depth moves on before the test for an empty slot, so a missing block still leaves
        // its gap. Sorted levels step by 0 to 3000 and never fall back; unsorted ones may step
        // back by up to 6000.
        z += sorted ? between(0, 3000) : between(-6000, 6000);
        if (std::rand() % 25 == 0) continue;  // a slot without a block
        // About one block in twenty gets a negative depth, so that its end z + sizeZ lies before
        // its start.
        int sizeZ = std::rand() % 20 == 0 ? -between(1, 4000) : between(0, 5000);
        s.kind = between(0, 11);
        s.block = new Block(Vec3{between(-3000, 3000), between(-2000, 2000), z},
                            Vec3{between(0, 3000), between(0, 1500), sizeZ}, s.kind, Vec3{1, 1, 1});
        if (std::rand() % 4 == 0) {
            Block& b = *s.block;
            // The | 1 makes endX odd and so never 0, the value that stands for a block without an
            // end position: -3000 becomes -2999.
            b.endX = between(-3000, 3000) | 1;
            b.endY = between(-2000, 2000);
            b.endZ = z + between(-20000, 20000);
            // A period of at least 1 makes the block count as a mover even when moving is drawn as
            // 0.
            b.movePeriod = between(1, 31);
            b.moving = between(-1, 1);
        }
    }
}

struct CraftState {
    int x, y, z, s_speed, eyeX, eyeY, eyeZ, slot1;
};
CraftState stateOf(const Craft& c) {
    return {c.x, c.y, c.z, c.s_speed, c.camera.eye.x, c.camera.eye.y, c.camera.eye.z, c.modeSlot1};
}
// Comparing bytes works because CraftState holds nothing but ints and so has no padding. A member
// of another type could bring padding bytes with arbitrary content, and equal states would then
// differ.
bool operator==(const CraftState& a, const CraftState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Tries the real contact code on every slot the index would leave out, and expects no contact and
// no change to craft or block. Every third level is unsorted; the fixed seed makes a failing round
// repeatable.
TEST(LevelIndex, SlotsBeforeTheScanStartGiveNothingWhereverTheirBlocksStand) {
    vt::TestSource source;
    ModeLevel noLevel;
    CraftRules rules(noLevel, source);
    std::srand(12345);
    for (int round = 0; round < 300; ++round) {
        RandomLevel level;
        fill(level, between(1, 60), round % 3 != 0);
        LevelIndex index;
        index.build(level.view());
        for (int probe = 0; probe < 20; ++probe) {
            // A sorted level starts its last block at 5000 + 60 * 3000 = 185000 at the deepest, so
            // the probes fall before, inside and beyond it.
            const int cz = between(-20000, 200000);
            const int first = index.firstScanSlot(cz);
            ASSERT_GE(first, 0);
            ASSERT_LE(first, static_cast<int>(level.slots.size()));
            for (int i = 0; i < first; ++i) {
                LevelObject& slot = level.slots[static_cast<size_t>(i)];
                if (!slot.block) continue;
                Block& b = *slot.block;
                const int full = b.movePeriod * 500;
                // These are the start, the first step, a third, the middle, the last step and the
                // end of the way. A period of 3 gives 0, 1, 500, 750, 1499 and 1500.
                const int counters[] = {0, 1, full / 3, full / 2, full - 1, full};
                for (int counter : counters) {
                    // Without a period full is 0 and the list holds 0, 1 and -1; for a block that
                    // stands still only 0 makes sense.
                    if (b.movePeriod == 0 && counter != 0) continue;
                    for (int side : {1, -1}) {
                        Craft craft;
                        craft.side = side;
                        craft.x = between(-4000, 4000);
                        craft.y = between(-3000, 3000);
                        craft.z = cz;
                        craft.prevX = craft.x + between(-300, 300);
                        craft.prevY = craft.y + between(-300, 300);
                        craft.prevZ = cz - between(0, 450);
                        b.moveCounter = counter;
                        const CraftState before = stateOf(craft);
                        const int moving = b.moving;
                        SCOPED_TRACE(testing::Message()
                                     << "round " << round << " slot " << i << " counter " << counter);
                        EXPECT_EQ(craft.collideBlock(&slot, rules), BlockContact::None);
                        EXPECT_TRUE(stateOf(craft) == before);
                        EXPECT_EQ(b.moving, moving);
                        EXPECT_EQ(b.moveCounter, counter);
                    }
                }
                b.moveCounter = 0;
            }
        }
    }
}

// Checks both sides of the answer: no block behind last starts before the limit or has a negative
// depth, and last itself is such a block. An answer that is merely too late therefore fails as
// well.
TEST(LevelIndex, SlotsAfterTheDrawStartNeitherDrawNorStopAWalk) {
    std::srand(777);
    for (int round = 0; round < 300; ++round) {
        RandomLevel level;
        fill(level, between(1, 60), round % 3 != 0);
        LevelIndex index;
        index.build(level.view());
        const int count = static_cast<int>(level.slots.size());
        for (int probe = 0; probe < 20; ++probe) {
            const long long limit = between(-20000, 200000);
            const int last = index.lastSlotStartingBefore(limit);
            // -1 means that no slot needs drawing, and the loop below then checks the whole level.
            ASSERT_GE(last, -1);
            ASSERT_LT(last, count);
            for (int i = last + 1; i < count; ++i) {
                const Block* b = level.slots[static_cast<size_t>(i)].block;
                if (!b) continue;
                EXPECT_GE(b->z, limit) << "slot " << i;
                EXPECT_GE(b->sizeZ, 0) << "slot " << i;
            }
            if (last >= 0) {
                const Block* b = level.slots[static_cast<size_t>(last)].block;
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(b->z < limit || b->sizeZ < 0);
            }
        }
    }
}

// A plain pass over the slots gives the expected lists. Kind and period are drawn independently,
// so a slot can stand in both.
TEST(LevelIndex, ListsTheMoversAndHurtBlocksInLevelOrder) {
    std::srand(99);
    RandomLevel level;
    fill(level, 200, true);
    LevelIndex index;
    index.build(level.view());
    std::vector<int> movers, hurt;
    for (int i = 0; i < 200; ++i) {
        const LevelObject& s = level.slots[static_cast<size_t>(i)];
        if (!s.block) continue;
        if (s.block->movePeriod != 0) movers.push_back(i);
        if (s.kind == BlockKind::Hurt) hurt.push_back(i);
    }
    EXPECT_EQ(index.movers(), movers);
    EXPECT_EQ(index.hurtSlots(), hurt);
}

TEST(LevelIndex, OnALongLaneTheWalksStartNearTheCraft) {
    RandomLevel level;
    level.slots = std::vector<LevelObject>(8000);
    for (int i = 0; i < 8000; ++i)
        level.slots[static_cast<size_t>(i)].block =
            new Block(Vec3{1000, 0, i * 1000}, Vec3{2000, 500, 1000}, 0, Vec3{1, 1, 1});
    LevelIndex index;
    index.build(level.view());
    // Slot i covers i * 1000 to (i + 1) * 1000. Depth 7000500 lies inside slot 7000, and slot 6999
    // ended 500 before it.
    EXPECT_EQ(index.firstScanSlot(7000 * 1000 + 500), 7000);
    // The limit is 7200500: slot 7200 starts at 7200000, before it, and slot 7201 at 7201000,
    // behind it.
    EXPECT_EQ(index.lastSlotStartingBefore(7000 * 1000 + 500 + 200000), 7200);
    EXPECT_EQ(index.firstScanSlot(0), 0);
    EXPECT_EQ(index.lastSlotStartingBefore(0), -1);

    LevelIndex whole;
    // Built with false the index leaves nothing out: the scan starts at slot 0 even for depth
    // 7000000, and the draw at the last slot even for limit 0.
    whole.build(level.view(), false);
    EXPECT_EQ(whole.firstScanSlot(7000 * 1000), 0);
    EXPECT_EQ(whole.lastSlotStartingBefore(0), 7999);
    EXPECT_TRUE(whole.movers().empty());
}
