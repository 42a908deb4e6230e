// Writes small level files for tests: blocks given by kind, place, size and
// optionally flags and end point, in the order given (which must be
// ascending z).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "world/level.h"

namespace vt {

struct BlockSpec {
    int kind, x, y, z, sizeX, sizeY, sizeZ;
    int flags = 0;
    Vec3 end = {0, 0, 0};
};

// The level of these blocks as path (e.g. "maps/ra-test.slv").
inline void writeLevel(const std::string& path, const std::vector<BlockSpec>& specs) {
    std::vector<LevelObject> slots(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        const BlockSpec& s = specs[i];
        slots[i].kind = s.kind;
        slots[i].block = new Block(Vec3{s.x, s.y, s.z}, Vec3{s.sizeX, s.sizeY, s.sizeZ}, s.kind, Vec3{1, 1, 1});
        slots[i].block->flags = s.flags;
        slots[i].block->endX = s.end.x;
        slots[i].block->endY = s.end.y;
        slots[i].block->endZ = s.end.z;
    }
    ASSERT_TRUE(writeLevelFile(path.c_str(), LevelView(slots.data(), static_cast<int>(slots.size())), MedalTimes()));
}

// The bytes of a level file (with the medal header) of count plain blocks
// along a lane, 1000 apart, written field by field: also for a count the
// game's writer refuses.
inline std::string laneLevelBytes(int count) {
    std::string out;
    for (int32_t v : {-1, 0, 0, 0, count}) out += le32(static_cast<uint32_t>(v));
    out.reserve(20 + 64 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        for (int32_t v : {0, 1500, 0, 1000 * i, 3000, 500, 1000, 1, 1, 1, 8, 0, 0, 0, 0, 0})
            out += le32(static_cast<uint32_t>(v));
    return out;
}

// The level as "maps/<name>".
inline void writeMap(const std::string& name, const std::vector<BlockSpec>& specs) {
    writeLevel("maps/" + name, specs);
}

}  // namespace vt
