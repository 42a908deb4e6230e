// Fuzz target of the record file reader: any "highscore.hsc" gives every
// listed map a usable record, every listed map's stored record survives the
// next save, and what the writer makes of it reads back unchanged.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "common.h"
#include "singleplayer/records.h"

namespace {
// The maps of the list (the names the seed files use).
const char* const listedMaps[] = {"a.slv", "b.slv", "ra-loop.slv", "zed.slv"};
const int listedCount = 4;

struct Expected {
    uint32_t timeMs = NoRecordMs;
    int32_t medal = -1;
    std::string holder = "Trevask";
};

uint64_t little(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

std::string terminated(const uint8_t* p, size_t room) {
    size_t n = 0;
    while (n + 1 < room && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// What every listed map must hold after reading the file: the last whole
// stored record (within the stored count) with its name and the map tag.
std::vector<Expected> expectedRecords(const uint8_t* data, size_t size) {
    std::vector<Expected> expected(listedCount);
    if (size < 4) return expected;
    int32_t count = static_cast<int32_t>(little(data, 4));
    size_t whole = (size - 4) / RecordFileSize;
    for (size_t i = 0; count > 0 && i < static_cast<size_t>(count) && i < whole; ++i) {
        const uint8_t* rec = data + 4 + i * RecordFileSize;
        std::string name = terminated(rec, 64);
        if (static_cast<int64_t>(little(rec + 64, 8)) != MapTag) continue;
        for (int m = 0; m < listedCount; ++m) {
            if (name != listedMaps[m]) continue;
            expected[m].timeMs = static_cast<uint32_t>(little(rec + 72, 4));
            expected[m].medal = static_cast<int32_t>(little(rec + 76, 4));
            expected[m].holder = terminated(rec + 80, 32);
        }
    }
    return expected;
}

void checkList(const std::vector<Expected>& expected, const char* when) {
    fuzz::check(mapCount == listedCount, "the map list changed");
    for (int i = 0; i < mapCount; ++i) {
        const MapRecord& r = mapRecords[i];
        fuzz::check(std::strcmp(r.name, listedMaps[i]) == 0 && r.tag == MapTag, "a map's name or tag changed");
        fuzz::check(std::memchr(r.holder, 0, sizeof r.holder) != nullptr, "a holder without its terminator");
        if (r.recordTimeMs != expected[i].timeMs || r.medal != expected[i].medal || r.holder != expected[i].holder)
            fuzz::fail(when);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterPrivateDir();
    mkdir("maps", 0755);
    for (const char* name : listedMaps) {
        std::string path = std::string("maps/") + name;
        fuzz::writeInput(path.c_str(), reinterpret_cast<const uint8_t*>("level"), 5);
    }
    fuzz::writeInput("maps/s-01.slv", reinterpret_cast<const uint8_t*>("level"), 5);
    fuzz::writeInput("maps/ca-duel.slv", reinterpret_cast<const uint8_t*>("level"), 5);
    if (scanMaps() != listedCount) fuzz::fail("the map folder does not list the four maps");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("highscore.hsc", data, size);
    std::vector<Expected> expected = expectedRecords(data, size);
    loadRecords();
    checkList(expected, "a listed map's stored record was not read");

    saveRecords();
    std::string saved = fuzz::readWhole("highscore.hsc");
    fuzz::check(saved.size() == 4 + static_cast<size_t>(RecordFileSize) * listedCount,
                "the saved file has the wrong size");
    // Scribble over the list: the reload must take everything from the file.
    for (int i = 0; i < mapCount; ++i) {
        mapRecords[i].recordTimeMs = 1;
        mapRecords[i].medal = 7;
        std::strcpy(mapRecords[i].holder, "scribble");
    }
    loadRecords();
    checkList(expected, "a record was lost by the save");
    return 0;
}
