#include "singleplayer/opponents.h"

// Clears the rival, the bonus craft and the ball. There are no opponents yet: nothing to clear.
void resetOpponents() {}
