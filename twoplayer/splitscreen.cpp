#include "twoplayer/splitscreen.h"

#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"

Viewport halfViewport(ScreenHalf half, int width, int height) {
    const int h = height / 2;
    return Viewport{0, half == ScreenHalf::Lower ? 0 : h, width, h};
}

void useHalfViewport(ScreenHalf half) {
    Viewport v = halfViewport(half, settings[SetWidth], settings[SetHeight]);
    glViewport(v.x, v.y, v.width, v.height);
}

void useWholeViewport() { glViewport(0, 0, settings[SetWidth], settings[SetHeight]); }

float halfAspect() {
    const int width = glowPass ? savedScreenWidth : settings[SetWidth];
    const int height = glowPass ? savedScreenHeight : settings[SetHeight];
    const int half = height / 2;
    return half > 0 ? static_cast<float>(width) / static_cast<float>(half) : 4.0f / 3.0f * 2.0f;
}
