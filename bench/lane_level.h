// A generated course of the same density all along: a lane of plain blocks
// 1000 apart, red (Hurt) pillars on one side, blue (Ice) pillars on the
// other, and a lift (a mover with Start) every 20 lane blocks. The benchmark
// measures on it; the drawing tests compare walks over it. Both place the
// running craft on its blocks the same way (placeCraft). The slots it is
// built in serve the tests' generated levels too (GeneratedSlots).
#pragma once
#include <algorithm>
#include <vector>

#include "singleplayer/opponents.h"
#include "singleplayer/single.h"
#include "singleplayer/timeattack.h"
#include "world/block.h"
#include "world/level.h"

// The count slots of a generated level, filled in order: add puts a block
// (with the texture tiles given) into the next slot and returns it, or
// returns null once every slot is taken.
class GeneratedSlots {
public:
    GeneratedSlots(int count, Vec3 tiles) : slots_(static_cast<size_t>(count)), tiles_(tiles) {}
    Block* add(int kind, int x, int y, int z, int sx, int sy, int sz) {
        if (full()) return nullptr;
        LevelObject& s = slots_[static_cast<size_t>(filled_++)];
        s.kind = kind;
        s.block = new Block(Vec3{x, y, z}, Vec3{sx, sy, sz}, kind, tiles_);
        return s.block;
    }
    int count() const { return static_cast<int>(slots_.size()); }
    bool full() const { return filled_ >= count(); }
    // How many slots are filled.
    int filled() const { return filled_; }
    LevelObject& slot(int i) { return slots_[static_cast<size_t>(i)]; }
    LevelView view() { return LevelView(slots_.data(), count()); }

private:
    std::vector<LevelObject> slots_;
    Vec3 tiles_;
    int filled_ = 0;
};

// liftReachBack: how far behind its stored place a lift's other end lies (0:
// it goes straight up). liftPeriod: the lifts' period.
inline bool writeLaneLevel(const char* path, int count, int liftReachBack, int liftPeriod) {
    GeneratedSlots slots(count, Vec3{2, 1, 1});
    for (int j = 0; !slots.full(); ++j) {
        const int z = j * 1000;
        slots.add(BlockKind::Plain, 1000, 0, z, 2000, 500, 1000);
        if (j % 4 == 1) slots.add(BlockKind::Hurt, -3000, 600, z, 800, 1100, 800);
        if (j % 4 == 3) slots.add(BlockKind::Ice, 5000, 400, z, 800, 900, 800);
        if (j % 20 == 10) {
            Block* b = slots.add(BlockKind::Plain, -6000, 0, z, 1500, 400, 900);
            if (b) {
                b->endX = -6000;
                b->endY = 2000;
                b->endZ = z - liftReachBack;
                b->flags = BlockFlag::Move | BlockFlag::Start | (liftPeriod << BlockFlag::PeriodShift);
            }
        }
    }
    MedalTimes medals;
    return writeLevelFile(path, slots.view(), medals);
}

// Puts a mode's craft (the time attack's or the campaign player's) on top of
// slot i's block after the mode's reset, 500 into it (or half its length),
// with its camera behind it as a restart sets it.
template <class Mode>
inline void placeModeCraft(Mode& mode, int slot) {
    mode.reset();
    const Block& b = *mode.levelObjects[slot].block;
    Craft& c = mode.craft;
    const int dx = (b.x - b.sizeX / 2) - c.x;
    const int dy = (b.y + 150) - c.y;
    const int dz = (b.z + std::min(500, b.sizeZ / 2)) - c.z;
    c.x += dx;
    c.y += dy;
    c.z += dz;
    c.prevX = c.x;
    c.prevY = c.y;
    c.prevZ = c.z;
    c.camera.eye.x += dx;
    c.camera.eye.y += dy;
    c.camera.eye.z += dz;
}

// The first slot of a level with the given flag, or -1.
inline int firstSlotWith(const LevelObject* slots, int count, int flag) {
    for (int i = 0; i < count; ++i)
        if (slots[i].block && BlockFlag::has(slots[i].block->flags, flag)) return i;
    return -1;
}

// The campaign player's computer craft in play in front of its craft, as
// the level has one: the rival (or, in a level without one, the bonus
// craft) 2500 ahead of the craft at its height, the rival damaged to a
// health of 40, so that it trails smoke. False in a level without either.
inline bool showComputerCraft(Single& mode) {
    const int rivalSlot = firstSlotWith(mode.levelObjects, mode.objectCount, BlockFlag::RivalTrigger);
    const int bonusSlot =
        rivalSlot >= 0 ? -1 : firstSlotWith(mode.levelObjects, mode.objectCount, BlockFlag::BonusTrigger);
    if (rivalSlot < 0 && bonusSlot < 0) return false;
    if (rivalSlot >= 0) spawnRival(&mode.levelObjects[rivalSlot]);
    else spawnBonusCraft(&mode.levelObjects[bonusSlot]);
    Craft& c = rivalSlot >= 0 ? rival : bonusCraft;
    c.x = c.prevX = mode.craft.x;
    c.y = c.prevY = mode.craft.y;
    c.z = c.prevZ = mode.craft.z + 2500;
    if (rivalSlot >= 0) c.health = 40;
    return true;
}

// A ball game running on a launcher slot, seen from its launcher 6000 before
// the paddle: the bat under the craft, the ball between it and the paddle
// with its trail, spinning, and the game's banner.
inline void showBallGame(Single& mode, int launcher) {
    placeModeCraft(mode, launcher);
    const Block& b = *mode.levelObjects[launcher].block;
    Craft& c = mode.craft;
    const int dx = b.endX - c.x, dz = std::max(b.z, b.endY - 6000) - c.z;
    c.x += dx;
    c.z += dz;
    c.prevX = c.x;
    c.prevZ = c.z;
    c.camera.eye.x += dx;
    c.camera.eye.z += dz;
    c.campaign().specialState = BallGameRunning;
    mode.rules.ballGameStarted(c, mode.levelObjects[launcher]);
    if (!ball) return;
    ball->pos.z = c.z + 3000;
    for (int i = 0; i < 5; ++i)
        ball->trail[i] = Vec3{ball->pos.x + 150 * (i + 1), ball->pos.y, ball->pos.z - 200 * (i + 1)};
    ball->spin = 3;
}

// The time attack's craft placed so, its clock running.
inline void placeCraft(TimeAttack& ta, int slot) {
    placeModeCraft(ta, slot);
    ta.craft.timeAttack().timerState = 2;
}
