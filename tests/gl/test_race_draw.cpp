// The race drawn: both halves of the split screen with their displays, the
// darkened blocks beyond the farthest point, the projection of a half, and
// the race's end found in the drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "gl/screen_test.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/racem.h"

namespace {

const int W = ScreenOverDataTest::W, H = ScreenOverDataTest::H;

struct Selection : ModeSelM {
    void enter() override {}
};

class RaceDrawTest : public ScreenOverDataTest {
protected:
    vt::StandInScreens standIns;
    Selection selection;
    RaceM race;

    void SetUp() override {
        ScreenOverDataTest::SetUp();
        settings[SetDetails] = 2;
        screens[ScreenModeSelM] = &selection;
        screens[ScreenRaceM] = &race;
        selection.scanRaceMaps();
        for (int i = 0; i < selection.raceMapCount; ++i)
            if (std::string(selection.raceMaps[i]) == "ra-twin-lanes.slv") selection.cursor = i;
        currentScreen = &race;
        testing::internal::CaptureStderr();  // no multiplayer.ini: five lives
        race.enter();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(race.hasLevel());
    }
    void TearDown() override {
        glowPass = false;
        glViewport(0, 0, W, H);
        ScreenOverDataTest::TearDown();
    }
    std::vector<unsigned char> frame(const std::string& shot) { return drawnFrame(race, shot); }
};

int count(const std::vector<unsigned char>& rgb, int x0, int y0, int x1, int y1, bool (*is)(int, int, int)) {
    return vt::pixelsPassing(rgb, x0, y0, x1, y1, is);
}
bool diamondRed(int r, int g, int b) { return r > 150 && g < 60 && b < 90; }
bool white(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

// Diamonds of one half: the separate red shapes in its top right corner.
int diamondsIn(const std::vector<unsigned char>& rgb, int halfBottom) {
    // A row a little below their middle, where they do not touch.
    const int y = halfBottom + int(0.952 * (H / 2));
    int shapes = 0;
    bool inside = false;
    for (int x = int(0.78 * W); x < W; ++x) {
        size_t k = (static_cast<size_t>(y) * W + x) * 3;
        bool red = diamondRed(rgb[k], rgb[k + 1], rgb[k + 2]);
        if (red && !inside) ++shapes;
        inside = red;
    }
    return shapes;
}

TEST_F(RaceDrawTest, BothHalvesWithTheirDisplaysAndTheDarkCourseAhead) {
    race.craftB.race().lives = 3;
    race.craftA.race().lives = 1;
    race.craftB.race().points = 2;
    race.craftB.race().totalDistance = 12000;
    std::vector<unsigned char> start = frame("race-start");
    EXPECT_EQ(diamondsIn(start, H / 2), 2);  // Player 1 above: three lives, two spare
    EXPECT_EQ(diamondsIn(start, 0), 0);      // Player 2 below: its last life
    // Each half's display text, squeezed into its half.
    EXPECT_GT(count(start, int(0.75 * W), H / 2 + int(0.02 * H / 2), W, H / 2 + int(0.1 * H / 2), white), 50);
    EXPECT_GT(count(start, int(0.75 * W), int(0.02 * H / 2), W, int(0.1 * H / 2), white), 50);

    // Nobody has gone anywhere: the course ahead is dark. Once Player 1 has
    // been far along, it is drawn bright in both halves.
    // The far part of the course in the lower half, beyond the start block.
    auto farCourse = [](const std::vector<unsigned char>& rgb) {
        long sum = 0;
        for (int y = int(0.62 * (H / 2)); y < int(0.685 * (H / 2)); ++y)
            for (int x = int(0.45 * W); x < int(0.55 * W); ++x) {
                size_t k = (static_cast<size_t>(y) * W + x) * 3;
                sum += rgb[k] + rgb[k + 1] + rgb[k + 2];
            }
        return sum;
    };
    const long dark = farCourse(start);
    race.craftB.race().longestRun = 140000;
    std::vector<unsigned char> later = frame("race-reached");
    EXPECT_GT(farCourse(later), dark * 2);
}

TEST_F(RaceDrawTest, AHalfHasTheAspectOfHalfTheWindowAlsoInTheGlowPass) {
    struct Pass {
        bool glow;
        int width, height;
    };
    for (const Pass& p : {Pass{false, W, H}, Pass{true, 256, 256}}) {
        glowPass = p.glow;
        savedScreenWidth = W;
        savedScreenHeight = H;
        settings[SetWidth] = p.width;
        settings[SetHeight] = p.height;
        setRaceFieldOfView(race.craftA, true, 35);
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        EXPECT_NEAR(m[5] / m[0], float(W) / float(H / 2), 1e-3) << (p.glow ? "glow pass" : "window");
    }
    glowPass = false;
    settings[SetWidth] = W;
    settings[SetHeight] = H;
}

TEST_F(RaceDrawTest, WithSpeedOffTheViewsStayAt35) {
    settings[SetSpeed] = 0;
    race.craftA.f_speed = 400;
    race.craftB.f_speed = 300;
    frame("");
    EXPECT_FLOAT_EQ(race.craftA.camera.fov, 35);
    EXPECT_EQ(race.craftA.camera.eye.y, race.craftA.y + 1500);
    EXPECT_EQ(race.craftB.camera.eye.z, race.craftB.z - 5000);
    settings[SetSpeed] = 1;
    frame("");
    EXPECT_FLOAT_EQ(race.craftA.camera.fov, 85);  // 35 + 400 / 8 at once: wider
}

TEST_F(RaceDrawTest, TheRaceEndsInTheDrawWhenBothAreOutOfLives) {
    race.craftA.race().lives = 0;
    std::vector<unsigned char> one = frame("");
    EXPECT_EQ(currentScreen, &race);
    race.craftB.race().lives = 0;
    std::vector<unsigned char> none = frame("");
    EXPECT_EQ(currentScreen, &standIns[ScreenRaceEnd]);
    EXPECT_EQ(standIns[ScreenRaceEnd].entered, 1);
    EXPECT_EQ(count(none, 0, 0, W, H, white), 0);  // nothing of the race drawn
}

}  // namespace
