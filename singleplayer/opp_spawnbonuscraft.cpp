#include "singleplayer/opponents.h"

// Brings the bonus craft in at a bonus trigger. Not built yet: it never comes into play.
void spawnBonusCraft(LevelObject*) {}
