// The race's rules without drawing: the bump of the two crafts, the race's
// end, the farthest point reached and the numbers of the heads-up display.
#pragma once
#include <cstdint>

#include "world/craft.h"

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
