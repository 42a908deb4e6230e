// The stencil shadow pass of a scene: the shadow volumes are counted into the
// stencil buffer between the two calls, then every pixel whose count is not 0
// is darkened.
#pragma once

// Colour and depth writes off, stencil test on, volumes pushed back a little.
void beginShadowVolumes();
// Depth and colour writes back on, then one window quad darkens the pixels in
// shadow. Leaves blending off (with the additive function), lighting, depth
// test and 2D texturing on, the stencil test off and the colour white.
void darkenShadowedPixels();
