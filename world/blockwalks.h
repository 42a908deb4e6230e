// The walks over a mode's level that its drawing makes, from the far end of
// the level toward the start (the level is in ascending z), or for a camera
// that looks toward -z from the start toward the far end. They only choose
// blocks; what is drawn for each is the caller's. Each begins at the slot
// that the level's index says is the first that can matter for the distance.
#pragma once
#include "world/modelevel.h"

// Where a walk toward the start begins for blocks that start less than dist
// ahead of z: the index's last slot starting before z + dist (the whole level
// when dist is so small that a block beyond could still stop the walk).
inline int lastSlotToWalk(const ModeLevel& level, int z, int dist) {
    if (dist > -23000) return level.index().lastSlotStartingBefore(static_cast<long long>(z) + dist);
    return level.view().count() - 1;
}

// The single-player block walk (blocks, and with Shadow-Dist the block
// shadows): fn(slot index, block) for each block that starts less than dist
// ahead of cz and ends at most 4999 behind it, or has a mover's second
// position at any distance. The walk ends at the first block without a
// second position that ends more than 23000 behind cz.
template <typename Fn>
void forNearSlots(const ModeLevel& level, int cz, int dist, Fn fn) {
    level.check();
    const LevelView& view = level.view();
    for (int i = lastSlotToWalk(level, cz, dist); i >= 0; --i) {
        const Block* b = view.block(i);
        if (!b) continue;
        if (b->z + b->sizeZ + 23000 < cz && b->endX == 0) break;
        if (b->z - dist < cz && (b->z + b->sizeZ + 4999 >= cz || b->endX != 0)) fn(i, *b);
    }
}

// The same walk, fn(block) for each.
template <typename Fn>
void forNearBlocks(const ModeLevel& level, int cz, int dist, Fn fn) {
    forNearSlots(level, cz, dist, [&fn](int, const Block& b) { fn(b); });
}

// The walk of the halos (and of the race's blocks): fn(slot) for each slot
// whose block starts less than dist ahead of z, with no test on its near
// side. The walk ends at the first block, movers too, that ends more than
// 23000 behind z.
template <typename Fn>
void forBlocksAhead(const ModeLevel& level, int z, int dist, Fn fn) {
    level.check();
    const LevelView& view = level.view();
    for (int i = lastSlotToWalk(level, z, dist); i >= 0; --i) {
        const LevelObject* slot = view.slot(i);
        const Block* b = slot ? slot->block : nullptr;
        if (!b) continue;
        if (b->z + b->sizeZ + 23000 < z) break;
        if (b->z - dist < z) fn(*slot);
    }
}

// Where a walk toward the far end begins for blocks that end less than dist
// behind z (seen from a camera looking toward -z): the first slot whose
// block, or an earlier one, can reach that far (the whole level when dist is
// so small that a block before could still stop the walk).
inline int firstSlotToWalk(const ModeLevel& level, int z, int dist) {
    if (dist > -23000) return level.index().firstScanSlot(static_cast<long long>(z) - dist + 155);
    return 0;
}

// forBlocksAhead for a camera at z that looks toward -z: fn(slot) for each
// slot whose block ends less than dist beyond z in that direction (z <
// block end + dist), walking from the start of the level toward its far end.
// The walk ends at the first block, movers too, that starts more than 23000
// behind z (more than 23000 above it).
template <typename Fn>
void forBlocksAheadTowardMinusZ(const ModeLevel& level, int z, int dist, Fn fn) {
    level.check();
    const LevelView& view = level.view();
    const int count = view.count();
    for (int i = firstSlotToWalk(level, z, dist); i < count; ++i) {
        const LevelObject* slot = view.slot(i);
        const Block* b = slot ? slot->block : nullptr;
        if (!b) continue;
        if (static_cast<long long>(z) < static_cast<long long>(b->z) - 23000) break;
        if (static_cast<long long>(z) < static_cast<long long>(b->z) + b->sizeZ + dist) fn(*slot);
    }
}

// The halo a block gets: red for a Hurt slot or a change on to Hurt, else
// blue for an Ice slot or a change on to Ice.
enum class Halo { None, Red, Blue };
inline Halo haloOf(const LevelObject& slot) {
    const Block& b = *slot.block;
    const bool changed = b.changeTimer > 0;
    if (slot.kind == BlockKind::Hurt || (changed && b.changedType == BlockKind::Hurt)) return Halo::Red;
    if (slot.kind == BlockKind::Ice || (changed && b.changedType == BlockKind::Ice)) return Halo::Blue;
    return Halo::None;
}
