// The stencil shadow pass of a scene: the shadow volumes are counted into the
// stencil buffer between the two calls, then every pixel whose count is not 0
// is darkened.
#pragma once
#include "engine/gl.h"

// Colour and depth writes off, stencil test on, volumes pushed back a little.
void beginShadowVolumes();
// Depth and colour writes back on, then one window quad darkens the pixels in
// shadow. Leaves blending off (with the additive function), lighting, depth
// test and 2D texturing on, the stencil test off and the colour white.
// within: a window rectangle (left, bottom, width, height) outside which no
// pixel is in shadow; the quad is scissored to it. Null: the whole window.
void darkenShadowedPixels(const int* within = nullptr);

// The window rectangle that holds every volume added to it: each volume's
// bounding box, cut at the near plane, is projected with the matrices and
// viewport of the moment the rectangle was made.
class ShadowedRect {
public:
    ShadowedRect();
    void addBox(double x0, double y0, double z0, double x1, double y1, double z1);
    // The rectangle (left, bottom, width, height), or null for the whole
    // window; empty when nothing was added.
    const int* rect();

private:
    double matrix_[16];  // projection x model-view
    int viewport_[4];
    double left_, bottom_, right_, top_;
    bool whole_ = false;
    int rect_[4];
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
