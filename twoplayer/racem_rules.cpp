#include "twoplayer/racem_rules.h"

#include <algorithm>
#include <climits>

#include "engine/utility.h"

namespace {
int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX)); }
}  // namespace

bool bumpCrafts(Craft& a, Craft& b) {
    double d = pointDistance(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                             static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
    if (d >= 440.0) return false;
    const int32_t m = std::max(a.f_speed, b.f_speed);
    a.f_speed = clamp32(a.f_speed + (static_cast<int64_t>(m) - a.f_speed) / 2);
    b.f_speed = clamp32(b.f_speed + (static_cast<int64_t>(m) - b.f_speed) / 2);
    Craft& left = b.x < a.x ? b : a;  // the smaller x; a when equal
    Craft& right = &left == &a ? b : a;
    // Closer than 440 in all, so closer in x too: e is below zero.
    const int32_t e = static_cast<int32_t>((static_cast<int64_t>(right.x) - left.x - 442) / 2);
    left.x += e;
    left.camera.eye.x += e;
    right.x -= e;
    right.camera.eye.x -= e;
    return true;
}

bool raceOver(const Craft& a, const Craft& b) { return a.race().lives <= 0 && b.race().lives <= 0; }

int64_t farthestReach(const Craft& a, const Craft& b, int32_t z0) {
    int64_t far = std::max(a.z, b.z);
    far = std::max(far, static_cast<int64_t>(z0) + a.race().longestRun);
    far = std::max(far, static_cast<int64_t>(z0) + b.race().longestRun);
    return far;
}

int64_t raceHudDistance(const Craft& craft, int32_t z0) {
    return (static_cast<int64_t>(craft.race().totalDistance) + craft.z - z0) / 500;
}

int spareLives(const Craft& craft) { return craft.race().lives > 1 ? craft.race().lives - 1 : 0; }

void bookRun(Craft& craft, int32_t z0) {
    RaceSlots s = craft.race();
    const int64_t d = static_cast<int64_t>(craft.z) - z0;
    s.totalDistance = clamp32(s.totalDistance + d);
    if (d > s.longestRun) s.longestRun = clamp32(d);
}
