// The race's rules without drawing: the bump of the two crafts, the race's
// end, the farthest point reached and the numbers of the heads-up display.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"
#include "twoplayer/splitscreen.h"
#include "world/craft.h"
#include "world/craftstep.h"

// Two crafts closer than 440 (straight-line distance) bump: the slower one
// gains half the difference of their forward speeds, and they are pushed
// apart along x to 441 or 442 (the one with the smaller x, or a on equal x,
// toward -x), each camera eye with its craft. Lives play no part. True when
// they bumped (the caller plays the sound).
bool bumpCrafts(Craft& a, Craft& b);

// The race ends when neither craft has a life left.
bool raceOver(const Craft& a, const Craft& b);

// The farthest z reached: either craft's z now, or z0 plus either's longest
// finished run. Blocks that begin beyond it are drawn darkened.
int64_t farthestReach(const Craft& a, const Craft& b, int32_t z0);

// The distance on the heads-up display: the finished runs plus the run in
// progress, (totalDistance + z - z0) / 500, truncated toward zero.
int64_t raceHudDistance(const Craft& craft, int32_t z0);
// The diamonds of the display: the lives beyond the current one.
int spareLives(const Craft& craft);

// Books the run that ends now at the craft's z: its length z - z0 is added
// to totalDistance and becomes longestRun when longer. Held within 32 bits.
void bookRun(Craft& craft, int32_t z0);

// The camera of a race craft: 5000 behind and 1500 above at rest, coming
// 45 closer and 6 lower per degree the view widens.
FieldOfViewShape raceViewShape();

// The race's rules on the common craft step, one object per craft; both
// refer to the race's one level and to each other's craft. The race runs
// its own subclass (RaceM::Rules) whose restart puts a craft back on the
// start.
//
// Hooks: the world runs inside each craft's step once either craft has
// moved (the step that finds a start state of 1 only starts it; pulse step
// 0.007); gravity is the race's; no jump is refused for its vertical speed;
// a fall, a crash (the scan then reports 0 and the step goes on) and a
// health death cost a life; a goal scores a point, books the run and
// restarts the craft, and the step goes on; no field-of-view requests (the
// update makes them once a step).
class RaceRules : public CraftRules {
public:
    RaceRules(const ModeLevel& level, Craft& other, StepSource& source = systemSource());

    // The craft back on the start (the mode's reset); nothing here.
    virtual void restart(Craft&) {}

    // The keys of key set 1 for side 1, else of key set 2, from the
    // settings; the gravity the race was started with.
    void takeKeysAndGravity(int side, int raceGravity);
    // The near edge of the first block, where every run is measured from (0
    // without a level).
    int32_t startZ() const;
    // Books the run, one life less, the explode sound, the restart.
    void loseLife(Craft& craft);

    // Every sound of the craft plays (through sounds).
    void sound(Craft& craft, int sound, int channel) override;
    TwoPlayerSounds sounds;
    void advanceWorldHook(Craft& craft) override;
    void fallDeath(Craft& craft) override;
    int crash(Craft& craft) override;
    HookResult hurtDeath(Craft& craft) override;
    HookResult goal(Craft& craft) override;
    // startState 0 becomes 1 once f_speed is not 0.
    void timerStart(Craft& craft) override;

private:
    Craft& other_;
};

// One call of a race craft's fixed step: ms into its accumulator; a craft
// without lives never steps again; a step only when more than 21 ms have
// gathered, its bump cooldown counted down first; the accumulator kept modulo
// 21 after a step that did not end early (a fall or a health death leaves it,
// so the craft steps again at once).
void raceStep(Craft& craft, RaceRules& rules, int& accumulator, int ms);
