// The time attack's rules on the common craft step, and its restart of the
// craft and the blocks. No drawing.
#include "singleplayer/timeattack_rules.h"

#include <cstdio>

#include "engine/console.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "world/modepieces.h"

// Carries a run from its restart through its start to a death or the goal. The shared state is
// timerState in the craft's slots: 0 waits, a key or forward speed makes it 1, and the next
// advanceWorldHook makes it 2 and calls runStarted. runCraftStep calls back into the hooks here,
// and the deaths and the goal hand over to the virtual restart and goalReached.
void timeAttackSetFieldOfView(Craft& craft, bool force, float fov) {
    if (fov > 170.0f) return;
    // The restart asks for exactly 35, so it gets its view back with the setting off too.
    if (settings[SetSpeed] == 0 && fov != 35.0f) return;
    updateFieldOfView(craft, force, fov);
}

void formatDeathLine(const Craft& craft, char* out, int size) {
    ConstSinglePlayerSlots s = craft.timeAttack();
    // 1 minute, 5 seconds and msPart 78 give "Died after  1:05:07". A line longer than size is cut
    // short.
    std::snprintf(out, static_cast<size_t>(size), "Died after %2d:%02d:%02d", s.minutes, s.seconds, s.msPart / 10);
}

void timeAttackRestartCraft(Craft& craft, const LevelView& level) {
    // The slots write through to the craft, so the assignments below change its state.
    SinglePlayerSlots s = craft.timeAttack();
    restartCraft(craft, 1);
    s.timerState = 0;
    zeroRunClock(craft);
    s.specialState = 0;
    s.checkpoint = 0;
    s.launcherContact = 0;
    s.newRecord = 0;

    placeAtStart(craft, level);
    timeAttackSetFieldOfView(craft, true, 35.0f);
    // The camera follows the craft, so it is reset only once the craft stands at the start.
    resetFollowCamera(craft);
    animationTick = 0;
    restoreBlocksForRestart(level);
}

void singlePlayerKeyEvent(const SDL_Event& event, SDL_keysym key, Craft& craft, CraftRules& rules,
                          const std::function<void()>& escape, const std::function<void()>& restart) {
    if (event.type == SDL_KEYUP) {
        craft.setKey(key.sym, false);
        return;
    }
    if (event.type != SDL_KEYDOWN) return;
    SinglePlayerSlots s = craft.timeAttack();
    const int sym = key.sym;
    if (sym == SDLK_ESCAPE) {
        escape();
    } else if (sym == settings[SetReset2]) {
        restart();
    } else if (sym == settings[SetJump2]) {
        jumpKey(craft, rules);
    } else if (sym == SDLK_TAB || sym == SDLK_BACKQUOTE) {
        openConsoleOnKey(event, key);
    } else if (s.timerState == 0) {
        // Even a key bound to nothing starts the clock, but Jump2, Tab and backquote do not do so
        // here.
        s.timerState = 1;
    }
    // This runs after the callbacks too, so the craft must outlive escape and restart, and a held
    // Reset2 is recorded on the restarted craft.
    craft.setKey(sym, true);
}

void takeKeyboard(Craft& craft) {
    const KeyboardState keyboard = keyboardNow();
    craft.takeKeyboard(keyboard.held, keyboard.count);
}

TimeAttackRules::TimeAttackRules(const ModeLevel& level, StepSource& source) : CraftRules(level, source) {
    // Gives keys a valid set before the first step; step reads it again, so a changed binding
    // counts from the next step.
    keys = craftKeySet(settings, 2);
}

void TimeAttackRules::sound(Craft&, int sound, int channel) { playSound(channel, sound); }

StepEnd TimeAttackRules::step(Craft& craft) {
    keys = craftKeySet(settings, 2);
    return runCraftStep(craft, *this);
}

void TimeAttackRules::advanceWorldHook(Craft& craft) {
    SinglePlayerSlots s = craft.timeAttack();
    if (s.timerState == 1) {
        s.timerState = 2;
        animationTick = 0;
        // The clock is zeroed before runStarted, and the world does not advance in this step:
        // blocks begin to move one step later, from tick 0.
        zeroRunClock(craft);
        runStarted(craft);
    } else if (s.timerState == 2) {
        advanceWorld(level, WorldStep());
    }
}

void TimeAttackRules::printDeathLine(const Craft& craft) {
    char line[64];
    formatDeathLine(craft, line, sizeof line);
    if (Console* c = console()) c->print(line);
}

void TimeAttackRules::fallDeath(Craft& craft) {
    // The line must be printed before restart, which zeroes the clock it shows.
    printDeathLine(craft);
    sound(craft, SndExplode, -1);
    restart(craft);
}

int TimeAttackRules::crash(Craft& craft) {
    sound(craft, SndExplode, -1);
    printDeathLine(craft);
    restart(craft);
    return 0;
}

HookResult TimeAttackRules::hurtDeath(Craft& craft) {
    sound(craft, SndExplode, -1);
    // Unlike the other two deaths, this one prints no console line.
    restart(craft);
    return HookResult::EndStep;
}

HookResult TimeAttackRules::goal(Craft& craft) {
    // No restart here: goalReached still needs the clock of the finished run.
    goalReached(craft);
    return HookResult::EndStep;
}

void TimeAttackRules::fieldOfViewRequest(Craft& craft) {
    // Unforced, the view widens at once but narrows by 1.5 a step: from 80 at rest it goes to
    // 78.5, then 77, while f_speed 404 asks for 35 + 404 / 8 = 85.5 and gets it directly.
    timeAttackSetFieldOfView(craft, false, speedFieldOfView(craft.f_speed));
}

void TimeAttackRules::timerStart(Craft& craft) {
    SinglePlayerSlots s = craft.timeAttack();
    // Starts the clock for a craft set moving without a key, backward as well as forward.
    if (craft.f_speed != 0 && s.timerState == 0) s.timerState = 1;
}
