#include "singleplayer/opponents.h"

// Draws the ball, the paddle, the rival and the bonus craft. Not built yet: nothing to draw.
void drawOpponents(LevelObject*) {}
