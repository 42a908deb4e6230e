#include "singleplayer/opponents.h"

// One step of the ball game. Not built yet: there is never a ball, so nothing happens.
void stepBallGame(Craft*, LevelObject*, int) {}
