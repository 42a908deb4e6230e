// The common craft step: the world step, the contact scan with its switch
// chains, the airborne, ground, ice and block-effect rules, the jump, the move
// and the speed-dependent field of view. Every game mode applies it through
// its own CraftRules, which hold the mode's values and hooks: the state and
// keys of a craft go in, its new state and its sounds come out. A computer
// craft's driver only writes the craft's keys; the same step then runs.
//
// What a mode calls: runCraftStep with its rules (once per fixed step and
// craft), advanceWorld (or startWorld, world/modepieces.h) when its world
// runs apart from a craft's step, fireSwitchChain and jumpBurst from its own
// rules, and updateFieldOfView with its camera shape.
#pragma once
#include "engine/utility.h"
#include "world/craft.h"
#include "world/level.h"
#include "world/modelevel.h"

// The key codes a craft is steered with.
struct CraftKeys {
    int forward = -1;
    int backward = -1;
    int right = -1;
    int left = -1;
    int jump = -1;
};
// Key set 1 (Forward1 .. Jump1) or 2 (Forward2 .. Jump2) of a settings
// record (engine/settings.h; the game passes settings).
CraftKeys craftKeySet(const int* settingsRecord, int set);

// The world step over a level: animationTick + 1, the Hurt pulse, the mover
// counters (MoveOnce movers stop at the end of a way). countDownTimers also
// lowers every slot's itemTimer and every block's changeTimer while above 0.
struct WorldStep {
    double pulseStep = 0.015;
    bool countDownTimers = false;
};
// Every slot of the view is visited.
void advanceWorld(const LevelView& level, const WorldStep& step = WorldStep());
// The mode's level: with its index built the step only counts on the level's
// clock, which its movers and Hurt blocks follow (world/modelevel.h), so it
// costs the same on any length of level (the countdown still visits every
// slot); without, every slot is visited.
void advanceWorld(const ModeLevel& level, const WorldStep& step = WorldStep());

class CraftRules;
// The chain walk started from a touched block of the rules' level: the place
// sound through the rules, then it switches the block named by its link, and
// on through every linked block with Link. Ends at a link outside the level
// and at a block already switched in this firing. The touched block itself
// is not switched.
void fireSwitchChain(CraftRules& rules, Craft& craft, const Block& touched);

// Fills puff 9 with a jump burst under the craft: it lasts 300..900 ms from
// the source's ticks, with sizes drawn from its random numbers.
void jumpBurst(Craft& craft, StepSource& source);

// The longest distance by which a mover of the level can lie behind (below
// the z of) its stored position. The contact scan looks that much further
// than a stopping block before it ends.
int moverBackReach(const LevelView& level);

enum class HookResult { Continue, EndStep };
enum class StepEnd {
    Completed,  // the craft moved; the mode reduces its step accumulator
    Ended       // a death or goal ended the step early
};

enum class SteeringRule {
    Player,  // +-(min(|f_speed / 4|, 70) + 40), then the +-4 correction
    Flat     // +-95 (computer crafts)
};
enum class IceRule {
    Player,  // weak steering with the f_speed / 55 term, f_speed +-1 net
    Flat     // computer crafts: +-15 or +-8 within the ranges, no f_speed term
};

// The values and hooks of one mode. The defaults are the single-player form;
// a mode derives and overrides where it differs. Hooks are virtual functions;
// each comment says when the step calls it. Per-craft timers (the race's and
// the castle attack's cooldowns, the computer crafts' countdowns) are the
// mode's: it counts them down before it calls runCraftStep.
class CraftRules {
public:
    // The level of the mode, shared by all of its crafts' rules.
    const ModeLevel& level;
    // Where the step reads the time (the jump burst) and random numbers (the
    // burst, the power-up pick-up).
    StepSource& source;
    CraftKeys keys;
    int gravity = 8;
    bool airControl = true;          // forward, backward and the air steering limits
    bool refuseHighJump = true;      // no jump while v_speed > 99
    bool scaleMotionBySide = false;  // the move multiplies x and z motion by side
    bool sideRelativeWalls = false;  // wall refusal and kick by the craft's side
    SteeringRule steering = SteeringRule::Player;
    IceRule ice = IceRule::Player;
    bool crazyTurnsView = true;  // a Crazy block turns the camera's up vector
    bool moveCamera = true;      // the move carries the camera eye
    bool releaseJumpAfterJump = false;

    CraftRules(const ModeLevel& modeLevel, StepSource& stepSource) : level(modeLevel), source(stepSource) {}
    virtual ~CraftRules() {}
    CraftRules(const CraftRules&) = delete;
    CraftRules& operator=(const CraftRules&) = delete;

    // Whenever the step makes a sound, at that moment: sound is a SoundIndex,
    // channel as playSound takes it (-1 any free channel). The step plays
    // nothing itself; the mode plays what its crafts should be heard doing.
    // Landing: bump on 2; Forward key and Speed block: speedup on 2; Backward
    // key and Slow block: slowdown on 2; jump and Jump block: jump on -1;
    // Hurt: hurt on 1; Heal: heal on 1; a switch chain: place on -1; a
    // power-up picked up: powerup on 1.
    virtual void sound(Craft&, int /*sound*/, int /*channel*/) {}

    // 1. First in the step: the world (advanceWorld over the mode's level, or
    // the run's start, or nothing).
    virtual void advanceWorldHook(Craft&) {}
    // 2. v_speed is below -440 after the world: the fall death. The step
    // then ends (StepEnd::Ended).
    virtual void fallDeath(Craft&) {}
    // 3. After the fall test, before the contact scan.
    virtual void beforeContacts(Craft&) {}
    // 4. The contact scan, whose result becomes contactType. The base scan
    // walks the level in order through Craft::collideBlock, fires switch
    // chains on new contacts and calls onTop, onClear and crash below; an
    // override calls CraftRules::checkContacts.
    virtual int checkContacts(Craft& craft);
    // In the scan: a slot the craft stands on, before its contact type is
    // taken; a slot within reach but far above or below.
    virtual void onTop(Craft&, LevelObject&, int /*index*/) {}
    virtual void onClear(Craft&, LevelObject&, int /*index*/) {}
    // In the scan: a head-on hit; the scan returns the result at once.
    virtual int crash(Craft&) { return 0; }
    // 5. The airborne or the ground rules. Forward and Backward do nothing
    // (in the air and on the ground).
    virtual bool accelerationLocked(const Craft&) { return false; }
    // Ground rule 1 (the ball-game hand-over), before the landing.
    virtual void groundContact(Craft&) {}
    // Ground rule 3: a bump cooldown keeps s_speed on the ground ...
    virtual bool keepsSideSpeed(const Craft&) { return false; }
    // ... ground rules 6 and 7: and Left and Right do nothing.
    virtual bool steeringBlocked(const Craft&) { return false; }
    // Ground rules 6 and 7 are replaced when this returns true.
    virtual bool replaceGroundSteering(Craft&, int /*contact*/) { return false; }
    // After every change of f_speed by the keys and by Speed and Slow blocks.
    virtual void fieldOfViewRequest(Craft&) {}
    // The block effect of a Hurt block: sound, health - 3, and hurtDeath at 0
    // or less. EndStep ends the step without the move.
    virtual HookResult hurtBlock(Craft& craft);
    virtual HookResult hurtDeath(Craft&) { return HookResult::EndStep; }
    // The block effect of a Goal block. EndStep ends the step without the
    // move.
    virtual HookResult goal(Craft&) { return HookResult::EndStep; }
    // 6. After the airborne or ground rules and the block effect.
    virtual void timerStart(Craft&) {}
    // 7. The move; then 8., after the move.
    virtual void afterMove(Craft&) {}
};

// One step of the craft by the rules: world, fall, contact, the airborne or
// ground rules with the block effect, the timer start, the move, after the
// move (the numbered hooks above). The mode's step trigger, its per-craft
// timers and the modulo of its accumulator stay with the mode.
StepEnd runCraftStep(Craft& craft, CraftRules& rules);

// How the follow camera stands for a field of view: at rest the eye is back
// behind and up above the craft; as the view widens by d degrees it comes
// trunc(d x closeIn) closer and trunc(d x 6) lower. direction scales the
// distance along z (the castle attack's side). The defaults are the
// single-player shape (6000 back, 1800 up, factor 40).
struct FieldOfViewShape {
    int back = 6000;
    int up = 1800;
    int closeIn = 40;
    int direction = 1;
};
// The field-of-view rule: ignores requests above 170, narrows by at most 1.5
// per request unless forced, widens at once, and sets the eye's y and z.
// Returns false when the request was ignored. Only the camera's numbers
// change: the drawing sets the projection from camera.fov
// (applyCameraProjection, world/scenedraw.h).
bool updateFieldOfView(Craft& craft, bool force, float fov, const FieldOfViewShape& shape = FieldOfViewShape());
// The request made after speed changes: f_speed x 0.125 + 35.
inline float speedFieldOfView(int fSpeed) { return static_cast<float>(fSpeed) * 0.125f + 35.0f; }
