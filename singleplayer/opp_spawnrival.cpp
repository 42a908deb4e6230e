#include "singleplayer/opponents.h"

// Brings the rival in at a rival trigger. The rival is not built yet: it never comes into play.
void spawnRival(LevelObject*) {}
