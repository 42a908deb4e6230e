// Writes the input scripts of shipped levels from their plans: each level is
// started on the real screens and driven by its plan (tools/maps/NAME.plan,
// the form in tests/support/plan_driver.h); every key event is noted with its
// step into tools/maps/NAME.keys, the script the tests play back. Built on the
// tests' fixtures, run by hand (not by ctest), with the names of the levels:
//
//   xvfb-run -a build/tests/plan_scripts 09-gauntlet firstcamp/s-02-little-hops
//
// A name without a folder is a time-attack map, FOLDER/NAME a campaign level.
// The exit status is 0 when every plan reached its goal and every script was
// written.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gl/level_runs.h"
#include "gl/plan_run.h"
#include "support/gl_window.h"
#include "support/plan_driver.h"

namespace {
std::vector<std::string> timeAttackNames, campaignNames;

// Follows the plan of name from its started level, for at most maxSteps,
// and writes its script.
void writeScript(const std::string& name, const vt::PlanScreen& screen, int maxSteps) {
    std::vector<vt::PlanAction> plan;
    std::vector<std::string> comments;
    std::string error;
    ASSERT_TRUE(vt::readPlan(vt::MapSource + name + ".plan", plan, &comments, &error)) << error;
    std::vector<vt::ScriptEvent> script;
    const int steps = vt::followPlan(plan, screen, maxSteps, script);
    ASSERT_GT(steps, 0) << name << ": the plan did not reach the goal";
    const std::string planName = name.substr(name.find('/') + 1) + ".plan";
    ASSERT_TRUE(vt::writeScriptFile(vt::MapSource + name + ".keys", comments, planName, script));
    std::printf("%s: %d steps, %s.keys written\n", name.c_str(), steps, name.c_str());
}
}  // namespace

// One level a run, each in a fresh folder with fresh screens.
class TimeAttackScript : public MapRun, public testing::WithParamInterface<std::string> {};
class CampaignScript : public CampaignRun, public testing::WithParamInterface<std::string> {};

// A time-attack map's script also gives the medal times that its run asks
// for (its description's medals line).
TEST_P(TimeAttackScript, FromItsPlan) {
    ASSERT_TRUE(start(GetParam() + ".slv")) << "no map " << GetParam();
    ASSERT_NO_FATAL_FAILURE(writeScript(GetParam(), planScreen(), 20000));
    const unsigned ms = mode->runResult().totalMs;
    const MedalTimes medals = medalsForBest(static_cast<int>(ms));
    std::printf("%s: %u ms: medals %d %d %d\n", GetParam().c_str(), ms, medals.goldMs, medals.silverMs,
                medals.bronzeMs);
}

TEST_P(CampaignScript, FromItsPlan) {
    const std::string& name = GetParam();
    ASSERT_TRUE(start(name.substr(0, name.find('/')), name.substr(name.find('/') + 1) + ".slv")) << "no level " << name;
    writeScript(name, planScreen(), 30000);
}

// The names are read before the tests are made.
INSTANTIATE_TEST_SUITE_P(Named, TimeAttackScript, testing::ValuesIn(timeAttackNames));
INSTANTIATE_TEST_SUITE_P(Named, CampaignScript, testing::ValuesIn(campaignNames));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TimeAttackScript);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CampaignScript);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) == 0) continue;  // Google Test's options
        (name.find('/') == std::string::npos ? timeAttackNames : campaignNames).push_back(name);
    }
    if (timeAttackNames.empty() && campaignNames.empty()) {
        std::fprintf(stderr, "usage: plan_scripts NAME|FOLDER/NAME...\n");
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    vt::ensureGLWindow(1024, 768);
    const int result = RUN_ALL_TESTS();
    SDL_Quit();
    return result;
}
