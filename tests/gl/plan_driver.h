// Writing a level's input script from its plan: the real screen is driven
// step by step, the plan's actions are turned into key events, and every key
// event is noted with its step.
//
// Plan lines: "z Z ACTION" or "step N ACTION"; each action waits for the one
// before it; '#' lines are comments, copied to the script. ACTION:
//   hold KEY | release KEY   a key of the script words (forward, left, ...)
//   jump                     Jump pressed for one step
//   steer X                  Left or Right held until the craft is near x X
//   keep X                   Left or Right held whenever x is over 250 off X
//   free                     stops keeping
//   brake F                  Backward held until f_speed is F or less
#pragma once
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gl/picture.h"
#include "gl/test_timeattack_script.h"
#include "world/craft.h"

namespace vt {

struct PlanAction {
    bool byStep;
    int at;
    std::string what;
    std::string key;
    int value;
};

struct Plan {
    std::vector<PlanAction> actions;
    std::vector<std::string> comments;
};

inline bool readPlan(const std::string& path, Plan& plan) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            plan.comments.push_back(line);
            continue;
        }
        std::istringstream w(line);
        PlanAction a;
        std::string cond;
        w >> cond >> a.at >> a.what;
        a.byStep = cond == "step";
        a.value = 0;
        if (a.what == "hold" || a.what == "release") w >> a.key;
        else w >> a.value;
        plan.actions.push_back(a);
    }
    return true;
}

// What a plan run needs from the screen under test.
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

// Follows the plan for at most maxSteps; the key events go into script.
// Returns the number of updates until the goal, or -1.
inline int followPlan(const Plan& plan, const PlanScreen& screen, int maxSteps, std::vector<ScriptEvent>& script) {
    auto send = [&](int step, bool down, const std::string& key) {
        ScriptEvent e = {step, down, scriptKey(key)};
        script.push_back(e);
        screen.deliver(keyEvent(down, e.key));
    };
    size_t next = 0;
    int steerTarget = 0;
    std::string steering;  // the key held for steering, or empty
    int brakeTo = 0;
    bool braking = false, jumpHeld = false, keeping = false;
    for (int step = 0; step < maxSteps; ++step) {
        const Craft& c = screen.craft();
        if (jumpHeld) {
            send(step, false, "jump");
            jumpHeld = false;
        }
        if (!keeping && !steering.empty() &&
            ((steering == "left" && c.x >= steerTarget - 60) || (steering == "right" && c.x <= steerTarget + 60))) {
            send(step, false, steering);
            steering.clear();
        }
        if (keeping) {
            std::string want = c.x < steerTarget - 250 ? "left" : c.x > steerTarget + 250 ? "right" : "";
            if (want != steering) {
                if (!steering.empty()) send(step, false, steering);
                steering = want;
                if (!steering.empty()) send(step, true, steering);
            }
        }
        if (braking && c.f_speed <= brakeTo) {
            send(step, false, "backward");
            braking = false;
        }
        while (next < plan.actions.size() &&
               (plan.actions[next].byStep ? step >= plan.actions[next].at : c.z >= plan.actions[next].at)) {
            const PlanAction& a = plan.actions[next++];
            if (a.what == "hold") {
                send(step, true, a.key);
            } else if (a.what == "release") {
                send(step, false, a.key);
            } else if (a.what == "jump") {
                send(step, true, "jump");
                jumpHeld = true;
            } else if (a.what == "free") {
                keeping = false;
                if (!steering.empty()) send(step, false, steering);
                steering.clear();
            } else if (a.what == "keep") {
                keeping = true;
                steerTarget = a.value;
            } else if (a.what == "steer") {
                keeping = false;
                if (!steering.empty()) send(step, false, steering);
                steering.clear();
                steerTarget = a.value;
                if (c.x < a.value - 60) steering = "left";
                else if (c.x > a.value + 60) steering = "right";
                if (!steering.empty()) send(step, true, steering);
            } else if (a.what == "brake") {
                brakeTo = a.value;
                braking = true;
                send(step, true, "backward");
            }
        }
        const int result = screen.update();
        if (std::getenv("VANTREL_TRACE"))
            std::printf("%4d z %7d x %6d y %6d f %4d s %4d v %4d c %2d hp %3d\n", step, c.z, c.x, c.y, c.f_speed,
                        c.s_speed, c.v_speed, c.contactType, c.health);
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
        if (std::getenv("VANTREL_TRACE")) {
            const Craft& c = screen.craft();
            std::printf("%4d z %7d x %6d y %6d f %4d s %4d v %4d c %2d hp %3d\n", step, c.z, c.x, c.y, c.f_speed,
                        c.s_speed, c.v_speed, c.contactType, c.health);
        }
        if (!shotName.empty() && step % 100 == 50) drawPicture(currentScreen, shotName + "-" + std::to_string(step));
    }
    return -1;
}

// Writes the script: the plan's comments, a line naming the plan, then one
// line per key event.
inline bool writeScriptFile(const std::string& path, const Plan& plan, const std::string& planName,
                            const std::vector<ScriptEvent>& script) {
    std::ofstream out(path);
    if (!out) return false;
    for (const std::string& c : plan.comments) out << c << "\n";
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
