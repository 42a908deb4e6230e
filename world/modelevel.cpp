#include "world/modelevel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "world/craftstep.h"

#ifndef NDEBUG
namespace {
// The slot arrays that a mode level was set to, each with the generation it
// had then. Freeing an array removes it, sorting it gives it a new generation.
std::unordered_map<const void*, unsigned>& liveLevels() {
    static std::unordered_map<const void*, unsigned> levels;
    return levels;
}
unsigned nextGeneration = 1;
}  // namespace
#endif

void levelStorageChanged(const void* storage, bool freed) {
#ifndef NDEBUG
    if (!storage) return;
    auto it = liveLevels().find(storage);
    if (it == liveLevels().end()) return;
    if (freed) liveLevels().erase(it);
    else it->second = nextGeneration++;
#else
    (void)storage;
    (void)freed;
#endif
}

void ModeLevel::set(const LevelView& view, bool indexed) {
    view_ = view;
    moverReach_ = moverBackReach(view);
    index_.build(view, indexed);
    // A new clock: blocks of the level set before, if they are still there,
    // keep the old one, which no longer counts.
    releaseClock(clock_);
    clock_ = indexed ? holdClock(new WorldClock) : nullptr;
    steppedMovers_.clear();
    for (int i = 0; i < view.count(); ++i) {
        LevelObject* slot = view.slot(i);
        if (!slot || !slot->block) continue;
        Block& b = *slot->block;
        const bool mover = b.movePeriod >= 1 && b.movePeriod <= BlockFlag::MaxPeriod;
        if (indexed && b.movePeriod != 0 && !mover) steppedMovers_.push_back(i);
        b.follow(clock_, mover, slot->kind == BlockKind::Hurt);
    }
#ifndef NDEBUG
    generation_ = 0;
    if (const void* storage = view.storage()) {
        auto inserted = liveLevels().emplace(storage, nextGeneration);
        if (inserted.second) ++nextGeneration;
        generation_ = inserted.first->second;
    }
#endif
}

void ModeLevel::countStep(double pulseStep) const {
    if (!clock_) return;
    uint64_t now, last;
    std::memcpy(&now, &pulseStep, sizeof now);
    std::memcpy(&last, &clock_->pulseStep, sizeof last);
    if (!clock_->pulseStepSet || now != last) {
        // The steps counted so far keep the pulse step they were taken with.
        for (int i : index_.hurtSlots()) {
            if (const Block* b = view_.block(i)) {
                b->catchUp();
                b->stepState.pulseIndex = -1;
            }
        }
        clock_->usePulseStep(pulseStep);
    }
    clock_->steps += 1;
}

void ModeLevel::check() const {
#ifndef NDEBUG
    const void* storage = view_.storage();
    if (!storage) return;
    auto it = liveLevels().find(storage);
    if (it != liveLevels().end() && it->second == generation_) return;
    std::fprintf(stderr, "A mode's level was %s without ModeLevel::set.\n",
                 it == liveLevels().end() ? "freed" : "sorted");
    std::abort();
#endif
}
