// The computer crafts: how they come into play, their physics step as the
// common craft step with the computer crafts' values, their contact scan,
// the bump between the rival and the player, the bonus craft's fading and
// catch, and the reset and release of all opponents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/soundids.h"
#include "singleplayer/opponents.h"
#include "singleplayer/rival_route.h"
#include "singleplayer/single_rules.h"
#include "support/opponent_fixtures.h"
#include "support/testdir.h"

namespace {
using vt::SlotLevel;
using Heard = std::vector<vt::HeardSounds::Sound>;

// A marker block for the spawns: top 300, marker at (700, 9000),
// difficulty endZ.
LevelObject* markerSlot(LevelObject& slot, int difficulty) {
    slot.block = new Block(Vec3{2000, 300, 8000}, Vec3{2000, 500, 2000}, 0, Vec3{1, 1, 1});
    slot.block->endX = 700;
    slot.block->endY = 9000;
    slot.block->endZ = difficulty;
    return &slot;
}

class ComputerCraft : public vt::OpponentTest {
protected:
    // The rival in play, standing still on slot 0's top at (x, z).
    void rivalAt(SlotLevel& level, int x, int z, int slot = 0) {
        rivalActive = true;
        rival.side = RivalSide;
        rival.health = 100;
        rival.x = rival.prevX = x;
        rival.y = rival.prevY = level.block(slot).y + 150;
        rival.z = rival.prevZ = z;
        rival.f_speed = rival.s_speed = rival.v_speed = 0;
        rival.releaseKeys();
    }
    void hold(Craft& c, int setting) { c.setKey(settings[setting], true); }
};
}  // namespace

TEST_F(ComputerCraft, ComesIntoPlayAtItsMarker) {
    LevelObject slot;
    routeTarget = routeNext = &slot;
    nearObstacles[2] = farObstacles[3] = &slot;
    rival.keys[5] = 1;
    rival.puffs[4].expiry = 1234;
    rival.puffs[4].scaleZ = 3.0f;
    rival.f_speed = 300;
    rival.health = 10;
    rivalBlockIndex = 7;
    spawnRival(markerSlot(slot, 1));
    EXPECT_TRUE(rivalActive);
    EXPECT_FALSE(bonusActive);
    EXPECT_EQ(rival.x, 700);
    EXPECT_EQ(rival.y, 500);
    EXPECT_EQ(rival.z, 9000);
    EXPECT_EQ(rival.prevX, 700);
    EXPECT_EQ(rival.prevY, 500);
    EXPECT_EQ(rival.prevZ, 9000);
    EXPECT_EQ(rival.f_speed, 0);
    EXPECT_EQ(rival.health, 100);
    EXPECT_EQ(rival.side, RivalSide);
    EXPECT_EQ(rival.computer().difficulty, 1);
    EXPECT_EQ(rival.computer().countdown, 0);
    EXPECT_EQ(rival.keys[5], 0);
    EXPECT_EQ(rival.puffs[4].expiry, 0);
    EXPECT_FLOAT_EQ(rival.puffs[4].scaleZ, 1.0f);
    EXPECT_EQ(rivalBlockIndex, -1);
    // The obstacles are forgotten, the route targets kept.
    for (int i = 0; i < ObstacleEntries; ++i) EXPECT_EQ(nearObstacles[i], nullptr);
    EXPECT_EQ(farObstacles[3], nullptr);
    EXPECT_EQ(routeTarget, &slot);

    bonusCraft.computer().fadeCountdown = 50;
    spawnBonusCraft(&slot);
    EXPECT_TRUE(bonusActive);
    EXPECT_EQ(bonusCraft.side, BonusSide);
    EXPECT_EQ(bonusCraft.computer().fadeCountdown, 0);
    EXPECT_EQ(bonusBlockIndex, -1);

    // resetOpponents clears the crafts and the ball, and keeps the route
    // targets; releaseBall forgets them.
    spawnBall(&slot);
    ASSERT_NE(ball, nullptr);
    nearObstacles[0] = &slot;
    resetOpponents();
    EXPECT_FALSE(rivalActive);
    EXPECT_FALSE(bonusActive);
    EXPECT_EQ(ball, nullptr);
    EXPECT_EQ(paddleX, -1000);
    EXPECT_EQ(nearObstacles[0], nullptr);
    EXPECT_EQ(routeNext, &slot);
    releaseBall();
    EXPECT_EQ(routeTarget, nullptr);
    EXPECT_EQ(routeNext, nullptr);
}

// A difficulty outside 0..2 plays as the nearest one, so the fade's modulus
// stays positive and the ram cycle's numbers stay small.
TEST_F(ComputerCraft, DifficultiesOutsideTheRange) {
    struct Case {
        int endZ, difficulty, modulus, fade;
    };
    const Case cases[] = {{0, 0, 200, 100},  {1, 1, 190, 140},  {2, 2, 180, 180},         {3, 2, 180, 180},
                          {20, 2, 180, 180}, {-1, 0, 200, 100}, {INT32_MAX, 2, 180, 180}, {INT32_MIN, 0, 200, 100}};
    for (const Case& c : cases) {
        LevelObject slot;
        spawnBonusCraft(markerSlot(slot, c.endZ));
        EXPECT_EQ(bonusCraft.computer().difficulty, c.difficulty) << c.endZ;
        EXPECT_EQ(fadeModulus(bonusCraft.computer().difficulty), c.modulus) << c.endZ;
        EXPECT_EQ(fadeSteps(bonusCraft.computer().difficulty), c.fade) << c.endZ;
    }
}

// The bump table: the player 500 beyond the rival in x and z, with its eye.
TEST_F(ComputerCraft, BumpBetweenTheRivalAndThePlayer) {
    struct Case {
        const char* what;
        int px, pz, state;
        int rivalS, playerS;
        int x, z, stateAfter, rivalSAfter, playerSAfter;
        bool sound;
    };
    const Case cases[] = {
        {"close, at rest", 1300, 5200, 0, 0, 0, 1500, 5500, 20, 0, 0, true},
        {"exactly 500 away", 1300, 5400, 0, 0, 0, 1300, 5400, 0, 0, 0, false},
        {"behind and to -x", 900, 4900, 0, 0, 0, 500, 4500, 20, 0, 0, true},
        {"in a cooldown: only pushed", 1300, 5200, 7, -60, 40, 1500, 5500, 7, -60, 40, false},
        {"in the ball game: only pushed", 1300, 5200, BallGameRunning, -60, 40, 1500, 5500, BallGameRunning, -60, 40,
         false},
        // The rival on the player's +x side moving toward it hands on its speed ...
        {"rival on +x moving in", 900, 5000, 0, -60, 40, 500, 4500, 20, -60, -20, true},
        {"rival on +x, player too fast", 900, 5000, 0, -60, -200, 500, 4500, 20, -60, -200, true},
        // ... or moving away takes the player's.
        {"rival on +x moving away", 900, 5000, 0, 30, 80, 500, 4500, 20, 80, 80, true},
        {"rival on -x moving in", 1100, 5000, 0, 60, -40, 1500, 4500, 20, 60, 20, true},
        {"rival on -x, player too fast", 1100, 5000, 0, 60, 200, 1500, 4500, 20, 60, 200, true},
        {"rival on -x moving away", 1100, 5000, 0, -30, -80, 1500, 4500, 20, -80, -80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sounds.clear();
        rival.x = 1000;
        rival.y = 0;
        rival.z = 5000;
        rival.s_speed = c.rivalS;
        Craft player;
        player.x = c.px;
        player.z = c.pz;
        player.s_speed = c.playerS;
        player.camera.eye = Vec3{c.px, 1800, c.pz - 6000};
        player.campaign().specialState = c.state;
        collideWithRival(&player);
        EXPECT_EQ(player.x, c.x);
        EXPECT_EQ(player.y, 0);
        EXPECT_EQ(player.z, c.z);
        EXPECT_EQ(player.camera.eye.x, c.x);
        EXPECT_EQ(player.camera.eye.z, c.z - 6000);
        EXPECT_EQ(player.campaign().specialState, c.stateAfter);
        EXPECT_EQ(rival.s_speed, c.rivalSAfter);
        EXPECT_EQ(player.s_speed, c.playerSAfter);
        EXPECT_EQ(sounds.heard, (c.sound ? Heard{{SndBump, -1}} : Heard{}));
    }
}

// The physics step: the common craft step with key set 1, flat steering,
// no air control, silent landings and the computer crafts' block effects.
TEST_F(ComputerCraft, PhysicsStepByKeySetOne) {
    SlotLevel level({{BlockKind::Plain, 4000, 0, 0, 8000, 500, 20000}});
    struct Case {
        const char* what;
        int keys[2];  // settings held (-1 none)
        int s;        // s_speed after the step
    };
    const Case cases[] = {
        {"Left1: +95 (no +4)", {SetLeft1, -1}, 95},
        {"Right1: -95", {SetRight1, -1}, -95},
        {"both: 0", {SetLeft1, SetRight1}, 0},
        {"the player's Left2 does nothing", {SetLeft2, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rivalAt(level, 0, 5000);
        rival.f_speed = 300;
        for (int k : c.keys)
            if (k >= 0) hold(rival, k);
        EXPECT_EQ(stepOpponentCraft(rival, false, level.level), StepEnd::Completed);
        EXPECT_EQ(rival.s_speed, c.s);
        EXPECT_EQ(rival.x, c.s);
        EXPECT_EQ(rival.z, 5300);
        EXPECT_EQ(rivalBlockIndex, 0);
    }
    // Key codes outside 0..322 are never held and never written.
    settings[SetLeft1] = 400;
    settings[SetJump1] = -5;
    rivalAt(level, 0, 5000);
    stepOpponentCraft(rival, false, level.level);
    EXPECT_EQ(rival.s_speed, 0);
    EXPECT_EQ(rival.v_speed, 0);

    // In the air only gravity: Forward1 and the steering limits do nothing.
    setDefaultSettings();
    settings[SetSounds] = 0;
    rivalAt(level, 0, 5000);
    rival.y = rival.prevY = 3000;
    rival.f_speed = 100;
    rival.s_speed = -150;
    hold(rival, SetForward1);
    hold(rival, SetLeft1);
    stepOpponentCraft(rival, false, level.level);
    EXPECT_EQ(rival.contactType, -1);
    EXPECT_EQ(rivalBlockIndex, -1);
    EXPECT_EQ(rival.v_speed, -8);
    EXPECT_EQ(rival.f_speed, 100);
    EXPECT_EQ(rival.s_speed, -150);
    // The camera does not move with the craft.
    const Vec3 eye = rival.camera.eye;
    stepOpponentCraft(rival, false, level.level);
    EXPECT_EQ(rival.camera.eye.z, eye.z);
}

TEST_F(ComputerCraft, LandsSilentlyAndKeepsItsSideSpeedOnIce) {
    for (int kind : {BlockKind::Plain, BlockKind::Ice}) {
        SCOPED_TRACE(kind);
        SlotLevel level({{kind, 4000, 0, 0, 8000, 500, 20000}});
        rivalAt(level, 0, 5000);
        // Falling onto the top: the scan snaps it there and stops the fall.
        rival.prevY = 300;
        rival.y = 140;
        rival.v_speed = -40;
        rival.s_speed = 61;
        rival.contactType = -1;
        sounds.clear();
        stepOpponentCraft(rival, false, level.level);
        EXPECT_EQ(rival.contactType, kind);
        EXPECT_EQ(rival.v_speed, 0);
        EXPECT_EQ(rival.y, 150);
        EXPECT_EQ(sounds.heard, Heard{});
        EXPECT_EQ(rival.s_speed, kind == BlockKind::Ice ? 61 : 0);
    }
}

TEST_F(ComputerCraft, JumpsOncePerPress) {
    SlotLevel level({{BlockKind::Plain, 4000, 0, 0, 8000, 500, 20000}});
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus craft" : "rival");
        Craft& c = bonus ? bonusCraft : rival;
        rivalAt(level, 0, 5000);
        if (bonus) {
            bonusCraft = rival;
            bonusCraft.side = BonusSide;
            rivalActive = false;
            bonusActive = true;
        }
        hold(c, SetJump1);
        sounds.clear();
        stepOpponentCraft(c, bonus, level.level);
        EXPECT_EQ(c.v_speed, 125);
        EXPECT_FALSE(held(c, SetJump1));  // a virtual jump is one press
        EXPECT_GT(c.puffs[JumpBurstPuff].expiry, 0);
        EXPECT_EQ(sounds.heard, (bonus ? Heard{} : Heard{{SndJump, -1}}));
    }
}

// The block effects as the computer crafts take them, and the ways out of
// play.
TEST_F(ComputerCraft, BlockEffectsAndLeavingPlay) {
    struct Case {
        const char* what;
        int kind;
        bool bonus;
        int health;
        int healthAfter;
        bool inPlay;
        bool moved;
        int sound;  // heard (-1 none)
    };
    const Case cases[] = {
        {"rival burns", BlockKind::Hurt, false, 100, 97, true, true, SndHurt},
        {"rival at 4 keeps 1", BlockKind::Hurt, false, 4, 1, true, true, SndHurt},
        {"rival at 3 burns up", BlockKind::Hurt, false, 3, 0, false, false, SndHurt},
        {"the bonus craft is heard, not hurt", BlockKind::Hurt, true, 100, 100, true, true, SndHurt},
        {"heal at 95", BlockKind::Heal, false, 95, 97, true, true, SndHeal},
        {"heal at 99 gives 101", BlockKind::Heal, false, 99, 101, true, true, SndHeal},
        {"no heal at 100", BlockKind::Heal, false, 100, 100, true, true, -1},
        {"the goal takes it out", BlockKind::Goal, false, 100, 100, false, false, -1},
        {"the bonus craft's goal", BlockKind::Goal, true, 100, 100, false, false, -1},
        {"a Crazy block turns nothing", BlockKind::Crazy, false, 100, 100, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotLevel level({{c.kind, 4000, 0, 0, 8000, 500, 20000}});
        Craft& craft = c.bonus ? bonusCraft : rival;
        rivalAt(level, 0, 5000);
        if (c.bonus) {
            bonusCraft = rival;
            bonusCraft.side = BonusSide;
            rivalActive = false;
            bonusActive = true;
        }
        craft.health = c.health;
        craft.f_speed = 100;
        const int upY = craft.camera.up.y;
        sounds.clear();
        const StepEnd end = stepOpponentCraft(craft, c.bonus, level.level);
        EXPECT_EQ(craft.health, c.healthAfter);
        EXPECT_EQ(c.bonus ? bonusActive : rivalActive, c.inPlay);
        EXPECT_EQ(end == StepEnd::Completed, c.moved);
        EXPECT_EQ(craft.z, c.moved ? 5100 : 5000);
        EXPECT_EQ(craft.camera.up.y, upY);
        EXPECT_EQ(sounds.heard, (c.sound >= 0 ? Heard{{c.sound, 1}} : Heard{}));
    }
}

TEST_F(ComputerCraft, FallsAndCrashesTakeItOutOfPlay) {
    // A lane with a wall across it at z 6000.
    SlotLevel level(
        {{BlockKind::Plain, 4000, 0, 0, 8000, 500, 20000}, {BlockKind::Plain, 4000, 2000, 6000, 8000, 2000, 1000}});
    rivalAt(level, 0, 5000);
    rival.v_speed = -441;
    rival.y = rival.prevY = 5000;
    EXPECT_EQ(stepOpponentCraft(rival, false, level.level), StepEnd::Ended);
    EXPECT_FALSE(rivalActive);
    EXPECT_EQ(sounds.heard, (Heard{{SndExplode, -1}}));

    sounds.clear();
    rivalAt(level, 0, 5900);
    rival.prevZ = 5600;
    rival.f_speed = 300;
    EXPECT_EQ(checkOpponentContacts(rival, level.level), 0);
    EXPECT_FALSE(rivalActive);
    EXPECT_EQ(sounds.heard, (Heard{{SndExplode, -1}}));
}

// The scan reports the last slot stood on; blockIndex follows it.
TEST_F(ComputerCraft, ContactScanKeepsTheSlotStoodOn) {
    SlotLevel level(
        {{BlockKind::Plain, 4000, 0, 0, 8000, 500, 10000}, {BlockKind::Speed, 4000, 0, 10000, 8000, 500, 10000}});
    rivalAt(level, 0, 9950, 0);
    rival.v_speed = -5;
    EXPECT_EQ(checkOpponentContacts(rival, level.level), BlockKind::Speed);
    EXPECT_EQ(rivalBlockIndex, 1);
    EXPECT_EQ(rival.v_speed, 0);
    rival.y = 3000;
    EXPECT_EQ(checkOpponentContacts(rival, level.level), -1);
    EXPECT_EQ(rivalBlockIndex, -1);
}

// The bonus craft's fading by the ticks, and its catch: within 500 of the
// player while not faded.
TEST_F(ComputerCraft, BonusCraftFadesAndIsCaught) {
    SlotLevel level({{BlockKind::Plain, 4000, 0, 0, 8000, 500, 20000},
                     {BlockKind::Plain, 4000, 0, 20000, 8000, 500, 20000},
                     {BlockKind::Plain, 4000, 0, 40000, 8000, 500, 20000}});
    struct Case {
        const char* what;
        int difficulty;
        uint32_t ticks;
        int fade, dx;
        int fadeAfter;
        bool caught;
    };
    const Case cases[] = {
        {"not faded, 400 away", 0, 1001, 0, 400, 0, true},
        {"500 away", 0, 1001, 0, 500, 0, false},
        {"faded", 0, 1001, 5, 0, 4, false},
        {"the fade's last step", 0, 1001, 1, 0, 0, true},
        {"a fade starts at ticks 200 x n", 0, 1000, 0, 0, 100, false},
        {"at medium, 190 x n", 1, 1900, 0, 0, 140, false},
        {"at medium, not at 200 x n", 1, 1000, 0, 0, 0, true},
        {"at hard, 180 steps", 2, 1800, 0, 0, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sounds.clear();
        rivalAt(level, 0, 5000);
        bonusCraft = rival;
        bonusCraft.side = BonusSide;
        rivalActive = false;
        bonusActive = true;
        ComputerSlots b = bonusCraft.computer();
        b.difficulty = c.difficulty;
        b.fadeCountdown = c.fade;
        source.now = c.ticks;
        Craft player;
        player.x = c.dx;
        player.y = bonusCraft.y;
        player.z = 5000;
        player.campaign().lives = 3;
        updateBonusCraft(&player, level.level);
        EXPECT_EQ(b.fadeCountdown, c.fadeAfter);
        EXPECT_EQ(bonusActive, !c.caught);
        EXPECT_EQ(player.campaign().lives, c.caught ? 4 : 3);
        EXPECT_EQ(sounds.heard, (c.caught ? Heard{{SndLife, -1}} : Heard{}));
    }
}
