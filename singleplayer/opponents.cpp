#include "singleplayer/opponents.h"

Craft rival;
Craft bonusCraft;
bool rivalActive = false;
bool bonusActive = false;
