// The castle attack's rules without drawing: the mirrored map, the castles
// and the starts, the power-ups, and the three rules between the crafts that
// the update applies once a step (the mines, the bump and the push).
#pragma once
#include <cstdint>

#include "world/craft.h"
#include "world/craftstep.h"
#include "world/level.h"

// The castle attack's power-ups: the values of a craft's heldPowerup and
// activePowerup.
enum PowerupKind : int32_t {
    PowerupNone = 0,
    PowerupIce = 1,      // the block stood on turns to ice for 2000 world steps
    PowerupAirJump = 2,  // one jump in the air
    PowerupMine = 3,     // the craft's mine on the block stood on
    PowerupPush = 4,     // pushes the other craft away (5 steps)
    PowerupShield = 5,   // no harm from hurt blocks and pushes (1200 steps)
    PowerupHurt = 6      // the block stood on turns hurtful for 2000 world steps
};

// The numbers of the castle attack.
namespace CastleRule {
const int ShieldSteps = 1200;
const int PushSteps = 5;
const int PushReach = 2000;    // the push acts on a craft closer than this
const int ChangeSteps = 2000;  // a block changed by a power-up, in world steps
const int MineBehind = 120;    // a mine lies this far behind the craft
const int BumpDistance = 500;
const int BumpCooldown = 25;
const int BumpLift = 15;
}  // namespace CastleRule

// A castle map file holds one half: the map is that half and a copy of it
// turned by 180 degrees about the vertical line through the middle of the
// first block (x = m) at the half's far end (z = a). A half of more records
// than this is no castle map: the links of the whole map must fit the
// 13-bit link field. (The reader has refused counts beyond MaxLevelBlocks
// before this, as for every level.)
const int MaxCastleHalf = (BlockFlag::MaxLinkIndex + 1) / 2;

// The line the half is turned about: m = x0 - sizeX0 / 2 of the first slot,
// a = the largest z + sizeZ of the half's blocks.
struct MirrorLine {
    int64_t m = 0;
    int64_t a = 0;
};
MirrorLine mirrorLineOf(const LevelView& half);

// The copy of slot i's block (of a half of n slots) as it stands at slot
// 2n - 1 - i: its place and its mover's end turned, an item's point turned,
// its link to the copy of the block it names. A copy is inactive (endX 0)
// exactly where the block is: an active end that would turn to 0 becomes 1.
// A link that names no slot of the whole map is dropped in the copy. The
// copy has the run-time fields of a new block (setUpMover not yet applied).
// Returns false, and leaves out unchanged, when a turned value lies beyond
// the coordinate limit of level files.
bool mirroredBlock(const Block& block, const MirrorLine& line, int halfCount, Block& out);

// Fills slots n .. 2n - 1 of an array of 2n slot pointers whose first n are
// the half read from the file: new slots with the copies (the slot's kind,
// itemTimer 0, the block after setUpMover). False, with nothing added, when
// the half is empty or larger than MaxCastleHalf, or a copy can't be made.
bool mirrorCastleHalf(LevelObject** slots, int halfCount);

// The start of the second craft: the slot whose block's far edge (z + sizeZ)
// lies farthest; on a tie slot 0 keeps its place, else the highest of the tied
// slots. 0 for an empty level.
int farthestSlot(const LevelView& level);

// The castles, the goal blocks of the map in its sorted order: castleOfA is
// the last of the first half of them (the read half's castle nearest the
// middle) and castleOfB the next one. Without castles both are 0; with one,
// castleOfA stays 0 and that castle is castleOfB.
void findCastles(const LevelView& level, int32_t& castleOfA, int32_t& castleOfB);

// Where a craft restarts: side -1 (craftB) 500 before the far edge of the
// block of slot farthest, any other side 500 beyond the near edge of slot
// 0's block; in the middle of the block's width, 150 above its top. False
// (and nothing changed) when the level has no such block.
bool castleStart(const LevelView& level, int farthest, int side, Vec3& out);

// The camera of a castle craft: 5000 behind it (toward -z for side +1, +z
// for side -1) and 1500 above at rest, coming 45 closer and 6 lower per
// degree the view widens.
FieldOfViewShape castleViewShape(int side);

// Whether a craft standing on a goal block hits the enemy castle: craftA
// (side above 0) when its z + 1000 reaches the near edge of craftB's castle,
// craftB when its z - 999 reaches the far edge of craftA's castle.
bool reachesEnemyCastle(const Craft& craft, const Block& enemyCastle);

// The blocks on which no power-up changes anything: the castles, slot 0 and
// the second craft's start block.
bool protectedFromPowerups(const LevelObject& slot, int index, int farthestIndex);

// What the active power-up did to the block stood on.
enum class BlockPowerup {
    None,    // no block power-up active: it stays active
    Placed,  // the mine laid, or the block changed (the place sound)
    Refused  // a protected block: the power-up is held again
};
// The active power-up's effect on the block a craft has come to stand on:
// the mine laid 120 behind the craft at the block's top, or the block turned
// into ice or a hurt block for 2000 world steps; refused on a protected
// block. The active power-up is used up either way.
BlockPowerup applyBlockPowerup(Craft& craft, Block& block, bool protectedBlock);

// What a craft's Use key did.
enum class PowerupUse {
    Nothing,  // nothing held, an air jump, or a block power-up in the air
    Started,  // a shield or a push started (the push sound)
    Armed     // a block power-up acts at the next block stood on
};
PowerupUse usePowerup(Craft& craft);

// The air jump: Jump held, an air jump held, airborne since the last step
// and falling: v_speed 125 and the power-up used. True when it jumped (the
// caller plays the sound and makes the burst).
bool airJump(Craft& craft, int jumpKey);

// Whether the craft hit the mine in its last move: the mine is laid (not (0,
// 0, 0)), the craft (120 to either side) overlaps its width of 1600, the
// mine's z lies between the craft's previous and current z (both included),
// and the craft is at most 190 below and 800 above it.
bool hitsMine(const Craft& craft, const Vec3& mine);

// The crafts' bump: closer than 500 and a's cooldown over. Both get the
// cooldown of 25 steps and v_speed 15; sideways they part with half of the
// other's forward speed each, and each is thrown back by a quarter of the
// other's (half of it when they meet within 60 in x). True when they bumped
// (the caller plays the sound).
bool castleBump(Craft& a, Craft& b);

// The push, once a step while a pusher's pushTimer runs: the other craft,
// closer than 2000 and without a shield, is lifted by 10 (20 when above the
// pusher) and driven away from it along x at 100. a's push first, then b's.
void pushCrafts(Craft& a, Craft& b);
