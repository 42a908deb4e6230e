// The ball game on a launcher: the serve, the side walls, the paddle's three
// variants with their dead zones and look-ahead, the spin from the paddle and
// from the player's bat, the bounces off other blocks, and the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/soundids.h"
#include "singleplayer/opponents.h"
#include "singleplayer/single_rules.h"
#include "support/opponent_fixtures.h"

namespace {
using vt::SlotLevel;

// The court: a launcher from x -3000 to 3000 and z 0 to 30000 with its
// paddle at x 100, z 28000.
class BallGame : public vt::OpponentTest {
protected:
    SlotLevel level{{BlockKind::Plain, 3000, 0, 0, 6000, 500, 30000}};
    Craft player;
    void SetUp() override {
        vt::OpponentTest::SetUp();
        useVariant(0);
        player.x = 100;
        player.y = 150;
        player.z = 2000;
        player.campaign().lives = 6;
        player.campaign().specialState = BallGameRunning;
    }
    void useVariant(int variant) {
        Block& l = level.block(0);
        l.flags = BlockFlag::Launcher;
        l.endX = 100;
        l.endY = 28000;
        l.endZ = variant;
    }
    // A ball that the next step's move puts at (x, z), moving (vx, vz).
    void ballMovingTo(int x, int z, int vx, int vz, int spin = 0) {
        if (!ball) spawnBall(level.slot(0));
        ball->pos = Vec3{x - vx, 200, z - vz};
        for (Vec3& t : ball->trail) t = ball->pos;
        ball->vx = vx;
        ball->vz = vz;
        ball->spin = spin;
    }
    void step() { stepBallGame(&player, level.level); }
};
}  // namespace

TEST_F(BallGame, TheServe) {
    for (uint32_t ticks : {1000u, 1001u}) {
        SCOPED_TRACE(ticks);
        releaseBall();
        source.now = ticks;
        spawnBall(level.slot(0));
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->pos.x, 100);
        EXPECT_EQ(ball->pos.y, 200);
        EXPECT_EQ(ball->pos.z, 27300);
        EXPECT_EQ(ball->trail[4].z, 27300);
        EXPECT_EQ(paddleX, 100);
        // A second launcher touched while it runs starts nothing.
        Ball* first = ball;
        spawnBall(level.slot(0));
        EXPECT_EQ(ball, first);
        // The first step moves it by nothing and serves it toward the player.
        step();
        EXPECT_EQ(ball->pos.z, 27300);
        EXPECT_EQ(ball->vz, -200);
        EXPECT_EQ(ball->vx, ticks % 2 ? -20 : 20);
        step();
        EXPECT_EQ(ball->pos.z, 27100);
        EXPECT_EQ(ball->pos.x, 100 + ball->vx);
        EXPECT_EQ(ball->trail[0].z, 27300);
    }
}

TEST_F(BallGame, TheSideWalls) {
    struct Case {
        const char* what;
        int x, vx;  // where the move puts it, and its speed
        int xAfter, vxAfter;
        int pongs;
    };
    const Case cases[] = {
        {"150 inside the +x face", 2850, 30, 2800, -30, 1},
        {"beyond the +x face, slow", 3050, -5, 2800, -10, 1},
        {"201 inside", 2799, 30, 2799, 30, 0},
        {"150 inside the -x face", -2850, -30, -2800, 30, 1},
        {"beyond the -x face, slow", -3050, 5, -2800, 10, 1},
        {"beyond the -x face, fast", -3050, 40, -2800, -40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ballMovingTo(c.x, 15000, c.vx, -200);
        sounds.clear();
        step();
        EXPECT_EQ(ball->pos.x, c.xAfter);
        EXPECT_EQ(ball->vx, c.vxAfter);
        // Every turn is heard, as the first pong on any free channel.
        EXPECT_EQ(sounds.heard, (std::vector<vt::HeardSounds::Sound>(c.pongs, {SndPong1, -1})));
    }
}

// Where the paddle moves from x 100, by variant, with the ball mid-court
// (or as near as the case says) and no spin unless given.
TEST_F(BallGame, ThePaddlesDeadZonesAndLookAhead) {
    struct Case {
        const char* what;
        int variant, paddle;
        int x, z, vx, spin;
        int paddleAfter;
    };
    const Case cases[] = {
        {"easy: 182 to -x", 0, 100, -82, 15000, 0, 0, 100},
        {"easy: 183 to -x", 0, 100, -83, 15000, 0, 0, 19},
        {"easy: 182 to +x", 0, 100, 282, 15000, 0, 0, 100},
        {"easy: 183 to +x", 0, 100, 283, 15000, 0, 0, 181},
        {"medium: 120 off", 1, 100, -20, 15000, 0, 0, 100},
        {"medium: 121 off", 1, 100, -21, 15000, 0, 0, 5},
        {"medium: aims 10 steps ahead", 1, 100, 100, 15000, 50, 0, 195},
        {"medium: no look-ahead with spin", 1, 100, 100, 15000, 50, 1, 100},
        {"medium: no look-ahead within 3000", 1, 100, 100, 25500, 50, 0, 100},
        {"medium: the look-ahead turns at the wall", 1, 2950, 2000, 15000, 100, 0, 2855},
        {"hard 3500 away: 120 off", 2, 100, -20, 24500, 0, 0, 100},
        {"hard 3500 away: 121 off", 2, 100, -21, 24500, 0, 0, 3},
        {"hard 1750 away: 115 off", 2, 100, 215, 26250, 0, 0, 100},
        {"hard 1750 away: 116 off", 2, 100, 216, 26250, 0, 0, 197},
        {"hard: aims 20 steps ahead, with spin too", 2, 100, 100, 15000, 30, 2, 197},
        {"another difficulty moves as hard", 5, 100, -21, 24500, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        releaseBall();
        useVariant(c.variant);
        ballMovingTo(c.x, c.z, c.vx, -200, c.spin);
        paddleX = c.paddle;
        step();
        EXPECT_EQ(paddleX, c.paddleAfter);
    }
}

// The look-ahead turns the predicted point at the faces of the blocks after
// the launcher, and only those.
TEST_F(BallGame, TheLookAheadMeetsBlocksAfterTheLauncher) {
    SlotLevel after(
        {{BlockKind::Plain, 3000, 0, 0, 6000, 500, 30000}, {BlockKind::Plain, 2000, 5000, 16000, 1000, 500, 2000}});
    SlotLevel before(
        {{BlockKind::Plain, 2000, 5000, -2000, 1000, 500, 2000}, {BlockKind::Plain, 3000, 0, 0, 6000, 500, 30000}});
    for (SlotLevel* l : {&after, &before}) {
        releaseBall();
        const int launcher = l == &after ? 0 : 1;
        // The before-level's block lies in the court only by its x/z
        // footprint moved: put it there for the test.
        if (l == &before) l->block(0).z = 16000;
        l->block(launcher).endX = 100;
        l->block(launcher).endY = 28000;
        spawnBall(l->slot(launcher));
        ball->pos = Vec3{0, 200, 15000};
        ball->vx = 100;
        ball->vz = 200;
        // (1000, 17000) after 10 steps, mirrored at the block's -x face 1000.
        EXPECT_EQ(predictBallX(l->view(), launcher, 10), l == &after ? 800 : 1000);
    }
}

TEST_F(BallGame, SpinFromThePaddle) {
    struct Case {
        const char* what;
        int variant;
        uint32_t ticks;
        int x, vx, spin;
        int vxAfter, spinAfter;  // after the return, before the spin's own step
    };
    const Case cases[] = {
        {"easy: fast ball slowed, spin gone", 0, 1000, 100, 40, 2, 23, 0},
        {"easy: spin kept on a tick of 3", 0, 999, 100, 40, 2, 23, 2},
        {"easy: slow ball kept", 0, 1000, 100, 20, 2, 20, 0},
        {"medium: the paddle's move gives spin", 1, 1000, 300, 0, 0, 0, 1},
        {"medium: at most 2", 1, 1000, 300, 0, 3, 0, 2},
        {"medium: no move, no spin", 1, 1000, 100, 0, 0, 0, 0},
        {"hard: the paddle's move gives spin", 2, 1000, 300, 0, 4, 0, 5},
        {"hard: not on a tick of 3", 2, 999, 300, 0, 4, 0, 4},
        {"another difficulty gives none", 7, 1000, 300, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        releaseBall();
        useVariant(c.variant);
        source.now = c.ticks;
        // Arriving at the paddle: within 250 of its z.
        ballMovingTo(c.x, 27600, c.vx, 200, c.spin);
        paddleX = 100;
        step();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->vz, -200);
        EXPECT_EQ(ball->pos.z, 28000 - 450);
        EXPECT_EQ(ball->spin, c.spinAfter);
        EXPECT_EQ(ball->vx, c.vxAfter + c.spinAfter);
    }
}

TEST_F(BallGame, SpinFromTheBat) {
    struct Case {
        const char* what;
        bool left, right;
        int spin, spinAfter;
    };
    const Case cases[] = {
        {"Left2", true, false, 0, -1},      {"Right2", false, true, 0, 1},      {"Left2 at -5", true, false, -5, -5},
        {"both at -5", true, true, -5, -4}, {"Right2 at 5", false, true, 5, 5}, {"both at 0", true, true, 0, -1},
        {"neither", false, false, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.releaseKeys();
        player.setKey(settings[SetLeft2], c.left);
        player.setKey(settings[SetRight2], c.right);
        // Arriving at the bat, 600 to its side (within 450 + 219).
        ballMovingTo(700, 2400, 0, -200, c.spin);
        paddleX = 700;
        step();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->vz, 200);
        EXPECT_EQ(ball->pos.z, 2000 + 450);
        EXPECT_EQ(ball->spin, c.spinAfter);
        EXPECT_EQ(ball->vx, c.spinAfter);
    }
    // 670 to the side it passes the bat.
    player.releaseKeys();
    ballMovingTo(770, 2400, 0, -200);
    paddleX = 770;
    step();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->vz, -200);
}

// A block in the court bounces the ball whatever its height, and the far
// face puts it back 200 inside itself.
TEST_F(BallGame, BlocksInTheCourtBounceIt) {
    for (int top : {100000, -100000}) {
        SCOPED_TRACE(top);
        SlotLevel court(
            {{BlockKind::Plain, 3000, 0, 0, 6000, 500, 30000}, {BlockKind::Plain, 1000, top, 10000, 2000, 500, 1000}});
        court.block(0).endX = 100;
        court.block(0).endY = 28000;
        releaseBall();
        spawnBall(court.slot(0));
        // Toward the player over its far face (z 11000).
        ball->trail[0] = Vec3{0, 200, 10900};
        ball->pos = Vec3{0, 200, 10700};
        ball->vz = -200;
        ball->vx = 1;
        sounds.clear();
        stepBallGame(&player, court.level);
        EXPECT_EQ(ball->vz, 200);
        EXPECT_EQ(ball->pos.z, 11000 - 200 + 200);
        EXPECT_EQ(sounds.count(SndPong1), 1);
        // Away from the player over its near face (z 10000).
        ball->trail[0] = Vec3{0, 200, 9500};
        ball->pos = Vec3{0, 200, 9900};
        ball->vz = 200;
        stepBallGame(&player, court.level);
        EXPECT_EQ(ball->vz, -200);
        EXPECT_EQ(ball->pos.z, 10000 - 200 - 200);
        EXPECT_EQ(sounds.count(SndPong1), 2);
        // Across its +x face (x 1000), moving to -x.
        ball->trail[0] = Vec3{1300, 200, 10500};
        ball->pos = Vec3{1100, 200, 10500};
        ball->vx = -200;
        ball->vz = -1;
        stepBallGame(&player, court.level);
        EXPECT_EQ(ball->vx, 200);
        EXPECT_EQ(ball->pos.x, 1000 + 200 + 200);
        EXPECT_EQ(sounds.count(SndPong1), 3);
    }
}

TEST_F(BallGame, WonAndLost) {
    // Past the player: a life, even before any checkpoint.
    ballMovingTo(2500, 2040, 0, -200);
    paddleX = 100;
    player.x = -2000;
    step();
    EXPECT_EQ(ball, nullptr);
    EXPECT_EQ(paddleX, -1000);
    EXPECT_EQ(player.campaign().lives, 5);
    EXPECT_EQ(player.campaign().specialState, BallGameOver);
    // Past the paddle: won, the lives as they were.
    player.campaign().specialState = BallGameRunning;
    ballMovingTo(2500, 27960, 0, 200);
    paddleX = -2000;
    step();
    EXPECT_EQ(ball, nullptr);
    EXPECT_EQ(paddleX, -1000);
    EXPECT_EQ(player.campaign().lives, 5);
    EXPECT_EQ(player.campaign().specialState, BallGameOver);
    // Without a ball nothing happens.
    step();
    EXPECT_EQ(player.campaign().specialState, BallGameOver);
}
