// A source of time and random numbers that a test sets: the tick count it
// is given, and the numbers it is given in turn (then 0).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/utility.h"

namespace vt {
class TestSource : public StepSource {
public:
    uint32_t now = 0;
    std::vector<int> numbers;
    size_t next = 0;

    uint32_t ticks() override { return now; }
    int random() override { return next < numbers.size() ? numbers[next++] : 0; }
};
}  // namespace vt
