// Pictures of the world test level (tests/levels/world_test.slv) for a person
// to look at: closer views with the tests' fixture style (the movers and
// markers, the level from the side, the switch chains, the block over its
// floor with its shadow), and the level at every Details value with the
// game's own textures. They go into the artefacts folder (VANTREL_ARTEFACTS,
// else build/artefacts) as world_view_*.png and world_game_textures_*.png;
// nothing in them is checked. Built on the tests' fixtures, run by hand (not
// by ctest):
//
//   xvfb-run -a build/tests/world_pictures
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/settings.h"
#include "engine/textures.h"
#include "gl/world_scene.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "world/round.h"

using namespace worldtest;

namespace {
// A craft's view: from 1600 above and 2600 behind it.
Vec3 behind(Vec3 craft) { return Vec3{craft.x, craft.y + 1600, craft.z - 2600}; }
}  // namespace

class WorldPictures : public WorldDrawing {};

TEST_F(WorldPictures, CloserViewsOfTheTestLevel) {
    TestLevel level;
    ASSERT_TRUE(level.read);
    level.liven();
    const struct {
        const char* name;
        Vec3 craft, eye;
    } views[] = {
        {"world_view_markers", {0, 150, 15500}, behind({0, 150, 15500})},
        {"world_view_from_side", {0, 150, 6000}, {9000, 9000, -3000}},
        {"world_view_chains", {0, 150, 24000}, behind({0, 150, 24000})},
        {"world_view_shadow", {0, 150, 29500}, behind({0, 150, 29500})},
    };
    for (const auto& v : views) {
        drawLevel(level.view(), v.craft, v.eye, true);
        vt::screenshot(v.name);
    }
}

// The level with the game's own textures, mipmapped as the game loads them.
class WorldPicturesGameTextures : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        vt::ensureGLWindow(W, H);
        settings[SetStyle] = 0;
        settings[SetMipmaps] = 1;
        settings[SetAnimSpeed] = 10;
        ASSERT_EQ(loadTextures(), 0);
        buildRoundGeometry();
    }
    void TearDown() override {
        releaseTextures();
        freeRoundGeometry();
        DataDirTest::TearDown();
    }
};

TEST_F(WorldPicturesGameTextures, TheTestLevelAtEveryDetailsValue) {
    TestLevel level;
    ASSERT_TRUE(level.read);
    animationTick = 20;
    const Vec3 start{0, 150, -3000}, markers{0, 150, 15500};
    for (int details = 0; details <= 3; details++) {
        settings[SetDetails] = details;
        drawLevel(level.view(), start, behind(start), true);
        vt::screenshot("world_game_textures_details" + std::to_string(details));
    }
    drawLevel(level.view(), markers, behind(markers), true);
    vt::screenshot("world_game_textures_markers");
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vt::ensureGLWindow(W, H);
    const int result = RUN_ALL_TESTS();
    SDL_Quit();
    return result;
}
