// The campaign player's rules that need no drawing: checkpoints, triggers,
// the goal's storing rule and the progress bar's measures.
#pragma once
#include <cstdint>

#include "singleplayer/singleplsel.h"
#include "world/block.h"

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
