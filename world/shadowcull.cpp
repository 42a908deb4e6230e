#include "world/shadowcull.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/blockwalks.h"

bool WorldBox::meets(const WorldBox& o) const {
    for (int a = 0; a < 3; ++a)
        if (hi[a] < o.lo[a] || o.hi[a] < lo[a]) return false;
    return true;
}

WorldBox WorldBox::within(const WorldBox& o) const {
    WorldBox b;
    for (int a = 0; a < 3; ++a) {
        b.lo[a] = std::max(lo[a], o.lo[a]);
        b.hi[a] = std::min(hi[a], o.hi[a]);
    }
    return b;
}

WorldBox WorldBox::grown(double by) const {
    WorldBox b;
    for (int a = 0; a < 3; ++a) {
        b.lo[a] = lo[a] - by;
        b.hi[a] = hi[a] + by;
    }
    return b;
}

namespace {
WorldBox spanBox(double xa, double xb, double ya, double yb, double za, double zb) {
    return WorldBox{{std::min(xa, xb), std::min(ya, yb), std::min(za, zb)},
                    {std::max(xa, xb), std::max(ya, yb), std::max(za, zb)}};
}
}  // namespace

WorldBox drawnBlockBox(const LevelObject& slot, bool halosDrawn) {
    const Block& b = *slot.block;
    const Vec3 p = moverPosition(b);
    const double x = p.x, y = p.y, z = p.z;
    WorldBox box = spanBox(x - b.sizeX, x, y - b.sizeY, y, z, z + b.sizeZ);
    // Rounded and bevelled pieces reach 50 out in x and z; a halo grows the
    // box by 100 and is bevelled again. 10 more for the rounding.
    const bool halo = halosDrawn && haloOf(slot) != Halo::None;
    double side = halo ? 160 : 60, vertical = halo ? 110 : 10;
    // A box thinner than its pieces' reach (or turned inside out by a
    // negative size) places them up to 100 beyond its faces.
    if (std::min({b.sizeX, b.sizeY, b.sizeZ}) < 100) {
        side += 100;
        vertical += 150;
    }
    box.lo[0] -= side;
    box.hi[0] += side;
    box.lo[2] -= side;
    box.hi[2] += side;
    box.lo[1] -= vertical;
    box.hi[1] += vertical;
    return box;
}

WorldBox drawnCraftBox(const Craft& craft) {
    // The body's radii shrink and grow with the vertical speed; the flames
    // reach 670 behind, the marker 1400 above, the engines and the fin less.
    const double h = craft.v_speed / 2;
    const double radius = std::max({700.0, std::fabs(150 - h), std::fabs(200 - h), std::fabs(140 - h)}) + 50;
    const double x = craft.x, y = craft.y, z = craft.z;
    return WorldBox{{x - radius, y - 250, z - radius}, {x + radius, y + 1450, z + radius}};
}

WorldBox shadowVolumeBox(const Block& block, int length) {
    const Vec3 p = moverPosition(block);
    const double x = p.x, y = p.y, z = p.z;
    return spanBox(x - block.sizeX, x, y - static_cast<double>(length), y, z, z + block.sizeZ);
}

double OffsetReach::forBox(const WorldBox& box) const {
    double farthest = 0;
    for (int i = 0; i < 8; ++i) {
        const double p[3] = {i & 1 ? box.hi[0] : box.lo[0], i & 2 ? box.hi[1] : box.lo[1],
                             i & 4 ? box.hi[2] : box.lo[2]};
        const double dx = p[0] - eye[0], dy = p[1] - eye[1], dz = p[2] - eye[2];
        farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
    }
    return polygonOffsetReach(std::sqrt(farthest), nearPlane, depthBits, units);
}

bool ownSurfacesLit(const Block& block, const double eye[3]) {
    const Vec3 p = moverPosition(block);
    const double x = p.x, y = p.y, z = p.z;
    if (eye[1] > y + 1) return true;
    const WorldBox inside = spanBox(x - block.sizeX, x, y - block.sizeY, y, z, z + block.sizeZ).grown(-1);
    for (int a = 0; a < 3; ++a)
        if (!(inside.lo[a] < eye[a] && eye[a] < inside.hi[a])) return false;
    return true;
}

void surfacesNearVolume(const ModeLevel& level, int slot, const WorldBox& volume, const OffsetReach& offset,
                        bool halosDrawn, bool ownSurfacesLit, const std::vector<WorldBox>& extra,
                        std::vector<WorldBox>& nearby) {
    nearby.clear();
    // No surface farther from the eye than the volume's farthest corner plus
    // this reach can come within reach of it; a surface nearer to the eye
    // needs only the reach at its own distance.
    const WorldBox wide = volume.grown(offset.forBox(volume));
    auto take = [&](const WorldBox& box) {
        if (!box.meets(wide)) return;
        const WorldBox reach = volume.grown(offset.forBox(box.within(wide)));
        if (box.meets(reach)) nearby.push_back(box.within(reach));
    };
    for (const WorldBox& box : extra) take(box);
    // The blocks whose drawn boxes can reach the volume's z range: from the
    // first slot that can come that far forward to the last that can start
    // before its end (a mover reaching back included). A drawn box reaches
    // at most 260 beyond the block's own.
    const double margin = 400;
    const long long zFrom = static_cast<long long>(std::floor(wide.lo[2] - margin));
    const long long zTo = static_cast<long long>(std::ceil(wide.hi[2] + margin));
    const LevelIndex& index = level.index();
    const LevelView& view = level.view();
    const int first = index.firstScanSlot(zFrom + 155);
    const int last = index.lastSlotStartingBefore(zTo + level.moverReach() + 1);
    for (int i = first; i <= last; ++i) {
        if (i == slot && ownSurfacesLit) continue;
        const LevelObject* other = view.slot(i);
        if (other && other->block) take(drawnBlockBox(*other, halosDrawn));
    }
}

double polygonOffsetReach(double distance, double nearPlane, int depthBits, double units) {
    if (depthBits <= 0 || nearPlane <= 0) return 1e300;
    // Window depth d = f / (f - n) (1 - n / z) rises by about n / z^2 per unit
    // of distance; the offset adds units steps of 2^-bits (twice that on
    // Mesa), and the reach keeps four times that to spare.
    const double step = units * std::ldexp(1.0, -depthBits);
    return 8 * step * distance * distance / nearPlane + 10;
}
