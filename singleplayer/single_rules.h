// The campaign player's rules that need no drawing: its hooks on the common
// craft step, checkpoints, triggers, launchers, the goal's storing rule and
// the progress bar's measures.
#pragma once
#include <cstdint>

#include "singleplayer/singleplsel.h"
#include "singleplayer/timeattack_rules.h"
#include "world/block.h"

// The values of the player's specialState besides a bump cooldown (> 0).
const int BallGameRunning = -10000;
const int BallGameOver = -10;
// launcherContact while the craft is on or over a launcher.
const int OnLauncher = 100;
// Lives on entering a level (the entry's restart takes one) and at a restart
// from the start.
const int EntryLives = 7;
const int FullLives = 6;
// Steps a banner stays.
const int BannerSteps = 150;

// The field of view of the campaign: with the Speed setting 0 nothing at all
// (the restart's 40 degrees stay); else the time attack's.
void campaignSetFieldOfView(Craft& craft, bool force, float fov);

// The console line of a death: "Died after %d:%02d:%02d" for a fall,
// "Died after %2d:%02d:%02d" for a crash, with minutes, seconds and msPart /
// 10.
void formatCampaignDeathLine(const Craft& craft, bool crash, char* out, int size);

// The campaign's hooks on the common step, as far as they need no screen:
// the time attack's (key set 2, the deaths, the goal, the timer start) with
// the campaign's clock, fall line and field of view, the launchers, the
// ball-game lock and steering, the bump cooldown, and the walk after the
// move over the checkpoints and the triggers. The campaign player runs its
// own subclass for what acts on the screen.
class CampaignRules : public TimeAttackRules {
public:
    explicit CampaignRules(const ModeLevel& level, StepSource& source = systemSource());

    // A checkpoint gate passed, after its sound (the banner).
    virtual void checkpointPassed(Craft&) {}
    // The craft over a launcher while nothing else runs: the ball game has
    // started on it (specialState and f_speed are set already).
    virtual void ballGameStarted(Craft&, LevelObject& /*launcher*/) {}

    // At timerState 1 the run goes on to 2 with animationTick 0 and no world
    // step (the clock keeps its time); at 2 the world advances.
    void advanceWorldHook(Craft& craft) override;
    // The fall's console line, explode, restart.
    void fallDeath(Craft& craft) override;
    // A launcher stood on, or hovered over (which starts the ball game).
    void onTop(Craft& craft, LevelObject& slot, int index) override;
    void onClear(Craft& craft, LevelObject& slot, int index) override;
    // The ball game: no forward or backward, and the bat's steering.
    bool accelerationLocked(const Craft& craft) override;
    bool replaceGroundSteering(Craft& craft, int contact) override;
    // After a ball game: free again once on a block that is not a launcher.
    void groundContact(Craft& craft) override;
    // A bump by the rival: the side speed stays and Left and Right do nothing.
    bool keepsSideSpeed(const Craft& craft) override;
    bool steeringBlocked(const Craft& craft) override;
    void fieldOfViewRequest(Craft& craft) override;
    // The checkpoints and the triggers.
    void afterMove(Craft& craft) override;
};

// A launcher marker: a marker block with the Launcher flag.
bool isLauncherMarker(const Block& block);

// A checkpoint marker: a marker block (endX not 0) with the Checkpoint flag.
bool isCheckpointMarker(const Block& block);
// The gate of a checkpoint block is passed at (x, y, z): strictly inside its
// x span, from 100 below its top to 1700 above it, at or beyond the gate's z.
bool checkpointGatePassed(const Block& block, int x, int y, int z);
// The window in which a rival or bonus trigger fires: the marker lies more
// than 20000 and at most 24999 ahead of z.
bool inTriggerWindow(const Block& block, int z);
// The checkpoints of a level in level order: a new array of their gates' z
// (their endY) and their number in *count; null when there is none.
int32_t* listCheckpoints(const LevelObject* slots, int slotCount, int32_t* count);
// The block of checkpoint number n (1, 2, ...), or null.
const Block* checkpointBlock(const LevelObject* slots, int slotCount, int n);

// The banner of a ball game started on a launcher of this difficulty (endZ).
int ballGameBanner(int difficulty);

// What a finish stores: the best result of level index at with lives left and
// totalMs (more lives beat a faster time; an equal time is stored again),
// then the progress, or the skip given back. Nothing for an index outside
// the list.
void storeCampaignFinish(CampaignLevel* levels, int levelCount, int index, int32_t* progress, int lives,
                         uint32_t totalMs);

// How far along the level z lies, as the progress bar shows it: 0 to 0.6 of
// the window's width (0 for a level whose end is not beyond its start).
float progressBarLength(int startZ, int endZ, int z);
// Where a checkpoint tick stands, as a fraction of the window's width; -1
// for a level whose end is not beyond its start (no tick is drawn).
float checkpointTickX(int startZ, int endZ, int gateZ);
