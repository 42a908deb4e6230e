// A whole time-attack visit through the real screens and the frame loop's
// pieces, fed with synthetic SDL events: the map list, a scripted run of a
// shipped map, the result screen with a typed name; then, in a fresh process
// in the same folder, the record in the list and the ghost replaying.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "gl/test_timeattack_script.h"
#include "program/screens.h"
#include "singleplayer/ghost.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {
const char* const Map = "06-slalom.slv";
const char* const Holder = "Ace {Pilot}";

// The game as start-up leaves it, with the map list current.
void startGame() {
    vt::openWithDefaultSettings();
    vt::loadGameArt();
    createScreens();
    screens[ScreenConsole]->enter();
    switchScreen(ScreenMapSel);
}

// One frame of the loop: draw, the pending events, a fixed update.
void frame() {
    renderFrame();
    dispatchEvents();
    currentScreen->update(22);
}

void push(bool down, int sym, Uint16 unicode = 0) {
    SDL_Event e = vt::keyEvent(down, sym, unicode);
    SDL_PushEvent(&e);
}
void tap(int sym, Uint16 unicode = 0) {
    push(true, sym, unicode);
    push(false, sym, unicode);
    frame();
}

// Draws the current screen into the back buffer and keeps a picture of it.
void picture(const std::string& name) {
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glViewport(0, 0, settings[SetWidth], settings[SetHeight]);
    currentScreen->draw();
    vt::screenshot(name);
    SDL_GL_SwapBuffers();
}

TimeAttack* timeAttack() { return static_cast<TimeAttack*>(screens[ScreenTimeAttack]); }
}  // namespace

class TimeAttackEndToEnd : public DataDirTest {};

TEST_F(TimeAttackEndToEnd, PlayTypeANameAndFindItAgainInAFreshProcess) {
    startGame();
    frame();
    int target = -1;
    for (int i = 0; i < mapCount; ++i)
        if (std::strcmp(mapRecords[i].name, Map) == 0) target = i;
    ASSERT_GE(target, 0);
    for (int i = 0; i < target; ++i) tap(SDLK_DOWN);
    EXPECT_EQ(selectedMap, target);
    picture("e2e-mapsel-before");
    tap(SDLK_RETURN);
    ASSERT_EQ(currentScreen, screens[ScreenTimeAttack]);

    std::vector<vt::ScriptEvent> script;
    ASSERT_TRUE(vt::readScript(std::string(VANTREL_SOURCE_DIR) + "/tools/maps/06-slalom.keys", script));
    size_t next = 0;
    int step = 0;
    for (; step < 3000 && currentScreen == screens[ScreenTimeAttack]; ++step) {
        while (next < script.size() && script[next].step <= step) {
            push(script[next].down, script[next].key);
            ++next;
        }
        frame();
        if (step == 200) picture("e2e-timeattack-run");
    }
    ASSERT_EQ(currentScreen, screens[ScreenLevelEnd]);
    RunResult run = timeAttack()->runResult();
    EXPECT_TRUE(run.newRecord);
    EXPECT_LE(static_cast<int>(run.totalMs), timeAttack()->bronzeMs);
    frame();
    for (const char* c = Holder; *c; ++c) tap(SDLK_a, static_cast<Uint16>(*c));
    tap(SDLK_BACKSPACE);
    tap(SDLK_RIGHTBRACKET, '}');
    EXPECT_STREQ(static_cast<LevelEnd*>(screens[ScreenLevelEnd])->playerName, Holder);
    picture("e2e-levelend");
    tap(SDLK_RETURN);
    ASSERT_EQ(currentScreen, screens[ScreenTimeAttack]);
    EXPECT_TRUE(ghostLoaded);  // the new ghost is read again at the restart
    tap(SDLK_ESCAPE);
    ASSERT_EQ(currentScreen, screens[ScreenMapSel]);
    EXPECT_STREQ(mapRecords[target].holder, Holder);
    deleteScreens();

    ASSERT_TRUE(vt::fileExists("highscore.hsc"));
    ASSERT_TRUE(vt::fileExists("maps/06-slalom.gho"));
    // Kept for tools/platform-i386.sh: every build must write the same bytes.
    vt::writeFile(vt::artefactPath("timeattack-run-highscore.hsc"), vt::readFile("highscore.hsc"));
    vt::writeFile(vt::artefactPath("timeattack-run-06-slalom.gho"), vt::readFile("maps/06-slalom.gho"));

    // A fresh process in the same folder.
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    // Under the leak checker the second process would report the X and GL
    // driver's blocks that it can't attribute (the driver is unloaded by
    // then); everything of the game it runs is checked in this process.
    std::string options = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    std::string command = "ASAN_OPTIONS='" + options + ":detect_leaks=0' VANTREL_E2E_DIR='" + dir +
                          "' VANTREL_E2E_TIME=" + std::to_string(run.totalMs) + " '" + self +
                          "' --gtest_filter=TimeAttackEndToEndSecond.* > '" + dir + "/second.log' 2>&1";
    int status = vt::run(command);
    const std::string log = vt::readFile(dir + "/second.log");
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test."), std::string::npos) << log;
}

// The second process: run only from the test above (main leaves it out of
// every other run).
TEST(TimeAttackEndToEndSecond, RecordHolderAndGhostAreBack) {
    const char* folder = std::getenv("VANTREL_E2E_DIR");
    ASSERT_NE(folder, nullptr) << "started by TimeAttackEndToEnd only";
    ASSERT_EQ(chdir(folder), 0);
    startGame();
    frame();
    int target = -1;
    for (int i = 0; i < mapCount; ++i)
        if (std::strcmp(mapRecords[i].name, Map) == 0) target = i;
    ASSERT_GE(target, 0);
    EXPECT_STREQ(mapRecords[target].holder, Holder);
    EXPECT_EQ(mapRecords[target].recordTimeMs, static_cast<uint32_t>(std::atoi(std::getenv("VANTREL_E2E_TIME"))));
    EXPECT_NE(mapRecords[target].medal, -1);
    for (int i = 0; i < target; ++i) tap(SDLK_DOWN);
    picture("e2e-mapsel-after");
    tap(SDLK_RETURN);
    ASSERT_EQ(currentScreen, screens[ScreenTimeAttack]);
    ASSERT_TRUE(ghostLoaded);
    EXPECT_GT(ghostCount, 50);
    // Drive off; the ghost replays its samples.
    push(true, settings[SetForward2]);
    std::vector<int> seen;
    for (int i = 0; i < 120; ++i) {
        frame();
        seen.push_back(ghostPos.z);
        if (i == 100) picture("e2e-ghost");
    }
    EXPECT_EQ(seen[0], ghostSamples[0].z);
    EXPECT_GT(seen.back(), seen[0] + 10000);
    EXPECT_EQ(seen[60], ghostSamples[10].z);
    deleteScreens();
}
