// What the campaign player draws: the progress bar with its checkpoint
// ticks, the spare lives, the banners, the markers of gates, launchers and
// triggers (hidden while what they stand for is in play), the ball-game bat
// and the debug overlay; with screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/settings.h"
#include "gl/glow_frames.h"
#include "gl/picture.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/opponents.h"
#include "singleplayer/single.h"
#include "singleplayer/timeattack.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {
const int W = 1024, H = 768;

// A lane of 50000 with a gate half-way, and markers standing ahead of the
// start: a launcher, a bonus trigger and a rival trigger, each beside the
// lane.
const char* const MarkerLevel =
    "block plain 2500 0 0 3000 500 25000\n"
    "block plain 2500 0 25000 3000 500 25000 checkpoint marker=1000,25000\n"
    "block plain -1000 0 6000 2000 500 3000 launcher marker=-2000,8000 difficulty=1\n"
    "block plain 6000 0 7000 2000 500 2000 bonus marker=5000,9000\n"
    "block plain 6000 0 11000 2000 500 2000 rival marker=5000,13000\n";

using vt::Picture;

bool red(const unsigned char* p) { return p[0] > 150 && p[1] < 60 && p[2] < 90; }
// The bar's green is added to the background: green well above red.
bool green(const unsigned char* p) { return p[1] > 120 && p[1] > p[0] + 60; }
bool white(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool yellow(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; }

class SingleDraw : public ArtScreensTest {
protected:
    Single* mode = nullptr;
    void SetUp() override {
        ArtScreensTest::SetUp();
        settings[SetShadows] = 0;
        settings[SetGlow] = 0;
        screens[ScreenSingle] = mode = new Single();
        vt::writeFile("markers.txt", MarkerLevel);
        ASSERT_EQ(vt::run("python3 '" VANTREL_SOURCE_DIR
                          "/tools/levelbuilder.py' markers.txt maps/s-markers.slv > /dev/null"),
                  0);
        ASSERT_EQ(mode->loadLevel("maps/s-markers.slv"), 0);
        mode->enter();
        currentScreen = mode;
    }
    void TearDown() override {
        debugMode = false;
        rivalActive = bonusActive = false;
        ArtScreensTest::TearDown();
    }
    Picture draw(const std::string& shot = "") { return vt::drawPicture(mode, shot); }
    // The bar's rows (0.95H .. 0.96H).
    static int barRow() { return int(0.955 * H); }
};
}  // namespace

TEST_F(SingleDraw, ProgressBarTicksAndSpareLives) {
    Picture start = draw("single-start");
    // The green part: 0.006W at the start (z 500 of 50000).
    const int row = barRow();
    const int greenAtStart = start.count(int(0.2 * W), row, int(0.8 * W), row + 1, green);
    EXPECT_GE(greenAtStart, 4);
    EXPECT_LE(greenAtStart, 8);
    // The gate half-way draws its tick at 0.5W, white over the bar's row.
    const int tick = int(0.5 * W);
    EXPECT_TRUE(white(start.at(tick, row)) || white(start.at(tick - 1, row)));
    EXPECT_FALSE(white(start.at(tick + 3, row)));
    // Five spare lives: five red diamonds from 0.82W.
    auto diamondAt = [&](const Picture& p, int i) {
        const int cx = int(0.82 * W + 0.03 * W * i);
        return red(p.at(cx, int(0.955 * H)));
    };
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(diamondAt(start, i)) << i;
    EXPECT_FALSE(diamondAt(start, 5));

    // Past the end: the whole bar; one life: no diamond.
    mode->craft.z = 60000;
    mode->craft.campaign().lives = 1;
    Picture end = draw("single-past-the-end");
    EXPECT_GE(end.count(int(0.2 * W), row, int(0.8 * W), row + 1, green), int(0.6 * W) - 8);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(diamondAt(end, i)) << i;
}

TEST_F(SingleDraw, TheViewNarrowsAndWidensAtTheSameRateWithTheGlowOrWithout) {
    vt::GlowFrames frames;
    ASSERT_TRUE(frames.ready()) << "this GL offers the glow";
    frames.expectViewsAtOneRate(*mode, [this] { mode->enter(); });
}

TEST_F(SingleDraw, Banners) {
    Picture none = draw();
    const int y0 = int(0.705 * H), y1 = int(0.762 * H);
    auto banner = [&](const Picture& p) {
        return p.count(int(0.17 * W), y0, int(0.87 * W), y1,
                       [](const unsigned char* q) { return q[0] > 120 && q[1] < 60; });
    };
    EXPECT_LT(banner(none), 50);
    for (int kind = 0; kind <= 3; ++kind) {
        mode->messageKind = kind;
        mode->messageTimer = 150;
        Picture p = draw("single-banner-" + std::to_string(kind));
        EXPECT_GT(banner(p), 500) << kind;
    }
    mode->messageTimer = 0;
    EXPECT_LT(banner(draw()), 50);
}

TEST_F(SingleDraw, MarkersHideWhileTheirCraftOrGameIsInPlay) {
    Picture all = draw("single-markers");
    bonusActive = true;
    Picture noStar = draw("single-markers-bonus-in-play");
    EXPECT_GT(all.differences(noStar), 200);
    bonusActive = false;
    rivalActive = true;
    Picture noRival = draw("single-markers-rival-in-play");
    EXPECT_GT(all.differences(noRival), 200);
    rivalActive = false;
    EXPECT_EQ(all.differences(draw()), 0);

    // A ball game on the launcher the craft is over hides its paddle and
    // draws the bat; far from the launcher the paddle stays.
    SinglePlayerSlots s = mode->craft.campaign();
    s.specialState = BallGameRunning;
    Picture far = draw("single-ball-game-far");
    mode->craft.x = -2000;
    mode->craft.z = 7000;
    s.specialState = 0;
    Picture overNoGame = draw();
    s.specialState = BallGameRunning;
    Picture overGame = draw("single-ball-game-on-launcher");
    EXPECT_GT(far.differences(all), 100);  // the bat
    EXPECT_GT(overNoGame.differences(overGame), 100);
}

TEST_F(SingleDraw, DebugOverlayInYellow) {
    Picture plain = draw();
    debugMode = true;
    Picture debug = draw("single-debug");
    const int top = int(0.977 * H);
    EXPECT_EQ(plain.count(0, int(0.84 * H), int(0.3 * W), top, yellow), 0);
    EXPECT_GT(debug.count(0, int(0.84 * H), int(0.3 * W), top, yellow), 300);
}
