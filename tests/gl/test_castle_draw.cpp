// The castle attack drawn: both halves of the split screen, the upper one
// looking the other way, with the item stars, the mines, the shields and
// push rings, the castles' health in the scene and each half's display; the
// projection of a half; the result screen; and frames with the glow and
// without, and under the console, in which only the update plays the match
// (the mines, the bump, the push and the views).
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
#include "twoplayer/castlem.h"
#include "twoplayer/castlemend.h"
#include "twoplayer/modeselm.h"
#include "world/modepieces.h"

namespace {

const int W = ScreenOverDataTest::W, H = ScreenOverDataTest::H;

struct Selection : ModeSelM {
    void enter() override {}
};

using Pixels = std::vector<unsigned char>;

int count(const Pixels& rgb, int x0, int y0, int x1, int y1, bool (*is)(int, int, int)) {
    return vt::pixelsPassing(rgb, x0, y0, x1, y1, is);
}
// Pixels of a rectangle that differ between two frames.
int changed(const Pixels& a, const Pixels& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            size_t k = (static_cast<size_t>(y) * W + x) * 3;
            int d = std::abs(a[k] - b[k]) + std::abs(a[k + 1] - b[k + 1]) + std::abs(a[k + 2] - b[k + 2]);
            n += d > 60 ? 1 : 0;
        }
    return n;
}
bool yellow(int r, int g, int b) { return r > 180 && g > 180 && b < 90; }
bool white(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
bool lit(int r, int g, int b) { return r + g + b > 60; }

class CastleDrawTest : public ScreenOverDataTest {
protected:
    vt::StandInScreens standIns;
    Selection selection;
    CastleM castle;
    Craft& a = castle.craftA;
    Craft& b = castle.craftB;

    void SetUp() override {
        ScreenOverDataTest::SetUp();
        settings[SetDetails] = 2;
        screens[ScreenModeSelM] = &selection;
        screens[ScreenCastleM] = &castle;
        selection.scanCastleMaps();
        for (int i = 0; i < selection.castleMapCount; ++i)
            if (std::string(selection.castleMaps[i]) == "ca-bridges.slv") selection.cursor = i;
        currentScreen = &castle;
        testing::internal::CaptureStderr();  // no multiplayer.ini: five lives
        castle.enter();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(castle.hasLevel());
    }
    void TearDown() override {
        glowPass = false;
        glViewport(0, 0, W, H);
        ScreenOverDataTest::TearDown();
    }
    Pixels frame(const std::string& shot) { return drawnFrame(*currentScreen, shot); }
    // A new match, its crafts' step accumulators empty.
    void enterAgain() {
        testing::internal::CaptureStderr();
        castle.enter();
        testing::internal::GetCapturedStderr();
        castle.clocks = TwoCraftClocks();
    }
    // What a frame can change: both crafts' places, speeds and views, their
    // deaths and bump cooldowns.
    std::vector<std::vector<long long>> playState() const {
        std::vector<std::vector<long long>> state;
        for (const Craft* c : {&a, &b}) {
            state.push_back(vt::craftMotion(*c));
            state.push_back({c->castle().deaths, c->castle().bumpCooldown});
        }
        return state;
    }
    // A craft at rest at a place on the ground, its camera behind it.
    void place(Craft& c, int x, int z) {
        c.x = c.prevX = x;
        c.y = c.prevY = 150;
        c.z = c.prevZ = z;
        resetFollowCamera(c, castleViewShape(c.side));
    }
};

TEST_F(CastleDrawTest, BothHalvesWithItemsMinesShieldsPushRingsAndTheCastlesHealth) {
    // The players meet on the fore-court of Player 2's castle (craftA's):
    // Player 2 from its castle with a shield, Player 1 coming the other way
    // with its push running; both have laid a mine.
    place(a, 0, 7000);
    place(b, 300, 12000);
    a.castle().shieldTimer = 600;
    b.castle().pushTimer = 3;
    a.castle().heldPowerup = PowerupMine;
    b.castle().heldPowerup = PowerupShield;
    a.castle().castleHealth = 3;
    b.castle().castleHealth = 10;
    const Pixels plain = frame("castle-start");
    a.mine = {-1500, 0, 9000};
    b.mine = {2000, 0, 10500};
    const Pixels full = frame("castle-split-screen");

    const int half = H / 2;
    // Each half's display: the held power-up's icon and the own castle's
    // health, squeezed into its half.
    EXPECT_GT(count(full, int(0.9 * W), int(0.03 * half), int(0.94 * W), int(0.1 * half), lit), 100);
    EXPECT_GT(count(full, int(0.9 * W), half + int(0.03 * half), int(0.94 * W), half + int(0.1 * half), lit), 100);
    EXPECT_GT(count(full, int(0.95 * W), int(0.03 * half), W, int(0.1 * half), white), 20);
    EXPECT_GT(count(full, int(0.95 * W), half + int(0.03 * half), W, half + int(0.1 * half), white), 20);
    // The item stars of the fore-court, in both halves.
    EXPECT_GT(count(full, 0, 0, W, half, yellow), 30);
    EXPECT_GT(count(full, 0, half, W, H, yellow), 30);
    // The mines stand across the track in both views.
    EXPECT_GT(changed(plain, full, 0, 0, W, half), 2000);
    EXPECT_GT(changed(plain, full, 0, half, W, H), 2000);

    // Player 2's shield below, in front of it; Player 1's push ring above.
    a.castle().shieldTimer = 0;
    b.castle().pushTimer = 0;
    const Pixels bare = frame("");
    EXPECT_GT(changed(bare, full, int(0.4 * W), int(0.05 * half), int(0.6 * W), int(0.5 * half)), 3000);
    EXPECT_GT(changed(bare, full, int(0.4 * W), half + int(0.05 * half), int(0.6 * W), half + int(0.5 * half)), 3000);
}

TEST_F(CastleDrawTest, EveryShippedMapShowsItsCourseInBothHalves) {
    ASSERT_GE(selection.castleMapCount, 3);
    for (int i = 0; i < selection.castleMapCount; ++i) {
        const std::string name = selection.castleMaps[i];
        SCOPED_TRACE(name);
        selection.cursor = i;
        testing::internal::CaptureStderr();
        castle.enter();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(castle.hasLevel());
        // A little way out of each castle, where the course lies ahead.
        place(a, 0, 9000);
        place(b, 0, castle.levelObjects[castle.farthestIndex]->block->z + 5000 - 9000);
        const Pixels shot = frame("castle-map-" + name.substr(0, name.size() - 4));
        // The track fills the bottom of each half.
        EXPECT_GT(count(shot, 0, 0, W, H / 8, lit), W * H / 8 / 2);
        EXPECT_GT(count(shot, 0, H / 2, W, H / 2 + H / 8, lit), W * H / 8 / 2);
    }
}

TEST_F(CastleDrawTest, TheEnemyCastlesHealthStandsHighOverItsEndOfTheMap) {
    // Each player close to the other's castle.
    const Block& far = *castle.levelObjects[castle.slotCount() - 1]->block;
    place(a, 0, far.z - 22000);
    place(b, 0, 27000);
    a.castle().castleHealth = 2;
    b.castle().castleHealth = 10;
    const Pixels shown = frame("castle-health-numbers");
    glowPass = true;  // text is not drawn in the glow pass
    const Pixels hidden = frame("");
    glowPass = false;
    const int half = H / 2;
    // Above the far end of each view, well over the horizon.
    EXPECT_GT(changed(hidden, shown, int(0.3 * W), int(0.55 * half), int(0.7 * W), half), 60);
    EXPECT_GT(changed(hidden, shown, int(0.3 * W), half + int(0.55 * half), int(0.7 * W), H), 60);
}

TEST_F(CastleDrawTest, AHalfHasTheAspectOfHalfTheWindowAlsoInTheGlowPass) {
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
        castle.draw();
        // The upper half's projection is the last one set.
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        EXPECT_NEAR(m[5] / m[0], float(W) / float(H / 2), 1e-3) << (p.glow ? "glow pass" : "window");
    }
    glowPass = false;
    settings[SetWidth] = W;
    settings[SetHeight] = H;
}

TEST_F(CastleDrawTest, ABlockChangedByAPowerupGlowsWhileTheChangeLasts) {
    settings[SetGlow] = 1;
    place(a, 0, 7000);
    place(b, 0, 60000);
    const Pixels before = frame("");
    // The causeway ahead of Player 2 turned into a hot block.
    for (int i = 0; i < castle.slotCount(); ++i) {
        Block& blk = *castle.levelObjects[i]->block;
        if (blk.z == 21000 && blk.x == 1000) {
            blk.changedType = BlockKind::Hurt;
            blk.changeTimer = 2000;
        }
    }
    const Pixels after = frame("castle-hot-causeway");
    auto reddish = [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; };
    EXPECT_GT(count(after, 0, 0, W, H / 2, reddish), count(before, 0, 0, W, H / 2, reddish) + 500);
}

TEST_F(CastleDrawTest, TheResultScreenNamesTheWinnerInYellow) {
    CastleMEnd end;
    screens[ScreenCastleMEnd] = &end;
    a.castle().castleHealth = 0;
    b.castle().deaths = 2;
    b.castle().powerupsUsed = 5;
    currentScreen = &end;
    const Pixels result = frame("castle-result");
    // The winner line at the top, yellow; the four lines in white.
    EXPECT_GT(count(result, int(0.17 * W), int(0.84 * H), int(0.8 * W), int(0.872 * H), yellow), 300);
    EXPECT_GT(count(result, int(0.2 * W), int(0.3 * H), int(0.7 * W), int(0.65 * H), white), 500);
}

TEST_F(CastleDrawTest, FramesDrawnWithOrWithoutTheGlowOrUnderTheConsoleChangeNothing) {
    vt::GlowFrames frames;
    ASSERT_TRUE(frames.ready()) << "this GL offers the glow";
    // Each case would have changed the match in its drawing: a push, a bump,
    // a mine crossed, a view widening and one narrowing.
    const std::vector<vt::DrawnCase> cases = {
        {"Player 1 pushing",
         [this] {
             place(a, 0, 9000);
             place(b, 300, 10000);
             b.castle().pushTimer = 3;
         }},
        {"crafts meeting",
         [this] {
             place(a, 0, 9000);
             place(b, 200, 9300);
             a.f_speed = 400;
             b.f_speed = 300;
         }},
        {"a mine crossed",
         [this] {
             place(a, 0, 9000);
             a.prevZ = 8800;
             b.mine = {0, 0, 8900};
         }},
        {"views to widen and to narrow",
         [this] {
             a.f_speed = 400;
             setCastleFieldOfView(b, true, 80);
         }},
    };
    frames.expectDrawingChangesNothing<std::vector<std::vector<long long>>>(
        castle, cases, [this] { enterAgain(); }, [this] { return playState(); });
}

TEST_F(CastleDrawTest, TheUpdatePushesOnceAStepWithTheGlowOrWithoutAndNotUnderTheConsole) {
    vt::GlowFrames frames;
    ASSERT_TRUE(frames.ready()) << "this GL offers the glow";
    // Player 1 pushes for its five steps, one a frame of 22 ms; Player 2 stands 1000
    // ahead of it. With the console, it stands open for ten more frames.
    auto play = [&](const vt::FrameDrawing& way) {
        enterAgain();
        place(a, 0, 9000);
        place(b, 300, 10000);
        b.castle().heldPowerup = PowerupPush;
        castle.usePowerup(b);
        std::vector<std::vector<long long>> states;
        frames.play(castle, way, 8, 22, 10, [&] {
            for (const std::vector<long long>& m : playState()) states.push_back(m);
        });
        return states;
    };
    const std::vector<std::vector<long long>> once = play(vt::frameDrawings[0]);
    // Lifted by 10 in each of the push's five steps, and driven toward -x,
    // away from Player 1.
    EXPECT_EQ(b.castle().pushTimer, 0);
    EXPECT_GT(a.y, 150);
    EXPECT_LT(a.x, 0);
    for (const vt::FrameDrawing& way : vt::frameDrawings) EXPECT_EQ(play(way), once) << way.name;
}

}  // namespace
