/*
 * Binds the shared redraw loop to std::rand, so its results follow the std::srand seed, and
 * measures point distances, keeping no state.
 */
#include "engine/utility.h"

#include <cmath>
#include <cstdlib>

int randomExcluding(int lo, int exLo, int exHi, int hi) {
    return randomExcludingWith([] { return std::rand(); }, lo, exLo, exHi, hi);
}

double pointDistance(float x1, float y1, float z1, float x2, float y2, float z2) {
    float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    float sum = dx * dx + dy * dy + dz * dz;
    return std::sqrt(static_cast<double>(sum));
}
