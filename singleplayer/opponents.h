// The campaign's opponents: the computer rival, the bonus craft and the ball
// game on launcher blocks. The campaign player calls these entry points; it
// is their only user.
//
// The computer crafts are driven by virtual keys: each step the craft's own
// step (the common craft step with the computer crafts' values) reads the
// keys of key set 1 in its key table, and the steering (rival_route.h) sets
// them for the next step. The rules are in opponents.cpp (reset, release,
// spawns), opponents_rules.cpp (the crafts' step, contacts, bump and catch)
// and ball_rules.cpp (the ball game); the drawing in opponents_draw.cpp.
#pragma once
#include <cstdint>

#include "engine/utility.h"
#include "world/block.h"
#include "world/craft.h"
#include "world/craftstep.h"
#include "world/modelevel.h"

// The two computer crafts and whether each is in play (stepped and drawn).
// At most one of them is in play at a time.
extern Craft rival;
extern Craft bonusCraft;
extern bool rivalActive;
extern bool bonusActive;
// The slot each computer craft stands on in this step, -1 on none.
extern int32_t rivalBlockIndex;
extern int32_t bonusBlockIndex;
// The blockIndex of a computer craft (rival or bonusCraft).
int32_t& blockIndexOf(const Craft& craft);

// The side of each computer craft (its role; positive, so that the contact
// scan may stop at a block beyond it).
const int RivalSide = 99;
const int BonusSide = 200;

// The bump cooldown that a bump by the rival gives the player, in steps.
const int BumpCooldownSteps = 20;

// Where the opponents read the time and random numbers: the bonus craft's
// fading, the serve, the paddle's spin, the jump bursts and the rival's
// smoke. The game's source (systemSource) unless a test sets its own; null
// sets the game's again.
StepSource& opponentSource();
void setOpponentSource(StepSource* source);

// Where the opponents report their sounds: the sound hook of the computer
// crafts' rules, the rival's bump, the bonus craft's catch and the ball game
// call it with the sound (a SoundIndex) and its channel as playSound takes
// it (-1 any free channel), at the moment they make it. The game's hook
// plays them; a test sets one of its own, and null sets the game's again.
class OpponentSounds {
public:
    virtual ~OpponentSounds() {}
    virtual void sound(int sound, int channel) = 0;
};
OpponentSounds& opponentSounds();
void setOpponentSounds(OpponentSounds* sounds);

// A difficulty as the computer crafts play it: below 0 as Easy (0), above 2
// as Hard (2).
int computerDifficulty(int difficulty);
// The bonus craft's fading at a difficulty (0..2): the ticks' modulus of the
// test that starts a fade (200, 190, 180), and the fade's length in steps
// (100, 140, 180).
int fadeModulus(int difficulty);
int fadeSteps(int difficulty);

// Clears every opponent: no paddle, no craft in play, the obstacles
// forgotten, no ball (entering a level and every restart of the run). The
// route targets stay.
void resetOpponents();
// Deletes the ball and forgets the route targets, which point into the level
// being left.
void releaseBall();
// Puts the rival or the bonus craft into play at the trigger slot's marker
// (endX, top + 200, endY), at rest, with the marker's difficulty (endZ).
void spawnRival(LevelObject* slot);
void spawnBonusCraft(LevelObject* slot);

// One step of the rival: its ram timer, its physics step, its steering and
// its bump against the player. The three also run in the step in which the
// physics step takes it out of play.
void updateRival(Craft* player, const ModeLevel& level);
// One step of the bonus craft: its fading, its physics step, its steering,
// and the catch: the player within 500 while it is not faded gets a life
// and the bonus craft leaves play.
void updateBonusCraft(Craft* player, const ModeLevel& level);

// The computer craft's physics step (the common craft step with key set 1,
// gravity 8, no air control, flat steering and ice rules, no camera and no
// world step); a fall, a crash, the goal and (the rival only) burning up
// take it out of play.
StepEnd stepOpponentCraft(Craft& craft, bool isBonus, const ModeLevel& level);
// The computer crafts' contact scan: the common scan, with blockIndex the
// last slot stood on and v_speed 0 on a top; a crash takes the craft out of
// play and reports 0.
int checkOpponentContacts(Craft& craft, const ModeLevel& level);
// The bump between the player and the rival: within 500 the player is put
// 500 beyond the rival in x and in z (its camera eye too); unless it is in a
// cooldown or a ball game, the bump sound, a cooldown of 20 steps and the
// sideways speeds exchanged.
void collideWithRival(Craft* player);

// The ball of the ball game.
struct Ball {
    Vec3 pos;       // y never changes
    Vec3 trail[5];  // the positions before, newest first
    int32_t vx = 0;
    int32_t vy = 0;    // always 0
    int32_t vz = 0;    // -200 or 200 once served
    int32_t spin = 0;  // added to vx every step, -5 .. 5
    LevelObject* launcher = nullptr;

    // The ball, and while it spins its trail of five shrinking rings.
    void draw() const;
};
// The ball in play (null when no ball game runs) and the x of the computer
// paddle (-1000 when none).
extern Ball* ball;
extern int32_t paddleX;

// Starts a ball game on the launcher slot: the ball 700 before the paddle's
// z (the marker's endY), the paddle at the marker's x. Nothing while a ball
// exists.
void spawnBall(LevelObject* slot);
// One step of the ball game; nothing without a ball. A ball past the player
// costs a life (on the last one the level restarts through the campaign
// player); past the paddle it is won.
void stepBallGame(Craft* player, const ModeLevel& level);
// The ball against one slot's block at its current place (nothing for its
// own launcher): a face it crossed in the last move turns it back.
void bounceBallOffBlock(LevelObject* slot);
// Where paddle variants 1 and 2 aim: the ball's x after steps steps, turned
// at the faces of the blocks after the launcher (launcherIndex) and at the
// launcher's side faces.
int predictBallX(const LevelView& level, int launcherIndex, int steps);

// Draws the opponents in the world view: the ball game, the rival with its
// smoke, the bonus craft's star, and in debug mode the rival's keys and
// reaches and the route plan.
void drawOpponents(const ModeLevel& level);
// The ring-shaped body of the ball and its trail: a five-point profile swept
// around the vertical axis through (x, y, z) in segments steps.
void drawDiscBody(int x, int y, int z, int segments, float tintR, float tintG, float tintB, float scale, float alpha);
