#include "singleplayer/timeattack_rules.h"

#include <cstdio>

#include "engine/console.h"
#include "engine/settings.h"
#include "engine/sound.h"

void timeAttackSetFieldOfView(Craft& craft, bool force, float fov) {
    if (fov > 170.0f) return;
    if (settings[SetSpeed] == 0 && fov != 35.0f) return;
    applyFieldOfView(craft, force, fov, singlePlayerViewShape());
}

void formatDeathLine(const Craft& craft, char* out, int size) {
    ConstSinglePlayerSlots s = craft.timeAttack();
    std::snprintf(out, static_cast<size_t>(size), "Died after %2d:%02d:%02d", s.minutes, s.seconds, s.msPart / 10);
}

TimeAttackRules::TimeAttackRules() { keys = craftKeySet(2); }

StepEnd TimeAttackRules::step(Craft& craft) {
    keys = craftKeySet(2);
    return runCraftStep(craft, *this);
}

void TimeAttackRules::advanceWorldHook(Craft& craft) {
    SinglePlayerSlots s = craft.timeAttack();
    if (s.timerState == 1) {
        s.timerState = 2;
        animationTick = 0;
        s.minutes = 0;
        s.seconds = 0;
        s.msPart = 0;
        s.totalMs = 0;
        if (runStarted) runStarted();
    } else if (s.timerState == 2) {
        advanceWorld(level);
    }
}

void TimeAttackRules::printDeathLine(const Craft& craft) {
    char line[64];
    formatDeathLine(craft, line, sizeof line);
    if (Console* c = console()) c->print(line);
}

void TimeAttackRules::callRestart() {
    if (restart) restart();
}

void TimeAttackRules::fallDeath(Craft& craft) {
    printDeathLine(craft);
    playSound(-1, SndExplode);
    callRestart();
}

int TimeAttackRules::crash(Craft& craft) {
    playSound(-1, SndExplode);
    printDeathLine(craft);
    callRestart();
    return 0;
}

HookResult TimeAttackRules::hurtDeath(Craft&) {
    playSound(-1, SndExplode);
    callRestart();
    return HookResult::EndStep;
}

HookResult TimeAttackRules::goal(Craft&) {
    if (goalReached) goalReached();
    return HookResult::EndStep;
}

void TimeAttackRules::fieldOfViewRequest(Craft& craft) {
    timeAttackSetFieldOfView(craft, false, speedFieldOfView(craft.f_speed));
}

void TimeAttackRules::timerStart(Craft& craft) {
    SinglePlayerSlots s = craft.timeAttack();
    if (craft.f_speed != 0 && s.timerState == 0) s.timerState = 1;
}
