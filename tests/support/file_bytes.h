// The bytes of the game's files as tests write them, field by field and
// apart from the game's own writers: little-endian words, and one record of
// "highscore.hsc".
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace vt {

inline std::string le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}
inline std::string le64(uint64_t v) {
    std::string s;
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// One record of "highscore.hsc": the map's name in 64 bytes, the tag, the
// record time, the medal and the holder's name in 32 bytes (both cut to
// their field, the rest zeros).
inline std::string storedRecord(const std::string& name, int64_t tag, uint32_t ms, int32_t medal,
                                const std::string& holder) {
    std::string r(112, '\0');
    std::memcpy(&r[0], name.data(), std::min<size_t>(name.size(), 64));
    r.replace(64, 8, le64(static_cast<uint64_t>(tag)));
    r.replace(72, 4, le32(ms));
    r.replace(76, 4, le32(static_cast<uint32_t>(medal)));
    std::memcpy(&r[80], holder.data(), std::min<size_t>(holder.size(), 32));
    return r;
}

}  // namespace vt
