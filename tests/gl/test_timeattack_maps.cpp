// The shipped time-attack maps: each one is driven by its input script from
// the start to the goal through the real time-attack screen.
#include <dirent.h>
#include <gtest/gtest.h>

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
#include "gl/level_runs.h"
#include "gl/plan_run.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/ghost.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "world/level.h"

namespace {
using vt::MapSource;

const char* medalName(int medal) {
    switch (medal) {
    case 0: return "gold";
    case 1: return "silver";
    case 2: return "bronze";
    default: return "no medal";
    }
}

// The map descriptions of tools/maps, by their level name: the maps of the
// time attack (the castle maps have tests of their own).
std::vector<std::string> shippedMaps() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(MapSource.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0 && n.rfind("ca-", 0) != 0)
                names.push_back(n.substr(0, n.size() - 4) + ".slv");
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string stem(const std::string& level) { return level.substr(0, level.find('.')); }

}  // namespace

TEST(ShippedMapNames, FollowTheRules) {
    std::vector<std::string> maps = shippedMaps();
    EXPECT_GE(maps.size(), 8u);
    std::set<std::string> ghosts;
    for (const std::string& m : maps) {
        EXPECT_TRUE(isTimeAttackMap(m.c_str())) << m;
        EXPECT_LT(m.size(), 64u) << m;
        char ghost[128];
        ASSERT_TRUE(ghostPathFor(("maps/" + m).c_str(), ghost, sizeof ghost)) << m;
        EXPECT_EQ(ghost, "maps/" + stem(m) + ".gho") << m << " has moved its ghost";  // as stored so far
        EXPECT_TRUE(ghosts.insert(ghost).second) << m << " shares its ghost file";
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

// Each map's script is its best line: it reaches the goal without a death and
// earns gold, and the map's medal times follow from its time.
TEST_F(MapRun, EveryScriptEarnsGold) {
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
        int steps =
            vt::playScript(script, planScreen(), 20000, &deaths, std::getenv("VANTREL_SHOTS") ? "map-" + stem(m) : "");
        ASSERT_GT(steps, 0) << "the goal was not reached";
        RunResult run = mode->runResult();
        std::printf("%s: %d steps, %u ms, %d deaths (gold %d silver %d bronze %d)\n", m.c_str(), steps, run.totalMs,
                    deaths, mode->goldMs, mode->silverMs, mode->bronzeMs);
        EXPECT_EQ(deaths, 0);
        EXPECT_TRUE(run.newRecord);
        EXPECT_EQ(end->medal, 0) << "the best line earns " << medalName(end->medal);
        const MedalTimes want = medalsForBest(static_cast<int>(run.totalMs));
        EXPECT_TRUE(mode->goldMs == want.goldMs && mode->silverMs == want.silverMs && mode->bronzeMs == want.bronzeMs)
            << "tools/maps/" << stem(m) << ".txt wants: medals " << want.goldMs << " " << want.silverMs << " "
            << want.bronzeMs;
        leaveRun();
    }
}

// Forward held from the start and no other key earns no gold on any map of
// the list, and past its first map at most bronze. A death ends such a run:
// the restart releases every key, and a key held down sends no second
// key-down.
TEST_F(MapRun, ForwardAloneEarnsNoGoldAndPastTheFirstMapAtMostBronze) {
    std::vector<std::string> listed;
    for (int i = 0; i < mapCount; ++i) listed.push_back(mapRecords[i].name);
    ASSERT_GE(listed.size(), 8u);
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(listed[i]);
        mapSel->enter();
        ASSERT_TRUE(start(listed[i]));
        const vt::PlanScreen screen = planScreen();
        screen.deliver(vt::keyEvent(true, settings[SetForward2]));
        int result = 0, z = 0;
        for (int step = 0; step < 20000 && result == 0; ++step) {
            z = mode->craft.z;
            result = screen.update();
        }
        const int medal = result > 0 ? end->medal : -1;
        if (result > 0) {
            std::printf("%s: Forward alone %u ms, %s\n", listed[i].c_str(), mode->runResult().totalMs,
                        medalName(medal));
        } else {
            std::printf("%s: Forward alone %s at z %d\n", listed[i].c_str(), result < 0 ? "dies" : "stops", z);
        }
        EXPECT_NE(medal, 0);
        if (i > 0) {
            EXPECT_TRUE(medal == 2 || medal == -1) << medalName(medal);
        }
        leaveRun();
    }
}
