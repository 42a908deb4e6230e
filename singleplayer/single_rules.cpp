/*
 * Applies the campaign's own behaviour on top of the time attack: the common craft step calls the
 * hooks, and they keep their state in the slots that craft.campaign() gives. specialState is the
 * hub: BallGameRunning locks acceleration and swaps the steering, BallGameOver waits for ground
 * that is not a launcher, and a positive value holds the side speed. After the move, afterMove
 * walks the level's markers for checkpoints and triggers. The remaining functions are plain
 * calculations on blocks, level results and the progress bar.
 */
#include "singleplayer/single_rules.h"

#include <cstdio>

#include "engine/console.h"
#include "engine/settings.h"
#include "engine/soundids.h"
#include "singleplayer/opponents.h"
#include "world/level.h"

void campaignSetFieldOfView(Craft& craft, bool force, float fov) {
    if (settings[SetSpeed] == 0) return;
    timeAttackSetFieldOfView(craft, force, fov);
}

// The crash form pads the minutes to two places and the fall form doesn't: minutes 1, seconds 5
// and msPart 70 give "Died after  1:05:07" for a crash and "Died after 1:05:07" for a fall.
void formatCampaignDeathLine(const Craft& craft, bool crash, char* out, int size) {
    ConstSinglePlayerSlots s = craft.campaign();
    std::snprintf(out, static_cast<size_t>(size), crash ? "Died after %2d:%02d:%02d" : "Died after %d:%02d:%02d",
                  s.minutes, s.seconds, s.msPart / 10);
}

CampaignRules::CampaignRules(const ModeLevel& level, StepSource& source) : TimeAttackRules(level, source) {}

void CampaignRules::advanceWorldHook(Craft& craft) {
    SinglePlayerSlots s = craft.campaign();
    if (s.timerState == 1) {
        // The step that finds state 1 only moves it to 2, so the first world step comes with the
        // following call.
        s.timerState = 2;
        animationTick = 0;
    } else if (s.timerState == 2) {
        advanceWorld(level, WorldStep());
    }
}

void CampaignRules::fallDeath(Craft& craft) {
    char line[64];
    // The line is formatted before restart is called, so it takes the clock as it stood at the
    // fall.
    formatCampaignDeathLine(craft, false, line, sizeof line);
    if (Console* c = console()) c->print(line);
    sound(craft, SndExplode, -1);
    restart(craft);
}

bool isLauncherMarker(const Block& b) { return b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::Launcher); }

void CampaignRules::onTop(Craft& craft, LevelObject& slot, int) {
    if (isLauncherMarker(*slot.block)) craft.campaign().launcherContact = OnLauncher;
}

void CampaignRules::onClear(Craft& craft, LevelObject& slot, int) {
    const Block& b = *slot.block;
    // Being clear of the block is not enough: the craft must also be above its top, so passing
    // beside or below a launcher starts nothing.
    if (!isLauncherMarker(b) || craft.y <= b.y) return;
    SinglePlayerSlots s = craft.campaign();
    s.launcherContact = OnLauncher;
    // The contact is noted even when another state is running, because groundContact reads it
    // after a ball game; only the start below needs specialState to be 0.
    if (s.specialState != 0) return;
    s.specialState = BallGameRunning;
    craft.f_speed = 0;
    ballGameStarted(craft, slot);
}

bool CampaignRules::accelerationLocked(const Craft& craft) { return craft.campaign().specialState == BallGameRunning; }

bool CampaignRules::replaceGroundSteering(Craft& c, int contact) {
    if (c.campaign().specialState != BallGameRunning) return false;
    // The craft is the bat: it slides along the launcher it stands on, up to
    // 49 inside its side faces.
    const Block* b = c.lastBlock ? c.lastBlock->block : nullptr;
    // Without a block there is no span to slide along, but the steering still counts as replaced
    // for as long as the ball game runs.
    if (!b) return true;
    const long long x = c.x, maxX = b->x, minX = static_cast<long long>(b->x) - b->sizeX;
    // Left pushes towards greater x and Right towards smaller x. A push is added only up to a
    // speed of 179, so Left alone takes s_speed to 274 at most.
    if (c.keyHeld(keys.left) && c.s_speed <= 179 && contact != ContactType::WallPlusX && x + 49 < maxX) {
        c.s_speed += 95;
        // Turning round gets a little extra: from -200, Left gives -105 and then -101. From 0 the
        // result is a plain 95.
        if (c.s_speed < 0) c.s_speed += 4;
    }
    if (c.keyHeld(keys.right) && c.s_speed >= -179 && contact != ContactType::WallMinusX && x - 49 > minX) {
        c.s_speed -= 95;
        if (c.s_speed > 0) c.s_speed -= 4;
    }
    return true;
}

void CampaignRules::groundContact(Craft& craft) {
    SinglePlayerSlots s = craft.campaign();
    if (s.specialState != BallGameOver) return;
    // Standing on the launcher keeps the finished state, so the same launcher can't start a new
    // game until the craft has touched other ground. The contact is then cleared, and onTop or
    // onClear must set it again for it to count at the next contact.
    if (s.launcherContact != OnLauncher) s.specialState = 0;
    s.launcherContact = 0;
}

// Both ball-game values are negative, so this test and steeringBlocked hold for the bump cooldown
// alone.
bool CampaignRules::keepsSideSpeed(const Craft& craft) { return craft.campaign().specialState > 0; }

bool CampaignRules::steeringBlocked(const Craft& craft) { return craft.campaign().specialState > 0; }

void CampaignRules::fieldOfViewRequest(Craft& craft) {
    campaignSetFieldOfView(craft, false, speedFieldOfView(craft.f_speed));
}

void CampaignRules::afterMove(Craft& craft) {
    level.check();
    const LevelView& view = level.view();
    SinglePlayerSlots s = craft.campaign();
    // Counts every checkpoint marker, passed or not, with the same test as isCheckpointMarker.
    int number = 0;  // the checkpoints are numbered 1, 2, ... in level order
    for (int i = 0; i < view.count(); ++i) {
        LevelObject* slot = view.slot(i);
        if (!slot || !slot->block || slot->block->endX == 0) continue;
        const Block& b = *slot->block;
        if (BlockFlag::has(b.flags, BlockFlag::Checkpoint)) {
            ++number;
            // A gate stays passed for any z beyond it, so the number is what stops it from
            // counting again. Once checkpoint 3 is stored, gates 1 and 2 no longer count even if
            // the craft missed them.
            if (number > s.checkpoint && checkpointGatePassed(b, craft.x, craft.y, craft.z)) {
                s.checkpoint = number;
                sound(craft, SndCheckpoint, -1);
                checkpointPassed(craft);
            }
        } else if (BlockFlag::has(b.flags, BlockFlag::BonusTrigger)) {
            // A bonus craft gives way to whatever is already active, while a rival trigger ends
            // the bonus first and then asks only whether a rival is active.
            if (inTriggerWindow(b, craft.z) && !bonusActive && !rivalActive) spawnBonusCraft(slot);
        } else if (BlockFlag::has(b.flags, BlockFlag::RivalTrigger)) {
            if (inTriggerWindow(b, craft.z)) {
                bonusActive = false;
                if (!rivalActive) spawnRival(slot);
            }
        }
    }
}

bool isCheckpointMarker(const Block& b) { return b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::Checkpoint); }

bool checkpointGatePassed(const Block& b, int x, int y, int z) {
    // Compared in 64 bits: the values come from level files.
    const long long bx = b.x, minX = bx - b.sizeX, top = b.y;
    // With x 1000, sizeX 400 and y 200, the gate takes x from 601 to 999 and y from 100 to 1900.
    return minX < x && x < bx && top - 100 <= y && y <= top + 1700 && z >= b.endY;
}

bool inTriggerWindow(const Block& b, int z) {
    // For a marker with endY 30000 the window is z 5001 to 9999; at 10000 the distance is exactly
    // 20000 and no longer counts.
    const long long ahead = static_cast<long long>(b.endY) - z;
    return ahead > 20000 && ahead <= 24999;
}

// Counts first and then fills an array of exactly that size. The caller owns the array and must
// release it with delete[].
int32_t* listCheckpoints(const LevelObject* slots, int slotCount, int32_t* count) {
    *count = 0;
    for (int i = 0; i < slotCount; ++i)
        if (slots[i].block && isCheckpointMarker(*slots[i].block)) ++*count;
    if (*count == 0) return nullptr;
    int32_t* list = new int32_t[*count];
    int n = 0;
    for (int i = 0; i < slotCount; ++i)
        if (slots[i].block && isCheckpointMarker(*slots[i].block)) list[n++] = slots[i].block->endY;
    return list;
}

// Numbers the markers by the same test as listCheckpoints, so number n here is entry n - 1 there.
// An n below 1 or beyond the last checkpoint matches nothing.
const Block* checkpointBlock(const LevelObject* slots, int slotCount, int n) {
    int number = 0;
    for (int i = 0; i < slotCount; ++i) {
        if (!slots[i].block || !isCheckpointMarker(*slots[i].block)) continue;
        if (++number == n) return slots[i].block;
    }
    return nullptr;
}

int ballGameBanner(int difficulty) {
    if (difficulty == 0) return 1;
    if (difficulty == 1) return 2;
    return 3;
}

void storeCampaignFinish(CampaignLevel* levels, int levelCount, int index, int32_t* progress, int lives,
                         uint32_t totalMs) {
    if (!levels || index < 0 || index >= levelCount) return;
    CampaignLevel& level = levels[index];
    // livesLeft is kept as one less than the lives at the finish, so 1 is added to compare like
    // with like. With 4 stored, a finish with 6 lives replaces the result whatever its time, one
    // with 5 needs a time no longer than the record, and one with 4 changes nothing.
    const long long stored = static_cast<long long>(level.livesLeft) + 1;
    if (lives > stored || (lives == stored && totalMs <= level.recordTimeMs)) {
        level.recordTimeMs = totalMs;
        level.livesLeft = lives - 1;
    }
    // Skipping a level has already moved the progress past it, so finishing it later only clears
    // the mark. Otherwise the progress moves on only from the first unfinished level; replaying an
    // earlier one leaves it alone.
    if (level.skipped) level.skipped = 0;
    else if (*progress == index) *progress = index + 1;
}

float progressBarLength(int startZ, int endZ, int z) {
    const long long span = static_cast<long long>(endZ) - startZ;
    if (span <= 0) return 0.0f;
    // The differences are taken in 64 bits so that far apart int values can't overflow. For a
    // level from 0 to 2000, z 500 gives 0.25 and a length of 0.15.
    const float f = static_cast<float>(static_cast<long long>(z) - startZ) / static_cast<float>(span);
    if (f > 1.0f) return 0.6f;
    if (f < 0.0f) return 0.0f;
    return f * 0.6f;
}

float checkpointTickX(int startZ, int endZ, int gateZ) {
    const long long span = static_cast<long long>(endZ) - startZ;
    if (span <= 0) return -1.0f;
    // Uses the bar's scale of 0.6, shifted by 0.2: in a level from 0 to 2000 a gate at 1000 stands
    // at 0.5. The result is not clamped to the bar.
    return 0.2f + 0.6f * static_cast<float>(static_cast<long long>(gateZ) - startZ) / static_cast<float>(span);
}
