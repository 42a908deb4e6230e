// Frame lengths as machines of different speeds draw them, for tests that
// show a rule acting once a game step at every frame rate.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vt {

struct FramePlan {
    std::string name;
    std::vector<int> frames;  // milliseconds, repeated in turn
};

// 22 ms (one frame one step, the reference), faster machines down to 1 ms,
// and an uneven run.
inline std::vector<FramePlan> framePlans() {
    return {{"22ms", {22}},
            {"16ms", {16}},
            {"10ms", {10}},
            {"5ms", {5}},
            {"2ms", {2}},
            {"1ms", {1}},
            {"uneven", {1, 30, 3, 21, 7}}};
}

// Calls update with the plan's frame lengths in turn until ms of game time
// have gone by (the last frame cut to end there), and observe after each
// update with the game time so far. Stops early when observe returns false.
inline void runFrames(const FramePlan& plan, int ms, const std::function<void(int)>& update,
                      const std::function<bool(int)>& observe) {
    int elapsed = 0;
    for (size_t i = 0; elapsed < ms; ++i) {
        int frame = plan.frames[i % plan.frames.size()];
        if (frame > ms - elapsed) frame = ms - elapsed;
        update(frame);
        elapsed += frame;
        if (!observe(elapsed)) return;
    }
}

}  // namespace vt
