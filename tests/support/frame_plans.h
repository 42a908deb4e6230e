// Frame lengths as machines of different speeds draw them, for tests that
// show a rule acting once a game step at every frame rate.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vt {

struct FramePlan {
    std::string name;
    std::vector<int> frames;    // milliseconds, repeated in turn
    bool consoleVisit = false;  // the console opened halfway, and closed again
    // A frame longer than 21 ms: at most one step an update, so fewer steps
    // fit into the same game time.
    bool slowFrames() const {
        for (int f : frames)
            if (f > 21) return true;
        return false;
    }
    // The same frames without the console.
    FramePlan withoutConsole() const { return {name, frames, false}; }
};

// 22 ms (one frame one step, the reference), faster machines down to 1 ms, a
// slow one of 30 ms, an uneven run, and two with a visit to the console.
inline std::vector<FramePlan> framePlans() {
    return {{"22ms", {22}},
            {"16ms", {16}},
            {"10ms", {10}},
            {"5ms", {5}},
            {"2ms", {2}},
            {"1ms", {1}},
            {"30ms", {30}},
            {"uneven", {1, 30, 3, 21, 7}},
            {"22ms, the console visited", {22}, true},
            {"1ms, the console visited", {1}, true}};
}

// Calls update with the plan's frame lengths in turn until ms of game time
// have gone by (the last frame cut to end there), visit once when half of it
// has gone by and the plan visits the console (no game time passes there),
// and observe after each update with the game time so far; stops early when
// observe returns false. Returns the steps of a craft whose accumulator is
// clock: the updates after which it had dropped.
inline int runFrames(const FramePlan& plan, int ms, const std::function<void(int)>& update, const int& clock,
                     const std::function<void()>& visit, const std::function<bool(int)>& observe) {
    int elapsed = 0, steps = 0;
    bool visited = !plan.consoleVisit;
    for (size_t i = 0; elapsed < ms; ++i) {
        if (!visited && elapsed >= ms / 2) {
            visit();
            visited = true;
        }
        int frame = plan.frames[i % plan.frames.size()];
        if (frame > ms - elapsed) frame = ms - elapsed;
        const int before = clock + frame;
        update(frame);
        if (clock < before) ++steps;
        elapsed += frame;
        if (!observe(elapsed)) break;
    }
    return steps;
}

}  // namespace vt
