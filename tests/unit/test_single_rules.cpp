// The campaign player's rules without drawing: the checkpoint gate, the
// trigger window, the goal's storing rule and the progress bar's measures.
#include <gtest/gtest.h>

#include <cstring>

#include "singleplayer/single_rules.h"

namespace {
Block markerBlock(int flags, int endY) {
    Block b(Vec3{2000, 500, 10000}, Vec3{3000, 500, 20000}, 0, Vec3{1, 1, 1});
    b.flags = flags;
    b.endX = 500;
    b.endY = endY;
    return b;
}
}  // namespace

TEST(CampaignRules, CheckpointGateLimits) {
    const Block b = markerBlock(BlockFlag::Checkpoint, 15000);  // x -1000 .. 2000, top 500
    struct Case {
        int x, y, z;
        bool passed;
    };
    const Case cases[] = {
        {500, 650, 15000, true},                                // on the block at the gate
        {500, 400, 15000, true},                                // 100 below the top
        {500, 399, 15000, false},                               // 101 below
        {500, 2200, 15000, true},                               // 1700 above
        {500, 2201, 15000, false}, {2000, 650, 15000, false},   // on the +x edge
        {1999, 650, 15000, true},  {-1000, 650, 15000, false},  // on the -x edge
        {-999, 650, 15000, true},  {500, 650, 14999, false},    // before the gate
        {500, 650, 40000, true},                                // long after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkpointGatePassed(b, c.x, c.y, c.z), c.passed) << c.x << " " << c.y << " " << c.z;
    EXPECT_TRUE(isCheckpointMarker(b));
    Block unmarked = b;
    unmarked.endX = 0;
    EXPECT_FALSE(isCheckpointMarker(unmarked));
    EXPECT_FALSE(isCheckpointMarker(markerBlock(BlockFlag::Launcher, 15000)));
}

TEST(CampaignRules, TriggerWindow) {
    const Block b = markerBlock(BlockFlag::RivalTrigger, 50000);
    EXPECT_FALSE(inTriggerWindow(b, 30000));  // 20000 ahead
    EXPECT_TRUE(inTriggerWindow(b, 29999));
    EXPECT_TRUE(inTriggerWindow(b, 25001));  // 24999 ahead
    EXPECT_FALSE(inTriggerWindow(b, 25000));
    EXPECT_FALSE(inTriggerWindow(b, 60000));
}

TEST(CampaignRules, CheckpointsInLevelOrder) {
    LevelObject slots[4];
    slots[0].block = new Block(markerBlock(0, 0));
    slots[1].block = new Block(markerBlock(BlockFlag::Checkpoint, 12000));
    slots[2].block = new Block(markerBlock(BlockFlag::Checkpoint | BlockFlag::Launcher, 31000));
    slots[3].block = new Block(markerBlock(BlockFlag::Checkpoint, 45000));
    slots[3].block->endX = 0;  // not a marker
    int32_t count = -1;
    int32_t* list = listCheckpoints(slots, 4, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], 12000);
    EXPECT_EQ(list[1], 31000);
    delete[] list;
    EXPECT_EQ(checkpointBlock(slots, 4, 2), slots[2].block);
    EXPECT_EQ(checkpointBlock(slots, 4, 3), nullptr);
    EXPECT_EQ(checkpointBlock(slots, 4, 0), nullptr);
    EXPECT_EQ(listCheckpoints(slots, 1, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(CampaignRules, GoalStoresByLivesThenTime) {
    CampaignLevel levels[3];
    std::memset(levels, 0, sizeof levels);
    for (CampaignLevel& l : levels) l.recordTimeMs = NoCampaignTime;
    int32_t progress = 1;
    struct Finish {
        int lives;
        uint32_t ms;
        uint32_t storedMs;
        int storedLives;
        int progress;
    };
    // Level 1, the frontier, never finished.
    const Finish finishes[] = {
        {6, 60000, 60000, 5, 2},                           // stored, and the frontier moves on
        {6, 61000, 60000, 5, 2},                           // slower with as many lives: nothing
        {6, 60000, 60000, 5, 2},                           // an equal time is stored again
        {6, 59000, 59000, 5, 2}, {5, 10000, 59000, 5, 2},  // faster with fewer lives: nothing
        {7, 90000, 90000, 6, 2},                           // the bonus life: more lives beat any time
    };
    for (const Finish& f : finishes) {
        storeCampaignFinish(levels, 3, 1, &progress, f.lives, f.ms);
        EXPECT_EQ(levels[1].recordTimeMs, f.storedMs) << f.lives << " " << f.ms;
        EXPECT_EQ(levels[1].livesLeft, f.storedLives) << f.lives << " " << f.ms;
        EXPECT_EQ(progress, f.progress);
    }
    // A level behind the frontier leaves the progress alone; a finish with 1
    // life on a never finished level is stored (0 lives left).
    storeCampaignFinish(levels, 3, 0, &progress, 1, 123456);
    EXPECT_EQ(levels[0].recordTimeMs, 123456u);
    EXPECT_EQ(levels[0].livesLeft, 0);
    EXPECT_EQ(progress, 2);
    // A skipped level: its mark is cleared and the progress stays.
    levels[2].skipped = 1;
    progress = 3;
    storeCampaignFinish(levels, 3, 2, &progress, 4, 5000);
    EXPECT_EQ(levels[2].skipped, 0);
    EXPECT_EQ(levels[2].livesLeft, 3);
    EXPECT_EQ(progress, 3);
    // Outside the list: nothing.
    storeCampaignFinish(levels, 3, 3, &progress, 6, 1);
    storeCampaignFinish(levels, 3, -1, &progress, 6, 1);
    EXPECT_EQ(progress, 3);
    // A stored lives count at the top of its range does not overflow.
    levels[0].livesLeft = INT32_MAX;
    storeCampaignFinish(levels, 3, 0, &progress, 6, 1);
    EXPECT_EQ(levels[0].livesLeft, INT32_MAX);
}

TEST(CampaignRules, ProgressBarAndTicks) {
    EXPECT_FLOAT_EQ(progressBarLength(0, 50000, 500), 0.006f);
    EXPECT_FLOAT_EQ(progressBarLength(0, 50000, 50001), 0.6f);
    EXPECT_FLOAT_EQ(progressBarLength(0, 50000, 50000), 0.6f);
    EXPECT_FLOAT_EQ(progressBarLength(1000, 50000, 0), 0.0f);
    EXPECT_FLOAT_EQ(progressBarLength(1000, 1000, 5000), 0.0f);
    EXPECT_FLOAT_EQ(progressBarLength(1000, 500, 5000), 0.0f);
    EXPECT_FLOAT_EQ(checkpointTickX(0, 50000, 25000), 0.5f);
    EXPECT_FLOAT_EQ(checkpointTickX(0, 50000, 60000), 0.92f);   // not clamped to the bar
    EXPECT_FLOAT_EQ(checkpointTickX(7000, 7000, 7000), -1.0f);  // no span: no tick
    EXPECT_EQ(ballGameBanner(0), 1);
    EXPECT_EQ(ballGameBanner(1), 2);
    EXPECT_EQ(ballGameBanner(2), 3);
    EXPECT_EQ(ballGameBanner(-4), 3);
}
