// Small utilities that every layer shares: random numbers outside a range,
// the distance of two points, a wide value held within 32 bits, and the
// source of the time and the random numbers that the game's rules read.
#pragma once
#include <cstdint>

// A number in lo..hi drawn as lo + next() % (hi - lo + 1), drawn again while
// it lies strictly between exLo and exHi. next gives non-negative numbers
// like std::rand.
template <typename Next>
int randomExcludingWith(Next&& next, int lo, int exLo, int exHi, int hi) {
    int value;
    do {
        value = lo + next() % (hi - lo + 1);
    } while (exLo < value && value < exHi);
    return value;
}
// The same with std::rand.
int randomExcluding(int lo, int exLo, int exHi, int hi);

// The distance of two points, the differences squared and summed in single
// precision, the root in double precision.
double pointDistance(float x1, float y1, float z1, float x2, float y2, float z2);

// A value worked out or read in 64 bits (a level file's sums, a number read
// from text) held within the 32-bit range: the nearest end beyond it.
inline int32_t narrow(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Where the rules read the time and random numbers: in the game the SDL tick
// count and std::rand (systemSource, engine/gamestate.h), in tests a source
// they control.
class StepSource {
public:
    virtual ~StepSource() {}
    // Milliseconds since start-up.
    virtual uint32_t ticks() = 0;
    // A non-negative number, like std::rand.
    virtual int random() = 0;
    // randomExcluding with this source's numbers.
    int randomExcluding(int lo, int exLo, int exHi, int hi) {
        return randomExcludingWith([this] { return random(); }, lo, exLo, exHi, hi);
    }
};
