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
void darkenShadowedPixels();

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
