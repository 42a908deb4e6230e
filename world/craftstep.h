// The common craft step: the world step, the contact scan with its switch
// chains, the airborne, ground, ice and block-effect rules, the jump, the move
// and the speed-dependent field of view. Every game mode applies it through
// its own CraftRules, which hold the mode's values and hooks.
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
// Key set 1 (Forward1 .. Jump1) or 2 (Forward2 .. Jump2) of the settings.
CraftKeys craftKeySet(int set);

// The world step over a level: animationTick + 1, the Hurt pulse, the mover
// counters (MoveOnce movers stop at the end of a way). countDownTimers also
// lowers every slot's itemTimer and every block's changeTimer while above 0.
struct WorldStep {
    double pulseStep = 0.015;
    bool countDownTimers = false;
};
// Every slot of the view is visited.
void advanceWorld(const LevelView& level, const WorldStep& step = WorldStep());
// The mode's level: with its index built (and no countdown) only the index's
// movers and Hurt slots are visited: a block that never moves keeps its
// counter at 0, so the world step has nothing to do for it.
void advanceWorld(const ModeLevel& level, const WorldStep& step = WorldStep());

class CraftRules;
// The chain walk started from a touched block of the rules' level: the place
// sound through the rules, then it switches the block named by its link, and
// on through every linked block with Link. Ends at a link outside the level
// and at a block already switched in this firing. The touched block itself
// is not switched.
void fireSwitchChain(CraftRules& rules, Craft& craft, const Block& touched);
// Switches one block of a chain: its motion toggles, and with ChangeType its
// change.
void switchBlock(Block& block);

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
// a mode derives and overrides where it differs.
class CraftRules {
public:
    // The level of the mode, shared by all of its crafts' rules.
    const ModeLevel& level;
    CraftKeys keys;
    int gravity = 8;
    bool airControl = true;         // forward, backward and the air steering limits
    bool refuseHighJump = true;     // no jump while v_speed > 99
    bool scaleMotionBySide = false; // the move multiplies x and z motion by side
    bool sideRelativeWalls = false; // wall refusal and kick by the craft's side
    SteeringRule steering = SteeringRule::Player;
    IceRule ice = IceRule::Player;
    bool crazyTurnsView = true;     // a Crazy block turns the camera's up vector
    bool moveCamera = true;         // the move carries the camera eye
    bool releaseJumpAfterJump = false;
    // Where the step reads the time (the jump burst) and random numbers (the
    // burst, the power-up pick-up).
    StepSource& source;

    CraftRules(const ModeLevel& modeLevel, StepSource& stepSource) : level(modeLevel), source(stepSource) {}
    virtual ~CraftRules() {}
    CraftRules(const CraftRules&) = delete;
    CraftRules& operator=(const CraftRules&) = delete;

    // A sound of the step, at the moment it happens: sound is a SoundIndex,
    // channel as playSound takes it (-1 any free channel). The step plays
    // nothing itself; the mode plays what its crafts should be heard doing.
    // Landing: bump on 2; Forward key and Speed block: speedup on 2; Backward
    // key and Slow block: slowdown on 2; jump and Jump block: jump on -1;
    // Hurt: hurt on 1; Heal: heal on 1; a switch chain: place on -1; a
    // power-up picked up: powerup on 1.
    virtual void sound(Craft&, int /*sound*/, int /*channel*/) {}

    // World advance at the start of the step.
    virtual void advanceWorldHook(Craft&) {}
    // v_speed below -440 at the start of the step; the step then ends.
    virtual void fallDeath(Craft&) {}
    // After the fall test, before the contact scan.
    virtual void beforeContacts(Craft&) {}
    // The contact scan (scanContacts with these rules by default).
    virtual int checkContacts(Craft& craft);
    // Scan additions: OnTop (before the contact type is taken) and Clear.
    virtual void onTop(Craft&, LevelObject&, int /*index*/) {}
    virtual void onClear(Craft&, LevelObject&, int /*index*/) {}
    // A head-on hit; the scan returns the result at once.
    virtual int crash(Craft&) { return 0; }
    // Forward and Backward do nothing.
    virtual bool accelerationLocked(const Craft&) { return false; }
    // A bump cooldown: s_speed is not zeroed on the ground ...
    virtual bool keepsSideSpeed(const Craft&) { return false; }
    // ... and Left and Right do nothing.
    virtual bool steeringBlocked(const Craft&) { return false; }
    // The first ground rule (the ball-game hand-over).
    virtual void groundContact(Craft&) {}
    // Replaces the ground steering of Left and Right when it returns true.
    virtual bool replaceGroundSteering(Craft&, int /*contact*/) { return false; }
    // The Hurt block: sound, health - 3, and hurtDeath at 0 or less.
    virtual HookResult hurtBlock(Craft& craft);
    virtual HookResult hurtDeath(Craft&) { return HookResult::EndStep; }
    // The Goal block.
    virtual HookResult goal(Craft&) { return HookResult::EndStep; }
    // After a change of f_speed by the keys, Speed and Slow.
    virtual void fieldOfViewRequest(Craft&) {}
    // After the block effects.
    virtual void timerStart(Craft&) {}
    // After the move.
    virtual void afterMove(Craft&) {}
};

// The contact scan: each slot in level order through Craft::collideBlock,
// from the first slot that can reach the craft (the level's index).
// Returns the contact of the last slot stood on or pushed by (-1 airborne).
// Fires a Touch + Link block's chain on a new contact and keeps lastBlock.
int scanContacts(Craft& craft, CraftRules& rules);

// One step of the craft by the rules: world, fall, contact, the airborne or
// ground rules with the block effect, the timer start, the move, after the
// move. The mode's step trigger and the modulo of its accumulator stay with
// the mode.
StepEnd runCraftStep(Craft& craft, CraftRules& rules);

// The parts of the step, for modes and tests that apply them on their own.
void airborneRules(Craft& craft, CraftRules& rules);
// Ground rules, block effect and prevContactType; oldContact is the contact
// before this step's scan.
HookResult groundRules(Craft& craft, CraftRules& rules, int contact, int oldContact);
void moveCraft(Craft& craft, const CraftRules& rules);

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
