// Runs of the shipped levels through the real screens: a level's plan
// (support/plan_driver.h) followed to write its input script, and an input
// script played back, one update of 22 ms a step.
#pragma once
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gl/picture.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/opponents.h"
#include "support/plan_driver.h"
#include "world/craft.h"

namespace vt {

// What a run needs from the screen under test.
struct PlanScreen {
    std::function<const Craft&()> craft;
    // Passes one key event to the screen.
    std::function<void(const SDL_Event&)> deliver;
    // One update: 1 at the goal, -1 when the craft died, else 0.
    std::function<int()> update;
};

// Passes a key event to the current screen (PlanScreen::deliver).
inline void deliverToCurrentScreen(const SDL_Event& event) {
    SDL_Event copy = event;
    currentScreen->handleEvent(copy, copy.key.keysym);
}

// With VANTREL_TRACE set, one line a step: the craft, and in a campaign the
// opponents in play.
inline void traceStep(int step, const Craft& c) {
    if (!std::getenv("VANTREL_TRACE")) return;
    std::printf("%4d z %7d x %6d y %6d f %4d s %4d v %4d c %2d hp %3d", step, c.z, c.x, c.y, c.f_speed, c.s_speed,
                c.v_speed, c.contactType, c.health);
    for (const Craft* o : {rivalActive ? &rival : nullptr, bonusActive ? &bonusCraft : nullptr})
        if (o)
            std::printf(" | %s z %7d x %6d y %6d f %4d s %4d", o == &rival ? "rival" : "bonus", o->z, o->x, o->y,
                        o->f_speed, o->s_speed);
    if (ball)
        std::printf(" | ball x %6d z %7d vx %4d spin %2d paddle %6d", ball->pos.x, ball->pos.z, ball->vx, ball->spin,
                    paddleX);
    std::printf("\n");
}

// Follows the plan for at most maxSteps, until the goal or the first death;
// the key events go into script. Returns the number of updates until the
// goal, or -1.
inline int followPlan(const std::vector<PlanAction>& plan, const PlanScreen& screen, int maxSteps,
                      std::vector<ScriptEvent>& script) {
    PlanDriver driver(plan, [&](int step, bool down, const std::string& key) {
        ScriptEvent e = {step, down, scriptKey(key)};
        script.push_back(e);
        screen.deliver(keyEvent(down, e.key));
    });
    for (int step = 0; step < maxSteps; ++step) {
        const Craft& c = screen.craft();
        driver.beforeUpdate(step, c);
        const int result = screen.update();
        traceStep(step, c);
        if (result > 0) return step + 1;
        if (result < 0) {
            std::printf("died at step %d (z %d)\n", step, c.z);
            return -1;
        }
    }
    return -1;
}

// Plays a script through the screen: its key events at their steps, one
// update a step. Returns the number of updates until the goal, or -1; every
// death is counted in *deaths. With shotName, the current screen is drawn
// and kept every 100 steps (from step 50).
inline int playScript(const std::vector<ScriptEvent>& script, const PlanScreen& screen, int maxSteps, int* deaths,
                      const std::string& shotName = "") {
    size_t next = 0;
    *deaths = 0;
    for (int step = 0; step < maxSteps; ++step) {
        while (next < script.size() && script[next].step <= step) {
            screen.deliver(keyEvent(script[next].down, script[next].key));
            ++next;
        }
        const int result = screen.update();
        if (result > 0) return step + 1;
        if (result < 0) ++*deaths;
        traceStep(step, screen.craft());
        if (!shotName.empty() && step % 100 == 50) drawPicture(currentScreen, shotName + "-" + std::to_string(step));
    }
    return -1;
}

// Writes a script: the plan's comments, a line naming the plan, then one line
// per key event.
inline bool writeScriptFile(const std::string& path, const std::vector<std::string>& comments,
                            const std::string& planName, const std::vector<ScriptEvent>& script) {
    std::ofstream out(path);
    if (!out) return false;
    for (const std::string& c : comments) out << c << "\n";
    out << "# Written from " << planName << ": step, key-down or key-up, key.\n";
    for (const ScriptEvent& e : script) {
        const char* word = "?";
        for (const char* k : {"forward", "backward", "left", "right", "jump", "reset"})
            if (scriptKey(k) == e.key) word = k;
        out << e.step << " " << (e.down ? "down" : "up") << " " << word << "\n";
    }
    return static_cast<bool>(out);
}

}  // namespace vt
