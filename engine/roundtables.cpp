// The rounded-geometry tables of radius 50.
#include "engine/roundtables.h"

#include <cmath>

// Samples a circle and a sphere at 22.5-degree steps into two heap arrays, null except between
// build and free.
float* edgeProfile = nullptr;
float* cornerMesh = nullptr;

namespace {
const float HalfPi = 1.5707963f;

// i runs from the +y pole (0) to the equator (4), j from -z (0) to -x (4): ringPoint(4, 0) is
// about (0, 0, -50).
void ringPoint(int i, int j, float* out) {
    float a = static_cast<float>(i) * HalfPi / 4.0f;
    float b = HalfPi - static_cast<float>(j) * HalfPi / 4.0f;
    double sa = std::sin(static_cast<double>(a)), ca = std::cos(static_cast<double>(a));
    double sb = std::sin(static_cast<double>(b)), cb = std::cos(static_cast<double>(b));
    out[0] = static_cast<float>(-50.0 * sa * cb);
    out[1] = static_cast<float>(50.0 * ca);
    out[2] = static_cast<float>(-50.0 * sa * sb);
}
}  // namespace

void buildRoundGeometry() {
    // Keeps a repeated build from leaking the earlier arrays.
    freeRoundGeometry();
    edgeProfile = new float[10];
    for (int k = 0; k < 5; k++) {
        float angle = static_cast<float>(k) * HalfPi / 4.0f;
        edgeProfile[2 * k] = static_cast<float>(50.0 * std::sin(static_cast<double>(angle)));
        edgeProfile[2 * k + 1] = static_cast<float>(-50.0 * std::cos(static_cast<double>(angle)));
    }
    // 5 vertices of ring 1, then 3 bands of 10, at 3 floats each: 15 + 90 = 105.
    cornerMesh = new float[105];
    float* v = cornerMesh;
    for (int j = 0; j < 5; j++, v += 3) ringPoint(1, j, v);
    // Each band alternates between rings n + 1 and n + 2, so rings 1 to 3 are stored twice.
    for (int n = 0; n < 3; n++) {
        for (int j = 0; j < 5; j++) {
            ringPoint(n + 1, j, v);
            v += 3;
            ringPoint(n + 2, j, v);
            v += 3;
        }
    }
}

void freeRoundGeometry() {
    delete[] cornerMesh;
    cornerMesh = nullptr;
    delete[] edgeProfile;
    edgeProfile = nullptr;
}
