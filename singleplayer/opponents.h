// The campaign's opponents: the computer rival, the bonus craft and the ball
// game on launcher blocks. The campaign player calls these entry points.
#pragma once
#include "world/block.h"
#include "world/craft.h"

// The two computer crafts and whether each is in play.
extern Craft rival;
extern Craft bonusCraft;
extern bool rivalActive;
extern bool bonusActive;

// Clears every opponent: no craft in play, no ball (entering a level and
// every restart of the run).
void resetOpponents();
// Puts the rival or the bonus craft into play at the trigger slot's marker.
void spawnRival(LevelObject* slot);
void spawnBonusCraft(LevelObject* slot);
// One step of the rival or the bonus craft against the player's craft.
void updateRival(Craft* player, LevelObject* slots, int count);
void updateBonusCraft(Craft* player, LevelObject* slots, int count);
// Starts a ball game on the launcher slot (nothing while one runs).
void spawnBall(LevelObject* slot);
// One step of the ball game; nothing without a ball.
void stepBallGame(Craft* player, LevelObject* slots, int count);
// Deletes the ball and forgets the route targets (leaving the level).
void releaseBall();
// Draws the opponents in the world view.
void drawOpponents(LevelObject* slots);
