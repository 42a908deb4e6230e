/*
 * Runs each craft's fixed step and turns its falls, crashes and goals into lives, points and
 * booked runs. raceStep decides by lives and gathered time whether to step; the common craft step
 * then calls back into the RaceRules hooks, which change the craft's race slots. The two rules
 * objects share one level, and each also holds the other's craft to advance that level by both
 * start states. The free functions work on both crafts or derive display numbers.
 */
#include "twoplayer/racem_rules.h"

#include <algorithm>

#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/utility.h"
#include "twoplayer/splitscreen.h"
#include "world/modepieces.h"

bool bumpCrafts(Craft& a, Craft& b) {
    double d = pointDistance(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                             static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
    if (d >= 440.0) return false;
    const int32_t m = std::max(a.f_speed, b.f_speed);
    // m is taken before either speed changes, so the order doesn't matter: 100 and 300 give 200
    // and 300, the faster craft gaining nothing.
    a.f_speed = narrow(a.f_speed + (static_cast<int64_t>(m) - a.f_speed) / 2);
    b.f_speed = narrow(b.f_speed + (static_cast<int64_t>(m) - b.f_speed) / 2);
    Craft& left = b.x < a.x ? b : a;  // the smaller x; a when equal
    Craft& right = &left == &a ? b : a;
    // Closer than 440 in all, so closer in x too: e is below zero.
    const int32_t e = static_cast<int32_t>((static_cast<int64_t>(right.x) - left.x - 442) / 2);
    // For x of 0 and 100, e is (100 - 442) / 2 = -171, which leaves them at -171 and 271, 442
    // apart; an odd gap such as 101 truncates to -170 and ends at 441.
    left.x += e;
    left.camera.eye.x += e;
    right.x -= e;
    right.camera.eye.x -= e;
    return true;
}

bool raceOver(const Craft& a, const Craft& b) { return a.race().lives <= 0 && b.race().lives <= 0; }

int64_t farthestReach(const Craft& a, const Craft& b, int32_t z0) {
    int64_t reach = std::max(a.z, b.z);
    // Before the first booked run longestRun is hugely negative, so this sum loses to the crafts'
    // current z.
    reach = std::max(reach, static_cast<int64_t>(z0) + a.race().longestRun);
    reach = std::max(reach, static_cast<int64_t>(z0) + b.race().longestRun);
    return reach;
}

int64_t raceHudDistance(const Craft& craft, int32_t z0) {
    return (static_cast<int64_t>(craft.race().totalDistance) + craft.z - z0) / 500;
}

int spareLives(const Craft& craft) { return craft.race().lives > 1 ? craft.race().lives - 1 : 0; }

void bookRun(Craft& craft, int32_t z0) {
    RaceSlots s = craft.race();
    const int64_t d = static_cast<int64_t>(craft.z) - z0;
    s.totalDistance = narrow(s.totalDistance + d);
    if (d > s.longestRun) s.longestRun = narrow(d);
}

FieldOfViewShape raceViewShape() {
    FieldOfViewShape shape;
    shape.back = 5000;
    shape.up = 1500;
    shape.closeIn = 45;
    return shape;
}

RaceRules::RaceRules(const ModeLevel& level, Craft& other, StepSource& source)
    : CraftRules(level, source), other_(other) {
    refuseHighJump = false;
}

void RaceRules::takeKeysAndGravity(int side, int raceGravity) {
    keys = craftKeySet(settings, side == 1 ? 1 : 2);
    gravity = raceGravity;
}

int32_t RaceRules::startZ() const {
    const Block* b0 = level.view().block(0);
    return b0 ? b0->z : 0;
}

void RaceRules::loseLife(Craft& craft) {
    // Booking comes before the restart, which moves the craft back to the start and would lose the
    // z that the run is measured by.
    bookRun(craft, startZ());
    craft.race().lives -= 1;
    sound(craft, SndExplode, -1);
    restart(craft);
}

void RaceRules::sound(Craft& craft, int sound, int channel) { sounds.play(craft, sound, channel); }

void RaceRules::advanceWorldHook(Craft& craft) {
    WorldStep step;
    step.pulseStep = 0.007;
    stepSharedWorld(craft.race().startState, other_.race().startState, level, step);
}

void RaceRules::fallDeath(Craft& craft) { loseLife(craft); }

int RaceRules::crash(Craft& craft) {
    loseLife(craft);
    return 0;
}

HookResult RaceRules::hurtDeath(Craft& craft) {
    loseLife(craft);
    return HookResult::EndStep;
}

HookResult RaceRules::goal(Craft& craft) {
    bookRun(craft, startZ());
    craft.race().points += 1;
    sound(craft, SndHurt, 1);
    restart(craft);
    return HookResult::Continue;
}

void RaceRules::timerStart(Craft& craft) {
    RaceSlots s = craft.race();
    // Only 0 moves on to 1, so a start state that has advanced further is left alone.
    if (craft.f_speed != 0 && s.startState == 0) s.startState = 1;
}

void raceStep(Craft& craft, RaceRules& rules, int& accumulator, int ms) {
    accumulator += ms;
    if (craft.race().lives <= 0) return;
    if (accumulator <= GameStep.threshold) return;
    if (craft.race().bumpCooldown > 0) craft.race().bumpCooldown -= 1;
    if (runCraftStep(craft, rules) == StepEnd::Completed) endStep(accumulator);
}
