// The pieces of a mode's scene drawing that more than one mode draws the
// same way: the camera's projection and look, the block walks with their
// halos and shadows, and the craft's smoke, sparks and jump burst.
#pragma once
#include "world/camera.h"

// The window's width over its height (4:3 without a height), also during the
// glow pass, whose settings hold the bloom size.
float windowAspect();

// The projection of a camera: perspective of its fov with the aspect, near
// 50.5, far 400000; the model-view matrix is current again.
void applyCameraProjection(const Camera& camera, float aspect);
