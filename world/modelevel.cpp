#include "world/modelevel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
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
#ifndef NDEBUG
    generation_ = 0;
    if (const void* storage = view.storage()) {
        auto inserted = liveLevels().emplace(storage, nextGeneration);
        if (inserted.second) ++nextGeneration;
        generation_ = inserted.first->second;
    }
#endif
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
