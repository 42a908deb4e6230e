#include "world/scenedraw.h"

#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"

float windowAspect() {
    const int width = glowPass ? savedScreenWidth : settings[SetWidth];
    const int height = glowPass ? savedScreenHeight : settings[SetHeight];
    return height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 4.0f / 3.0f;
}

void applyCameraProjection(const Camera& camera, float aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camera.fov, aspect, 50.5, 400000.0);
    glMatrixMode(GL_MODELVIEW);
}
