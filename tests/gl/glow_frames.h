// Whole frames of the frame loop with the glow and without, and under the
// open console, for the tests that show a screen's draw changes nothing of
// its game: with the glow the screen is drawn twice a frame (the glow pass,
// then the window), and under the console it is drawn while it gets no
// update.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "support/events.h"
#include "world/craft.h"

namespace vt {

// How frames are drawn: with the glow or without, with the screen current
// or under the open console.
struct FrameDrawing {
    const char* name;
    bool glow, console;
};
inline const FrameDrawing frameDrawings[] = {
    {"glow off", false, false},
    {"glow on", true, false},
    {"console open, glow off", false, true},
    {"console open, glow on", true, true},
};

// What a frame can change of a craft: its place, speeds and view.
inline std::vector<long long> craftMotion(const Craft& c) {
    return {c.x,
            c.y,
            c.z,
            c.prevX,
            c.prevY,
            c.prevZ,
            c.f_speed,
            c.s_speed,
            c.v_speed,
            static_cast<long long>(c.camera.fov * 1000),
            c.camera.eye.x,
            c.camera.eye.y,
            c.camera.eye.z};
}

// A case that a screen's drawing must leave as it is: set() makes it.
struct DrawnCase {
    const char* what;
    std::function<void()> set;
};

// The glow's targets and programs, set up as start-up does (in the working
// directory's data), and a console; the glow is released again when it goes.
class GlowFrames {
public:
    GlowFrames() {
        ready_ = loadExtensions() == 0 && createGlowTargets() == 0;
        if (ready_) {
            testing::internal::CaptureStdout();
            loadGlowShaders();
            testing::internal::GetCapturedStdout();
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        }
        shadersActive = false;
        console_.enter();
    }
    ~GlowFrames() {
        if (ready_) releaseGlow();
        shadersActive = false;
        glowPass = false;
    }
    GlowFrames(const GlowFrames&) = delete;
    GlowFrames& operator=(const GlowFrames&) = delete;

    // Whether this GL offers the glow.
    bool ready() const { return ready_; }

    // renderFrame of the current screen at Details 3, with the glow pass or
    // without.
    void draw(bool glow) {
        settings[SetDetails] = 3;
        shadersActive = glow && ready_;
        renderFrame();
        shadersActive = false;
    }
    // A frame as the frame loop runs it when no event comes: the drawing,
    // then the update of the screen current after it.
    void frame(bool glow, int ms) {
        draw(glow);
        currentScreen->update(ms);
    }

    // count frames of the screen drawn the given way, without an update;
    // the drawing must switch to no other screen.
    void drawOnly(Gamestate& screen, const FrameDrawing& way, int count) {
        Gamestate* shown = openOver(screen, way.console);
        for (int i = 0; i < count; ++i) draw(way.glow);
        EXPECT_EQ(currentScreen, shown) << "the drawing switched screens";
        currentScreen = &screen;
    }
    // Each case drawn each way (frameDrawings): start(), the case's set(),
    // three frames drawn without an update, and state() as before them.
    template <class State>
    void expectDrawingChangesNothing(Gamestate& screen, const std::vector<DrawnCase>& cases,
                                     const std::function<void()>& start, const std::function<State()>& state) {
        for (const DrawnCase& c : cases)
            for (const FrameDrawing& way : frameDrawings) {
                SCOPED_TRACE(std::string(c.what) + ", " + way.name);
                start();
                c.set();
                const State before = state();
                drawOnly(screen, way, 3);
                EXPECT_EQ(state(), before);
            }
    }
    // count frames of the screen of ms each, drawn the given way; under the
    // console, it stands open over the screen for consoleFrames more frames
    // before frame 2. afterFrame runs after each of the screen's frames.
    void play(Gamestate& screen, const FrameDrawing& way, int count, int ms, int consoleFrames,
              const std::function<void()>& afterFrame) {
        for (int i = 0; i < count; ++i) {
            if (way.console && i == 2) {
                openOver(screen, true);
                for (int k = 0; k < consoleFrames; ++k) frame(way.glow, ms);
                currentScreen = &screen;
            }
            frame(way.glow, ms);
            afterFrame();
        }
    }

    // A single-player mode's field of view over eight frames of Forward
    // (key set 2) held from a wide view of 80 at rest, the craft at speed
    // 400 before the seventh: the same with the glow as without, narrower by
    // 1.5 a step, then wider at once. start() puts the mode at the start of
    // a run.
    template <class Mode>
    void expectViewsAtOneRate(Mode& mode, const std::function<void()>& start) {
        auto views = [&](bool glow) {
            start();
            currentScreen = &mode;
            mode.stepAccumulator = 0;
            mode.setFieldOfView(true, 80);
            const SDL_Event forward = keyDown(settings[SetForward2]);
            mode.handleEvent(forward, forward.key.keysym);
            std::vector<float> seen;
            for (int i = 0; i < 8; ++i) {
                if (i == 6) mode.craft.f_speed = 400;
                frame(glow, 22);
                seen.push_back(mode.craft.camera.fov);
            }
            return seen;
        };
        const std::vector<float> without = views(false);
        EXPECT_EQ(views(true), without);
        ASSERT_EQ(without.size(), 8u);
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(without[i], 80 - 1.5f * (i + 1)) << i;
        EXPECT_FLOAT_EQ(without[6], 35 + 404 / 8.0f);
    }

private:
    // The screen current, or the console over it; which one is current.
    Gamestate* openOver(Gamestate& screen, bool console) {
        consoleReturnScreen = &screen;
        currentScreen = console ? static_cast<Gamestate*>(&console_) : &screen;
        return currentScreen;
    }

    bool ready_ = false;
    Console console_;
};

}  // namespace vt
