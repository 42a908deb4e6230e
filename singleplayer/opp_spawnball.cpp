#include "singleplayer/opponents.h"

// Starts a ball game on a launcher. The ball game is not built yet: no ball is served.
void spawnBall(LevelObject*) {}
