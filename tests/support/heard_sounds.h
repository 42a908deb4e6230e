// The sounds a two-player mode's rules sent, for tests that pin them.
#pragma once
#include <string>
#include <vector>

namespace vt {

struct HeardSound {
    char craft;  // 'A' craftA, 'B' craftB
    int sound;   // a SoundIndex
    int channel;
};

// "A3@-1 B10@1": each sound with its craft and channel, in order.
inline std::string heardText(const std::vector<HeardSound>& heard) {
    std::string text;
    for (const HeardSound& h : heard) {
        if (!text.empty()) text += ' ';
        text += h.craft + std::to_string(h.sound) + "@" + std::to_string(h.channel);
    }
    return text;
}

}  // namespace vt
