// The shipped time-attack maps: each one is driven by its input script from
// the start to the goal through the real time-attack screen.
#include <gtest/gtest.h>
#include <dirent.h>

#include <fstream>
#include <sstream>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/ghost.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/gl_window.h"
#include "support/plan_driver.h"
#include "support/testdir.h"

namespace {
const std::string MapSource = std::string(VANTREL_SOURCE_DIR) + "/tools/maps/";

// The map descriptions of tools/maps, by their level name.
std::vector<std::string> shippedMaps() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(MapSource.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) names.push_back(n.substr(0, n.size() - 4) + ".slv");
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string stem(const std::string& level) { return level.substr(0, level.find('.')); }

// A run starts from the map list.
class MapRun : public RunScreensTest {
protected:
    void SetUp() override {
        RunScreensTest::SetUp();
        currentScreen = mapSel;
        mapSel->enter();
    }

    // Selects the map by name and starts it as the map list's Return does.
    bool start(const std::string& name) {
        for (int i = 0; i < mapCount; ++i) {
            if (name == mapRecords[i].name) {
                selectedMap = i;
                SDL_Event e = vt::keyEvent(true, SDLK_RETURN);
                mapSel->handleEvent(e, e.key.keysym);
                return currentScreen == mode;
            }
        }
        return false;
    }

    // Plays the script; returns the number of updates until the result
    // screen, or -1. Every death is counted in *deaths.
    int play(const std::vector<vt::ScriptEvent>& script, int maxSteps, int* deaths, const std::string& shotName = "") {
        size_t next = 0;
        *deaths = 0;
        for (int step = 0; step < maxSteps; ++step) {
            while (next < script.size() && script[next].step <= step) {
                SDL_Event e = vt::keyEvent(script[next].down, script[next].key);
                currentScreen->handleEvent(e, e.key.keysym);
                ++next;
            }
            int before = mode->craft.z;
            int timer = mode->craft.timeAttack().timerState;
            currentScreen->update(22);
            if (currentScreen == end) return step + 1;
            if (timer == 2 && mode->craft.timeAttack().timerState == 0) ++*deaths;
            if (std::getenv("VANTREL_TRACE")) {
                const Craft& c = mode->craft;
                std::printf("%4d z %7d x %6d y %6d f %4d s %4d v %4d c %2d hp %3d\n", step, c.z, c.x, c.y, c.f_speed,
                            c.s_speed, c.v_speed, c.contactType, c.health);
            }
            (void)before;
            if (!shotName.empty() && step % 100 == 50) {
                glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glLoadIdentity();
                currentScreen->draw();
                vt::screenshot(shotName + "-" + std::to_string(step));
                SDL_GL_SwapBuffers();
            }
        }
        return -1;
    }
};
}  // namespace

TEST(ShippedMapNames, FollowTheRules) {
    std::vector<std::string> maps = shippedMaps();
    EXPECT_GE(maps.size(), 8u);
    std::set<std::string> stems;
    for (const std::string& m : maps) {
        EXPECT_TRUE(isTimeAttackMap(m.c_str())) << m;
        EXPECT_LT(m.size(), 64u) << m;
        EXPECT_TRUE(stems.insert(stem(m)).second) << m << " shares its ghost file";
    }
}

TEST(ShippedMapFiles, AreBuiltFromTheirDescriptions) {
    // One run of the builder over a copy of the descriptions.
    std::string folder = "/tmp/vantrel-map-check-XXXXXX";
    ASSERT_NE(mkdtemp(&folder[0]), nullptr);
    ASSERT_EQ(vt::run("cp '" + MapSource + "'*.txt '" + folder + "/' && python3 '" + std::string(VANTREL_SOURCE_DIR) +
                      "/tools/levelbuilder.py' --dir '" + folder + "' > /dev/null"),
              0);
    for (const std::string& m : shippedMaps()) {
        std::string built = vt::readFile(folder + "/" + m);
        EXPECT_FALSE(built.empty()) << m;
        EXPECT_EQ(built, vt::readFile(std::string(VANTREL_DATA_DIR) + "/maps/" + m)) << m << " is stale";
    }
    vt::run("rm -rf '" + folder + "'");
}

TEST_F(MapRun, EveryScriptReachesTheGoalWithinBronze) {
    const char* only = std::getenv("VANTREL_MAP");
    for (const std::string& m : shippedMaps()) {
        if (only && m.find(only) == std::string::npos) continue;
        SCOPED_TRACE(m);
        std::vector<vt::ScriptEvent> script;
        std::string error;
        ASSERT_TRUE(vt::readScript(MapSource + stem(m) + ".keys", script, &error)) << error;
        mapSel->enter();
        ASSERT_TRUE(start(m));
        int deaths = 0;
        int steps = play(script, 20000, &deaths, std::getenv("VANTREL_SHOTS") ? "map-" + stem(m) : "");
        ASSERT_GT(steps, 0) << "the goal was not reached";
        RunResult run = mode->runResult();
        std::printf("%s: %d steps, %u ms, %d deaths (gold %d silver %d bronze %d)\n", m.c_str(), steps, run.totalMs,
                    deaths, mode->goldMs, mode->silverMs, mode->bronzeMs);
        EXPECT_EQ(deaths, 0);
        EXPECT_GT(mode->bronzeMs, 0);
        EXPECT_LE(mode->goldMs, mode->silverMs);
        EXPECT_LE(mode->silverMs, mode->bronzeMs);
        EXPECT_LE(static_cast<int>(run.totalMs), mode->bronzeMs);
        EXPECT_TRUE(run.newRecord);
        // Leave the result screen without storing anything for the next map.
        SDL_Event e = vt::keyEvent(true, SDLK_ESCAPE);
        mode->craft.timeAttack().newRecord = 0;
        end->takeRun(mode->runResult());
        end->handleEvent(e, e.key.keysym);
    }
}

// Writes the input script of a map from its plan (tools/maps/NAME.plan) by
// driving the real screen and noting every key event with its step. Run by
// hand: VANTREL_PLAN_MAP=NAME gl_tests --gtest_filter=MapRun.WriteScriptFromPlan
// (the plan's form: support/plan_driver.h).
TEST_F(MapRun, WriteScriptFromPlan) {
    const char* name = std::getenv("VANTREL_PLAN_MAP");
    if (!name) GTEST_SKIP() << "VANTREL_PLAN_MAP not set";
    std::string level = std::string(name) + ".slv";
    std::vector<vt::PlanAction> plan;
    std::vector<std::string> comments;
    std::string error;
    ASSERT_TRUE(vt::readPlan(MapSource + name + ".plan", plan, &comments, &error)) << error;
    ASSERT_TRUE(start(level));
    std::vector<vt::ScriptEvent> script;
    vt::PlanDriver driver(plan, [&](int step, bool down, const std::string& key) {
        vt::ScriptEvent e = {step, down, vt::scriptKey(key)};
        script.push_back(e);
        SDL_Event ev = vt::keyEvent(down, e.key);
        currentScreen->handleEvent(ev, ev.key.keysym);
    });
    int steps = -1;
    for (int step = 0; step < 20000; ++step) {
        const Craft& c = mode->craft;
        driver.beforeUpdate(step, c);
        currentScreen->update(22);
        if (std::getenv("VANTREL_TRACE")) {
            std::printf("%4d z %7d x %6d y %6d f %4d s %4d v %4d c %2d hp %3d t %d\n", step, c.z, c.x, c.y, c.f_speed,
                        c.s_speed, c.v_speed, c.contactType, c.health, mode->craft.timeAttack().timerState);
        }
        if (currentScreen == end) { steps = step + 1; break; }
        if (mode->craft.timeAttack().timerState == 0 && step > 5) {
            std::printf("died at step %d\n", step);
            break;
        }
    }
    std::printf("%s: %d steps, %u ms\n", level.c_str(), steps, mode->runResult().totalMs);
    ASSERT_GT(steps, 0);
    std::ofstream out(MapSource + name + ".keys");
    for (const std::string& c : comments) out << c << "\n";
    out << "# Written from " << name << ".plan: step, key-down or key-up, key.\n";
    for (const vt::ScriptEvent& e : script) {
        const char* word = "?";
        for (const char* k : {"forward", "backward", "left", "right", "jump", "reset"})
            if (vt::scriptKey(k) == e.key) word = k;
        out << e.step << " " << (e.down ? "down" : "up") << " " << word << "\n";
    }
}
