// What the time attack draws: stencil shadows with the darkening quad, halos,
// the ghost, the debug lines; and the map list's medal icons and arrows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/settings.h"
#include "gl/glow_frames.h"
#include "gl/picture.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/ghost.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {
const int W = 1024, H = 768;

using vt::Picture;

class ScreenDraw : public RunScreensTest {
protected:
    void TearDown() override {
        debugMode = false;
        RunScreensTest::TearDown();
    }
    void playMap(const char* name) {
        mapSel->enter();
        for (int i = 0; i < mapCount; ++i)
            if (std::strcmp(mapRecords[i].name, name) == 0) selectedMap = i;
        ASSERT_EQ(mode->loadLevel((std::string("maps/") + name).c_str()), 0);
        switchScreen(ScreenTimeAttack);
    }
    Picture draw(Gamestate* screen, const std::string& shot = "") { return vt::drawPicture(screen, shot); }
};
}  // namespace

TEST_F(ScreenDraw, ShadowsDarkenAndNeverBrighten) {
    playMap("04-hop-skip.slv");
    // Up on the high shelf: the craft's shadow falls on it.
    mode->craft.x = 0;
    mode->craft.y = 2150 + 400;
    mode->craft.z = 118000;
    mode->setFieldOfView(true, 35);
    mode->craft.camera.eye = {0, mode->craft.y + 1800, mode->craft.z - 6000};
    settings[SetShadows] = 0;
    draw(mode);  // the background takes the clock's colour from a frame before
    Picture plain = draw(mode);
    settings[SetShadows] = 1;
    Picture shaded = draw(mode, "timeattack-shadow");
    int darker = 0, brighter = 0;
    for (size_t i = 0; i < plain.rgb.size(); ++i) {
        if (shaded.rgb[i] + 20 < plain.rgb[i]) ++darker;
        if (shaded.rgb[i] > plain.rgb[i] + 11) ++brighter;  // 0.2 x 0.2 lifts black by 10
    }
    EXPECT_GT(darker, 200);
    EXPECT_EQ(brighter, 0);
}

TEST_F(ScreenDraw, TheViewNarrowsAndWidensAtTheSameRateWithTheGlowOrWithout) {
    vt::GlowFrames frames;
    ASSERT_TRUE(frames.ready()) << "this GL offers the glow";
    frames.expectViewsAtOneRate(*mode, [this] { playMap("01-first-flight.slv"); });
}

namespace {
// One block of a walk case: near edge and length relative to the craft's z,
// and the second x of a mover (0 for a static block).
struct WalkBlock {
    int z, sizeZ, endX, kind = 0;
};
}  // namespace

TEST_F(ScreenDraw, BlockWalkLimits) {
    settings[SetGlow] = 0;
    settings[SetShadows] = 0;
    settings[SetDetails] = 0;
    settings[SetDrawDist] = 100000;
    const int cz = 300000;
    for (bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "indexed walk" : "whole walk");
        // The polygons the scene yields in feedback mode, seen from high above
        // so that every test block lies in view and the craft lies out of it.
        auto polygons = [&](const std::vector<WalkBlock>& blocks, int glow = 0) {
            settings[SetGlow] = glow;
            mode->releaseLevel();
            mode->objectCount = static_cast<int32_t>(blocks.size());
            mode->levelObjects = blocks.empty() ? nullptr : new LevelObject[blocks.size()];
            for (size_t i = 0; i < blocks.size(); ++i) {
                const WalkBlock& w = blocks[i];
                Block* b = new Block({1500, 0, cz + w.z}, {3000, 1000, w.sizeZ}, w.kind, {1, 1, 1});
                b->endX = blocks[i].endX;
                mode->levelObjects[i].kind = blocks[i].kind;
                mode->levelObjects[i].block = b;
            }
            mode->modeLevel.set(mode->level(), indexed);
            mode->craft.x = 1000000;
            mode->craft.z = cz;
            mode->setFieldOfView(true, 35);
            Camera& cam = mode->craft.camera;
            cam.eye = {0, 350000, cz + 40000};
            cam.target = mode->craft.position();
            cam.lookOffset = {-mode->craft.x, -mode->craft.y, 40000};  // straight down
            cam.up = {0, 0, 1};
            std::vector<GLfloat> buffer(1 << 20);
            glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
            glRenderMode(GL_FEEDBACK);
            draw(mode);
            GLint values = glRenderMode(GL_RENDER);
            int count = 0;
            for (GLint i = 0; i < values;) {
                GLint token = static_cast<GLint>(buffer[i]);
                if (token == GL_POLYGON_TOKEN) {
                    GLint n = static_cast<GLint>(buffer[i + 1]);
                    ++count;
                    i += 2 + 2 * n;
                } else if (token == GL_PASS_THROUGH_TOKEN || token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                           token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
                    i += token == GL_PASS_THROUGH_TOKEN ? 2 : 3;
                } else {
                    i += 5;  // lines
                }
            }
            EXPECT_GE(values, 0) << "feedback buffer too small";
            return count;
        };
        const int empty = polygons({});
        const WalkBlock reachingCraft = {-30000, 40000, 0};  // from 30000 behind to 10000 ahead
        const WalkBlock endsAtLimit = {-6000, 1000, 0};      // ends 5000 behind: not drawn, goes on
        const WalkBlock endsInside = {-5999, 1000, 0};       // ends 4999 behind: drawn
        const WalkBlock stopper = {-28000, 4999, 0};         // ends 23001 behind: stops the walk
        const WalkBlock moverBehind = {-28000, 1000, 5};     // stored far behind, a mover
        struct Case {
            const char* what;
            std::vector<WalkBlock> level;
            bool more;
        };
        const Case cases[] = {
            {"near edge Draw-Dist ahead", {{100000, 1000, 0}}, false},
            {"near edge one less ahead", {{99999, 1000, 0}}, true},
            {"ends 4999 behind", {endsInside}, true},
            {"ends 5000 behind", {endsAtLimit}, false},
            {"mover stored behind", {moverBehind}, true},
        };
        for (const Case& c : cases) EXPECT_EQ(polygons(c.level) > empty, c.more) << c.what;
        const int alone = polygons({reachingCraft});
        EXPECT_GT(alone, empty);
        EXPECT_EQ(polygons({reachingCraft, endsAtLimit}), alone) << "a block left out goes on with the walk";
        EXPECT_EQ(polygons({reachingCraft, stopper}), empty) << "the stop leaves out every block before it";
        EXPECT_GT(polygons({reachingCraft, moverBehind}), alone) << "a mover never stops the walk";

        // The halo walk has no near-side test, and any block that ends more than
        // 23000 behind stops it, a mover too.
        const WalkBlock iceReaching = {-30000, 40000, 0, BlockKind::Ice};
        const WalkBlock iceBehind = {-11000, 1000, 0, BlockKind::Ice};
        EXPECT_GT(polygons({iceBehind}, 1), polygons({iceBehind}, 0)) << "halo behind the near side";
        EXPECT_GT(polygons({iceReaching}, 1), polygons({iceReaching}, 0));
        EXPECT_EQ(polygons({iceReaching, moverBehind}, 1), polygons({iceReaching, moverBehind}, 0))
            << "a mover far behind stops the halo walk";
    }
    mode->releaseLevel();
}

TEST_F(ScreenDraw, HurtBlocksGetARedHaloOnlyWithGlow) {
    playMap("05-hot-coals.slv");
    mode->craft.z = 20000;
    mode->craft.camera.eye.z = 14000;
    settings[SetShadows] = 0;
    settings[SetGlow] = 0;
    draw(mode);
    Picture without = draw(mode);
    settings[SetGlow] = 1;
    Picture with = draw(mode, "timeattack-halo");
    EXPECT_GT(with.sum(0, 0, 0, W, H), without.sum(0, 0, 0, W, H) + 10000);
    EXPECT_EQ(mode->levelObjects[1].block->sizeX, 3000);  // restored after the halo
    EXPECT_EQ(mode->levelObjects[1].block->z, 25000);
}

TEST_F(ScreenDraw, GhostIsDrawnOnlyWhileTheRunGoes) {
    playMap("01-first-flight.slv");
    settings[SetShadows] = 0;
    ghostLoaded = true;
    ghostSamples = new GhostSample[1]{{0, 150, 2500}};
    ghostCount = 1;
    ghostPos = ghostPrevPos = {0, 150, 2500};
    draw(mode);
    Picture waiting = draw(mode);
    mode->craft.timeAttack().timerState = 2;
    Picture running = draw(mode, "timeattack-ghost");
    long changed = 0;
    for (size_t i = 0; i < waiting.rgb.size(); ++i) changed += waiting.rgb[i] != running.rgb[i];
    EXPECT_GT(changed, 100);
}

TEST_F(ScreenDraw, DebugLinesInYellow) {
    playMap("01-first-flight.slv");
    draw(mode);
    Picture off = draw(mode);
    debugMode = true;
    std::strcpy(debugMessage, "hello");
    Picture on = draw(mode, "timeattack-debug");
    // Yellow text in the top left corner: red and green rise, blue does not.
    long red = on.sum(0, 0, H - 130, 300, H) - off.sum(0, 0, H - 130, 300, H);
    long blue = on.sum(2, 0, H - 130, 300, H) - off.sum(2, 0, H - 130, 300, H);
    EXPECT_GT(red, 20000);
    EXPECT_LT(blue, red / 4);
}

TEST_F(ScreenDraw, MapListMedalsAndArrows) {
    const int shipped = scanMaps();
    for (int i = 0; i < 12; ++i) vt::writeFile("maps/z" + std::to_string(10 + i) + ".slv", "x");
    mapSel->enter();
    ASSERT_EQ(mapCount, shipped + 12);
    currentScreen = mapSel;
    mapRecords[0].medal = -1;
    Picture none = draw(mapSel);
    mapRecords[0].medal = 0;
    Picture gold = draw(mapSel, "mapsel-gold-medal");
    // The icon of the first row: x 0.685W..0.702W, from 0.716H down 0.022H.
    int x0 = int(0.685 * W), x1 = int(0.702 * W), y1 = int(0.716 * H), y0 = y1 - int(0.022 * H);
    long redGain = gold.sum(0, x0, y0, x1, y1) - none.sum(0, x0, y0, x1, y1);
    long blueGain = gold.sum(2, x0, y0, x1, y1) - none.sum(2, x0, y0, x1, y1);
    EXPECT_GT(redGain, 2000);
    EXPECT_LT(blueGain, redGain / 4);

    // At the top: rows hidden below (blue down arrow), none above (grey up).
    const int ax0 = int(0.918 * W), ax1 = int(0.93 * W);
    auto blueOf = [&](const Picture& p, double yLow, double yHigh) {
        return p.sum(2, ax0, int(yLow * H), ax1, int(yHigh * H)) - p.sum(0, ax0, int(yLow * H), ax1, int(yHigh * H));
    };
    EXPECT_GT(blueOf(gold, 0.3, 0.335), blueOf(gold, 0.7, 0.735) + 500);
    for (int i = 0; i < 30; ++i) {
        SDL_Event e = vt::keyEvent(true, SDLK_DOWN);
        mapSel->handleEvent(e, e.key.keysym);
    }
    Picture bottom = draw(mapSel, "mapsel-scrolled");
    EXPECT_GT(blueOf(bottom, 0.7, 0.735), blueOf(bottom, 0.3, 0.335) + 500);
}

TEST_F(ScreenDraw, ResultScreens) {
    playMap("01-first-flight.slv");
    RunResult run;
    run.newRecord = true;
    run.totalMs = 8954;
    run.seconds = 8;
    run.msPart = 954;
    run.goldMs = 8700;
    run.silverMs = 9900;
    run.bronzeMs = 12100;
    end->enter();
    end->takeRun(run);
    std::strcpy(end->playerName, "Ann");
    Picture record = draw(end, "levelend-record");
    run.newRecord = false;
    end->takeRun(run);
    Picture other = draw(end, "levelend-other");
    // Green frame and band after a record, red ones otherwise.
    int fx = int(0.029 * W) + 3, fy = int(0.5 * H);
    EXPECT_GT(record.sum(1, fx, fy, fx + 3, fy + 3), record.sum(0, fx, fy, fx + 3, fy + 3));
    EXPECT_GT(other.sum(0, fx, fy, fx + 3, fy + 3), other.sum(1, fx, fy, fx + 3, fy + 3));
}
