// The campaign player (screen 13): loading and releasing its level, entering
// it, the restart at a checkpoint or from the start, the keys, the update
// with the common step and the goal. Its GL-free rules are in
// single_rules.cpp, its drawing in single_draw.cpp.
#include "singleplayer/single.h"

#include "engine/settings.h"
#include "singleplayer/opponents.h"
#include "singleplayer/singleplsel.h"
#include "singleplayer/timeattack.h"
#include "world/modepieces.h"

void Single::Rules::restart(Craft&) { mode_.reset(); }

void Single::Rules::goalReached(Craft&) { mode_.reachGoal(); }

void Single::Rules::checkpointPassed(Craft&) {
    mode_.messageKind = 0;
    mode_.messageTimer = BannerSteps;
}

void Single::Rules::ballGameStarted(Craft&, LevelObject& launcher) {
    spawnBall(&launcher);
    mode_.messageKind = ballGameBanner(launcher.block->endZ);
    mode_.messageTimer = BannerSteps;
}

Single::Single() {}

Single::~Single() {
    releaseLevel();
    freeCheckpoints();
    releaseBall();
}

int32_t Single::checkContacts(Craft* c) { return rules.checkContacts(*c); }

void Single::setFieldOfView(bool force, float fov) { campaignSetFieldOfView(craft, force, fov); }

int Single::loadLevel(const char* path) {
    // The three medal times of a header are read and not used.
    if (loadPlayLevel(path, levelObjects, objectCount, modeLevel, nullptr) != 0) return -1;
    craft.forgetContacts();
    return 0;
}

void Single::releaseLevel() {
    craft.forgetContacts();
    freeLevel(levelObjects, objectCount);
    modeLevel.set(level());
}

void Single::freeCheckpoints() {
    delete[] checkpointZ;
    checkpointZ = nullptr;
    checkpointCount = 0;
}

void Single::enter() {
    SinglePlayerSlots s = craft.campaign();
    messageKind = -1;
    messageTimer = 0;
    zeroRunClock(craft);
    s.launcherContact = 0;
    s.checkpoint = 0;
    s.specialState = 0;
    s.lives = EntryLives;
    craft.camera.fov = 35;
    freeCheckpoints();
    resetOpponents();
    reset();
    debugMessage[0] = 0;
    checkpointZ = listCheckpoints(levelObjects, objectCount, &checkpointCount);
    levelBackground = (objectCount + checkpointCount) % 4;
}

void Single::reset() {
    resetOpponents();
    SinglePlayerSlots s = craft.campaign();
    // The restart's projection; with the Speed setting on, the field of view
    // below narrows it to 35 at once.
    craft.camera.fov = 40;
    if (s.lives > 0) s.lives -= 1;
    restartCraft(craft, 1);
    s.timerState = 0;
    s.specialState = 0;

    const Block* gate =
        s.checkpoint != 0 && s.lives != 0 ? checkpointBlock(levelObjects, objectCount, s.checkpoint) : nullptr;
    if (gate) {
        // Back at the last gate passed, with the lives and the clock kept.
        placeCraft(craft, {gate->x - gate->sizeX / 2, gate->y + 150, gate->endY});
    } else {
        // From the start, with six lives and the clock at 0.
        placeAtStart(craft, level());
        s.checkpoint = 0;
        s.lives = FullLives;
        zeroRunClock(craft);
    }
    setFieldOfView(true, 35.0f);
    resetFollowCamera(craft);
    animationTick = 0;
    restoreBlocksForRestart(level());
}

int Single::handleEvent(SDL_Event event, SDL_keysym key) {
    singlePlayerKeyEvent(
        event, key, craft, rules,
        [this] {
            // Back to the level list without a result.
            releaseLevel();
            freeCheckpoints();
            releaseBall();
            switchScreen(ScreenSinglePlSel);
        },
        [this] { reset(); });
    return 0;
}

void Single::backFromConsole() { takeKeyboard(craft); }

void Single::update(int ms) {
    const bool due = beginStep(stepAccumulator, ms);
    advanceRunClock(craft, ms);
    if (!due || objectCount <= 0) return;
    if (rules.step(craft) == StepEnd::Ended) return;  // a fall, a hurt death or the goal
    if (rivalActive) updateRival(&craft, modeLevel);
    if (bonusActive) updateBonusCraft(&craft, modeLevel);
    stepBallGame(&craft, modeLevel);
    SinglePlayerSlots s = craft.campaign();
    if (messageTimer > 0) messageTimer -= 1;
    if (s.specialState > 0) s.specialState -= 1;
    endStep(stepAccumulator);
}

void Single::reachGoal() {
    SinglePlSel* list = static_cast<SinglePlSel*>(screens[ScreenSinglePlSel]);
    SinglePlayerSlots s = craft.campaign();
    freeCheckpoints();
    releaseBall();
    if (!list) return;
    storeCampaignFinish(campaignLevels, list->levelCount, list->selected, &list->progress, s.lives, s.totalMs);
    list->saveStats();
    switchScreen(ScreenSinglePlSel);
}
