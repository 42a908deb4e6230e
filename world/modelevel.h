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
class ModeLevel {
public:
    // The level the mode holds now (an empty view after a free). The index
    // and the mover reach are built from the blocks' places, sizes and mover
    // ends; set again after any of them change. indexed false makes every
    // walk cover the whole level (the reference the indexed walks match).
    void set(const LevelView& view, bool indexed = true);

    const LevelView& view() const { return view_; }
    const LevelIndex& index() const { return index_; }
    // moverBackReach of the level (world/craftstep.h).
    int moverReach() const { return moverReach_; }

    // The check the walks make (see above); nothing in release builds.
    void check() const;

private:
    LevelView view_;
    LevelIndex index_;
    int moverReach_ = 0;
    unsigned generation_ = 0;
};
