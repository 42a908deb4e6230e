// The pieces around the craft step that more than one game mode uses: the
// restart's craft state, start position, camera, puffs and blocks, the world
// start, the run clock, the jump key and the craft's smoke and sparks. None
// of them draws; the drawing pieces are in world/scenedraw.h.
#pragma once
#include "world/craftstep.h"

// The loading steps of the single-player modes: the level file at path read
// for play (readLevelFile). On success the previous level (slots, count) is
// freed, the new one takes its place, the mode's level is set to it, the
// medal times are stored when medals is not null, and the result is 0. A
// missing file ("Level not found." on standard error), one that can't be
// read, a malformed one and one without blocks give -1 (said as
// readLevelFile says) and leave the previous level as it was.
int loadPlayLevel(const char* path, LevelObject*& slots, int32_t& count, ModeLevel& level, MedalTimes* medals);

// The craft at rest, as it comes into play: health 100, the side given, no
// speed, contact 0, no key held and every puff hidden (resetPuffs). Its
// place, its camera and its mode slots are the mode's.
void putCraftAtRest(Craft& craft, int side);
// The same as a run restarts: also prevContactType 0 and the contacts
// forgotten (no last block). A computer craft's entry keeps them.
void restartCraft(Craft& craft, int side);

// The craft at a point, its previous position the same.
void placeCraft(Craft& craft, const Vec3& at);

// The craft on the first slot's block, as a run starts: x = x0 - sizeX0 / 2
// + dx, y = y0 + 150, z = z0 + 500, the previous position the same. Leaves
// the position alone on an empty level (the previous position still follows
// it).
void placeAtStart(Craft& craft, const LevelView& level, int dx = 0);

// The follow camera behind the craft at rest: eye (x, y + up, z - back x
// direction) of the shape, looking at the craft's position plus (0, 700,
// 1000 x direction), up (0, 1, 0).
void resetFollowCamera(Craft& craft, const FieldOfViewShape& shape = FieldOfViewShape());

// Every puff of the craft hidden (expiry 0) with scaleZ 1.
void resetPuffs(Craft& craft);

// The blocks as a restart of the run leaves them: every mover's counter 0;
// every block without Start stopped (moving 0, counter 0) with its change
// off. Start blocks keep their motion and change.
void restoreBlocksForRestart(const LevelView& level);

// The world starts (the race and the castle attack, once a craft has moved):
// animationTick 0, and every mover back at its rest position (counter 0),
// stopped when a landing had started it (moving 1). The crafts' start states
// are the mode's.
void startWorld(const ModeLevel& level);

// The run clock of the single-player modes, on every update whether or not a
// step follows: while timerState is not 0, totalMs and msPart grow by ms;
// msPart above 999 loses 1000 once per call and adds a second, 60 seconds
// make a minute.
void advanceRunClock(Craft& craft, int ms);

// The run clock back at 0: totalMs, msPart, seconds and minutes.
void zeroRunClock(Craft& craft);

// The single-player jump key (Jump2 on key-down): when the craft stands on a
// block that is not NoJump, v_speed 125, the jump sound and the burst, with
// no other test. Returns whether it jumped.
bool jumpKey(Craft& craft, CraftRules& rules);

// The smoke and sparks of the single-player modes' drawing, renewed at the
// source's ticks: sparks from all ten puffs while the craft stands on a
// NoJump block, else smoke from (95 - health) / 9 puffs once health is 94 or
// less. A puff that has run out moves the puffs before it up one place and
// puff 0 is drawn anew. Returns how many puffs from 0 are to be drawn.
int renewSmokeAndSparks(Craft& craft, StepSource& source);
// The damage smoke alone (the computer rival's): (95 - health) / 9 puffs
// from 0, renewed as above, once health is 94 or less.
int renewDamageSmoke(Craft& craft, StepSource& source);
