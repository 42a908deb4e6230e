// The time attack's draw walks begin at the last slot within their distance
// (the level index). The picture must be the same, pixel for pixel, as with
// walks over every slot from the last: blocks, halos and shadows, on a
// shipped map and on a long generated level, at points along the course.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/lane_level.h"
#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "world/level.h"
#include "world/round.h"

namespace {

const int W = 1024, H = 768;

class DrawWalks : public DataDirTest {
protected:
    TimeAttack* mode = nullptr;
    vt::StandInScreen noResult;  // a goal switches to it and nothing happens
    void SetUp() override {
        DataDirTest::SetUp();
        vt::openWithDefaultSettings(W, H);
        settings[SetMipmaps] = 0;
        ASSERT_EQ(loadTextures(), 0);
        buildRoundGeometry();
        selectedMap = -1;
        mode = new TimeAttack();
        screens[ScreenLevelEnd] = &noResult;  // no result screen here
    }
    void TearDown() override {
        delete mode;
        screens[ScreenLevelEnd] = nullptr;
        currentScreen = nullptr;
        releaseTextures();
        freeRoundGeometry();
        selectedMap = 0;
        glDisable(GL_STENCIL_TEST);
        glColor4f(1, 1, 1, 1);
        DataDirTest::TearDown();
    }

    // The normal pass of a frame, read back.
    std::vector<unsigned char> frame() {
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        glViewport(0, 0, W, H);
        glowPass = false;
        glDisable(GL_BLEND);
        mode->draw();
        glFinish();
        return vt::readPixels(0, 0, W, H);
    }

    // Draws every point with the index and with walks over the whole level.
    void compareAt(const std::vector<int>& slots, const std::string& shotName) {
        const struct { int drawDist, shadowDist; } distances[] = {{200000, 50000}, {30000, 12000}};
        for (const auto& d : distances) {
            settings[SetDrawDist] = d.drawDist;
            settings[SetShadowDist] = d.shadowDist;
            for (int slot : slots) {
                SCOPED_TRACE(testing::Message() << "slot " << slot << ", Draw-Dist " << d.drawDist);
                placeCraft(*mode, slot);
                // A few steps: the lifts move, the pulse runs.
                for (int s = 0; s < 30; ++s) {
                    mode->stepAccumulator = 0;
                    mode->update(22);
                }
                mode->modeLevel.set(mode->level());
                frame();  // a frame starts from the state the one before left
                std::vector<unsigned char> indexed = frame();
                if (slot == slots.back() && d.drawDist == 200000) vt::screenshot(shotName);
                mode->modeLevel.set(mode->level(), false);
                std::vector<unsigned char> whole = frame();
                mode->modeLevel.set(mode->level());
                const size_t lit = static_cast<size_t>(
                    std::count_if(indexed.begin(), indexed.end(), [](unsigned char v) { return v > 40; }));
                EXPECT_GT(lit, indexed.size() / 20) << "hardly anything drawn";
                EXPECT_TRUE(indexed == whole) << "the picture differs from the walks over the whole level";
            }
        }
    }
};

}  // namespace

TEST_F(DrawWalks, LongLevelLooksTheSameWithEveryDetailAndShadow) {
    // Lifts far behind their stored place: movers never end a walk.
    ASSERT_TRUE(writeLaneLevel("maps/long.slv", 3000, 30000, 1));
    ASSERT_EQ(mode->loadLevel("maps/long.slv"), 0);
    for (int details : {0, 3}) {
        settings[SetDetails] = details;
        settings[SetShadows] = 1;
        settings[SetGlow] = 1;
        const int n = mode->objectCount;
        std::vector<int> slots;
        for (double f : {0.0, 0.3, 0.6, 0.97}) {
            int i = static_cast<int>(f * (n - 1));
            while (i > 0 && mode->levelObjects[i].block->x != 1000) --i;
            slots.push_back(i);
        }
        compareAt(slots, "bench_long_level_details" + std::to_string(details));
    }
}

TEST_F(DrawWalks, ShippedMapsLookTheSame) {
    std::vector<std::string> maps;
    if (DIR* dir = opendir("maps")) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".slv") == 0) maps.push_back(name);
        }
        closedir(dir);
    }
    std::sort(maps.begin(), maps.end());
    ASSERT_FALSE(maps.empty());
    settings[SetDetails] = 3;
    settings[SetShadows] = 1;
    settings[SetGlow] = 1;
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        ASSERT_EQ(mode->loadLevel(("maps/" + name).c_str()), 0);
        std::vector<int> slots;
        for (int i = 0; i < mode->objectCount; i += 5)
            if (mode->levelObjects[i].block->movePeriod == 0) slots.push_back(i);
        compareAt(slots, "bench_" + name.substr(0, name.size() - 4));
    }
}
