// The craft record: zero at creation, and the mode views of its slots.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "world/craft.h"

// The buffer is filled with 0xAB first, so a field the constructor forgets shows up instead of
// being zero by luck. The new has no parentheses after Craft, so the zeros must come from the
// class itself.
TEST(CraftRecord, EveryFieldStartsAtZero) {
    alignas(Craft) unsigned char buffer[sizeof(Craft)];
    std::memset(buffer, 0xAB, sizeof buffer);
    Craft* c = new (buffer) Craft;
    EXPECT_EQ(c->f_speed, 0);
    EXPECT_EQ(c->health, 0);
    EXPECT_EQ(c->modeSlot9, 0u);
    EXPECT_EQ(c->modeSlot13, 0);
    EXPECT_EQ(c->modeSlot14, 0);
    for (const SmokePuff& p : c->puffs) {
        EXPECT_EQ(p.expiry, 0);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.scaleZ, 0.0f);
    }
    for (int i = 0; i < KeyStateCount; ++i) EXPECT_EQ(c->keys[i], 0);
    EXPECT_EQ(c->camera.fov, 0.0f);
    EXPECT_FALSE(c->camera.target.isSet());
    EXPECT_EQ(c->camera.eye.x, 0);
    EXPECT_EQ(c->camera.up.y, 0);
    EXPECT_EQ(c->mine.x, 0);
    EXPECT_EQ(c->mine.z, 0);
    EXPECT_EQ(c->lastBlock, nullptr);
    EXPECT_TRUE(c->touchedNow.empty());
    EXPECT_TRUE(c->touchedBefore.empty());
    // An object made by placement new is not destroyed with its buffer, so the destructor is
    // called by hand.
    c->~Craft();
}

TEST(CraftRecord, ModeViewsShareTheSlots) {
    Craft c;
    // One storage, many names: the campaign's launcherContact is the castle's
    // heldPowerup and the race's longestRun.
    c.castle().heldPowerup = 5;
    EXPECT_EQ(c.campaign().launcherContact, 5);
    EXPECT_EQ(c.race().longestRun, 5);
    EXPECT_EQ(c.modeSlot1, 5);
    // The campaign's lives (slot 6) and the race's (slot 11) differ.
    c.campaign().lives = 7;
    c.race().lives = 3;
    EXPECT_EQ(c.modeSlot6, 7);
    EXPECT_EQ(c.modeSlot11, 3);
    EXPECT_EQ(c.castle().shieldTimer, 7);
    EXPECT_EQ(c.castle().deaths, 3);
    EXPECT_EQ(c.timeAttack().seconds, 3);
    c.timeAttack().timerState = 2;
    EXPECT_EQ(c.race().startState, 2);
    EXPECT_EQ(c.computer().difficulty, 2);
    c.computer().countdown = 9;
    EXPECT_EQ(c.campaign().checkpoint, 9);
    c.computer().fadeCountdown = 4;
    EXPECT_EQ(c.castle().pushTimer, 4);
    // The value is above 2147483647, the largest 32-bit int, so it survives only if the slot and
    // the view are both unsigned.
    c.timeAttack().totalMs = 4000000000u;
    EXPECT_EQ(c.modeSlot9, 4000000000u);
    c.timeAttack().newRecord = 1;
    EXPECT_EQ(c.modeSlot13, 1);
    c.race().bumpCooldown = 25;
    EXPECT_EQ(c.campaign().specialState, 25);
    // The views must also work on a const craft, and show the same storage there.
    const Craft& k = c;
    EXPECT_EQ(k.castle().bumpCooldown, 25);
}

// The target is set before the craft moves, yet the look point uses the new position: 20 + 700 =
// 720 and 30 + 1000 = 1030. A target that copied the position would give 700 and 1000.
TEST(CraftRecord, CameraFollowsThePosition) {
    Craft c;
    c.camera.target = c.position();
    c.camera.lookOffset = {0, 700, 1000};
    c.x = 10;
    c.y = 20;
    c.z = 30;
    const Vec3 look = cameraLookPoint(c.camera);
    EXPECT_EQ(look.x, 10);
    EXPECT_EQ(look.y, 720);
    EXPECT_EQ(look.z, 1030);
}
