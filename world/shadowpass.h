// The stencil shadow pass of a scene: the shadow volumes are counted into the
// stencil buffer between the two calls, then every pixel whose count is not 0
// is darkened.
#pragma once
#include <vector>

#include "engine/gl.h"

// A window rectangle: left, bottom, width, height.
struct WindowRect {
    int r[4] = {0, 0, 0, 0};
    bool empty() const { return r[2] <= 0 || r[3] <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(r[2]) * r[3]; }
    // The smallest rectangle that holds both.
    WindowRect joined(const WindowRect& o) const;
};

// How far the volumes are pushed back: polygon offset units.
const float ShadowOffsetUnits = 100.0f;

// Colour and depth writes off, stencil test on, volumes pushed back a little.
void beginShadowVolumes();
// Depth and colour writes back on, then a window quad darkens the pixels in
// shadow. Leaves blending off (with the additive function), lighting, depth
// test and 2D texturing on, the stencil test off and the colour white.
// within: window rectangles outside which no pixel is in shadow; the quad is
// drawn scissored to each (a pixel darkened once has its count cleared, so
// rectangles may overlap). Null: the whole window.
void darkenShadowedPixels(const std::vector<WindowRect>* within = nullptr);

// The current projection and model-view matrices and viewport, for placing
// world boxes on the window.
class WindowProjection {
public:
    WindowProjection();
    // The window rectangle (left, bottom, width, height) that holds the
    // pixels of a box, cut at the near plane, with two pixels to spare on
    // every side and within the viewport. False when part of the box lies
    // at or behind the eye's plane, so that no rectangle can be told.
    bool rect(double x0, double y0, double z0, double x1, double y1, double z1, int out[4]) const;
    // Every corner of the box lies in front of the far plane (a millionth of
    // the depth range to spare).
    bool beforeFarPlane(double x0, double y0, double z0, double x1, double y1, double z1) const;
    // The projection's near plane (0 when it is not a perspective one).
    double nearPlane() const { return near_; }
    // The eye in world units.
    const double* eye() const { return eye_; }

private:
    double matrix_[16];  // projection x model-view
    double eye_[3];      // the eye in world units
    int viewport_[4];
    double near_ = 0;
};

// The window rectangles that hold every volume added: each volume's
// bounding box, cut at the near plane, projected with the matrices and
// viewport of the moment the set was made, or a rectangle given.
class ShadowedRect {
public:
    ShadowedRect() = default;
    void addBox(double x0, double y0, double z0, double x1, double y1, double z1);
    // An empty rectangle adds nothing.
    void addRect(const WindowRect& rect);
    // A box reached the eye's plane: take the whole window.
    bool whole() const { return whole_; }
    std::vector<WindowRect>& rects() { return rects_; }
    const WindowProjection& projection() const { return projection_; }

private:
    WindowProjection projection_;
    std::vector<WindowRect> rects_;
    bool whole_ = false;
};

// The two z-fail passes over one closed volume: back faces count up where
// they lie behind the scene, front faces count down. Leaves back faces culled.
template <class DrawVolume>
void countShadowVolume(DrawVolume drawVolume) {
    glCullFace(GL_FRONT);
    glStencilFunc(GL_ALWAYS, 0, 255);
    glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
    drawVolume();
    glCullFace(GL_BACK);
    glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
    drawVolume();
}
