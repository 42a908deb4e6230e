// The test level built by the level builder, read back by the game's reader.
#include <gtest/gtest.h>

#include <string>

#include "support/testdir.h"
#include "world/level.h"

namespace {

const std::string source = VANTREL_SOURCE_DIR;

class TestLevel : public EmptyDirTest {
protected:
    LevelObject* slots = nullptr;
    int count = 0;
    MedalTimes medals;
    // Two of the three tests read no level, so freeLevel also runs with the initial nullptr and 0;
    // keep those initialisers.
    void TearDown() override {
        freeLevel(slots, count);
        EmptyDirTest::TearDown();
    }
};

TEST_F(TestLevel, CommittedFileIsTheBuildersOutput) {
    ASSERT_EQ(vt::run("python3 '" + source + "/tools/levelbuilder.py' '" + source +
                      "/tests/levels/world_test.txt' built.slv > /dev/null"),
              0);
    std::string built = vt::readFile("built.slv");
    // Two empty strings would compare equal below, so an empty build has to fail on its own.
    EXPECT_FALSE(built.empty());
    EXPECT_EQ(built, vt::readFile(source + "/tests/levels/world_test.slv"))
        << "rebuild tests/levels with: python3 tools/levelbuilder.py --dir tests/levels";
}

TEST_F(TestLevel, HoldsWhatTheModesNeed) {
    ASSERT_EQ(readLevelFile((source + "/tests/levels/world_test.slv").c_str(), &slots, &count, &medals), LevelReadOk);
    EXPECT_EQ(medals.goldMs, 60000);
    EXPECT_EQ(medals.bronzeMs, 90000);
    bool kinds[12] = {};
    int markers = 0, movers = 0, startMovers = 0, touchMovers = 0, linksInRange = 0, ownTextures = 0;
    bool behind = false, moveButEndX0 = false;
    for (int i = 0; i < count; i++) {
        const Block& b = *slots[i].block;
        // Neighbours may share a z but not step back: 0, 1000, 1000 passes, while 0, 1000, 500
        // fails at slot 2.
        if (i > 0) {
            EXPECT_LE(slots[i - 1].block->z, b.z) << "slot " << i;
        }
        // The kind indexes kinds and blockKindTextures below, so a bad one has to stop the test
        // and not just be noted.
        ASSERT_TRUE(BlockKind::valid(slots[i].kind));
        kinds[slots[i].kind] = true;
        const int markerBits = BlockFlag::Launcher | BlockFlag::Checkpoint | BlockFlag::RivalTrigger |
                               BlockFlag::BonusTrigger | BlockFlag::PowerupItem;
        if (BlockFlag::has(b.flags, markerBits)) {
            EXPECT_NE(b.endX, 0) << "slot " << i;
            markers++;
        }
        if (b.movePeriod) {
            movers++;
            if (b.moving == -1) startMovers++;
            if (BlockFlag::has(b.flags, BlockFlag::Touch)) touchMovers++;
            if (b.endZ < b.z) behind = true;
        }
        // A block flagged Move whose endX is 0 is expected to have movePeriod 0, which keeps it
        // out of the movers counted above.
        if (BlockFlag::has(b.flags, BlockFlag::Move) && b.endX == 0) moveButEndX0 = b.movePeriod == 0;
        if (BlockFlag::has(b.flags, BlockFlag::Link)) {
            EXPECT_LT(BlockFlag::linkIndex(b.flags), count);
            linksInRange++;
        }
        const KindTextures& k = blockKindTextures[slots[i].kind];
        // A block with both textures differing from its kind's still counts once, and exactly one
        // block may differ at all.
        if (b.sideTexture != k.sideTexture || b.topTexture != k.topTexture) ownTextures++;
    }
    for (int k = 0; k < 12; k++) EXPECT_TRUE(kinds[k]) << "kind " << k;
    EXPECT_EQ(markers, 5);
    EXPECT_GE(movers, 5);
    EXPECT_GE(startMovers, 2);
    EXPECT_GE(touchMovers, 2);
    EXPECT_TRUE(behind);
    EXPECT_TRUE(moveButEndX0);
    EXPECT_GE(linksInRange, 5);
    EXPECT_EQ(ownTextures, 1);
    // The loop: two blocks that link to each other.
    bool loop = false;
    // Follows each link one hop and asks whether the target links back: if slot 3 links to 7 and
    // slot 7 to 3, i = 3 already sets loop. Longer rings don't count.
    for (int i = 0; i < count; i++) {
        const Block& b = *slots[i].block;
        if (!BlockFlag::has(b.flags, BlockFlag::Link)) continue;
        const Block& t = *slots[BlockFlag::linkIndex(b.flags)].block;
        if (BlockFlag::has(t.flags, BlockFlag::Link) && BlockFlag::linkIndex(t.flags) == i) loop = true;
    }
    EXPECT_TRUE(loop);
}

TEST_F(TestLevel, BuilderRefusesWhatTheGameCannotUse) {
    const struct {
        const char* text;
    } cases[] = {
        {"medals 1 2 3\n"},                                     // no blocks
        {"block plain 1000 0 0 2000 500 1000 checkpoint\n"},    // marker at x 0
        {"block plain 1000 0 0 2000 500 1000 link=nowhere\n"},  // unknown link
        {"block twelve 1000 0 0 2000 500 1000\n"},              // unknown kind
        {"block 12 1000 0 0 2000 500 1000\n"},
        {"block plain 1000 0 0 2000 500 1000 move period=32\n"},
        {"block plain 1000 0 0 2000 500 1000 target=goal\n"},  // not a change kind
    };
    // The cases share one folder, with bad.txt rewritten for each. A refusal needs both a non-zero
    // exit and no bad.slv, so output left behind by a failing build is caught too.
    for (const auto& c : cases) {
        vt::writeFile("bad.txt", c.text);
        EXPECT_NE(vt::run("python3 '" + source + "/tools/levelbuilder.py' bad.txt bad.slv 2> /dev/null"), 0) << c.text;
        EXPECT_FALSE(vt::fileExists("bad.slv")) << c.text;
    }
}

}  // namespace
