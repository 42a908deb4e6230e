#include "singleplayer/opponents.h"

// Deletes the ball and forgets the route targets. Not built yet: there is nothing to release.
void releaseBall() {}
