// Drives a craft live by a map's plan (tools/maps/NAME.plan): the actions
// wait for a step number or for the craft to pass a z, then hold or release
// keys, jump, steer to an x, keep near an x, or brake to a forward speed.
//
// Plan lines: "z Z ACTION" or "step N ACTION"; each action waits for the one
// before it. ACTION: hold KEY | release KEY | jump | steer X | keep X | free |
// brake F | bat SPIN, with KEY one of forward, backward, left, right, jump,
// and SPIN left, right, away (the spin that curves the ball away from the
// paddle) or none. bat plays a campaign's ball game that runs
// or starts next (see batKey): the actions after it wait until the game is
// over.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "world/craft.h"

namespace vt {

struct PlanAction {
    bool byStep = false;  // waits for a step number, else for a z
    int at = 0;
    std::string what;
    std::string key;  // hold, release
    int value = 0;    // steer, keep, brake
};

// Reads a plan; '#' lines go to comments (when given). False when the file
// can't be read or a line is not an action.
bool readPlan(const std::string& path, std::vector<PlanAction>& plan, std::vector<std::string>* comments = nullptr,
              std::string* error = nullptr);

// The key code of a plan's key word (forward, backward, right, left, jump)
// in key set 1 or 2 of the settings; -1 for any other word.
int planKey(int set, const std::string& word);

// The key a ball game's bat holds in a step: toward the ball's x while it is
// more than 150 to a side, and while the ball comes within 1050 of the bat
// the key that spins it (spin: "left", "right", "away": the one that curves
// it away from the paddle, "none": no key). Empty for
// no key.
std::string batKey(const Craft& craft, const std::string& spin);

class PlanDriver {
public:
    // A key word of the plan goes down or up.
    using Send = std::function<void(int step, bool down, const std::string& key)>;

    // With mirrorX set, the plan is driven as its mirror image across x =
    // mirrorAxis: x targets are mirrored and left and right trade places.
    PlanDriver(std::vector<PlanAction> plan, Send send, bool mirrorX = false, int mirrorAxis = 0);

    // Before each update: sends what the plan asks for at this step.
    void beforeUpdate(int step, const Craft& craft);

private:
    // A key the plan names, for the mirrored craft too.
    std::string side(const std::string& key) const;
    int target(int x) const { return mirror_ ? 2 * axis_ - x : x; }

    std::vector<PlanAction> plan_;
    Send send_;
    bool mirror_;
    int axis_;
    size_t next_ = 0;
    int steerTarget_ = 0;
    std::string steering_;  // the key held for steering toward steerTarget_, or empty
    int brakeTo_ = 0;
    bool braking_ = false, jumpHeld_ = false, keeping_ = false;
    std::string batSpin_;  // the spin of the ball game being played, or empty
    bool batStarted_ = false;
};

}  // namespace vt
