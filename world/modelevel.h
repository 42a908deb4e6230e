// The level of a game mode as all of its crafts see it.
#pragma once
#include "world/level.h"

// One per mode: the view of the mode's slots, the index the walks begin from
// and the mover reach of the contact scan. The mode owns it and sets it once
// after every load, free or sort of its level; the rules of every craft of
// the mode, and the mode's drawing, refer to it. So two or three crafts
// never see two levels, and no rules object keeps a view of freed slots.
//
// In debug and sanitizer builds the walks check that the slots are still
// the ones set: freeing or sorting them (freeLevel, freeLevelPointers,
// sortLevelByZ) without setting the level again ends the program with a
// message instead of reading freed or reordered slots.
//
// The world step of an indexed level only counts on the level's clock: its
// movers and Hurt blocks follow the clock (Block::follow), and their mover
// counters, motion and pulses come up to the count whenever they are read or
// written, wherever the block lies. So a step costs the same on a long level
// as on a short one.
class ModeLevel {
public:
    ModeLevel() = default;
    ~ModeLevel() { releaseClock(clock_); }
    ModeLevel(const ModeLevel&) = delete;
    ModeLevel& operator=(const ModeLevel&) = delete;

    // The level the mode holds now (an empty view after a free). The index
    // and the mover reach are built from the blocks' places, sizes and mover
    // ends; set again after any of them change. The blocks follow a new
    // clock from their current state on. indexed false makes every walk cover
    // the whole level and the world step visit every block (the reference the
    // indexed walks match).
    void set(const LevelView& view, bool indexed = true);

    const LevelView& view() const { return view_; }
    const LevelIndex& index() const { return index_; }
    // moverBackReach of the level (world/craftstep.h).
    int moverReach() const { return moverReach_; }

    // The check the walks make (see above); nothing in release builds.
    void check() const;

    // The clock the level's movers and Hurt blocks follow; null when the
    // level is not indexed.
    WorldClock* clock() const { return clock_; }
    // One world step on the clock with this pulse step (a pulse step other
    // than the last one's first brings the Hurt blocks up to date). Does
    // nothing without a clock.
    void countStep(double pulseStep) const;
    // The movers whose period the clock cannot follow (outside 1..31: never
    // so in a level file): the world step advances them itself.
    const std::vector<int>& steppedMovers() const { return steppedMovers_; }

private:
    WorldClock* clock_ = nullptr;
    std::vector<int> steppedMovers_;
    LevelView view_;
    LevelIndex index_;
    int moverReach_ = 0;
    unsigned generation_ = 0;
};
