// The race drawn: both halves of the split screen with their displays, the
// darkened blocks beyond the farthest point and the projection of a half;
// frames with the glow and without, and under the console, in which only the
// update plays the race (the bump, the views and the race's end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "gl/glow_frames.h"
#include "gl/screen_test.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/raceend.h"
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
    // A new race, its crafts' step accumulators empty.
    void enterAgain() {
        testing::internal::CaptureStderr();
        race.enter();
        testing::internal::GetCapturedStderr();
        race.clocks = TwoCraftClocks();
    }
    std::vector<std::vector<long long>> motion() const {
        return {vt::craftMotion(race.craftA), vt::craftMotion(race.craftB)};
    }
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
        race.draw();
        // The upper half's projection is the last one set.
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        EXPECT_NEAR(m[5] / m[0], float(W) / float(H / 2), 1e-3) << (p.glow ? "glow pass" : "window");
    }
    glowPass = false;
    settings[SetWidth] = W;
    settings[SetHeight] = H;
}

TEST_F(RaceDrawTest, FramesDrawnWithOrWithoutTheGlowOrUnderTheConsoleChangeNothing) {
    vt::GlowFrames frames;
    ASSERT_TRUE(frames.ready()) << "this GL offers the glow";
    // Each case would have changed the race in its drawing: a bump, the end
    // of the race, a view widening and one narrowing.
    const std::vector<vt::DrawnCase> cases = {
        {"crafts alongside",
         [this] {
             race.craftB.x = race.craftA.x + 300;
             race.craftA.f_speed = 400;
             race.craftB.f_speed = 100;
         }},
        {"both out of lives",
         [this] {
             race.craftA.race().lives = 0;
             race.craftB.race().lives = 0;
         }},
        {"views to widen and to narrow",
         [this] {
             race.craftA.f_speed = 400;
             setRaceFieldOfView(race.craftB, true, 80);
         }},
    };
    frames.expectDrawingChangesNothing<std::vector<std::vector<long long>>>(
        race, cases, [this] { enterAgain(); }, [this] { return motion(); });
    EXPECT_EQ(standIns[ScreenRaceEnd].entered, 0);
}

TEST_F(RaceDrawTest, TheUpdateBumpsAndTurnsTheViewsOnceAStepWithTheGlowOrWithout) {
    vt::GlowFrames frames;
    ASSERT_TRUE(frames.ready()) << "this GL offers the glow";
    // Six frames of 22 ms, one step each: the crafts side by side, both views
    // wide at rest. With the console, it stands open for five more frames.
    auto play = [&](const vt::FrameDrawing& way) {
        enterAgain();
        race.craftB.x = race.craftA.x + 300;
        setRaceFieldOfView(race.craftA, true, 80);
        setRaceFieldOfView(race.craftB, true, 80);
        std::vector<std::vector<long long>> states;
        frames.play(race, way, 6, 22, 5, [&] {
            for (const std::vector<long long>& m : motion()) states.push_back(m);
        });
        return states;
    };
    const std::vector<std::vector<long long>> once = play(vt::frameDrawings[0]);
    // Bumped apart once; each view narrowed by 1.5 a step.
    EXPECT_GE(race.craftB.x - race.craftA.x, 441);
    EXPECT_FLOAT_EQ(race.craftA.camera.fov, 80 - 6 * 1.5f);
    EXPECT_FLOAT_EQ(race.craftB.camera.fov, 80 - 6 * 1.5f);
    for (const vt::FrameDrawing& way : vt::frameDrawings) EXPECT_EQ(play(way), once) << way.name;
}

TEST_F(RaceDrawTest, TheRaceEndsInTheUpdateAndTheNextFrameShowsTheResult) {
    RaceEnd end;
    screens[ScreenRaceEnd] = &end;
    race.craftA.race().lives = 0;
    race.craftB.race().lives = 0;
    // The frame in which the last life went still shows the race.
    const std::vector<unsigned char> last = frame("");
    EXPECT_EQ(currentScreen, &race);
    EXPECT_GT(count(last, 0, 0, W, H, white), 50);
    race.update(22);
    ASSERT_EQ(currentScreen, &end);
    // The winner line in red at the top of the next frame.
    const std::vector<unsigned char> result = drawnFrame(end, "race-result-after-the-update");
    EXPECT_GT(count(result, int(0.17 * W), int(0.84 * H), int(0.8 * W), int(0.872 * H),
                    [](int r, int g, int b) { return r > 200 && g < 80 && b < 80; }),
              300);
}

}  // namespace
