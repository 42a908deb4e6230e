#include "singleplayer/opponents.h"

// One step of the bonus craft. Not built yet (it is never in play).
void updateBonusCraft(Craft*, LevelObject*, int) {}
