/*
 * Divides the picture into two stacked halves and does the work that two crafts have in common:
 * starting and advancing one world, timing the rules between them, and feeding both the same keys.
 * Sizes are read from the settings on each call, so a half follows whatever picture is being
 * drawn. After drawing in a half, the whole viewport has to be set again before anything that
 * spans the window.
 */
#include "twoplayer/splitscreen.h"

#include <cstdio>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "world/modepieces.h"

Viewport halfViewport(ScreenHalf half, int width, int height) {
    const int h = height / 2;
    // OpenGL counts y from the bottom, so the lower half starts at 0. An odd height leaves the top
    // row to neither half: 601 gives rows 0 to 299 and 300 to 599.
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
    // A height below 2 would divide by zero, so it gets the aspect of half a 4:3 window, about
    // 2.67, as 800 x 600 does.
    return half > 0 ? static_cast<float>(width) / static_cast<float>(half) : 4.0f / 3.0f * 2.0f;
}

bool stepSharedWorld(int32_t& startState, int32_t& otherStartState, const ModeLevel& level, const WorldStep& step) {
    if (startState == 1 || otherStartState == 1) {
        // Setting both states keeps the other craft's next call from starting the world a second
        // time; it finds 2 and advances.
        startState = 2;
        otherStartState = 2;
        startWorld(level);
        return false;
    }
    if (startState != 2 && otherStartState != 2) return false;
    advanceWorld(level, step);
    return true;
}

void TwoPlayerSounds::play(const Craft& craft, int sound, int channel) const {
    // Calling an empty std::function throws, hence the test.
    if (listener) listener(craft, sound, channel);
    playSound(channel, sound);
}

bool TwoCraftClocks::betweenStep(int ms) {
    // With 50 ms built up this gives one step and leaves 8; the other whole step is dropped, not
    // made up later.
    if (!beginStep(between, ms)) return false;
    endStep(between);
    return true;
}

float twoPlayerViewRequest(const Craft& craft) {
    return settings[SetSpeed] != 0 ? speedFieldOfView(craft.f_speed) : 35.0f;
}

void passKeyToBoth(const SDL_Event& event, int sym, Craft& a, Craft& b) {
    // Needed because setKey is passed false for anything but a key-down, so another event would
    // count as a release.
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    a.setKey(sym, event.type == SDL_KEYDOWN);
    b.setKey(sym, event.type == SDL_KEYDOWN);
}

void takeKeyboardForBoth(Craft& a, Craft& b) {
    const KeyboardState keyboard = keyboardNow();
    a.takeKeyboard(keyboard.held, keyboard.count);
    b.takeKeyboard(keyboard.held, keyboard.count);
}

void drawTwoCraftDebug(const Craft& player1, const Craft& player2) {
    const int H = settings[SetHeight];
    struct Line {
        const char* format;
        int player1, player2;
        double y;
    };
    // Each format must take exactly two ints, as the loop passes two.
    const Line lines[] = {
        {"f_speed 1|2:   %d | %d", player1.f_speed, player2.f_speed, 0.977},
        {"s_speed 1|2:   %d | %d", player1.s_speed, player2.s_speed, 0.957},
        {"v_speed 1|2:   %d | %d", player1.v_speed, player2.v_speed, 0.937},
        {"ypos 1|2:      %d | %d", player1.y, player2.y, 0.918},
        {"health 1|2:    %d | %d", player1.health, player2.health, 0.898},
    };
    char text[96];
    for (const Line& l : lines) {
        std::snprintf(text, sizeof text, l.format, l.player1, l.player2);
        drawText(0, int(l.y * H), text, 0.6f, 1, 1, 0);
    }
    std::snprintf(text, sizeof text, "fps:           %d", fps);
    drawText(0, int(0.879 * H), text, 0.6f, 1, 1, 0);
}
