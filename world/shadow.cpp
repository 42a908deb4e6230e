// Stencil shadow volumes of blocks (z-fail counting).
#include <climits>

#include "engine/gl.h"
#include "world/block.h"
#include "world/shadowpass.h"

namespace {
// A far corner: the corner plus length along the direction, truncated and
// held within the int range.
int farValue(int value, float direction, int length) {
    double v = static_cast<double>(static_cast<float>(value) + static_cast<float>(length) * direction);
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

void Block::drawShadowVolume(const ShadowDir* direction) const {
    const ShadowDir d = direction ? *direction : ShadowDir{0.0f, -1.0f, 0.0f};
    const Vec3 p = moverPosition(*this);
    const int left = static_cast<int>(static_cast<long long>(p.x) - sizeX);
    const int endZ = static_cast<int>(static_cast<long long>(p.z) + sizeZ);
    const int cap[4][3] = {{p.x, p.y, endZ}, {p.x, p.y, p.z}, {left, p.y, p.z}, {left, p.y, endZ}};
    int ext[4][3];
    for (int i = 0; i < 4; i++) {
        ext[i][0] = farValue(cap[i][0], d.x, ShadowLength);
        ext[i][1] = farValue(cap[i][1], d.y, ShadowLength);
        ext[i][2] = farValue(cap[i][2], d.z, ShadowLength);
    }
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 4; i++) {
        glVertex3iv(cap[i % 4]);
        glVertex3iv(ext[i % 4]);
    }
    glEnd();
    glBegin(GL_QUADS);
    // The near cap faces up, the far cap down: the volume is closed and every
    // face looks outward.
    glVertex3iv(cap[0]);
    glVertex3iv(cap[1]);
    glVertex3iv(cap[2]);
    glVertex3iv(cap[3]);
    glVertex3iv(ext[0]);
    glVertex3iv(ext[3]);
    glVertex3iv(ext[2]);
    glVertex3iv(ext[1]);
    glEnd();
}

void Block::drawShadow(const ShadowDir* direction) const {
    countShadowVolume([&] { drawShadowVolume(direction); });
}
