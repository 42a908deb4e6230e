/*
 * Sets up and refreshes the state a game mode needs around its craft step: the level, the craft,
 * the blocks, the run clock and the puffs. Nearly all of it lives in the caller's Craft, blocks
 * and ModeLevel; animationTick is the global set here. A run loads its level first, because
 * placeAtStart reads the first block, and places the craft before resetFollowCamera, which works
 * from the craft's position. Smoke and sparks share one puff array, kept newest first.
 */
#include "world/modepieces.h"

#include "engine/soundids.h"

int loadPlayLevel(const char* path, LevelObject*& slots, int32_t& count, ModeLevel& level, MedalTimes* medals) {
    LevelObject* read = nullptr;
    int readCount = 0;
    MedalTimes times;
    // Reading into locals means a failed read returns before anything of the caller's has changed.
    if (readLevelFile(path, &read, &readCount, &times) != LevelReadOk) return -1;
    int freed = count;
    freeLevel(slots, freed);
    slots = read;
    count = readCount;
    // Must follow both assignments: until it runs, level still refers to the slots just freed.
    level.set(LevelView(slots, count));
    if (medals) *medals = times;
    return 0;
}

void putCraftAtRest(Craft& craft, int side) {
    craft.health = 100;
    craft.side = side;
    craft.f_speed = craft.s_speed = craft.v_speed = 0;
    craft.contactType = 0;
    craft.releaseKeys();
    resetPuffs(craft);
}

void restartCraft(Craft& craft, int side) {
    putCraftAtRest(craft, side);
    craft.prevContactType = 0;
    craft.forgetContacts();
}

void placeCraft(Craft& craft, const Vec3& at) {
    craft.x = craft.prevX = at.x;
    craft.y = craft.prevY = at.y;
    craft.z = craft.prevZ = at.z;
}

void placeAtStart(Craft& craft, const LevelView& level, int dx) {
    Vec3 at = craft.positionValue();
    // A block reaches from its x towards -x, so with x 1000, sizeX 400 and dx 0 the craft starts
    // at 800, the middle.
    if (const Block* b0 = level.block(0)) at = {b0->x - b0->sizeX / 2 + dx, b0->y + 150, b0->z + 500};
    placeCraft(craft, at);
}

void resetFollowCamera(Craft& craft, const FieldOfViewShape& shape) {
    craft.camera.eye = {craft.x, craft.y + shape.up, craft.z - shape.back * shape.direction};
    craft.camera.target = craft.position();
    craft.camera.up = {0, 1, 0};
    craft.camera.lookOffset = {0, 700, 1000 * shape.direction};
}

void resetPuffs(Craft& craft) {
    for (SmokePuff& p : craft.puffs) {
        p.expiry = 0;
        p.scaleZ = 1.0f;
    }
}

void restoreBlocksForRestart(const LevelView& level) {
    const int count = level.count();
    for (int i = 0; i < count; ++i) {
        Block* b = level.block(i);
        if (!b) continue;
        // A Start mover loses its counter here but skips the next test, so its moving and
        // changeTimer stay.
        if (b->movePeriod != 0) b->moveCounter = 0;
        if (!BlockFlag::has(b->flags, BlockFlag::Start)) {
            b->moving = 0;
            b->moveCounter = 0;
            b->changeTimer = 0;
        }
    }
}

void startWorld(const ModeLevel& level) {
    level.check();
    animationTick = 0;
    const LevelView& view = level.view();
    const int count = view.count();
    for (int i = 0; i < count; ++i) {
        Block* b = view.block(i);
        if (!b || b->movePeriod == 0) continue;
        b->moveCounter = 0;
        // Only the value 1 is cleared; a mover with another moving value goes on from counter 0.
        if (b->moving == 1) b->moving = 0;
    }
}

void advanceRunClock(Craft& craft, int ms) {
    SinglePlayerSlots s = craft.timeAttack();
    if (s.timerState == 0) return;
    s.totalMs += static_cast<uint32_t>(ms);
    s.msPart += ms;
    // From msPart 990, ms 25 gives 1015, so 15 and one second more. With ms 2500 the 3490 drops to
    // 2490, and later calls work off the rest.
    if (s.msPart > 999) {
        s.msPart -= 1000;
        s.seconds += 1;
        if (s.seconds > 59) {
            s.minutes += 1;
            s.seconds = 0;
        }
    }
}

void zeroRunClock(Craft& craft) {
    SinglePlayerSlots s = craft.timeAttack();
    s.totalMs = 0;
    s.msPart = 0;
    s.seconds = 0;
    s.minutes = 0;
}

bool jumpKey(Craft& craft, CraftRules& rules) {
    if (craft.contactType < 0 || craft.contactType == BlockKind::NoJump) return false;
    craft.v_speed = 125;
    rules.sound(craft, SndJump, -1);
    jumpBurst(craft, rules.source);
    return true;
}

namespace {
void shiftPuffsUp(SmokePuff* puffs, int i) {
    // Goes from the top down so that each puff is copied before it is overwritten. Puff i is lost;
    // with i 0 nothing moves.
    for (int k = i; k >= 1; --k) puffs[k] = puffs[k - 1];
}
}  // namespace

int renewDamageSmoke(Craft& craft, StepSource& source) {
    if (craft.health > 94) return 0;
    const int now = static_cast<int>(source.ticks());
    SmokePuff* puffs = craft.puffs;
    // Whole division: health 94 to 87 gives no puff, 86 gives 1, 50 gives 5. The cap matters once
    // health falls below 0.
    int n = (95 - craft.health) / 9;
    if (n > CraftPuffCount) n = CraftPuffCount;
    for (int i = 0; i < n; ++i) {
        if (puffs[i].expiry >= now) continue;
        // Only the run-out puff i is overwritten, so no running puff is lost, and the one moved
        // into its place has already been tested.
        shiftPuffsUp(puffs, i);
        SmokePuff& p = puffs[0];
        p.expiry = now + source.randomExcluding(250, 0, 0, 850);
        p.x = craft.x - source.randomExcluding(-240, 0, 0, 80);
        p.y = craft.y + source.randomExcluding(70, 0, 0, 120);
        p.z = craft.z - 120;
        p.frame = source.randomExcluding(0, 0, 0, 3);
        float grey = source.randomExcluding(2, 2, 2, 10) / 10.0f;
        p.r = p.g = p.b = grey;
        p.scaleX = source.randomExcluding(0, 0, 0, 7) / 10.0f + 1.0f;
        p.scaleY = source.randomExcluding(0, 0, 0, 7) / 10.0f + 1.0f;
    }
    return n;
}

int renewSmokeAndSparks(Craft& craft, StepSource& source) {
    // Sparks still running when the craft leaves the block stay in the shared array: at health 50
    // the first five places show them until they expire, while above 94 nothing is drawn.
    if (craft.contactType != BlockKind::NoJump) return renewDamageSmoke(craft, source);
    const int now = static_cast<int>(source.ticks());
    SmokePuff* puffs = craft.puffs;
    for (int i = 0; i < CraftPuffCount; ++i) {
        if (puffs[i].expiry >= now) continue;
        shiftPuffsUp(puffs, i);
        SmokePuff& p = puffs[0];
        p.expiry = now + source.randomExcluding(100, 0, 0, 330);
        p.x = craft.x - source.randomExcluding(-280, 0, 0, -100);
        p.y = craft.y + source.randomExcluding(100, 0, 0, 160);
        p.z = craft.z - 120;
        p.frame = source.randomExcluding(0, 0, 0, 3);
        p.r = source.randomExcluding(20, 0, 0, 70) / 100.0f;
        p.g = source.randomExcluding(20, 0, 0, 70) / 100.0f;
        p.b = 0;
        p.scaleX = source.randomExcluding(0, 0, 0, 7) / 10.0f + 1.6f;
        p.scaleY = source.randomExcluding(0, 0, 0, 7) / 10.0f + 1.6f;
    }
    return CraftPuffCount;
}
