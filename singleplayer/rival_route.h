// The driver of the computer crafts: once per step, after the craft's physics
// step, steerOpponent sets its virtual keys for the next step. It keeps the
// craft level with the player, plans a route over the blocks ahead
// (planRoute), steers toward the planned block, decides when to jump, dodges
// blocks standing in the way, and rams or dodges the player alongside. All
// its decisions are threshold tests in world units and steps.
#pragma once
#include <cstdint>

#include "world/block.h"
#include "world/craft.h"
#include "world/level.h"

// The route data, shared by the two computer crafts (one is in play at a
// time); it keeps its values from step to step.
const int ObstacleEntries = 4;
extern LevelObject* routeTarget;  // the slot to drive or jump to next
extern LevelObject* routeNext;    // the slot planned after routeTarget
// Slots between the current one and routeTarget (near) and between
// routeTarget and routeNext (far) that stand up in the way, in level order;
// the other entries null.
extern LevelObject* nearObstacles[ObstacleEntries];
extern LevelObject* farObstacles[ObstacleEntries];
// The forward distance covered before landing from a jump now, and the
// sideways ones while steering +x and -x (negative).
extern int32_t jumpReach;
extern int32_t steerReachLeft;
extern int32_t steerReachRight;

// Empties both obstacle lists.
void clearObstacles();

// What a jump covers by the rise from one block's top to another's: the
// steps in the air, the forward distance (450 a step) and the near-obstacle
// rule's climb penalty.
struct JumpRise {
    int airSteps;
    int zReach;
    int climbPenalty;
};
JumpRise jumpRise(long long rise);
inline int climbPenalty(long long rise) { return jumpRise(rise).climbPenalty; }
// The sideways speed a craft can count on when leaving the slot: 155 on a
// push block, else 95.
int sideStep(const LevelObject& slot);
// A jump from slot a lands on slot b.
bool canReach(const LevelObject& a, const LevelObject& b);
// The craft on slot index cannot drive onto routeTarget: it starts more than
// 249 after the slot's end, their x spans do not touch, or it is higher.
bool targetNeedsJump(const LevelView& level, int index);

// Plans the route from the craft's slot (blockIndex, 0 <= blockIndex <
// count - 2) when it differs from prevIndex: routeTarget, routeNext and the
// obstacles.
void planRoute(const Craft& craft, int prevIndex, const LevelView& level);

// Sets the craft's virtual keys for its next step. prevIndex is its
// blockIndex before its physics step.
void steerOpponent(Craft& craft, int prevIndex, const Craft& player, const LevelView& level);
