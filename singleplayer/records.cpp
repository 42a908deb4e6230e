#include "singleplayer/records.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/platform.h"
#include "engine/savefile.h"
#include "singleplayer/ghost.h"

MapRecord* mapRecords = nullptr;
int32_t mapCount = 0;
int32_t mapListTop = 0;
int32_t selectedMap = 0;

namespace {
const char* const RecordFile = "highscore.hsc";
const char* const DefaultHolder = "Trevask";

void copyName(char* dest, const char* source) {
    std::strncpy(dest, source, MapNameChars);
    dest[MapNameChars] = 0;
}

// The records that a failed save held back, by map name.
std::map<std::string, MapRecord>& heldRecords() {
    static std::map<std::string, MapRecord> held;
    return held;
}

std::string levelPathOf(const std::string& name) { return "maps/" + name; }
}  // namespace

bool isTimeAttackMap(const char* name) {
    if (!std::strstr(name, ".slv")) return false;
    if (std::strncmp(name, "ca-", 3) == 0) return false;
    if (std::strncmp(name, "s-", 2) == 0) return false;
    return true;
}

bool listedNameFits(const char* folder, const std::string& name, size_t longest) {
    if (name.size() <= longest) return true;
    static std::set<std::string> said;
    char line[512];
    std::snprintf(line, sizeof line, "Error: %s%s is not listed: its name is longer than %zu characters.\n", folder,
                  name.c_str(), longest);
    if (said.insert(line).second) std::fputs(line, stderr);
    return false;
}

bool mapNameBefore(const char* a, const char* b) {
    for (int k = 0;; ++k) {
        if (b[k] == 0) return false;  // b is a (or an equal) prefix of a, or both end
        if (a[k] == 0) return true;   // a is a prefix of b
        signed char ca = static_cast<signed char>(a[k]);
        signed char cb = static_cast<signed char>(b[k]);
        if (ca != cb) return ca < cb;
    }
}

namespace {
// A time-attack map whose name the list (and highscore.hsc) can hold.
bool listedMap(const std::string& name) {
    return isTimeAttackMap(name.c_str()) && listedNameFits("maps/", name, MapNameChars);
}
}  // namespace

int scanMaps() {
    std::vector<std::string> first;
    int counted = 0;
    if (listDirectory("maps/", first)) {
        for (const std::string& name : first)
            if (listedMap(name)) ++counted;
    }
    delete[] mapRecords;
    mapRecords = new MapRecord[counted > 0 ? counted : 1];
    std::memset(mapRecords, 0, sizeof(MapRecord) * static_cast<size_t>(counted > 0 ? counted : 1));

    // The folder is read again; only the names actually copied are listed,
    // so a folder that shrank in between leaves no empty record behind.
    int filled = 0;
    std::vector<std::string> second;
    if (counted > 0 && listDirectory("maps/", second)) {
        for (const std::string& name : second) {
            if (filled >= counted) break;
            if (!listedMap(name)) continue;
            copyName(mapRecords[filled].name, name.c_str());
            mapRecords[filled].tag = MapTag;
            ++filled;
        }
    }
    mapCount = filled;

    // Only names are set yet, so moving the names moves the records.
    sortNames(mapRecords, mapCount);
    return mapCount;
}

namespace {
void giveDefaultRecords() {
    for (int i = 0; i < mapCount; ++i) {
        std::memset(mapRecords[i].holder, 0, sizeof mapRecords[i].holder);
        std::strcpy(mapRecords[i].holder, DefaultHolder);
        mapRecords[i].recordTimeMs = NoRecordMs;
        mapRecords[i].medal = -1;
    }
}

// The records of the file of size bytes (read up to its last whole record)
// applied to the listed maps.
void applyRecords(FILE* f, long long size) {
    unsigned char header[4];
    if (size < 4 || std::fread(header, 1, 4, f) != 4) return;
    int32_t count = static_cast<int32_t>(getLe32(header));
    // Every stored record is read, but never more than the file holds.
    long long whole = (size - 4) / RecordFileSize;
    if (count > whole) count = static_cast<int32_t>(whole);
    unsigned char rec[RecordFileSize];
    for (int32_t i = 0; i < count; ++i) {
        if (std::fread(rec, 1, RecordFileSize, f) != static_cast<size_t>(RecordFileSize)) break;
        char name[64];
        std::memcpy(name, rec, 64);
        name[63] = 0;
        int64_t tag = static_cast<int64_t>(getLe64(rec + 64));
        for (int m = 0; m < mapCount; ++m) {
            if (std::strcmp(mapRecords[m].name, name) != 0 || mapRecords[m].tag != tag) continue;
            mapRecords[m].recordTimeMs = getLe32(rec + 72);
            mapRecords[m].medal = static_cast<int32_t>(getLe32(rec + 76));
            std::memcpy(mapRecords[m].holder, rec + 80, 32);
            mapRecords[m].holder[31] = 0;  // drawn and formatted: always terminated
            break;
        }
    }
}

// The held records over those of the file: a held record is the player's
// newest, unless the file holds a faster one by now.
void applyHeldRecords() {
    for (int m = 0; m < mapCount; ++m) {
        const auto held = heldRecords().find(mapRecords[m].name);
        if (held == heldRecords().end() || held->second.tag != mapRecords[m].tag) continue;
        if (held->second.recordTimeMs < mapRecords[m].recordTimeMs) {
            mapRecords[m] = held->second;
        } else {
            dropHeldGhost(levelPathOf(held->first).c_str());
            heldRecords().erase(held);
        }
    }
}
}  // namespace

void loadRecords() {
    giveDefaultRecords();
    FILE* f = openToRead(RecordFile, "rb", nullptr);
    if (f) {
        const long long size = fileSize(f);
        applyRecords(f, size);
        // A file whose size or bytes could not be read gives no records at all.
        if (!closeRead(f, RecordFile, size < 0)) giveDefaultRecords();
    }
    applyHeldRecords();
}

bool saveRecords() {
    std::vector<unsigned char> bytes(4 + static_cast<size_t>(mapCount > 0 ? mapCount : 0) * RecordFileSize, 0);
    putLe32(bytes.data(), static_cast<uint32_t>(mapCount));
    for (int i = 0; i < mapCount; ++i) {
        unsigned char* rec = bytes.data() + 4 + static_cast<size_t>(i) * RecordFileSize;
        std::memcpy(rec, mapRecords[i].name, 64);
        putLe64(rec + 64, static_cast<uint64_t>(mapRecords[i].tag));
        putLe32(rec + 72, mapRecords[i].recordTimeMs);
        putLe32(rec + 76, static_cast<uint32_t>(mapRecords[i].medal));
        std::memcpy(rec + 80, mapRecords[i].holder, 32);
    }
    if (!saveWhole(RecordFile, bytes.data(), bytes.size())) return false;
    // The held records of listed maps are in the file now, and their ghosts
    // go with them.
    for (int i = 0; i < mapCount; ++i) {
        if (heldRecords().erase(mapRecords[i].name) == 0) continue;
        writeHeldGhost(levelPathOf(mapRecords[i].name).c_str());
    }
    return true;
}

bool saveNewRecord() {
    const MapRecord* record = selectedRecord();
    char level[80];
    if (!record || !selectedMapPath(level, sizeof level)) return false;
    // This run's ghost takes the place of one held before.
    dropHeldGhost(level);
    if (!saveRecords()) {
        heldRecords()[record->name] = *record;
        holdGhostFor(level);
        return false;
    }
    saveGhostFor(level);
    return true;
}

void freeMapRecords() {
    delete[] mapRecords;
    mapRecords = nullptr;
    mapCount = 0;
    heldRecords().clear();
    dropHeldGhosts();
}

void clampMapSelection() {
    if (selectedMap > mapCount - 1) selectedMap = mapCount - 1;
    if (selectedMap < 0) selectedMap = 0;
    if (mapListTop > selectedMap) mapListTop = selectedMap;
    if (mapListTop < 0) mapListTop = 0;
}

MapRecord* selectedRecord() {
    if (!mapRecords || selectedMap < 0 || selectedMap >= mapCount) return nullptr;
    return &mapRecords[selectedMap];
}

bool selectedMapPath(char* out, size_t size) {
    const MapRecord* record = selectedRecord();
    if (size > 0) out[0] = 0;
    if (!record) return false;
    std::snprintf(out, size, "maps/%s", record->name);
    return true;
}

TimeParts splitTime(uint32_t ms) {
    TimeParts p;
    p.minutes = ms / 60000u;
    p.seconds = ms / 1000u % 60u;
    p.hundredths = ms % 1000u / 10u;
    return p;
}

bool saveGhost() {
    char level[80];
    return selectedMapPath(level, sizeof level) && saveGhostFor(level);
}
