// What the opponents draw in the campaign player's view: the rival with its
// damage smoke, the bonus craft's star opaque and faded, the route plan in
// debug mode, and the ball game with the paddle and the ball's trail; with
// screenshots.
#include <gtest/gtest.h>

#include <string>

#include "engine/gamestate.h"
#include "engine/settings.h"
#include "gl/picture.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/opponents.h"
#include "singleplayer/rival_route.h"
#include "singleplayer/single.h"
#include "support/gl_window.h"
#include "support/test_source.h"
#include "support/testdir.h"
#include "world/modepieces.h"

namespace {
// A wide lane of four blocks with a raised block on it, a gap and a launcher
// of difficulty 1 further on.
const char* const CourseLevel =
    "block plain 4000 0 0 8000 500 30000\n"
    "block plain 4000 0 30000 8000 500 12000\n"
    "block plain 1500 1800 38000 1000 1200 1500\n"
    "block plain 4000 0 46000 8000 500 14000\n"
    "block plain 4000 0 60000 8000 500 14000\n"
    "block plain 4500 -500 80000 9000 500 30000 launcher marker=10,108000 difficulty=1\n"
    "block goal 4000 0 120000 8000 500 4000\n";

using vt::Picture;

bool yellow(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; }
bool green(const unsigned char* p) { return p[1] > 130 && p[0] < 90 && p[2] < 90; }
bool white(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }

class OpponentsDraw : public ArtScreensTest {
protected:
    Single* mode = nullptr;
    vt::TestSource source;
    void SetUp() override {
        ArtScreensTest::SetUp();
        settings[SetShadows] = 0;
        settings[SetGlow] = 0;
        setOpponentSource(&source);
        source.now = 5000;
        // Numbers for the smoke's sizes and places, the same in every run.
        unsigned n = 12345;
        for (int i = 0; i < 4000; ++i) source.numbers.push_back(static_cast<int>((n = n * 1103515245u + 12345u) >> 8));
        screens[ScreenSingle] = mode = new Single();
        vt::writeFile("course.txt", CourseLevel);
        ASSERT_EQ(
            vt::run("python3 '" VANTREL_SOURCE_DIR "/tools/levelbuilder.py' course.txt maps/s-course.slv > /dev/null"),
            0);
        ASSERT_EQ(mode->loadLevel("maps/s-course.slv"), 0);
        mode->enter();
        currentScreen = mode;
    }
    void TearDown() override {
        debugMode = false;
        wireframe = false;
        resetOpponents();
        releaseBall();
        rivalBlockIndex = bonusBlockIndex = -1;
        setOpponentSource(nullptr);
        ArtScreensTest::TearDown();
    }
    Picture draw(const std::string& shot = "") { return vt::drawPicture(mode, shot); }
    // A computer craft standing on slot 0 at (x, z), seen from the player's
    // start.
    void place(Craft& c, int x, int z, int side) {
        c.x = c.prevX = x;
        c.y = c.prevY = 150;
        c.z = c.prevZ = z;
        c.f_speed = c.s_speed = c.v_speed = 0;
        c.side = side;
        c.health = 100;
        for (SmokePuff& p : c.puffs) p = SmokePuff{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    }
};
}  // namespace

// The smoke thickens in steps of 9 health: none at 87 and above, one puff at
// 86, ten at 5 and below (the last on the jump burst's puff).
TEST_F(OpponentsDraw, TheRivalsSmoke) {
    struct Case {
        int health, puffs;
    };
    const Case cases[] = {{100, 0}, {95, 0}, {87, 0}, {86, 1}, {77, 2}, {14, 9}, {5, 10}, {1, 10}};
    for (const Case& c : cases) {
        place(rival, 0, 4000, RivalSide);
        rival.health = c.health;
        EXPECT_EQ(renewDamageSmoke(rival, source), c.puffs) << c.health;
    }
    // Each puff lives 250 to 850 ms: drawn again at the same ticks, nothing
    // is renewed.
    place(rival, 0, 4000, RivalSide);
    rival.health = 30;
    renewDamageSmoke(rival, source);
    const SmokePuff first = rival.puffs[0];
    EXPECT_GE(first.expiry, 5000 + 250);
    EXPECT_LE(first.expiry, 5000 + 850);
    renewDamageSmoke(rival, source);
    EXPECT_EQ(rival.puffs[0].expiry, first.expiry);
}

TEST_F(OpponentsDraw, TheRival) {
    Picture none = draw();
    place(rival, 600, 2500, RivalSide);
    rivalActive = true;
    Picture healthy = draw("opponents-rival");
    EXPECT_GT(healthy.differences(none), 1500);
    // Damaged: redder, and smoking.
    rival.health = 30;
    Picture damaged = draw("opponents-rival-smoking");
    EXPECT_GT(damaged.differences(healthy), 500);
    // Its trigger's waiting model is not drawn while it is in play, and it
    // is not drawn out of play.
    rivalActive = false;
    EXPECT_EQ(draw().differences(none), 0);
}

// The star is opaque while the bonus craft can be caught and blended while
// it is faded; with wireframe on, blending stays on after a faded star.
TEST_F(OpponentsDraw, TheBonusCraftFades) {
    Picture none = draw();
    place(bonusCraft, -600, 4000, BonusSide);
    bonusActive = true;
    Picture star = draw("opponents-bonus");
    EXPECT_GT(star.differences(none), 1000);
    bonusCraft.computer().fadeCountdown = 50;
    Picture faded = draw("opponents-bonus-faded");
    EXPECT_GT(faded.differences(star), 300);
    // The faded star adds to the picture: where the opaque one is red, the
    // blended one lets the background through.
    long opaqueBlue = star.sum(2, 0, 0, vt::PictureWidth, vt::PictureHeight);
    long fadedBlue = faded.sum(2, 0, 0, vt::PictureWidth, vt::PictureHeight);
    EXPECT_GT(fadedBlue, opaqueBlue);

    const ModeLevel& level = mode->modeLevel;
    glDisable(GL_BLEND);
    drawOpponents(level);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    wireframe = true;
    drawOpponents(level);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
    bonusCraft.computer().fadeCountdown = 0;
    drawOpponents(level);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// In debug mode: the rival's slot in yellow, the targets in green, the
// obstacles in white, and the rival's keys and reaches.
TEST_F(OpponentsDraw, TheRouteInDebugMode) {
    place(rival, 1500, 33000, RivalSide);
    mode->craft.z = 26000;
    mode->craft.camera.eye.z = 20000;
    rivalActive = true;
    rivalBlockIndex = 1;
    rival.f_speed = 300;
    planRoute(rival, -1, mode->level());
    ASSERT_NE(routeTarget, nullptr);
    ASSERT_NE(nearObstacles[0], nullptr);
    steerOpponent(rival, 1, mode->craft, mode->level());
    Picture plain = draw();
    debugMode = true;
    Picture debug = draw("opponents-route-debug");
    const int W = vt::PictureWidth, H = vt::PictureHeight;
    EXPECT_GT(debug.count(0, 0, W, int(0.8 * H), yellow), plain.count(0, 0, W, int(0.8 * H), yellow) + 50);
    EXPECT_GT(debug.count(0, 0, W, int(0.8 * H), green), plain.count(0, 0, W, int(0.8 * H), green) + 50);
    EXPECT_GT(debug.count(0, 0, W, int(0.8 * H), white), plain.count(0, 0, W, int(0.8 * H), white) + 50);

    // Only the bonus craft in play, the rival's slot left from a longer
    // level: its targets are shown, the stale slot is not looked up.
    rivalActive = false;
    place(bonusCraft, -600, 33000, BonusSide);
    bonusActive = true;
    rivalBlockIndex = 5000;
    draw("opponents-route-debug-bonus");
    rivalBlockIndex = mode->objectCount;
    draw();
}

// The ball game: the paddle at the far end, the ball, and while it spins a
// trail of five shrinking rings.
TEST_F(OpponentsDraw, TheBallGame) {
    mode->craft.x = 0;
    mode->craft.z = 82000;
    mode->craft.camera.eye = Vec3{0, 1800 - 500, 76000};
    mode->craft.campaign().specialState = BallGameRunning;
    Picture none = draw();
    spawnBall(&mode->levelObjects[5]);
    ASSERT_NE(ball, nullptr);
    ball->pos = Vec3{-400, -300, 86000};
    for (int i = 0; i < 5; ++i) ball->trail[i] = Vec3{-400 + 150 * (i + 1), -300, 86000 + 200 * (i + 1)};
    Picture game = draw();
    EXPECT_GT(game.differences(none), 400);
    ball->spin = 3;
    Picture spinning = draw("opponents-ball-game");
    EXPECT_GT(spinning.differences(game), 300);
}
