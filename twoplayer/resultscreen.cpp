/*
 * Turns fractions of the window into pixels on every call, so the layout follows the current size
 * settings, and turns two keys into screen switches.
 */
#include "twoplayer/resultscreen.h"

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"

void drawResultScreen(const char* winner, const ResultLine* lines, int count, float r, float g, float b) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    glDisable(GL_LIGHTING);
    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace4, 0);
    // Back to white, so the dimming grey does not stay current for what is drawn next.
    glColor3f(1, 1, 1);
    drawText(int(0.17 * W), int(0.872 * H), winner, 1.3f, r, g, b);
    for (int i = 0; i < count; ++i) drawText(int(0.2 * W), int(lines[i].y * H), lines[i].text, 1.0f, 1, 1, 1);
    drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), r, g, b);
    glEnable(GL_LIGHTING);
}

void resultScreenKey(const SDL_Event& event, SDL_keysym key, int again) {
    // Key-ups are dropped here, so releasing a key still held from before does not switch screens.
    if (event.type != SDL_KEYDOWN) return;
    if (key.sym == SDLK_RETURN) switchScreen(again);
    else if (key.sym == SDLK_ESCAPE) switchScreen(ScreenModeSelM);
}
