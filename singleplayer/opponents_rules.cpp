// The computer crafts' step: their rules on the common craft step, their
// contact scan, the rival's and the bonus craft's update, the bump between
// the rival and the player and the bonus craft's catch.
#include <cstdlib>

#include "engine/settings.h"
#include "engine/soundids.h"
#include "singleplayer/opponents.h"
#include "singleplayer/rival_route.h"
#include "singleplayer/single_rules.h"

namespace {
// The computer crafts' values and hooks on the common step.
class OpponentRules : public CraftRules {
public:
    OpponentRules(const ModeLevel& level, bool isBonus) : CraftRules(level, opponentSource()), isBonus_(isBonus) {
        // Key set 1, whatever keys the player uses.
        keys = craftKeySet(settings, 1);
        airControl = false;
        steering = SteeringRule::Flat;
        ice = IceRule::Flat;
        crazyTurnsView = false;
        moveCamera = false;
        releaseJumpAfterJump = true;
    }

    // The bonus craft jumps without a sound.
    void sound(Craft&, int sound, int channel) override {
        if (isBonus_ && sound == SndJump) return;
        opponentSounds().sound(sound, channel);
    }
    void fallDeath(Craft& craft) override {
        sound(craft, SndExplode, -1);
        leavePlay();
    }
    int checkContacts(Craft& craft) override {
        blockIndexOf(craft) = -1;
        return CraftRules::checkContacts(craft);
    }
    // On a top the scan stops the fall itself: the landing makes no sound.
    void onTop(Craft& craft, LevelObject&, int index) override {
        blockIndexOf(craft) = index;
        craft.v_speed = 0;
    }
    int crash(Craft& craft) override {
        sound(craft, SndExplode, -1);
        leavePlay();
        return 0;
    }
    // Both crafts are heard on a Hurt block; only the rival burns.
    HookResult hurtBlock(Craft& craft) override {
        if (!isBonus_) return CraftRules::hurtBlock(craft);
        sound(craft, SndHurt, 1);
        return HookResult::Continue;
    }
    HookResult hurtDeath(Craft&) override {
        leavePlay();
        return HookResult::EndStep;
    }
    HookResult goal(Craft&) override {
        leavePlay();
        return HookResult::EndStep;
    }

private:
    void leavePlay() { (isBonus_ ? bonusActive : rivalActive) = false; }
    bool isBonus_;
};

double distanceBetween(const Craft& a, const Craft& b) {
    return pointDistance(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                         static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
}
}  // namespace

StepEnd stepOpponentCraft(Craft& craft, bool isBonus, const ModeLevel& level) {
    OpponentRules rules(level, isBonus);
    return runCraftStep(craft, rules);
}

int checkOpponentContacts(Craft& craft, const ModeLevel& level) {
    OpponentRules rules(level, &craft == &bonusCraft);
    return rules.checkContacts(craft);
}

void updateRival(Craft* player, const ModeLevel& level) {
    const int prevIndex = rivalBlockIndex;
    ComputerSlots c = rival.computer();
    if (c.countdown > 0) c.countdown -= 1;
    stepOpponentCraft(rival, false, level);
    steerOpponent(rival, prevIndex, *player, level.view());
    collideWithRival(player);
}

void updateBonusCraft(Craft* player, const ModeLevel& level) {
    const int prevIndex = bonusBlockIndex;
    ComputerSlots c = bonusCraft.computer();
    if (c.fadeCountdown > 0) c.fadeCountdown -= 1;
    else if (opponentSource().ticks() % static_cast<uint32_t>(fadeModulus(c.difficulty)) == 0)
        c.fadeCountdown = fadeSteps(c.difficulty);
    stepOpponentCraft(bonusCraft, true, level);
    steerOpponent(bonusCraft, prevIndex, *player, level.view());
    // Also when the step has just taken it out of play.
    if (distanceBetween(*player, bonusCraft) < 500.0 && c.fadeCountdown <= 0) {
        opponentSounds().sound(SndLife, -1);
        player->campaign().lives += 1;
        bonusActive = false;
    }
}

void collideWithRival(Craft* player) {
    if (!(distanceBetween(*player, rival) < 500.0)) return;
    // Out to 500 beyond the rival in x and in z, the camera eye along.
    const int x = player->x > rival.x ? rival.x + 500 : rival.x - 500;
    const int z = player->z > rival.z ? rival.z + 500 : rival.z - 500;
    player->camera.eye.x += x - player->x;
    player->camera.eye.z += z - player->z;
    player->x = x;
    player->z = z;
    SinglePlayerSlots s = player->campaign();
    if (s.specialState != 0) return;  // a cooldown, or the ball game: only the push
    s.specialState = BumpCooldownSteps;
    opponentSounds().sound(SndBump, -1);
    if (rival.x > player->x) {
        if (rival.s_speed < 0) {
            if (player->s_speed >= -199) player->s_speed += rival.s_speed;
        } else if (player->s_speed > 0) {
            rival.s_speed = player->s_speed;
        }
    } else {
        if (rival.s_speed > 0) {
            if (player->s_speed <= 199) player->s_speed += rival.s_speed;
        } else if (player->s_speed < 0) {
            rival.s_speed = player->s_speed;
        }
    }
}
