// The time attack (screen 5): loading and releasing its level, the restart,
// the keys and the update with the common step. Its GL-free rules are in
// timeattack_rules.cpp, its drawing in timeattack_draw.cpp.
#include "singleplayer/timeattack.h"

#include <cstdio>

#include "engine/console.h"
#include "engine/settings.h"
#include "singleplayer/ghost.h"
#include "singleplayer/records.h"
#include "world/modepieces.h"

char debugMessage[256] = "";
int levelBackground = 0;

TimeAttack::TimeAttack() {}

void TimeAttack::Rules::restart(Craft&) { mode_.reset(); }

void TimeAttack::Rules::runStarted(Craft&) {
    ghostRunStarted();
    mode_.startedThisStep_ = true;
}

void TimeAttack::Rules::goalReached(Craft&) { mode_.reachGoal(); }

int32_t TimeAttack::checkContacts(Craft* c) { return rules.checkContacts(*c); }

void TimeAttack::setFieldOfView(bool force, float fov) { timeAttackSetFieldOfView(craft, force, fov); }

void TimeAttack::update(int ms) {
    const bool due = beginStep(stepAccumulator, ms);
    advanceClock(ms);
    if (!due) return;
    if (objectCount <= 0) return;
    ghostStepBegin();
    startedThisStep_ = false;
    if (rules.step(craft) == StepEnd::Ended) return;  // a death or the goal
    // The ghost runs with the run; a clock started by a block in this step
    // (timerState 1) starts the ghost with the run, in the next step.
    bool running = craft.timeAttack().timerState == 2;
    ghostAfterMove(running, startedThisStep_, craft.x, craft.y, craft.z);
    endStep(stepAccumulator);
}

void TimeAttack::backFromConsole() { takeKeyboard(craft); }

TimeAttack::~TimeAttack() { releaseLevel(); }

int TimeAttack::loadLevel(const char* path) {
    // A missing or malformed level, or one without blocks, is not played; the
    // level in use stays as it was.
    MedalTimes medals;
    if (loadPlayLevel(path, levelObjects, objectCount, modeLevel, &medals) != 0) return -1;
    craft.forgetContacts();
    goldMs = medals.goldMs;
    silverMs = medals.silverMs;
    bronzeMs = medals.bronzeMs;
    loadGhost(path);
    return 0;
}

void TimeAttack::releaseLevel() {
    craft.forgetContacts();
    freeLevel(levelObjects, objectCount);
    modeLevel.set(level());
    freeGhostBuffers();
}

void TimeAttack::enter() {
    craft.camera.fov = 35;
    const MapRecord* record = selectedRecord();
    int c = record ? static_cast<signed char>(record->name[4]) : 0;
    int background = (selectedMap + c) % 4;
    if (background < 0) background += 4;
    levelBackground = background;
    reset();
    debugMessage[0] = 0;
}

void TimeAttack::reset() {
    restartGhostRecording();
    char path[80];
    if (selectedMapPath(path, sizeof path)) loadGhost(path);

    timeAttackRestartCraft(craft, level());
}

int TimeAttack::handleEvent(SDL_Event event, SDL_keysym key) {
    singlePlayerKeyEvent(
        event, key, craft, rules,
        [this] {
            releaseLevel();
            switchScreen(ScreenMapSel);
        },
        [this] { reset(); });
    return 0;
}

void TimeAttack::advanceClock(int ms) { advanceRunClock(craft, ms); }

void TimeAttack::reachGoal() {
    SinglePlayerSlots s = craft.timeAttack();
    const MapRecord* record = selectedRecord();
    // A run whose clock never ran (still waiting, or the goal in the start
    // step) sets no record.
    bool clockRan = s.timerState == 2 && s.totalMs > 0;
    s.newRecord = (clockRan && record && s.totalMs < record->recordTimeMs) ? 1 : 0;
    switchScreen(ScreenLevelEnd);
}

RunResult TimeAttack::runResult() {
    SinglePlayerSlots s = craft.timeAttack();
    RunResult r;
    r.newRecord = s.newRecord != 0;
    r.totalMs = s.totalMs;
    r.minutes = s.minutes;
    r.seconds = s.seconds;
    r.msPart = s.msPart;
    r.goldMs = goldMs;
    r.silverMs = silverMs;
    r.bronzeMs = bronzeMs;
    return r;
}
