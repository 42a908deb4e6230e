#include "singleplayer/opponents.h"

// One step of the rival. Not built yet (the rival is never in play).
void updateRival(Craft*, LevelObject*, int) {}
