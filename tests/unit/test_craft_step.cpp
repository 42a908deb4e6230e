// The common craft step in its single-player form, played through the harness.
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "engine/soundids.h"
#include "tests/support/craft_harness.h"
#include "tests/support/testdir.h"
#include "world/modepieces.h"

using vt::CraftHarness;

namespace {
// Slots of kinds.slv: slot k holds kind k.
const int PlainSlot = 0, HurtSlot = 5, IceSlot = 6, HealSlot = 8, JumpSlot = 9, GoalSlot = 10, NoJumpSlot = 11;

// Puts a craft on or between known blocks, gives it speeds and held keys, plays one or more steps
// and checks the state they leave. Most tests use the level loaded by the fixture, where a slot's
// number is also its block's kind, so the two can be compared directly; tests that need a wall, a
// chain or an item load another level over it. The harness counts deaths, restarts and goals and
// lists the sounds in its events, which add up until a test clears them. A contact type below 0
// stands for a craft in the air. Cases in a loop share one harness, so they restart or reload
// before posing the craft.
class CraftStep : public EmptyDirTest {
protected:
    CraftHarness h;
    void SetUp() override {
        EmptyDirTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test plays without its
        // level.
        ASSERT_TRUE(h.loadTestLevel("craft/kinds.slv"));
    }
};
}  // namespace

TEST_F(CraftStep, FreeFallKillsAtTheStartOfStep57) {
    struct Case {
        int steps;
        int vSpeed;  // after the steps (of a craft that has not died)
        int falls;
    };
    // Each step in the air takes 8 off the vertical speed, and a step that begins below -440
    // kills. Step 56 begins at exactly -440 and passes, leaving -448; step 57 begins with that and
    // ends in death.
    const Case cases[] = {{1, -8, 0}, {55, -440, 0}, {56, -448, 0}, {57, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        h.restart();
        // Cleared after the restart, so the counts below belong to this case's steps alone.
        h.events = vt::CraftEvents();
        h.place(5000, 5000, 1000);  // between the blocks: nothing below
        h.craft.contactType = -1;
        StepEnd last = StepEnd::Completed;
        for (int i = 0; i < c.steps; ++i) last = h.step();
        EXPECT_EQ(h.events.falls, c.falls);
        if (c.falls == 0) {
            EXPECT_EQ(h.craft.v_speed, c.vSpeed);
            EXPECT_EQ(last, StepEnd::Completed);
            EXPECT_EQ(h.craft.contactType, -1);
        } else {
            // The death restarted the run and ended the step.
            EXPECT_EQ(last, StepEnd::Ended);
            EXPECT_EQ(h.events.restarts, 1);
            // The start place is the middle of the first block, at hover height.
            EXPECT_EQ(h.craft.x, 0);
            EXPECT_EQ(h.craft.y, 150);
            EXPECT_EQ(h.craft.z, 500);
        }
    }
}

TEST_F(CraftStep, LandingHalvesTheSidewaysSpeedAndOnlyIceKeepsIt) {
    struct Case {
        int slot;
        int sSpeed;
        int expected;
    };
    // Halving is whole-number division, which drops the fraction toward 0: 61 gives 30 and -61
    // gives -30. On the plain block nothing remains after the step, as no steering key is held.
    const Case cases[] = {{IceSlot, 61, 30}, {IceSlot, -61, -30}, {PlainSlot, 61, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        h.restart();
        const Block& b = h.block(c.slot);
        // 10 above the hover height is still within the band that draws the craft down to 150, so
        // this single step lands it.
        h.place(b.x - b.sizeX / 2, b.y + 160, 1000);
        h.craft.contactType = -1;  // it came from the air
        h.setSpeeds(0, c.sSpeed, -20);
        h.step();
        EXPECT_EQ(h.craft.contactType, h.slot(c.slot).kind);
        EXPECT_EQ(h.craft.v_speed, 0);
        EXPECT_EQ(h.craft.s_speed, c.expected);
        EXPECT_EQ(h.craft.y, b.y + 150);
    }
}

TEST_F(CraftStep, GroundSteeringGrowsWithTheForwardSpeed) {
    struct Case {
        CraftHarness::Key key;
        int fSpeed;
        int expected;
    };
    // Left is the positive sideways direction and Right gives the same amounts negated. At -10 the
    // craft rolls backward, yet Left still steers to the positive side.
    const Case cases[] = {{CraftHarness::Left, 300, 110},  {CraftHarness::Left, 100, 65},
                          {CraftHarness::Left, -10, 42},   {CraftHarness::Right, 300, -110},
                          {CraftHarness::Right, 100, -65}, {CraftHarness::Right, -10, -42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fSpeed);
        h.restart();
        h.placeOn(PlainSlot);
        h.setSpeeds(c.fSpeed, 0, 0);
        h.hold(c.key);
        h.step();
        EXPECT_EQ(h.craft.contactType, 0);
        EXPECT_EQ(h.craft.s_speed, c.expected);
        // Steering neither costs nor adds forward speed, and a plain block does not brake a
        // coasting craft.
        EXPECT_EQ(h.craft.f_speed, c.fSpeed);
    }
}

TEST_F(CraftStep, JumpsWallKicksAndJumpPads) {
    struct Case {
        const char* name;
        const char* level;
        int slot;  // the block stood on (-1: beside the wall, in the air)
        int dx;    // x offset from the block's middle, or the wall's -x face
        int fSpeed, vSpeed;
        bool jumpKey;
        int contact, sSpeed, vAfter;
        bool burst;
    };
    // A wall kick throws the craft off at 95 away from the wall, whatever its vertical speed. The
    // jump to 125 comes with it only below 100: 99 jumps, 100 does not, and 103 in the air has
    // become 100 by then. A pad turns forward speed into lift without regard to its sign, 300
    // giving 157 and 450 giving 236. In the last case the pad's 52 replaces the 125 of the jump,
    // while the jump's burst stays.
    const Case cases[] = {
        // Standing on the floor against the wall's -x face: the wall is on the
        // craft's +x side (contact 15).
        {"kick and jump", "craft/wall.slv", 0, -196, 0, 0, true, 15, -95, 125, true},
        {"kick only, rising fast", "craft/wall.slv", 0, -196, 0, 100, true, 15, -95, 100, false},
        {"kick only, at the limit", "craft/wall.slv", 0, -196, 0, 99, true, 15, -95, 125, true},
        // In the air beside the wall: the push costs 3 first.
        {"push in the air", "craft/wall.slv", -1, -196, 0, 103, true, 15, -95, 100, false},
        {"no jump on NoJump", "craft/kinds.slv", NoJumpSlot, 0, 0, 0, true, 11, 0, 0, false},
        {"jump on plain", "craft/kinds.slv", PlainSlot, 0, 0, 0, true, 0, 0, 125, true},
        {"pad backward", "craft/kinds.slv", JumpSlot, 0, -300, 0, false, 9, 0, 157, false},
        {"pad forward", "craft/kinds.slv", JumpSlot, 0, 450, 0, false, 9, 0, 236, false},
        {"pad after a jump", "craft/kinds.slv", JumpSlot, 0, 100, 0, true, 9, 0, 52, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(h.loadTestLevel(c.level));
        // Compared as a string, since comparing the two pointers would test addresses and not the
        // text.
        if (std::string(c.level) == "craft/wall.slv") {
            const Block& wall = h.block(1);
            const int face = wall.x - wall.sizeX;
            // The wall reaches from the floor to well above 1000, so the same x touches it at both
            // heights; at 150 the floor is touched too.
            h.place(face + c.dx, c.slot < 0 ? 1000 : 150, 1000);
        } else {
            const Block& b = h.block(c.slot);
            h.place(b.x - b.sizeX / 2 + c.dx, b.y + 150, 1000);
        }
        h.setSpeeds(c.fSpeed, 0, c.vSpeed);
        if (c.jumpKey) h.hold(CraftHarness::Jump);
        h.step();
        EXPECT_EQ(h.craft.contactType, c.contact);
        EXPECT_EQ(h.craft.s_speed, c.sSpeed);
        EXPECT_EQ(h.craft.v_speed, c.vAfter);
        // A puff with an expiry other than 0 has been set off. A key jump does this, a pad alone
        // does not.
        EXPECT_EQ(h.craft.puffs[JumpBurstPuff].expiry != 0, c.burst);
    }
}

TEST_F(CraftStep, HurtAndHealBlocks) {
    struct Case {
        int slot;
        int health;
        int expected;  // health after the step
        int hurtDeaths;
    };
    // Hurt takes 3 a step, and reaching 0 is death: 3 dies and the restart brings back 100, while
    // 4 lives on with 1. Heal adds 2 whenever health is below 100, without cutting the result, so
    // 99 becomes 101 and 100 stays.
    const Case cases[] = {{HurtSlot, 3, 100, 1},
                          {HurtSlot, 4, 1, 0},
                          {HealSlot, 99, 101, 0},
                          {HealSlot, 100, 100, 0},
                          {HealSlot, 98, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        h.restart();
        h.events = vt::CraftEvents();
        h.placeOn(c.slot);
        // Set after the restart, which would put health back to 100.
        h.craft.health = c.health;
        const StepEnd e = h.step();
        EXPECT_EQ(h.events.hurtDeaths, c.hurtDeaths);
        EXPECT_EQ(h.craft.health, c.expected);
        EXPECT_EQ(e, c.hurtDeaths ? StepEnd::Ended : StepEnd::Completed);
        if (c.hurtDeaths) {
            EXPECT_EQ(h.events.restarts, 1);
        }
    }
}

TEST_F(CraftStep, IceWithForwardGainsOneUpTo449) {
    struct Case {
        int fSpeed;
        int expected;
    };
    // The forward key adds 4 below 450, and ice leaves 1 of it while the sum is still under 450:
    // 445 gives 446. From 446 the sum reaches 450 and is kept whole, so 449 can end at 453. At 450
    // the key adds nothing.
    const Case cases[] = {{445, 446}, {446, 450}, {449, 453}, {450, 450}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fSpeed);
        h.restart();
        h.placeOn(IceSlot);
        h.setSpeeds(c.fSpeed, 0, 0);
        h.hold(CraftHarness::Forward);
        h.step();
        EXPECT_EQ(h.craft.f_speed, c.expected);
    }
}

TEST_F(CraftStep, IceKeepsTheSidewaysSpeedAndSteersWeakly) {
    struct Case {
        int fSpeed, sSpeed;
        bool left;
        int expected;
    };
    // q = |f_speed / 55|: 300 gives 5.
    const Case cases[] = {{300, 0, true, 20}, {300, 100, true, 93}, {0, -20, true, -12}, {300, 50, false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sSpeed);
        h.restart();
        h.placeOn(IceSlot);
        h.setSpeeds(c.fSpeed, c.sSpeed, 0);
        if (c.left) h.hold(CraftHarness::Left);
        h.step();
        EXPECT_EQ(h.craft.s_speed, c.expected);
    }
}

TEST_F(CraftStep, GoalEndsTheStepWithoutMoving) {
    h.placeOn(GoalSlot);
    h.setSpeeds(300, 0, 0);
    const int z = h.craft.z;
    // The goal ends the step before the craft is moved, so both the place and the speed of 300 are
    // as they were set.
    EXPECT_EQ(h.step(), StepEnd::Ended);
    EXPECT_EQ(h.events.goals, 1);
    EXPECT_EQ(h.craft.z, z);
    EXPECT_EQ(h.craft.f_speed, 300);
}

TEST_F(CraftStep, RunStartsAfterTheFirstMoveAndTheWorldWaitsForIt) {
    h.placeOn(PlainSlot);
    h.hold(CraftHarness::Forward);
    EXPECT_EQ(h.craft.timeAttack().timerState, 0);
    h.step();  // f_speed 4: the timer starts
    EXPECT_EQ(h.craft.timeAttack().timerState, 1);
    EXPECT_EQ(animationTick, 0);
    // A value other than 0, so that the zeroing at the start of the run can be seen.
    h.craft.timeAttack().totalMs = 300;
    h.step();  // the run starts: the clock is zeroed, the world does not advance
    EXPECT_EQ(h.craft.timeAttack().timerState, 2);
    EXPECT_EQ(h.craft.timeAttack().totalMs, 0u);
    EXPECT_EQ(h.events.runStarts, 1);
    EXPECT_EQ(animationTick, 0);
    h.step();
    // The third step is the first to advance the world, two steps after the craft began to move.
    // Movers therefore start together with the run and not with the key.
    EXPECT_EQ(animationTick, 1);
}

TEST_F(CraftStep, FieldOfViewNarrowsSlowlyAndWidensAtOnce) {
    struct Case {
        int speedSetting;
        float from;
        float request;
        bool force;
        float expected;
    };
    // Without force a call narrows the view by at most 1.5, so 91.25 asked for 89 stops at 89.75,
    // while 90 is near enough to be reached. Widening goes straight to the request. 170 is
    // accepted and 171 ignored. With the speed setting off the request for 100 is ignored too, but
    // 35, the resting view, is still approached.
    const Case cases[] = {
        {1, 91.25f, 89.0f, false, 89.75f},  {1, 91.25f, 90.0f, false, 90.0f},   {1, 91.25f, 100.0f, false, 100.0f},
        {1, 91.25f, 89.0f, true, 89.0f},    {1, 91.25f, 171.0f, false, 91.25f}, {1, 91.25f, 170.0f, false, 170.0f},
        {0, 91.25f, 100.0f, false, 91.25f}, {0, 91.25f, 35.0f, false, 89.75f},  {0, 91.25f, 35.0f, true, 35.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        settings[SetSpeed] = c.speedSetting;
        h.placeOn(PlainSlot);
        h.craft.camera.fov = c.from;
        const Vec3 eye = h.craft.camera.eye;
        timeAttackSetFieldOfView(h.craft, c.force, c.request);
        EXPECT_FLOAT_EQ(h.craft.camera.fov, c.expected);
        // A request that changes nothing must leave the eye alone as well, even if it stands
        // somewhere other than the formula below would put it.
        if (c.expected == c.from) {
            EXPECT_EQ(h.craft.camera.eye.y, eye.y);
            EXPECT_EQ(h.craft.camera.eye.z, eye.z);
        } else {
            // The eye is placed from the new angle, not moved by a difference. At 90 degrees d is
            // 55, so the eye stands 6000 - 2200 = 3800 behind the craft and 1800 - 330 = 1470
            // above it.
            const float d = c.expected - 35.0f;
            EXPECT_EQ(h.craft.camera.eye.z, h.craft.z + static_cast<int>(d * 40.0f) - 6000);
            EXPECT_EQ(h.craft.camera.eye.y, h.craft.y + 1800 - static_cast<int>(d * 6.0f));
        }
        EXPECT_EQ(h.craft.camera.eye.x, eye.x);
    }
}

TEST_F(CraftStep, ForwardKeyRequestsTheFieldOfView) {
    // With this setting at 0 the wider view would be refused and the angle could not follow the
    // speed.
    settings[SetSpeed] = 1;
    h.placeOn(PlainSlot);
    h.setSpeeds(400, 0, 0);
    h.hold(CraftHarness::Forward);
    h.step();
    EXPECT_EQ(h.craft.f_speed, 404);
    // 404 / 8 + 35 = 85.5: the request uses the speed after the key's 4 has been added.
    EXPECT_FLOAT_EQ(h.craft.camera.fov, 404 * 0.125f + 35.0f);
    // Coasting keeps the view.
    h.releaseAll();
    h.step();
    EXPECT_FLOAT_EQ(h.craft.camera.fov, 404 * 0.125f + 35.0f);
}

TEST_F(CraftStep, BlockEffectsOfTheContact) {
    struct Case {
        int slot;
        int fSpeed, sSpeed;  // after one step from f 100, s 0
        int upY;             // the camera's up after the step
    };
    // From 100, the speed block adds 5 and the slow block takes 4. Kinds 3 and 4 set a sideways
    // speed of 60 to either side, and kind 7 turns the camera upside down.
    const Case cases[] = {
        {0, 100, 0, 1}, {1, 105, 0, 1}, {2, 96, 0, 1}, {3, 100, 60, 1}, {4, 100, -60, 1}, {7, 100, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        h.restart();
        h.placeOn(c.slot);
        h.setSpeeds(100, 0, 0);
        h.step();
        EXPECT_EQ(h.craft.contactType, c.slot);
        EXPECT_EQ(h.craft.prevContactType, c.slot);
        EXPECT_EQ(h.craft.f_speed, c.fSpeed);
        EXPECT_EQ(h.craft.s_speed, c.sSpeed);
        EXPECT_EQ(h.craft.camera.up.y, c.upY);
    }
}

TEST_F(CraftStep, CrazyTurnsTheViewOnlyOnEntry) {
    const int CrazySlot = 7;
    h.placeOn(CrazySlot);
    h.step();
    EXPECT_EQ(h.craft.camera.up.y, -1);
    // A second step on the same block must not turn the view back: the turn needs a previous
    // contact of another kind.
    h.step();
    EXPECT_EQ(h.craft.camera.up.y, -1);
    // A jump off and back onto it: prevContactType is still Crazy.
    h.hold(CraftHarness::Jump);
    h.step();
    h.release(CraftHarness::Jump);
    int steps = 0;
    do {
        h.step();
    } while (h.craft.contactType < 0 && ++steps < 100);
    EXPECT_EQ(h.craft.contactType, BlockKind::Crazy);
    EXPECT_EQ(h.craft.camera.up.y, -1);
}

TEST_F(CraftStep, CrashRestartsAndTheStepGoesOn) {
    ASSERT_TRUE(h.loadTestLevel("craft/wall.slv"));
    // Inside the wall's width, running into its front.
    h.place(2500, 1000, -100);
    h.setSpeeds(300, 0, 0);
    // Unlike a fall or a hurt death, a crash restarts the run without ending the step, so callers
    // still see Completed.
    EXPECT_EQ(h.step(), StepEnd::Completed);
    EXPECT_EQ(h.events.crashes, 1);
    EXPECT_EQ(h.events.restarts, 1);
    // Restarted at the start; the rest of the step ran as on a plain block.
    EXPECT_EQ(h.craft.contactType, 0);
    EXPECT_EQ(h.craft.x, 6000 - 9000 / 2);
    EXPECT_EQ(h.craft.z, 500);
    EXPECT_EQ(h.craft.f_speed, 0);
    // The restart also forgets the block last touched; otherwise a touch block could be taken for
    // one already visited.
    EXPECT_EQ(h.craft.lastBlock, nullptr);
}

TEST_F(CraftStep, PushCostsThreeOnlyAsTheStepsFirstTouch) {
    ASSERT_TRUE(h.loadTestLevel("craft/wall.slv"));
    // In the air beside the wall: the push is the step's first touch.
    h.place(2000 - 196, 1000, 1000);
    h.setSpeeds(0, 0, 20);
    h.step();
    EXPECT_EQ(h.craft.v_speed, 17);
    // Standing on the floor beside it: the floor was touched first.
    h.place(2000 - 196, 150, 1000);
    // The same speed as before, but now the floor takes the first touch and the 3 are not charged.
    // The wall still ends up as the contact, since it is touched after the floor.
    h.setSpeeds(0, 0, 20);
    h.step();
    EXPECT_EQ(h.craft.v_speed, 20);
    EXPECT_EQ(h.craft.contactType, ContactType::WallPlusX);
}

TEST_F(CraftStep, EverySoundOfTheStepWithItsChannel) {
    using Sound = vt::CraftEvents::Sound;
    // Each pair is a sound and the channel it must be asked for on; a wrong channel fails the
    // comparison just as a wrong sound does.
    const Sound bump{SndBump, 2}, speedup{SndSpeedup, 2}, slowdown{SndSlowdown, 2}, jump{SndJump, -1}, hurt{SndHurt, 1},
        heal{SndHeal, 1}, place{SndPlace, -1}, powerup{SndPowerup, 1}, explode{SndExplode, -1};
    struct Case {
        const char* name;
        const char* level;
        int slot;  // the block stood on; -1: in the air between the blocks
        int health;
        int vSpeed;
        // Kept as an int so that -1 can mean no key; it is cast back to the key type just before
        // it is held.
        int key;  // -1 none
        std::vector<Sound> expected;
    };
    const int none = -1;
    const Case cases[] = {
        {"landing", "craft/kinds.slv", PlainSlot, 100, -20, none, {bump}},
        {"forward key", "craft/kinds.slv", PlainSlot, 100, 0, CraftHarness::Forward, {speedup}},
        {"backward key", "craft/kinds.slv", PlainSlot, 100, 0, CraftHarness::Backward, {slowdown}},
        {"jump key", "craft/kinds.slv", PlainSlot, 100, 0, CraftHarness::Jump, {jump}},
        {"speed block", "craft/kinds.slv", 1, 100, 0, none, {speedup}},
        {"slow block", "craft/kinds.slv", 2, 100, 0, none, {slowdown}},
        {"hurt block", "craft/kinds.slv", HurtSlot, 100, 0, none, {hurt}},
        {"hurt death", "craft/kinds.slv", HurtSlot, 3, 0, none, {hurt, explode}},
        {"heal block", "craft/kinds.slv", HealSlot, 50, 0, none, {heal}},
        {"jump block", "craft/kinds.slv", JumpSlot, 100, 0, none, {jump}},
        {"no sound on plain", "craft/kinds.slv", PlainSlot, 100, 0, none, {}},
        {"fall death", "craft/kinds.slv", -1, 100, -441, none, {explode}},
        {"switch chain", "craft/chains.slv", 1, 100, 0, none, {place}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(h.loadTestLevel(c.level));
        if (c.slot < 0) {
            h.place(5000, 5000, 1000);
        } else {
            h.placeOn(c.slot);
        }
        h.craft.health = c.health;
        h.setSpeeds(0, 0, c.vSpeed);
        if (c.key >= 0) h.hold(static_cast<CraftHarness::Key>(c.key));
        // Cleared last, so that nothing from loading or posing the craft is counted among the
        // step's sounds.
        h.events = vt::CraftEvents();
        h.step();
        // The whole list is compared, so order and extra sounds matter: a hurt death must give the
        // hurt sound first and then the explosion.
        EXPECT_EQ(h.events.sounds, c.expected);
    }

    // A crash into a block front.
    ASSERT_TRUE(h.loadTestLevel("craft/wall.slv"));
    h.place(2500, 1000, -100);
    h.setSpeeds(300, 0, 0);
    h.events = vt::CraftEvents();
    h.step();
    EXPECT_EQ(h.events.sounds, std::vector<Sound>{explode});

    // The jump key of the single-player modes.
    ASSERT_TRUE(h.loadTestLevel("craft/kinds.slv"));
    h.placeOn(PlainSlot);
    // The contact is set by hand, because jumpKey is called directly here and no step has looked
    // for one.
    h.craft.contactType = 0;
    h.events = vt::CraftEvents();
    EXPECT_TRUE(jumpKey(h.craft, *h.rules));
    EXPECT_EQ(h.events.sounds, std::vector<Sound>{jump});

    // A power-up picked up in the collision.
    ASSERT_TRUE(h.loadTestLevel("craft/item.slv"));
    // Exactly at the item point, with the level freshly loaded so that an earlier pick-up cannot
    // stand in the way.
    h.place(19000, 350, 2000);
    h.events = vt::CraftEvents();
    h.craft.collideBlock(&h.slot(1), *h.rules);
    EXPECT_EQ(h.events.sounds, std::vector<Sound>{powerup});
}
