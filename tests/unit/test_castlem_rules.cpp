// The castle attack's rules on their own: the turned copy of a half, the
// mines' reach, the bump, the push, the Use key and the air jump.
#include <gtest/gtest.h>

#include <string>

#include "twoplayer/castlem_rules.h"

namespace {

// Builds a block 500 high at y 0. In the turns below x acts as the block's +x edge and z as its
// near edge, so a block at x 600 with sizeX 800 spans -200 to 600. The end is read by flags: a
// mover's target place, an item's point, or plain marker data.
Block blockAt(int x, int z, int sizeX, int sizeZ, int flags = 0, Vec3 end = {0, 0, 0}) {
    Block b(Vec3{x, 0, z}, Vec3{sizeX, 500, sizeZ}, BlockKind::Plain, Vec3{1, 1, 1});
    b.flags = flags;
    b.endX = end.x;
    b.endY = end.y;
    b.endZ = end.z;
    return b;
}

// Each row is a half turn about x = m and z = a. A place goes to x' = 2m - x + sizeX and z' = 2a -
// z - sizeZ, since the opposite edges swap roles. The castle gives 0 - 600 + 800 = 200 and 16000 -
// 6000 - 2000 = 8000.
TEST(CastleMirror, TurnsBlocksMoversAndItemsAboutTheMiddleAndTheFarEnd) {
    // m = 0, a = 8000: the half of the map's edge cases.
    const MirrorLine line{0, 8000};
    // The period sits in the flags, so the copy carries it along with them, while its movePeriod
    // is still expected to be 0.
    const int move = BlockFlag::Move | BlockFlag::setPeriod(0, 3);
    struct Case {
        const char* what;
        Block block;
        // How the end turns depends on the flags. A mover's end is a place, so the sizes count: x
        // 3000 gives -3000 + 2000 = -1000, z 3000 gives 16000 - 3000 - 2000 = 11000, and endY
        // stays. An item's end is a bare point whose endY holds the z: 300 gives -300, 2000 gives
        // 14000, and endZ stays. With endX 0 neither is active and the end is left alone.
        Vec3 place, end;  // the copy's x, y, z and endX, endY, endZ
    };
    const Case cases[] = {
        {"the castle", blockAt(600, 6000, 800, 2000), {200, 0, 8000}, {0, 0, 0}},
        {"the start block", blockAt(1000, 0, 2000, 6000), {1000, 0, 10000}, {0, 0, 0}},
        {"an item's point",
         blockAt(1000, 1000, 2000, 2000, BlockFlag::PowerupItem, {300, 2000, 7}),
         {1000, 0, 13000},
         {-300, 14000, 7}},
        {"a mover's end",
         blockAt(1000, 1000, 2000, 2000, move, {3000, 400, 3000}),
         {1000, 0, 13000},
         {-1000, 400, 11000}},
        {"an inactive item",
         blockAt(1000, 1000, 2000, 2000, BlockFlag::PowerupItem, {0, 500, 0}),
         {1000, 0, 13000},
         {0, 500, 0}},
        {"Move without an end: no mover",
         blockAt(1000, 1000, 2000, 2000, move, {0, 400, 3000}),
         {1000, 0, 13000},
         {0, 400, 3000}},
        {"another marker keeps its end",
         blockAt(1000, 1000, 2000, 2000, BlockFlag::Checkpoint, {300, 2000, 1}),
         {1000, 0, 13000},
         {300, 2000, 1}},
        {"a mover's end that would turn to 0 stays active",
         blockAt(1000, 1000, 2000, 2000, move, {2000, 0, 1000}),
         {1000, 0, 13000},
         {1, 0, 13000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block copy = c.block;
        // ASSERT ends the whole test at the first refused copy, so the later rows do not run; the
        // EXPECTs below let the loop go on.
        ASSERT_TRUE(mirroredBlock(c.block, line, 4, copy));
        EXPECT_EQ(copy.x, c.place.x);
        EXPECT_EQ(copy.y, c.place.y);
        EXPECT_EQ(copy.z, c.place.z);
        EXPECT_EQ(copy.endX, c.end.x);
        EXPECT_EQ(copy.endY, c.end.y);
        EXPECT_EQ(copy.endZ, c.end.z);
        EXPECT_EQ(copy.sizeX, c.block.sizeX);
        EXPECT_EQ(copy.sizeZ, c.block.sizeZ);
        EXPECT_EQ(copy.flags, c.block.flags);
        EXPECT_EQ(copy.movePeriod, 0);  // setUpMover comes after
        EXPECT_EQ(copy.moving, -1);
    }
    // An item turned onto x 0 would no longer count: it is moved by one.
    Block item = blockAt(1000, 1000, 2000, 2000, BlockFlag::PowerupItem, {500, 2000, 0});
    Block copy = item;
    // With the middle at 250 the point's x turns to 2 x 250 - 500 = 0, the value that marks an
    // inactive item, hence the expected 1. The z held in endY is 16000 - 2000 = 14000 as usual.
    ASSERT_TRUE(mirroredBlock(item, MirrorLine{250, 8000}, 4, copy));
    EXPECT_EQ(copy.endX, 1);
    EXPECT_EQ(copy.endY, 14000);
}

// The copies fill the second half in reverse, so with n slots per half a link i becomes 2n - 1 -
// i: for n = 4, 0 becomes 7 and 4 becomes 3. A link from 2n upward names no block of the doubled
// map, so the copy loses its Link flag but keeps its other flags.
TEST(CastleMirror, LinksNameTheCopiesAndNeverLeaveTheMap) {
    const MirrorLine line{0, 8000};
    struct Case {
        int link;
        bool linked;
        int copyLink;
    };
    // A half of 4 slots: the map has 8.
    const Case cases[] = {{0, true, 7}, {3, true, 4}, {4, true, 3}, {7, true, 0}, {8, false, 0}, {8191, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Block b = blockAt(1000, 0, 2000, 2000, BlockFlag::setLinkIndex(BlockFlag::Link | BlockFlag::Touch, c.link));
        Block copy = b;
        ASSERT_TRUE(mirroredBlock(b, line, 4, copy));
        EXPECT_EQ(BlockFlag::has(copy.flags, BlockFlag::Link), c.linked);
        EXPECT_TRUE(BlockFlag::has(copy.flags, BlockFlag::Touch));
        // The index is compared just for rows that stay linked; for a dropped link the test leaves
        // it open.
        if (c.linked) {
            EXPECT_EQ(BlockFlag::linkIndex(copy.flags), c.copyLink);
        }
    }
}

TEST(CastleMirror, RefusesACopyBeyondTheCoordinateLimit) {
    // The middle at 2^29: a block at -2^29 would turn to 3 x 2^29.
    const int limit = LevelCoordinateLimit;
    Block far = blockAt(-limit, 0, 0, 1000);
    Block copy = far;
    // A mark that no turn here would yield, to show that a refused call writes nothing into its
    // output.
    copy.x = 12345;
    EXPECT_FALSE(mirroredBlock(far, MirrorLine{limit, 1000}, 1, copy));
    EXPECT_EQ(copy.x, 12345);  // untouched
    // The same overflow along z: 2 x limit + limit. The last call lands exactly on the limit in x
    // and z and is accepted, so the bound is inclusive.
    EXPECT_FALSE(mirroredBlock(blockAt(0, -limit, 0, 0), MirrorLine{0, limit}, 1, copy));
    EXPECT_TRUE(mirroredBlock(blockAt(0, 0, 0, 0), MirrorLine{limit / 2, limit / 2}, 1, copy));
}

// Sets the z before and after one move; a mine is tested against the stretch between them, not
// just the end point, so a fast craft cannot skip over it.
Craft craftAt(int x, int y, int z, int prevZ) {
    Craft c;
    c.x = x;
    c.y = y;
    c.z = z;
    c.prevZ = prevZ;
    return c;
}

// Both ends of the z stretch count, whichever is larger. The x reach is 920 to either side,
// inclusive. The height reach is uneven: from 190 below the mine to 800 above it, so a mine at y
// 300 is hit by a craft at y 110 to 1100.
TEST(CastleMines, ReachWidthHeightAndTheZCrossedInEitherDirection) {
    const Vec3 mine = {1000, 300, 5000};
    struct Case {
        const char* what;
        Craft craft;
        bool hit;
    };
    const Case cases[] = {
        {"crossed toward +z", craftAt(1000, 450, 5100, 4900), true},
        {"crossed toward -z", craftAt(1000, 450, 4900, 5100), true},
        {"ends exactly on it", craftAt(1000, 450, 5000, 4600), true},
        {"started exactly on it", craftAt(1000, 450, 5400, 5000), true},
        {"stands on it", craftAt(1000, 450, 5000, 5000), true},
        {"not reached yet", craftAt(1000, 450, 4999, 4600), false},
        {"passed before this move", craftAt(1000, 450, 5400, 5001), false},
        {"920 to the +x side", craftAt(1920, 450, 5000, 4900), true},
        {"921 to the +x side", craftAt(1921, 450, 5000, 4900), false},
        {"920 to the -x side", craftAt(80, 450, 5000, 4900), true},
        {"921 to the -x side", craftAt(79, 450, 5000, 4900), false},
        {"190 below", craftAt(1000, 110, 5000, 4900), true},
        {"191 below", craftAt(1000, 109, 5000, 4900), false},
        {"800 above", craftAt(1000, 1100, 5000, 4900), true},
        {"801 above", craftAt(1000, 1101, 5000, 4900), false},
    };
    for (const Case& c : cases) EXPECT_EQ(hitsMine(c.craft, mine), c.hit) << c.what;
    // (0, 0, 0) is no mine; any other point is one.
    EXPECT_FALSE(hitsMine(craftAt(0, 0, 0, 0), Vec3{0, 0, 0}));
    // The stretch from -1 to 1 crosses z 1, and one nonzero coordinate is enough to make the point
    // a mine.
    EXPECT_TRUE(hitsMine(craftAt(0, 0, 1, -1), Vec3{0, 0, 1}));
}

// Crafts built here share y 150 and z 10000, so two of them are apart by x alone unless a test
// changes one.
Craft moving(int x, int fSpeed, int side) {
    Craft c;
    c.x = x;
    c.y = 150;
    c.z = 10000;
    c.f_speed = fSpeed;
    c.side = side;
    return c;
}

// Each craft takes its new speeds from the other's old f_speed, so both must be read before either
// is written. Sideways it gets half the size: A gets 300 / 2 = 150, B gets 400 / 2 = 200. Forward
// it gets minus a quarter: -75 and -100. Up to 60 apart in x counts as head-on: s_speed stays as
// it was and the forward throw is minus a half, -150 and -200.
TEST(CastleBump, PartsTheCraftsAndThrowsThemBack) {
    struct Case {
        const char* what;
        int bx;  // craftB's x; craftA stands at x 0
        // Expected s_speed and f_speed. Both s_speeds share a sign because the crafts have
        // opposite sides, 1 and -1.
        int aS, bS, aF, bF;
    };
    const Case cases[] = {
        {"B on A's -x side", -100, 150, 200, -75, -100},
        {"B on A's +x side", 100, -150, -200, -75, -100},
        {"head-on within 60", 60, 7, 9, -150, -200},
        {"head-on within 60, -x", -60, 7, 9, -150, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Craft a = moving(0, 400, 1), b = moving(c.bx, 300, -1);
        a.s_speed = 7;
        b.s_speed = 9;
        // A falling craft shows that the bump sets v_speed to 15 and does not add to it.
        a.v_speed = -30;
        ASSERT_TRUE(castleBump(a, b));
        EXPECT_EQ(a.s_speed, c.aS);
        EXPECT_EQ(b.s_speed, c.bS);
        EXPECT_EQ(a.f_speed, c.aF);
        EXPECT_EQ(b.f_speed, c.bF);
        EXPECT_EQ(a.v_speed, 15);
        EXPECT_EQ(b.v_speed, 15);
        EXPECT_EQ(a.castle().bumpCooldown, 25);
        EXPECT_EQ(b.castle().bumpCooldown, 25);
        // No second bump while a's cooldown runs.
        EXPECT_FALSE(castleBump(a, b));
        // B's cooldown is still 25 here, yet the bump goes through: the first craft's cooldown
        // alone holds it back.
        a.castle().bumpCooldown = 0;
        EXPECT_TRUE(castleBump(a, b));
    }
    // Negative speeds part by their size; the throw keeps its sign rule.
    Craft a = moving(0, -101, 1), b = moving(-100, -7, -1);
    // Integer division drops the fraction: 101 / 2 = 50 and 7 / 2 = 3 sideways, 101 / 4 = 25 and 7
    // / 4 = 1 forward. The forward throw is positive here because the other craft's speed was
    // negative.
    ASSERT_TRUE(castleBump(a, b));
    EXPECT_EQ(b.s_speed, 50);
    EXPECT_EQ(a.s_speed, 3);
    EXPECT_EQ(b.f_speed, 25);
    EXPECT_EQ(a.f_speed, 1);
    // 500 apart: no bump.
    Craft far = moving(0, 400, 1), farB = moving(500, 300, -1);
    EXPECT_FALSE(castleBump(far, farB));
    EXPECT_EQ(far.f_speed, 400);
}

// A running pushTimer acts on the other craft, in either direction and in both at once. The target
// gets 10 upward, or 20 when it is the higher one, and 100 sideways away from the pusher, or
// nothing sideways at 40 apart. The reach ends just below 2000, and the target's shieldTimer
// cancels the whole effect.
TEST(CastlePush, LiftsAndDrivesTheOtherAwayUnlessShielded) {
    struct Case {
        const char* what;
        int bx, by;        // craftB's place; craftA at (0, 150)
        int aPush, bPush;  // pushTimers
        int aShield, bShield;
        int aV, aS, bV, bS;  // afterwards (both start at 0)
    };
    const Case cases[] = {
        {"A pushes B on its -x side", -100, 150, 5, 0, 0, 0, 0, 0, 10, 100},
        {"A pushes B on its +x side", 100, 150, 5, 0, 0, 0, 0, 0, 10, -100},
        {"A pushes B right in front", 40, 150, 5, 0, 0, 0, 0, 0, 10, 0},
        {"A pushes B standing higher", -100, 300, 5, 0, 0, 0, 0, 0, 20, 100},
        {"B's shield holds", -100, 150, 5, 0, 0, 1, 0, 0, 0, 0},
        {"B pushes A from A's +x side", 100, 150, 0, 5, 0, 0, 10, -100, 0, 0},
        {"B pushes A from A's -x side", -100, 300, 0, 5, 0, 0, 10, 100, 0, 0},
        {"both push", -100, 150, 1, 1, 0, 0, 10, 100, 10, 100},
        {"1999 away", -1999, 150, 5, 5, 0, 0, 10, 100, 10, 100},
        {"2000 away", -2000, 150, 5, 5, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Craft a = moving(0, 0, 1), b = moving(c.bx, 0, -1);
        b.y = c.by;
        a.castle().pushTimer = c.aPush;
        b.castle().pushTimer = c.bPush;
        a.castle().shieldTimer = c.aShield;
        b.castle().shieldTimer = c.bShield;
        pushCrafts(a, b);
        EXPECT_EQ(a.v_speed, c.aV);
        EXPECT_EQ(a.s_speed, c.aS);
        EXPECT_EQ(b.v_speed, c.bV);
        EXPECT_EQ(b.s_speed, c.bS);
    }
}

// Shield and push start at once, even in the air, where contactType is -1. Ice, mine and hurt need
// a block underfoot and are then just armed: they move from held to active and wait for
// applyBlockPowerup. When nothing happens the power-up stays held and is not counted as used. The
// air jump is not spent by this key but by airJump.
TEST(CastlePowerups, TheUseKeyByWhatIsHeld) {
    struct Case {
        int held;
        int contact;
        PowerupUse use;
        int active, heldAfter, used, shield, push;
    };
    const Case cases[] = {
        {PowerupShield, -1, PowerupUse::Started, PowerupShield, 0, 1, 1200, 0},
        {PowerupPush, -1, PowerupUse::Started, PowerupPush, 0, 1, 0, 5},
        {PowerupIce, 0, PowerupUse::Armed, PowerupIce, 0, 1, 0, 0},
        {PowerupMine, 16, PowerupUse::Armed, PowerupMine, 0, 1, 0, 0},
        {PowerupHurt, 3, PowerupUse::Armed, PowerupHurt, 0, 1, 0, 0},
        {PowerupIce, -1, PowerupUse::Nothing, PowerupNone, PowerupIce, 0, 0, 0},
        {PowerupMine, -1, PowerupUse::Nothing, PowerupNone, PowerupMine, 0, 0, 0},
        {PowerupHurt, -1, PowerupUse::Nothing, PowerupNone, PowerupHurt, 0, 0, 0},
        {PowerupAirJump, -1, PowerupUse::Nothing, PowerupNone, PowerupAirJump, 0, 0, 0},
        {PowerupNone, 0, PowerupUse::Nothing, PowerupNone, PowerupNone, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " at contact " + std::to_string(c.contact));
        Craft craft;
        craft.contactType = c.contact;
        craft.castle().heldPowerup = c.held;
        EXPECT_EQ(usePowerup(craft), c.use);
        EXPECT_EQ(craft.castle().activePowerup, c.active);
        EXPECT_EQ(craft.castle().heldPowerup, c.heldAfter);
        EXPECT_EQ(craft.castle().powerupsUsed, c.used);
        EXPECT_EQ(craft.castle().shieldTimer, c.shield);
        EXPECT_EQ(craft.castle().pushTimer, c.push);
    }
    // A shield taken while one runs starts again at 1200.
    Craft shielded;
    shielded.castle().shieldTimer = 3;
    shielded.castle().heldPowerup = PowerupShield;
    usePowerup(shielded);
    EXPECT_EQ(shielded.castle().shieldTimer, 1200);
}

// The second step for a power-up armed by usePowerup. Placed and Refused both clear the active
// slot, but Refused puts the power-up back into the held one and leaves the block and the mine
// alone. Shield and push are not block power-ups, so they stay active even on a guarded block.
TEST(CastlePowerups, BlockPowerupsActOnTheBlockOrAreGivenBack) {
    struct Case {
        int active;
        int side;
        bool guarded;
        BlockPowerup result;
        int heldAfter, changedType, changeTimer;
        // The mine lies 120 behind the craft along z, so the side decides the sign: 5000 - 120 =
        // 4880 for side 1 and 5120 for side -1.
        Vec3 mine;
    };
    const Case cases[] = {
        {PowerupMine, 1, false, BlockPowerup::Placed, 0, 0, 0, {700, 300, 4880}},
        {PowerupMine, -1, false, BlockPowerup::Placed, 0, 0, 0, {700, 300, 5120}},
        {PowerupIce, 1, false, BlockPowerup::Placed, 0, BlockKind::Ice, 2000, {0, 0, 0}},
        {PowerupHurt, -1, false, BlockPowerup::Placed, 0, BlockKind::Hurt, 2000, {0, 0, 0}},
        {PowerupMine, 1, true, BlockPowerup::Refused, PowerupMine, 0, 0, {0, 0, 0}},
        {PowerupIce, 1, true, BlockPowerup::Refused, PowerupIce, 0, 0, {0, 0, 0}},
        {PowerupHurt, -1, true, BlockPowerup::Refused, PowerupHurt, 0, 0, {0, 0, 0}},
        {PowerupShield, 1, false, BlockPowerup::None, 0, 0, 0, {0, 0, 0}},
        {PowerupPush, 1, true, BlockPowerup::None, 0, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + (c.guarded ? " on a protected block" : ""));
        Craft craft;
        craft.x = 700;
        craft.y = 450;
        craft.z = 5000;
        craft.side = c.side;
        craft.castle().activePowerup = c.active;
        // The block's y of 300 is also 150 below the craft's 450, so the mine's expected y fits
        // either way of working it out.
        Block block(Vec3{2000, 300, 0}, Vec3{4000, 500, 10000}, BlockKind::Plain, Vec3{1, 1, 1});
        EXPECT_EQ(applyBlockPowerup(craft, block, c.guarded), c.result);
        EXPECT_EQ(craft.castle().activePowerup, c.result == BlockPowerup::None ? c.active : 0);
        EXPECT_EQ(craft.castle().heldPowerup, c.heldAfter);
        EXPECT_EQ(block.changedType, c.changedType);
        EXPECT_EQ(block.changeTimer, c.changeTimer);
        EXPECT_EQ(craft.mine.x, c.mine.x);
        EXPECT_EQ(craft.mine.y, c.mine.y);
        EXPECT_EQ(craft.mine.z, c.mine.z);
    }
}

// The jump needs all of its conditions at once, and each failing row breaks just one of them. A
// v_speed of 0 still counts as rising. A refused jump leaves the speed, the held power-up and the
// use count as they were.
TEST(CastlePowerups, TheAirJumpNeedsTheKeyTheFlightAndTheFall) {
    const int jump = 109;
    struct Case {
        const char* what;
        int held;
        bool key;
        int contact, vSpeed;
        bool jumps;
    };
    const Case cases[] = {
        {"falling with the key", PowerupAirJump, true, -1, -1, true},
        {"without the key", PowerupAirJump, false, -1, -1, false},
        {"still rising", PowerupAirJump, true, -1, 0, false},
        {"on the ground", PowerupAirJump, true, 0, -1, false},
        {"another power-up", PowerupShield, true, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Craft craft;
        craft.castle().heldPowerup = c.held;
        craft.setKey(jump, c.key);
        craft.contactType = c.contact;
        craft.v_speed = c.vSpeed;
        EXPECT_EQ(airJump(craft, jump), c.jumps);
        EXPECT_EQ(craft.v_speed, c.jumps ? 125 : c.vSpeed);
        EXPECT_EQ(craft.castle().heldPowerup, c.jumps ? 0 : c.held);
        EXPECT_EQ(craft.castle().powerupsUsed, c.jumps ? 1 : 0);
    }
}

// The castle spans z 56000 to 60000. Side 1 comes from below and reaches it from 56000 - 1000 =
// 55000 on; side -1 comes from above and reaches it up to 60000 + 999 = 60999. The two margins
// differ by one, so both edges are tested from both sides.
TEST(CastleReach, ThePlusThousandAndMinus999Edges) {
    const Block castle(Vec3{2000, 0, 56000}, Vec3{4000, 500, 4000}, BlockKind::Goal, Vec3{1, 1, 1});
    struct Case {
        int side, z;
        bool reaches;
    };
    const Case cases[] = {
        {1, 55000, true}, {1, 54999, false}, {-1, 60999, true}, {-1, 61000, false}, {-1, 56000, true}};
    for (const Case& c : cases) {
        Craft craft;
        craft.side = c.side;
        craft.z = c.z;
        EXPECT_EQ(reachesEnemyCastle(craft, castle), c.reaches) << "side " << c.side << " at z " << c.z;
    }
}

}  // namespace
