// The opponents' records, their source of time and random numbers, their
// reset and release, and how the computer crafts come into play.
#include "singleplayer/opponents.h"

#include "engine/gamestate.h"
#include "engine/sound.h"
#include "singleplayer/rival_route.h"
#include "world/modepieces.h"

Craft rival;
Craft bonusCraft;
bool rivalActive = false;
bool bonusActive = false;
int32_t rivalBlockIndex = -1;
int32_t bonusBlockIndex = -1;

Ball* ball = nullptr;
int32_t paddleX = -1000;

namespace {
StepSource* chosenSource = nullptr;

// The game's hook: every sound plays.
class PlayedSounds : public OpponentSounds {
public:
    // The two arguments change places, as playSound takes the channel first.
    void sound(int sound, int channel) override { playSound(channel, sound); }
};
PlayedSounds playedSounds;
OpponentSounds* chosenSounds = nullptr;

// Shared by both spawns; craft and isBonus must name the same craft, since the flag picks the
// active state and the side. A slot that is null or has no block leaves everything as it was.
void spawnComputerCraft(Craft& craft, bool isBonus, const LevelObject* slot) {
    if (!slot || !slot->block) return;
    const Block& b = *slot->block;
    (isBonus ? bonusActive : rivalActive) = true;
    putCraftAtRest(craft, isBonus ? BonusSide : RivalSide);
    // The height added in 64 bits: the value comes from a level file.
    placeCraft(craft, {b.endX, narrow(static_cast<int64_t>(b.y) + 200), b.endY});
    ComputerSlots c = craft.computer();
    // The marker's endZ carries the difficulty and is limited to 0..2, so a level value of 5 plays
    // as 2.
    c.difficulty = computerDifficulty(b.endZ);
    c.countdown = 0;
    if (isBonus) c.fadeCountdown = 0;
    // The craft starts on no block; an index from its last time in play would be stale.
    blockIndexOf(craft) = -1;
    clearObstacles();
}
}  // namespace

// The choice goes by address, so the argument must be one of the two global crafts; a copy of
// bonusCraft would get the rival's index.
int32_t& blockIndexOf(const Craft& craft) { return &craft == &bonusCraft ? bonusBlockIndex : rivalBlockIndex; }

StepSource& opponentSource() { return chosenSource ? *chosenSource : systemSource(); }

void setOpponentSource(StepSource* source) { chosenSource = source; }

OpponentSounds& opponentSounds() { return chosenSounds ? *chosenSounds : playedSounds; }

void setOpponentSounds(OpponentSounds* sounds) { chosenSounds = sounds; }

int computerDifficulty(int difficulty) {
    if (difficulty < 0) return 0;
    if (difficulty > 2) return 2;
    return difficulty;
}

int fadeModulus(int difficulty) { return 200 - 10 * computerDifficulty(difficulty); }

int fadeSteps(int difficulty) { return 40 * computerDifficulty(difficulty) + 100; }

void resetOpponents() {
    paddleX = -1000;
    bonusActive = false;
    rivalActive = false;
    clearObstacles();
    delete ball;
    // Cleared so that a later reset or release deletes null, which does nothing, and not the same
    // ball twice.
    ball = nullptr;
}

void releaseBall() {
    delete ball;
    ball = nullptr;
    routeTarget = nullptr;
    routeNext = nullptr;
}

void spawnRival(LevelObject* slot) { spawnComputerCraft(rival, false, slot); }

void spawnBonusCraft(LevelObject* slot) { spawnComputerCraft(bonusCraft, true, slot); }
