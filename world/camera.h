// The follow camera of a craft (and of the editor).
#pragma once
#include <cstdint>

#include "world/block.h"

// The point a camera follows: three integers that need not lie side by side
// (a craft's x, y and z). Unset while any of them is null.
struct CameraTarget {
    const int32_t* x = nullptr;
    const int32_t* y = nullptr;
    const int32_t* z = nullptr;
    bool isSet() const { return x && y && z; }
    // Follows a point of its own (the editor's look point).
    static CameraTarget of(const Vec3& p) { return {&p.x, &p.y, &p.z}; }
    bool operator==(const CameraTarget& o) const { return x == o.x && y == o.y && z == o.z; }
};

// A view looks from eye at the target + lookOffset with the up vector.
struct Camera {
    float fov = 0.0f;      // field of view in degrees
    Vec3 eye = {0, 0, 0};  // eye position
    CameraTarget target;   // the point followed (a craft's x, y, z)
    Vec3 up = {0, 0, 0};   // (0, 1, 0); a Crazy block negates its y
    Vec3 lookOffset = {0, 0, 0};
};

// The point the camera looks at: the target plus the look offset (the offset
// alone while no target is set).
inline Vec3 cameraLookPoint(const Camera& camera) {
    Vec3 p = camera.lookOffset;
    if (camera.target.isSet()) {
        p.x += *camera.target.x;
        p.y += *camera.target.y;
        p.z += *camera.target.z;
    }
    return p;
}
