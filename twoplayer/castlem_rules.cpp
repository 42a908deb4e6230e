/*
 * Builds a castle map from its half file and carries the match rules, from map loading down to the
 * mines, bump and push between the crafts. Free functions hold the arithmetic on blocks and
 * crafts; the CastleM members after them add sounds, deaths and restarts. Loading turns the half,
 * sorts the whole by z and only then finds the far start, since slot numbers change with the sort.
 * stepCraft counts a craft's timers down and runs the common step, which comes back through the
 * Rules hooks; the tests between the crafts follow separately. Deaths and castle hits both end in
 * resetCraft.
 */
#include "twoplayer/castlem_rules.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/utility.h"
#include "twoplayer/castlem.h"
#include "world/modepieces.h"

namespace {
// Takes 64 bits so that a turned coordinate is judged before it is narrowed to int; a value that
// overflowed first could land back in range.
bool inCoordinateRange(int64_t v) { return v >= -LevelCoordinateLimit && v <= LevelCoordinateLimit; }

// An end that was active (endX not 0) stays active when turned.
int64_t keepActive(int64_t endX) { return endX == 0 ? 1 : endX; }

double craftDistance(const Craft& a, const Craft& b) {
    return pointDistance(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                         static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
}
}  // namespace

// The point the half is turned about: m is the middle of slot 0 across the track, a the farthest
// far edge of the half, so the copy begins where the half ends. A block reaches from x - sizeX to
// x, and from z to z + sizeZ.
MirrorLine mirrorLineOf(const LevelView& half) {
    MirrorLine line;
    line.a = -999999;
    if (const Block* b0 = half.block(0)) line.m = static_cast<int64_t>(b0->x) - b0->sizeX / 2;
    for (int i = 0; i < half.count(); ++i)
        if (const Block* b = half.block(i))
            if (static_cast<int64_t>(b->z) + b->sizeZ > line.a) line.a = static_cast<int64_t>(b->z) + b->sizeZ;
    return line;
}

// Turns one block by 180 degrees about the line; height and size stay. With m = 0 and a = 10000, a
// block with x 1500, sizeX 1000, z 2000, sizeZ 3000 covers x 500..1500 and z 2000..5000. Its copy
// gets x = -500 and z = 15000, covering -1500..-500 and 15000..18000. On false, out is untouched.
bool mirroredBlock(const Block& b, const MirrorLine& line, int halfCount, Block& out) {
    const int64_t m2 = 2 * line.m, a2 = 2 * line.a;
    const int64_t x = b.sizeX + m2 - b.x;
    const int64_t z = a2 - b.sizeZ - b.z;
    int64_t endX = b.endX, endY = b.endY, endZ = b.endZ;
    if (b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::Move)) {
        // The mover's end turned like the block.
        endX = keepActive(b.sizeX + m2 - b.endX);
        endZ = a2 - b.sizeZ - b.endZ;
    } else if (b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::PowerupItem)) {
        // The item's point (x, z in endX, endY) turned.
        endX = keepActive(m2 - b.endX);
        // An item is a point, so no size enters here, unlike the mover's end: with a = 10000, an
        // item at z 4000 goes to 16000.
        endY = a2 - b.endY;
    }
    // All five values are checked before the first narrowing cast below.
    for (int64_t v : {x, z, endX, endY, endZ})
        if (!inCoordinateRange(v)) return false;

    // The constructor's values are placeholders. Only the fields listed below are taken over, so a
    // block change under way (changedType, changeTimer) is not copied.
    Block copy(Vec3{0, 0, 0}, Vec3{0, 0, 0}, BlockKind::Plain, Vec3{1, 1, 1});
    copy.x = static_cast<int>(x);
    copy.y = b.y;
    copy.z = static_cast<int>(z);
    copy.sizeX = b.sizeX;
    copy.sizeY = b.sizeY;
    copy.sizeZ = b.sizeZ;
    copy.tilesX = b.tilesX;
    copy.tilesY = b.tilesY;
    copy.tilesZ = b.tilesZ;
    copy.sideTexture = b.sideTexture;
    copy.topTexture = b.topTexture;
    copy.endX = static_cast<int>(endX);
    copy.endY = static_cast<int>(endY);
    copy.endZ = static_cast<int>(endZ);
    copy.flags = b.flags;
    if (BlockFlag::has(b.flags, BlockFlag::Link)) {
        // Slot L holds a block of the half (L < n) or of the copy (n <= L <
        // 2n); its copy stands at 2n - 1 - L. A link beyond the whole map
        // names no block in the copy either.
        const int link = BlockFlag::linkIndex(b.flags);
        // With n = 10, a link to slot 3 becomes 16, and a link to slot 12, itself a copy, becomes
        // 7. A link of 20 or more loses its Link flag.
        const int whole = 2 * halfCount;
        if (link < whole) copy.flags = BlockFlag::setLinkIndex(b.flags, whole - 1 - link);
        else copy.flags = static_cast<int>(static_cast<unsigned>(b.flags) & ~static_cast<unsigned>(BlockFlag::Link));
    }
    out = copy;
    return true;
}

// Fills the upper half of slots, which must have room for 2 x halfCount pointers; the new objects
// belong to the array. False means that nothing was added.
bool mirrorCastleHalf(LevelObject** slots, int halfCount) {
    if (!slots || halfCount < 1 || halfCount > MaxCastleHalf) return false;
    const LevelView half(slots, halfCount);
    const MirrorLine line = mirrorLineOf(half);
    // All copies are made before any slot is allocated, so a block that can't be turned leaves no
    // half-filled array behind.
    std::vector<Block> copies;
    copies.reserve(static_cast<size_t>(halfCount));
    for (int i = 0; i < halfCount; ++i) {
        const Block* b = half.block(i);
        if (!b) return false;
        Block copy = *b;
        if (!mirroredBlock(*b, line, halfCount, copy)) return false;
        copies.push_back(copy);
    }
    for (int i = 0; i < halfCount; ++i) {
        LevelObject* slot = new LevelObject;
        slot->kind = slots[i]->kind;
        slot->itemTimer = 0;
        slot->block = new Block(copies[static_cast<size_t>(i)]);
        setUpMover(*slot->block);
        // Reverse order: with n = 10, the copy of slot 0 goes to slot 19 and that of slot 9 to
        // slot 10. The link numbers in mirroredBlock count on this.
        slots[2 * halfCount - 1 - i] = slot;
    }
    return true;
}

// Compares far edges, not z: a long block that begins earlier can still end last. Slots without a
// block lose to any block, and an empty level gives 0.
int farthestSlot(const LevelView& level) {
    auto farEdge = [&level](int i) {
        const Block* b = level.block(i);
        return b ? static_cast<int64_t>(b->z) + b->sizeZ : INT64_MIN;
    };
    int farthest = 0;
    for (int i = level.count() - 1; i >= 0; --i)
        if (farEdge(i) > farEdge(farthest)) farthest = i;
    return farthest;
}

// Expects slots sorted by z. The inner pair of goal blocks is chosen: of four, the second becomes
// castleOfA and the third castleOfB. A single goal block goes to castleOfB, and an index that
// finds no castle stays 0.
void findCastles(const LevelView& level, int32_t& castleOfA, int32_t& castleOfB) {
    castleOfA = 0;
    castleOfB = 0;
    int castles = 0;
    for (int i = 0; i < level.count(); ++i)
        if (level.slot(i) && level.slot(i)->kind == BlockKind::Goal) ++castles;
    int seen = 0;
    for (int i = 0; i < level.count(); ++i) {
        if (!level.slot(i) || level.slot(i)->kind != BlockKind::Goal) continue;
        if (++seen <= castles / 2) {
            castleOfA = i;
        } else {
            castleOfB = i;
            return;
        }
    }
}

// The start lies 500 inside the outer edge of the end block, 150 above its y: for side -1, a block
// with z 28000 and sizeZ 2000 gives z 29500. Without a block out keeps its value, which resetCraft
// relies on.
bool castleStart(const LevelView& level, int farthest, int side, Vec3& out) {
    const Block* s = level.block(side == -1 ? farthest : 0);
    if (!s) return false;
    out.x = s->x - s->sizeX / 2;
    out.y = s->y + 150;
    out.z = side == -1 ? s->z + s->sizeZ - 500 : s->z + 500;
    return true;
}

FieldOfViewShape castleViewShape(int side) {
    FieldOfViewShape shape;
    shape.back = 5000;
    shape.up = 1500;
    shape.closeIn = 45;
    shape.direction = side < 0 ? -1 : 1;
    return shape;
}

// One-sided test: goal blocks beyond the inner one count too, while those far behind, at the
// craft's own end, don't. For an enemy castle at z 30000, craftA reaches it from 29000 on, but not
// at 28999.
bool reachesEnemyCastle(const Craft& craft, const Block& enemyCastle) {
    if (craft.side > 0) return static_cast<int64_t>(craft.z) + 1000 >= enemyCastle.z;
    return static_cast<int64_t>(craft.z) - 999 <= static_cast<int64_t>(enemyCastle.z) + enemyCastle.sizeZ;
}

// Goal blocks and both start blocks can't be mined or changed, as each restart puts a craft back
// on one of the latter.
bool protectedFromPowerups(const LevelObject& slot, int index, int farthestIndex) {
    return slot.kind == BlockKind::Goal || index == 0 || index == farthestIndex;
}

// The second half of an armed power-up: usePowerup arms it, and the next block the craft is on top
// of receives it here. On a protected block it returns to the hand, though powerupsUsed has
// already counted it.
BlockPowerup applyBlockPowerup(Craft& craft, Block& block, bool protectedBlock) {
    CastleSlots s = craft.castle();
    const int32_t active = s.activePowerup;
    if (active != PowerupMine && active != PowerupIce && active != PowerupHurt) return BlockPowerup::None;
    s.activePowerup = PowerupNone;
    if (protectedBlock) {
        s.heldPowerup = active;
        return BlockPowerup::Refused;
    }
    if (active == PowerupMine) {
        // Behind means against the direction of travel, hence the factor side. Each craft has one
        // mine, so a new one replaces the old.
        craft.mine = {
            craft.x, block.y,
            narrow(static_cast<int64_t>(craft.z) - static_cast<int64_t>(CastleRule::MineBehind) * craft.side)};
    } else {
        // The block's own kind is kept; the change is laid over it for the length of changeTimer.
        block.changedType = active == PowerupIce ? BlockKind::Ice : BlockKind::Hurt;
        block.changeTimer = CastleRule::ChangeSteps;
    }
    return BlockPowerup::Placed;
}

// Shield and push work at once. Ice, mine and hurt need a block, so they are only armed here and
// wait for applyBlockPowerup. An air jump is not used by this key: airJump takes it from the jump
// key.
PowerupUse usePowerup(Craft& craft) {
    CastleSlots s = craft.castle();
    switch (s.heldPowerup) {
    case PowerupShield:
    case PowerupPush:
        s.activePowerup = s.heldPowerup;
        if (s.heldPowerup == PowerupShield) s.shieldTimer = CastleRule::ShieldSteps;
        else s.pushTimer = CastleRule::PushSteps;
        s.powerupsUsed += 1;
        s.heldPowerup = PowerupNone;
        return PowerupUse::Started;
    case PowerupIce:
    case PowerupMine:
    case PowerupHurt:
        // In the air it stays held.
        if (craft.contactType < 0) return PowerupUse::Nothing;
        s.activePowerup = s.heldPowerup;
        s.heldPowerup = PowerupNone;
        s.powerupsUsed += 1;
        return PowerupUse::Armed;
    default: return PowerupUse::Nothing;
    }
}

// Works only while falling. The key is tested as held, not as newly pressed, so holding it on from
// the ground jump spends the item as soon as the craft begins to sink.
bool airJump(Craft& craft, int jumpKey) {
    CastleSlots s = craft.castle();
    if (!craft.keyHeld(jumpKey) || s.heldPowerup != PowerupAirJump || craft.contactType >= 0 || craft.v_speed >= 0)
        return false;
    s.powerupsUsed += 1;
    s.heldPowerup = PowerupNone;
    craft.v_speed = 125;
    return true;
}

// A mine at 0, 0, 0 means none. Sideways the craft's 120 is added to the wall's 800, so a hit
// needs a distance of at most 920.
bool hitsMine(const Craft& craft, const Vec3& mine) {
    if (mine.x == 0 && mine.y == 0 && mine.z == 0) return false;
    const int64_t x = craft.x, y = craft.y, z = craft.z, prevZ = craft.prevZ;
    if (x - 120 > static_cast<int64_t>(mine.x) + 800 || x + 120 < static_cast<int64_t>(mine.x) - 800) return false;
    // The whole way of the last step is tested, in either direction, so a fast craft can't jump
    // over the thin wall: from prevZ 1000 to z 1300 it hits a mine at 1200.
    const int64_t nearZ = z < prevZ ? z : prevZ, farZ = z < prevZ ? prevZ : z;
    if (mine.z < nearZ || mine.z > farZ) return false;
    return y + 190 >= mine.y && y <= static_cast<int64_t>(mine.y) + 800;
}

// Each craft takes over part of the other's speed. Looking at a's cooldown is enough to hold off a
// new bump, because both are set together.
bool castleBump(Craft& a, Craft& b) {
    if (craftDistance(a, b) >= CastleRule::BumpDistance || a.castle().bumpCooldown > 0) return false;
    a.castle().bumpCooldown = CastleRule::BumpCooldown;
    b.castle().bumpCooldown = CastleRule::BumpCooldown;
    a.v_speed = CastleRule::BumpLift;
    b.v_speed = CastleRule::BumpLift;
    // Both speeds are saved first, since each craft's new speed comes from the other's old one.
    // Head-on with 400 and 300, b gets -200 and a gets -150; sideways apart, b gets 200 to the
    // side and -100 forward.
    const int32_t fa = a.f_speed, fb = b.f_speed;
    if (b.x < static_cast<int64_t>(a.x) - 60 || b.x > static_cast<int64_t>(a.x) + 60) {
        // Sideways apart: b on a's -x side moves on toward -x, a toward +x.
        const int sign = b.x < a.x ? 1 : -1;
        b.s_speed = sign * std::abs(fa / 2);
        a.s_speed = sign * std::abs(fb / 2);
        b.f_speed = -(fa / 4);
        a.f_speed = -(fb / 4);
    } else {
        b.f_speed = -(fa / 2);
        a.f_speed = -(fb / 2);
    }
    return true;
}

namespace {
// The push of pusher on pushed; away is the sign of pushed's s_speed that
// moves it from the pusher when it lies on the pusher's -x side.
void pushOne(const Craft& pusher, Craft& pushed, int away) {
    // A shield on the pushed craft stops the push entirely, the lift included.
    if (pusher.castle().pushTimer <= 0 || pushed.castle().shieldTimer > 0) return;
    pushed.v_speed += 10;
    if (pushed.x < static_cast<int64_t>(pusher.x) - 40) pushed.s_speed = 100 * away;
    else if (pushed.x > static_cast<int64_t>(pusher.x) + 40) pushed.s_speed = -100 * away;
    if (pushed.y > pusher.y) pushed.v_speed += 10;
}
}  // namespace

// Both directions are tried, so two pushes running at once move both crafts.
void pushCrafts(Craft& a, Craft& b) {
    if (!(craftDistance(a, b) < CastleRule::PushReach)) return;
    // The motion is scaled by side: +100 drives b (side -1) toward -x, a
    // (side +1) toward +x.
    pushOne(a, b, 1);
    pushOne(b, a, -1);
}

// ---------------------------------------------------------------------------
// The castle attack's screen: its map, its crafts' steps and the rules
// between the crafts.

CastleM::Rules::Rules(CastleM& mode, Craft& other)
    : CraftRules(mode.modeLevel, systemSource()), mode_(mode), other_(other) {
    refuseHighJump = false;
    scaleMotionBySide = true;
    sideRelativeWalls = true;
}

void CastleM::Rules::takeKeys(int side) {
    // Taken anew before each step, so changed key settings act from the next step on.
    keys = craftKeySet(settings, side > 0 ? 1 : 2);
    gravity = mode_.gravity;
}

void CastleM::Rules::sound(Craft& craft, int sound, int channel) { sounds.play(craft, sound, channel); }

void CastleM::Rules::advanceWorldHook(Craft& craft) {
    WorldStep step;
    step.pulseStep = 0.007;
    // Lets the shared world count down the item and block change timers.
    step.countDownTimers = true;
    // The item stars turn with the world.
    if (stepSharedWorld(craft.castle().startState, other_.castle().startState, level, step))
        mode_.itemAngle = (mode_.itemAngle + 1) % 360;
}

void CastleM::Rules::fallDeath(Craft& craft) { mode_.die(craft); }

void CastleM::Rules::beforeContacts(Craft& craft) {
    if (!airJump(craft, keys.jump)) return;
    sound(craft, SndJump, -1);
    jumpBurst(craft, source);
}

int CastleM::Rules::checkContacts(Craft& craft) {
    // Without power-ups nothing can be picked up: the pick-up fills only an
    // empty hand.
    const bool off = mode_.powerups == 0;
    // -1 is neither empty nor a power-up, so the scan finds the hand occupied. It is replaced
    // right after the scan, before the display or the Use key reads it.
    if (off) craft.castle().heldPowerup = -1;
    const int contact = CraftRules::checkContacts(craft);
    if (off) craft.castle().heldPowerup = PowerupNone;
    return contact;
}

void CastleM::Rules::onTop(Craft& craft, LevelObject& slot, int index) {
    const bool guarded = protectedFromPowerups(slot, index, mode_.farthestIndex);
    if (applyBlockPowerup(craft, *slot.block, guarded) == BlockPowerup::Placed) sound(craft, SndPlace, -1);
}

int CastleM::Rules::crash(Craft& craft) {
    mode_.die(craft);
    return 0;
}

// castleBump sets s_speed together with the cooldown, so the answer is yes from a bump until that
// cooldown has run out.
bool CastleM::Rules::keepsSideSpeed(const Craft& craft) { return craft.castle().bumpCooldown > 0; }

HookResult CastleM::Rules::hurtBlock(Craft& craft) {
    if (craft.castle().shieldTimer > 0) return HookResult::Continue;
    return CraftRules::hurtBlock(craft);
}

HookResult CastleM::Rules::hurtDeath(Craft& craft) {
    mode_.die(craft);
    return HookResult::EndStep;
}

HookResult CastleM::Rules::goal(Craft& craft) {
    mode_.castleHit(craft);
    return HookResult::Continue;
}

void CastleM::Rules::timerStart(Craft& craft) {
    CastleSlots s = craft.castle();
    if (craft.f_speed != 0 && s.startState == 0) s.startState = 1;
}

void CastleM::releaseLevel() {
    // Nothing may point into the freed slots.
    craftA.forgetContacts();
    craftB.forgetContacts();
    // Both halves are freed, so objectCount must keep its old value until this call is done.
    freeLevelPointers(levelObjects, 2 * objectCount);
    objectCount = 0;
    modeLevel.set(LevelView(levelObjects, 0));
}

int CastleM::loadMap(const char* name) {
    releaseLevel();
    char path[64];
    const int written = std::snprintf(path, sizeof path, "maps/%s", name ? name : "");
    // The path holds 63 characters, so a name of up to 58 fits after "maps/". A longer one is
    // refused rather than opened cut short.
    if (!name || written < 0 || static_cast<size_t>(written) >= sizeof path) return -1;
    LevelObject** slots = nullptr;
    int count = 0;
    LevelReadOptions options;
    // Leaves room in the array for the turned copy.
    options.slotsPerRecord = 2;
    if (readLevelFile(path, &slots, &count, nullptr, options) != LevelReadOk) return -1;
    if (!mirrorCastleHalf(slots, count)) {
        const std::string why = count > MaxCastleHalf
                                    ? "a castle map holds at most " + std::to_string(MaxCastleHalf) + " blocks"
                                    : "its turned half would reach beyond 2^29";
        reportUnusableLevel(path, true, why.c_str());
        // Only the read half is there: free exactly that.
        freeLevelPointers(slots, 2 * count);
        return -1;
    }
    levelObjects = slots;
    objectCount = count;
    const LevelView whole(levelObjects, 2 * objectCount);
    // Slot 0 must be the near start and farthestIndex a place in the sorted order, so the sort
    // comes before both are used.
    sortLevelByZ(whole);
    modeLevel.set(whole);
    farthestIndex = farthestSlot(whole);
    return 0;
}

void CastleM::resetCraft(Craft& craft, int side) {
    restartCraft(craft, side);
    craft.castle().pushTimer = 0;
    // Without a start block the craft stays where it is.
    Vec3 start = craft.positionValue();
    castleStart(modeLevel.view(), farthestIndex, side, start);
    placeCraft(craft, start);
    // The numbers of the field of view; the drawing sets the projection.
    updateFieldOfView(craft, true, 35, castleViewShape(side));
    resetFollowCamera(craft, castleViewShape(side));
}

int32_t CastleM::checkContacts(Craft& craft) { return rulesOf(craft).checkContacts(craft); }

// At most one step per call. When a step does not complete, the accumulator keeps its time and the
// craft steps again at the next call.
void CastleM::stepCraft(Craft& craft, int ms) {
    int& accumulator = clocks.forSide(craft.side > 0 ? 1 : -1);
    accumulator += ms;
    if (accumulator <= GameStep.threshold) return;
    Rules& rules = rulesOf(craft);
    rules.takeKeys(craft.side);
    CastleSlots s = craft.castle();
    // Counted before the step's rules: a shield timer set to 3 reads 2 in the next step and no
    // longer protects in the third.
    if (s.bumpCooldown > 0) s.bumpCooldown -= 1;
    if (s.shieldTimer > 0) s.shieldTimer -= 1;
    if (s.pushTimer > 0) s.pushTimer -= 1;
    if (runCraftStep(craft, rules) == StepEnd::Completed) endStep(accumulator);
}

void CastleM::usePowerup(Craft& craft) {
    // The leading :: picks the free function; without it the member would call itself. Armed
    // power-ups stay silent until onTop places them.
    if (::usePowerup(craft) == PowerupUse::Started) rulesOf(craft).sound(craft, SndPush, 1);
}

void CastleM::die(Craft& craft) {
    craft.castle().deaths += 1;
    rulesOf(craft).sound(craft, SndExplode, -1);
    resetCraft(craft, craft.side);
}

void CastleM::castleHit(Craft& craft) {
    const bool isA = &craft == &craftA;
    const Block* enemyCastle = modeLevel.view().block(craft.side > 0 ? castleOfB : castleOfA);
    if (!enemyCastle || !reachesEnemyCastle(craft, *enemyCastle)) return;
    Craft& enemy = isA ? craftB : craftA;
    enemy.castle().castleHealth -= 1;
    // The update goes on: the other craft's step still runs in it.
    if (enemy.castle().castleHealth <= 0) switchScreen(ScreenCastleMEnd);
    rulesOf(craft).sound(craft, SndHurt, 1);
    resetCraft(craft, craft.side);
}

void CastleM::testMines() {
    struct Test {
        Craft* craft;
        const Vec3* mine;
    };
    const Test tests[] = {
        {&craftA, &craftA.mine}, {&craftA, &craftB.mine}, {&craftB, &craftA.mine}, {&craftB, &craftB.mine}};
    // The tests point at the crafts themselves, so after a death the same craft's next test
    // already uses its place on the start.
    for (const Test& t : tests)
        if (hitsMine(*t.craft, *t.mine)) die(*t.craft);
}

void CastleM::bumpCrafts() {
    if (castleBump(craftA, craftB)) rulesA.sound(craftA, SndBump, -1);
}

// The update calls this after the bump, so a push in reach adds to the bump's lift and can replace
// its sideways speed.
void CastleM::pushEffect() { pushCrafts(craftA, craftB); }
