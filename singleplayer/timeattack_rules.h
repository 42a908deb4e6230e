// The time attack's hooks on the common craft step: key set 2, gravity 8, the
// run start, the three deaths with their restart, the goal, the timer start
// and the field of view of the single-player form.
#pragma once
#include <functional>

#include "engine/gamestate.h"
#include "world/craftstep.h"

// The field of view of the time attack: a request above 170 is ignored, and
// with the Speed setting off every request other than exactly 35. Sets the
// camera's numbers; the drawing takes the projection from them.
void timeAttackSetFieldOfView(Craft& craft, bool force, float fov);

// "Died after %2d:%02d:%02d" with the craft's minutes, seconds and msPart / 10.
void formatDeathLine(const Craft& craft, char* out, int size);

// The craft and block part of the time attack's restart: the craft's state
// (health 100, side 1, clock, speeds, contacts, keys, newRecord 0), its start
// on slot 0's block (x0 - sizeX0 / 2, y0 + 150, z0 + 500), the forced field of
// view of 35 and the camera, no last block, the puffs, animationTick 0, and
// the blocks: movers back to their counter 0, blocks without Start stopped
// with their change off. Does nothing to the craft's position on an empty
// level.
void timeAttackRestartCraft(Craft& craft, const LevelView& level);

// The keys of the single-player modes (the time attack and the campaign
// player). A key-up releases the key. A key-down, first match: Escape calls
// escape; Reset2 calls restart; Jump2 jumps (jumpKey); Tab or backquote open
// the console; any other key starts the clock (timerState 0 becomes 1). Then
// the key is held, whichever it was.
void singlePlayerKeyEvent(const SDL_Event& event, SDL_keysym key, Craft& craft, CraftRules& rules,
                          const std::function<void()>& escape, const std::function<void()>& restart);
// The craft's key states from the keyboard as it is now (back from the
// console, which took the key-ups and key-downs meanwhile).
void takeKeyboard(Craft& craft);

// The time attack's rules on the common step. The time attack runs its own
// subclass (TimeAttack::Rules), whose restart, runStarted and goalReached
// act on the screen; its update calls step(craft) once per fixed step and
// runs the ghost and the modulo only when the step completed.
class TimeAttackRules : public CraftRules {
public:
    explicit TimeAttackRules(const ModeLevel& level, StepSource& source = systemSource());

    // What the mode itself does; nothing here.
    // Every death, after its sound (and console line): the run restarts.
    virtual void restart(Craft&) {}
    // In the step in which timerState goes from 1 to 2.
    virtual void runStarted(Craft&) {}
    // On a Goal block; the step then ends.
    virtual void goalReached(Craft&) {}

    // One fixed step of the craft with key set 2 (read from the settings at
    // every step). Completed: the mode runs its ghost and reduces its
    // accumulator; Ended: a death or the goal, the accumulator stays.
    StepEnd step(Craft& craft);

    // Every sound of the craft plays (playSound).
    void sound(Craft& craft, int sound, int channel) override;
    // At timerState 1 the run starts (timerState 2, animationTick and the clock
    // 0, runStarted); at 2 the world advances (pulse 0.015); at 0 nothing.
    void advanceWorldHook(Craft& craft) override;
    // Console line, explode, restart.
    void fallDeath(Craft& craft) override;
    // Explode, console line, restart; the scan reports 0.
    int crash(Craft& craft) override;
    // Explode, restart; the step ends.
    HookResult hurtDeath(Craft& craft) override;
    // goalReached; the step ends.
    HookResult goal(Craft& craft) override;
    void fieldOfViewRequest(Craft& craft) override;
    // timerState 0 becomes 1 once f_speed is not 0.
    void timerStart(Craft& craft) override;

protected:
    void printDeathLine(const Craft& craft);
};
