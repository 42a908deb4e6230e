// The frame's shortcuts (one composite quad, the cached background, shadow
// volumes only where they can shade, the rounded pieces in one call ...) must
// draw the very picture that the plain way draws: the time attack and the
// campaign player at many points of their courses, at every Details level,
// with and without shadows and glow, whole frames of renderFrame compared
// pixel for pixel, with only the stated rounding of the rounded pieces
// allowed (samePicture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/lane_level.h"
#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "singleplayer/opponents.h"
#include "singleplayer/records.h"
#include "singleplayer/single.h"
#include "singleplayer/timeattack.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/level_writer.h"
#include "support/testdir.h"
#include "world/round.h"
#include "world/shadowcull.h"
#include "world/shadowpass.h"

namespace {

const int W = 1024, H = 768;

struct FrameCase {
    const char* name;
    int details, shadows;
    bool glow;
};

const FrameCase everySetting[] = {
    {"details 0", 0, 0, false},         {"details 1", 1, 0, false},
    {"details 2", 2, 0, false},         {"details 3", 3, 0, false},
    {"details 0 shadows", 0, 1, false}, {"details 1 shadows", 1, 1, false},
    {"details 2 shadows", 2, 1, false}, {"details 3 shadows", 3, 1, false},
    {"details 3 glow", 3, 0, true},     {"details 3 glow shadows", 3, 1, true},
};

class FastDrawing : public DataDirTest {
protected:
    TimeAttack* mode = nullptr;
    vt::StandInScreen noResult;  // a goal switches to it and nothing happens
    Gamestate* savedScreen = nullptr;
    bool glowReady = false;

    void SetUp() override {
        DataDirTest::SetUp();
        vt::openWithDefaultSettings(W, H);
        ASSERT_EQ(loadTextures(), 0);
        buildRoundGeometry();
        glowReady = loadExtensions() == 0 && createGlowTargets() == 0;
        ASSERT_TRUE(glowReady) << "this GL offers the glow";
        testing::internal::CaptureStdout();
        loadGlowShaders();
        testing::internal::GetCapturedStdout();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        selectedMap = -1;
        mode = new TimeAttack();
        screens[ScreenLevelEnd] = &noResult;
        savedScreen = currentScreen;
        currentScreen = mode;
    }
    void TearDown() override {
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        currentScreen = savedScreen;
        delete mode;
        screens[ScreenLevelEnd] = nullptr;
        if (glowReady) releaseGlow();
        shadersActive = false;
        plainDrawing = false;
        piecesByMatrix = false;
        releaseTextures();
        freeRoundGeometry();
        selectedMap = 0;
        glDisable(GL_STENCIL_TEST);
        glColor4f(1, 1, 1, 1);
        DataDirTest::TearDown();
    }

    void apply(const FrameCase& c) {
        settings[SetDetails] = c.details;
        settings[SetShadows] = c.shadows;
        shadersActive = c.glow;
    }

    // Fills the window and the glow target with a colour that no frame
    // draws, so that a pixel a frame leaves undrawn shows as it.
    static void fillTargets() {
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(1, 0, 1, 1);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, glowFramebuffer);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
    }

    // Two frames the given way (the second starts from the state the first
    // left, as in the game, and from targets filled with a colour of their
    // own); the second one's picture.
    std::vector<unsigned char> frame(bool plain) {
        plainDrawing = plain;
        renderFrame();
        fillTargets();
        renderFrame();
        glFinish();
        std::vector<unsigned char> p = vt::readPixels(0, 0, W, H);
        plainDrawing = false;
        return p;
    }

    // Pixels that differ between two pictures.
    static int differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 3)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
        return n;
    }

    // The largest difference of a channel between pixel i of a and pixel j
    // of b.
    static int channelGap(const std::vector<unsigned char>& a, size_t i, const std::vector<unsigned char>& b,
                          size_t j) {
        int gap = 0;
        for (int k = 0; k < 3; ++k) gap = std::max(gap, std::abs(int(a[3 * i + k]) - int(b[3 * j + k])));
        return gap;
    }

    // Whether the colour of pixel i of one picture is, within slack levels
    // a channel, that of a pixel of the other at most 2 away.
    static bool nearbyInOther(const std::vector<unsigned char>& one, const std::vector<unsigned char>& other, size_t i,
                              int slack) {
        const int x = static_cast<int>(i % W), y = static_cast<int>(i / W);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
                if (channelGap(other, static_cast<size_t>(ny) * W + nx, one, i) <= slack) return true;
            }
        return false;
    }

    // Whether the fast picture is the plain one. With Details 2 and 3 the
    // fast way places the rounded pieces of blocks on the processor, in
    // single precision, instead of through a matrix each (unless
    // piecesByMatrix, which the tests of the other shortcuts set): their surfaces
    // move by far less than a pixel. So a pixel may differ by the rounding
    // of its light and depth: 2 levels a channel, and with the glow 2 more
    // for each time the composite adds the blurred glow (Bloom); where an
    // edge or a thin sliver of a piece crosses it, it may take the colour
    // that the other picture shows at most 2 pixels away (with that slack);
    // and at most one pixel in 500 differs at all. Elsewhere not a pixel may
    // differ.
    static bool samePicture(const std::vector<unsigned char>& plain, const std::vector<unsigned char>& fast,
                            const FrameCase& frame, std::string* why) {
        const bool rounded = frame.details >= 2 && !piecesByMatrix;
        const int slack = 2 + (frame.glow ? 2 * std::max(0, settings[SetBloom]) : 0);
        int differing = 0;
        for (size_t i = 0; i < plain.size() / 3; ++i) {
            const int gap = channelGap(plain, i, fast, i);
            if (gap == 0) continue;
            ++differing;
            if (!rounded ||
                (gap > slack && !nearbyInOther(fast, plain, i, slack) && !nearbyInOther(plain, fast, i, slack))) {
                *why = "pixel (" + std::to_string(i % W) + ", " + std::to_string(i / W) + ") differs by " +
                       std::to_string(gap) + (rounded ? ", like nothing near it" : "");
                return false;
            }
        }
        if (differing * 500 > W * H) {
            *why = std::to_string(differing) + " pixels differ";
            return false;
        }
        return true;
    }

    // The craft running on slot's block for a few steps (the lifts move,
    // the pulse runs), then every setting drawn both ways.
    void compareAt(int slot, const FrameCase* cases, size_t caseCount, const std::string& shot, int drop = 0) {
        placeCraft(*mode, slot);
        for (int s = 0; s < 12; ++s) {
            mode->stepAccumulator = 0;
            mode->update(22);
        }
        // A craft far below the course (falling), its camera with it.
        mode->craft.y -= drop;
        mode->craft.camera.eye.y -= drop;
        // Smoke and sparks renew with the clock and random numbers: held
        // still, so that both ways draw the same puffs.
        for (SmokePuff& puff : mode->craft.puffs) puff.expiry = INT32_MAX;
        for (size_t k = 0; k < caseCount; ++k) {
            const FrameCase& c = cases[k];
            SCOPED_TRACE(testing::Message() << "slot " << slot << ", " << c.name);
            apply(c);
            const std::vector<unsigned char> plain = frame(true);
            const std::vector<unsigned char> fast = frame(false);
            if (!shot.empty() && k + 1 == caseCount) vt::screenshot(shot);
            std::string why;
            EXPECT_TRUE(samePicture(plain, fast, c, &why)) << "the fast picture is not the plain one: " << why;
        }
    }

    std::vector<int> staticSlots(int every) {
        std::vector<int> slots;
        for (int i = 0; i < mode->objectCount; i += every) {
            int j = i;
            while (j > 0 && mode->levelObjects[j].block->movePeriod != 0) --j;
            if (slots.empty() || slots.back() != j) slots.push_back(j);
        }
        return slots;
    }
};

}  // namespace

TEST_F(FastDrawing, ShippedCoursesLookTheSameEveryWay) {
    for (const char* name : {"09-gauntlet", "ra-twin-lanes"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(mode->loadLevel((std::string("maps/") + name + ".slv").c_str()), 0);
        settings[SetGlow] = 1;
        const std::vector<int> slots = staticSlots(2);
        ASSERT_GE(slots.size(), 5u);
        for (int slot : slots)
            compareAt(slot, everySetting, sizeof everySetting / sizeof everySetting[0],
                      slot == slots[slots.size() / 2] ? std::string("fast_drawing_") + name : "");
    }
}

TEST_F(FastDrawing, BlocksPlacedEndToEndShowNoSeam) {
    // Two lanes of blocks placed end to end, seen by the camera of a craft on
    // one lane along the other's side: where two of its blocks meet, the
    // rounded end of the farther one lies behind the nearer one's side face,
    // near the joint by less than a step of the depth buffer. The fast way
    // must hide it where the plain way does. On i386 one bright pixel of it
    // showed, at (134, 99), while the GL there (built for the x87) carried
    // 64-bit intermediates through its single-precision matrices.
    using vt::BlockSpec;
    vt::writeMap("seam.slv", {
                                 {BlockKind::Plain, 2500, 0, 0, 5000, 500, 18000},
                                 {BlockKind::Plain, 2500, 0, 18000, 2000, 500, 12000},
                                 {BlockKind::Plain, -500, 0, 18000, 2000, 500, 12000},
                                 {BlockKind::Speed, 2500, 0, 30000, 2000, 500, 6000},
                                 {BlockKind::Speed, -500, 0, 30000, 2000, 500, 6000},
                                 {BlockKind::Plain, 2500, 0, 42000, 2000, 500, 12000},
                                 {BlockKind::Plain, -500, 0, 42000, 2000, 500, 12000},
                                 {BlockKind::Goal, 1000, 0, 60000, 5000, 500, 2000},
                             });
    ASSERT_EQ(mode->loadLevel("maps/seam.slv"), 0);
    settings[SetGlow] = 1;
    const FrameCase rounded[] = {{"details 2", 2, 0, false}, {"details 3", 3, 0, false}};
    compareAt(4, rounded, 2, "fast_drawing_seam");
}

TEST_F(FastDrawing, LongLevelLooksTheSameEveryWay) {
    ASSERT_TRUE(writeLaneLevel("maps/long.slv", 2000, 30000, 1));
    ASSERT_EQ(mode->loadLevel("maps/long.slv"), 0);
    settings[SetGlow] = 1;
    for (double f : {0.0, 0.35, 0.7, 0.97}) {
        int slot = static_cast<int>(f * (mode->objectCount - 1));
        while (slot > 0 && mode->levelObjects[slot].block->x != 1000) --slot;
        compareAt(slot, everySetting, sizeof everySetting / sizeof everySetting[0],
                  f == 0.35 ? "fast_drawing_long_level" : "");
    }
}

TEST_F(FastDrawing, ShadowsLookTheSameWithTheCraftFarBelowTheCourse) {
    // The rounded pieces the plain way: nothing may differ.
    piecesByMatrix = true;
    ASSERT_EQ(mode->loadLevel("maps/09-gauntlet.slv"), 0);
    settings[SetGlow] = 1;
    const FrameCase shadows[] = {{"details 3 shadows", 3, 1, false}, {"details 0 shadows", 0, 1, false}};
    const std::vector<int> slots = staticSlots(6);
    for (int drop : {3000, 30000, 120000})
        for (int slot : slots)
            compareAt(slot, shadows, 2, drop == 3000 && slot == slots[1] ? "fast_drawing_below" : "", drop);
}

TEST_F(FastDrawing, GlowAddsTheSameForEveryBloom) {
    // The rounded pieces the plain way: nothing may differ.
    piecesByMatrix = true;
    ASSERT_EQ(mode->loadLevel("maps/09-gauntlet.slv"), 0);
    settings[SetGlow] = 1;
    const FrameCase glow[] = {{"details 3 glow shadows", 3, 1, true}};
    const std::vector<int> slots = staticSlots(6);
    for (int bloom : {0, 1, 2, 3, 5, 16}) {
        SCOPED_TRACE(testing::Message() << "Bloom " << bloom);
        settings[SetBloom] = bloom;
        for (int slot : slots) compareAt(slot, glow, 1, "");
    }
}

TEST_F(FastDrawing, TheGlowShowsAndTheFrameLeavesItsStateAsTheScreenDid) {
    ASSERT_EQ(mode->loadLevel("maps/09-gauntlet.slv"), 0);
    settings[SetGlow] = 1;
    placeCraft(*mode, staticSlots(4)[1]);
    apply({"", 3, 1, false});
    const std::vector<unsigned char> without = frame(false);
    apply({"", 3, 1, true});
    const std::vector<unsigned char> with = frame(false);
    EXPECT_GT(differences(without, with), W * H / 20) << "the glow changes the picture";
    // The screen's colour, lighting and depth test are what the next frame
    // starts from (the background takes the clock's grey).
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(0.9f, colour[0]);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(GL_TRUE, depthWrites);
}

TEST_F(FastDrawing, WindowAndBloomSizesAtTheirBoundsStayInsideEveryTarget) {
    // The rounded pieces the plain way: nothing may differ.
    piecesByMatrix = true;
    // Window sizes from 1 x 1 to far beyond the real window, bloom sizes from
    // 1 x 1 to larger than the window: every kept picture and the composite
    // stay inside their targets, and the frame is the plain one.
    struct SizeCase {
        int width, height, bloomWidth, bloomHeight;
    };
    const SizeCase cases[] = {
        {1, 1, 256, 256},
        {1, 1, 1, 1},
        {W, H, 1, 1},
        {W, H, 2048, 1536},
        {4096, 3072, 256, 256},
        {W, 1, 1, H},
        // A bloom size that parts the window evenly, one that does not, and
        // one far larger than the window.
        {W, H, 512, 384},
        {W, H, 300, 200},
        {W, H, 4100, 4100},
    };
    ASSERT_EQ(mode->loadLevel("maps/09-gauntlet.slv"), 0);
    settings[SetGlow] = 1;
    const int slot = staticSlots(4)[1];
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", bloom " << c.bloomWidth << " x "
                                        << c.bloomHeight);
        releaseGlow();
        bloomWidth = c.bloomWidth;
        bloomHeight = c.bloomHeight;
        ASSERT_EQ(0, createGlowTargets());
        testing::internal::CaptureStdout();
        loadGlowShaders();
        testing::internal::GetCapturedStdout();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        settings[SetWidth] = c.width;
        settings[SetHeight] = c.height;
        settings[SetBloom] = MaxBloomCount;
        const FrameCase glow[] = {{"details 3 glow shadows", 3, 1, true}, {"details 3 shadows", 3, 1, false}};
        compareAt(slot, glow, 2, "");
    }
    settings[SetWidth] = W;
    settings[SetHeight] = H;
    bloomWidth = bloomHeight = defaultBloomSize;
}

TEST_F(FastDrawing, ShadowsLookTheSameWhereBlocksStackTouchAndPassOverEachOther) {
    // The rounded pieces the plain way: nothing may differ.
    piecesByMatrix = true;
    // Blocks whose volumes reach other blocks in every way: stacked steps,
    // blocks side by side touching, a bar above the eye, a lift moving over
    // the lane and under a bridge, thin plates, halo blocks next to the lane,
    // a long block under everything, and a high block followed by a low one
    // (the camera of a craft at the low one's start is inside the high one).
    using vt::BlockSpec;
    const int lift = BlockFlag::Move | BlockFlag::Start | (1 << BlockFlag::PeriodShift);
    vt::writeMap("stack.slv", {
                                  {BlockKind::Plain, 1000, 0, 0, 2000, 500, 6000},
                                  {BlockKind::Plain, 8000, -4000, 0, 16000, 400, 60000},
                                  {BlockKind::Plain, 1000, 0, 6000, 1000, 500, 4000},
                                  {BlockKind::Plain, 0, 0, 6000, 1000, 500, 4000},
                                  {BlockKind::Hurt, 2100, 300, 6500, 1000, 1200, 800},
                                  {BlockKind::Ice, -1100, 0, 8000, 800, 800, 800},
                                  {BlockKind::Plain, 1000, 0, 10000, 2000, 60, 3000},
                                  {BlockKind::Plain, 1500, 3200, 11000, 3000, 300, 500},
                                  {BlockKind::Plain, 1000, -600, 12000, 2000, 500, 3000},
                                  {BlockKind::Plain, 600, -300, 13000, 1200, 500, 1500},
                                  {BlockKind::Plain, 1000, -1200, 15000, 2000, 500, 6000, lift, {1000, 1400, 15000}},
                                  {BlockKind::Plain, 1000, 900, 18000, 2000, 300, 1500},
                                  {BlockKind::Plain, 1000, -1200, 21000, 2000, 500, 8000},
                                  {BlockKind::Plain, 4000, -1200, 21000, 3000, 500, 8000},
                                  {BlockKind::Plain, 1000, 3000, 31000, 2000, 2000, 8000},
                                  {BlockKind::Plain, 1000, 0, 39000, 2000, 500, 6000},
                                  {BlockKind::Goal, 1000, 0, 45000, 2000, 500, 2000},
                              });
    ASSERT_EQ(mode->loadLevel("maps/stack.slv"), 0);
    // The camera of the craft at slot 15 is inside slot 14's block.
    placeCraft(*mode, 15);
    const Block& high = *mode->levelObjects[14].block;
    const Vec3 eye = mode->craft.camera.eye;
    ASSERT_TRUE(eye.y < high.y && eye.y > high.y - high.sizeY && eye.z > high.z && eye.z < high.z + high.sizeZ)
        << "eye at " << eye.x << " " << eye.y << " " << eye.z;
    const FrameCase shadows[] = {
        {"details 3 shadows", 3, 1, false}, {"details 0 shadows", 0, 1, false}, {"details 3 glow shadows", 3, 1, true}};
    for (int halos : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "Glow (halos) " << halos);
        settings[SetGlow] = halos;
        for (int slot : {0, 2, 6, 8, 10, 12, 15})
            compareAt(slot, shadows, 3, halos && slot == 8 ? "fast_drawing_stacked" : "");
    }
}

TEST_F(FastDrawing, ShadowsLookTheSameWithEveryBlockOfALongLaneCasting) {
    // The rounded pieces the plain way: nothing may differ.
    piecesByMatrix = true;
    // A Shadow-Dist beyond the far plane: volumes the far plane cuts, and
    // more volumes than the stencil can count apart.
    ASSERT_TRUE(writeLaneLevel("maps/long.slv", 2000, 30000, 1));
    ASSERT_EQ(mode->loadLevel("maps/long.slv"), 0);
    settings[SetGlow] = 1;
    const FrameCase shadows[] = {{"details 3 shadows", 3, 1, false}};
    for (int dist : {450000, 2000000}) {
        SCOPED_TRACE(testing::Message() << "Shadow-Dist " << dist);
        settings[SetShadowDist] = dist;
        settings[SetDrawDist] = dist;
        compareAt(40, shadows, 1, "");
    }
    settings[SetShadowDist] = defaultSettings[SetShadowDist];
    settings[SetDrawDist] = defaultSettings[SetDrawDist];
}

TEST_F(FastDrawing, TheOffsetReachHoldsThePolygonOffsetOfThisGL) {
    // A face drawn with the volumes' polygon offset in front of a surface
    // counts as behind it while it is closer than the offset's reach: find
    // where that ends on this GL, at distances across the view.
    auto genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(getGLProcAddress("glGenQueries"));
    auto beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(getGLProcAddress("glBeginQuery"));
    auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(getGLProcAddress("glEndQuery"));
    auto queryResult = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(getGLProcAddress("glGetQueryObjectuiv"));
    auto deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(getGLProcAddress("glDeleteQueries"));
    ASSERT_TRUE(genQueries && beginQuery && endQuery && queryResult && deleteQueries);
    GLuint query = 0;
    genQueries(1, &query);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    ASSERT_GT(depthBits, 0);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, 4.0 / 3.0, 50.5, 400000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    auto square = [](double z, double half) {
        glBegin(GL_QUADS);
        glVertex3d(-half, -half, z);
        glVertex3d(half, -half, z);
        glVertex3d(half, half, z);
        glVertex3d(-half, half, z);
        glEnd();
    };
    for (double d : {500.0, 3000.0, 20000.0, 80000.0, 200000.0}) {
        SCOPED_TRACE(testing::Message() << "distance " << d);
        // Where the offset face starts to pass in front: a search between
        // nothing and far beyond the reach.
        const double reach = polygonOffsetReach(d, 50.5, depthBits, ShadowOffsetUnits);
        auto passes = [&](double s) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_POLYGON_OFFSET_FILL);
            square(-d, d * 0.05);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(0.0f, ShadowOffsetUnits);
            beginQuery(GL_SAMPLES_PASSED, query);
            square(-(d - s), d * 0.01);
            endQuery(GL_SAMPLES_PASSED);
            GLuint samples = 0;
            queryResult(query, GL_QUERY_RESULT, &samples);
            return samples > 0;
        };
        ASSERT_TRUE(passes(reach)) << "a face the reach away counts as in front";
        double behind = 0, front = reach;
        for (int i = 0; i < 40; ++i) {
            const double mid = (behind + front) / 2;
            (passes(mid) ? front : behind) = mid;
        }
        EXPECT_GT(front, 0.0) << "the offset pushes faces back";
        EXPECT_LT(front * 3, reach) << "the reach keeps a margin over this GL's offset of " << front;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    deleteQueries(1, &query);
}

TEST_F(FastDrawing, CampaignLevelsLookTheSameEveryWay) {
    // The campaign player draws its shadows before the halos and its
    // markers and opponents after them.
    Single single;
    screens[ScreenSingle] = &single;
    currentScreen = &single;
    settings[SetGlow] = 1;
    const FrameCase cases[] = {
        {"details 3 shadows", 3, 1, false}, {"details 0 shadows", 0, 1, false}, {"details 3 glow shadows", 3, 1, true}};
    int compared = 0;
    for (const char* path : {"maps/starcamp/s-12-grand-tour.slv", "maps/firstcamp/s-04-fire-ice.slv"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(single.loadLevel(path), 0);
        single.enter();
        for (int i = 0; i < single.objectCount; i += 4) {
            const Block& b = *single.levelObjects[i].block;
            if (b.movePeriod != 0) continue;
            placeModeCraft(single, i);
            for (int s = 0; s < 6; ++s) {
                single.stepAccumulator = 0;
                single.update(22);
            }
            for (SmokePuff& puff : single.craft.puffs) puff.expiry = INT32_MAX;
            for (const FrameCase& fc : cases) {
                SCOPED_TRACE(testing::Message() << "slot " << i << ", " << fc.name);
                apply(fc);
                const std::vector<unsigned char> plain = frame(true);
                const std::vector<unsigned char> fast = frame(false);
                std::string why;
                EXPECT_TRUE(samePicture(plain, fast, fc, &why)) << "the fast picture is not the plain one: " << why;
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 18) << "both levels compared at several points";
    currentScreen = mode;
    screens[ScreenSingle] = nullptr;
}

TEST_F(FastDrawing, CampaignOpponentsLookTheSameEveryWay) {
    // What the campaign levels add on screen: a rival racing in front of the
    // craft with its damage smoke, the bonus craft's star, and a ball game
    // with the bat, the paddle, the spinning ball with its trail and the
    // banner; at every Details level with and without shadows and glow.
    Single single;
    screens[ScreenSingle] = &single;
    currentScreen = &single;
    settings[SetGlow] = 1;
    struct OpponentCase {
        const char* what;
        const char* level;
        int flag;
        const char* shot;
    };
    const OpponentCase cases[] = {
        {"rival", "maps/firstcamp/s-04-fire-ice.slv", BlockFlag::RivalTrigger, "fast_drawing_rival"},
        {"bonus craft", "maps/firstcamp/s-02-little-hops.slv", BlockFlag::BonusTrigger, "fast_drawing_bonus"},
        {"ball game", "maps/firstcamp/s-05-flip-side.slv", BlockFlag::Launcher, "fast_drawing_ball_game"},
    };
    for (const OpponentCase& o : cases) {
        SCOPED_TRACE(o.what);
        ASSERT_EQ(single.loadLevel(o.level), 0);
        single.enter();
        const int slot = firstSlotWith(single.levelObjects, single.objectCount, o.flag);
        ASSERT_GE(slot, 0);
        if (o.flag == BlockFlag::Launcher) {
            showBallGame(single, slot);
            ASSERT_NE(ball, nullptr);
        } else {
            placeModeCraft(single, slot);
            ASSERT_TRUE(showComputerCraft(single));
        }
        // The smoke renews with the clock: made once, then held still.
        renderFrame();
        if (o.flag == BlockFlag::RivalTrigger) {
            EXPECT_GT(rival.puffs[0].expiry, 0) << "the rival trails smoke";
        }
        for (Craft* c : {&single.craft, &rival})
            for (SmokePuff& puff : c->puffs) puff.expiry = INT32_MAX;
        for (const FrameCase& fc : everySetting) {
            SCOPED_TRACE(fc.name);
            apply(fc);
            const std::vector<unsigned char> plain = frame(true);
            const std::vector<unsigned char> fast = frame(false);
            if (&fc == &everySetting[9]) vt::screenshot(o.shot);
            std::string why;
            EXPECT_TRUE(samePicture(plain, fast, fc, &why)) << "the fast picture is not the plain one: " << why;
        }
        resetOpponents();
        releaseBall();
    }
    currentScreen = mode;
    screens[ScreenSingle] = nullptr;
}
