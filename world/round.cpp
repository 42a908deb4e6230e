#include "world/round.h"

// The rounded edge and corner tables; filled in with the block drawing.
void buildRoundGeometry() {}
void freeRoundGeometry() {}
