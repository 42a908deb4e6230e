// Level files ".slv": reading, writing, and the z-sort with link renumbering.
#include "world/level.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/savefile.h"

namespace {

const int RecordValues = 16;
const int RecordBytes = RecordValues * 4;

int32_t readInt(const unsigned char* p) { return static_cast<int32_t>(getLe32(p)); }

// The parsed header: where the records start and how many there are.
struct Header {
    int count = 0;
    size_t recordStart = 0;
    MedalTimes medals;
};

const size_t HeaderBytes = 20;
// The largest file the format can hold: the header form and as many records
// as a count can name.
const unsigned long long LargestLevelFile = HeaderBytes + static_cast<unsigned long long>(RecordBytes) * INT32_MAX;

// bytes: the first bytes of a file of fileBytes bytes (all of them, or the
// first HeaderBytes). The file's size has 64 bits: size_t may have 32. why
// takes the reason of a refusal.
int parseHeader(const std::vector<unsigned char>& bytes, uint64_t fileBytes, Header& header, std::string& why) {
    if (fileBytes == 0) {
        why = "it is empty";
        return LevelReadMalformed;
    }
    why = "it is too short for its header";
    if (fileBytes < 4) return LevelReadMalformed;
    int first = readInt(bytes.data());
    if (first == -1) {
        if (fileBytes < HeaderBytes) return LevelReadMalformed;
        header.medals.goldMs = readInt(bytes.data() + 4);
        header.medals.silverMs = readInt(bytes.data() + 8);
        header.medals.bronzeMs = readInt(bytes.data() + 12);
        header.count = readInt(bytes.data() + 16);
        header.recordStart = HeaderBytes;
    } else {
        header.count = first;
        header.recordStart = 4;
    }
    // More blocks than any level has is refused before anything is allocated.
    if (header.count < 0) {
        why = "its count of blocks is negative";
        return LevelReadMalformed;
    }
    if (header.count > MaxLevelBlocks) {
        why = "it holds more than " + std::to_string(MaxLevelBlocks) + " blocks";
        return LevelReadMalformed;
    }
    // The file must hold every record before anything is allocated.
    uint64_t needed = static_cast<uint64_t>(header.count) * RecordBytes;
    if (needed > fileBytes - header.recordStart) {
        why = "it is too short for its " + std::to_string(header.count) + (header.count == 1 ? " block" : " blocks");
        return LevelReadMalformed;
    }
    return LevelReadOk;
}

// Reads the header and the records its count names into bytes; the bytes
// after the last record are never read. A file larger than the largest level,
// or one whose size can't be told, is refused before anything is read.
int readLevelBytes(FILE* f, std::vector<unsigned char>& bytes, Header& header, std::string& why) {
    const long long size = fileSize(f);
    why = "its size can't be told";
    if (size < 0) return LevelReadMalformed;
    why = "it is larger than any level can be";
    if (static_cast<unsigned long long>(size) > LargestLevelFile) return LevelReadMalformed;
    const uint64_t fileBytes = static_cast<uint64_t>(size);
    bytes.resize(static_cast<size_t>(std::min<uint64_t>(fileBytes, HeaderBytes)));
    why = "it ended while it was read";
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) return LevelReadMalformed;
    int result = parseHeader(bytes, fileBytes, header, why);
    if (result != LevelReadOk) return result;
    const size_t have = bytes.size();
    const size_t end = header.recordStart + static_cast<size_t>(header.count) * RecordBytes;
    bytes.resize(end);
    why = "it ended while it was read";
    if (end > have && std::fread(bytes.data() + have, 1, end - have, f) != end - have) return LevelReadMalformed;
    return LevelReadOk;
}

// Fills one slot from its record: a new block whose stored fields are all
// overwritten, the run-time fields kept from the constructor.
void fillSlot(LevelObject& slot, const unsigned char* record, bool forPlay) {
    int v[RecordValues];
    for (int i = 0; i < RecordValues; i++) v[i] = readInt(record + 4 * i);
    int kind = BlockKind::valid(v[0]) ? v[0] : BlockKind::Plain;
    Block* b = new Block(Vec3{0, 0, 0}, Vec3{0, 0, 0}, kind, Vec3{1, 1, 1});
    slot.itemTimer = 0;
    slot.kind = kind;
    b->x = v[1];
    b->y = v[2];
    b->z = v[3];
    b->sizeX = v[4];
    b->sizeY = v[5];
    b->sizeZ = v[6];
    b->tilesX = v[7];
    b->tilesY = v[8];
    b->tilesZ = v[9];
    b->sideTexture = validTextureIndex(v[10]) ? v[10] : blockKindTextures[kind].sideTexture;
    b->topTexture = validTextureIndex(v[11]) ? v[11] : blockKindTextures[kind].topTexture;
    b->endX = v[12];
    b->endY = v[13];
    b->endZ = v[14];
    b->flags = v[15];
    if (forPlay) setUpMover(*b);
    slot.block = b;
}

// Positions, sizes, tile counts and end points far beyond any course would
// overflow the game's arithmetic (a block's centre, the camera behind the
// craft, the move): such a file is not a level. The two textures are left
// out: one outside the table falls back to the kind's own.
const int32_t CoordinateLimit = LevelCoordinateLimit;
const int SideTextureValue = 10, TopTextureValue = 11;

bool valuesInRange(const std::vector<unsigned char>& bytes, const Header& header) {
    for (int i = 0; i < header.count; i++) {
        const unsigned char* record = bytes.data() + header.recordStart + static_cast<size_t>(i) * RecordBytes;
        for (int k = 1; k <= 14; k++) {
            if (k == SideTextureValue || k == TopTextureValue) continue;
            int32_t v = readInt(record + 4 * k);
            if (v > CoordinateLimit || v < -CoordinateLimit) return false;
        }
    }
    return true;
}

int readUnreported(const char* path, const LevelReadOptions& options, std::vector<unsigned char>& bytes, Header& header,
                   std::string& why) {
    ReadOutcome outcome = ReadOutcome::Missing;
    FILE* f = path ? openToRead(path, "rb", &outcome) : nullptr;
    if (!f) return outcome == ReadOutcome::Unreadable ? LevelReadUnreadable : LevelReadMissing;
    int result = readLevelBytes(f, bytes, header, why);
    if (!closeRead(f, path)) return LevelReadUnreadable;
    if (result != LevelReadOk) return result;
    if (!valuesInRange(bytes, header)) {
        why = "a position, size, tile count or end point lies beyond 2^29";
        return LevelReadMalformed;
    }
    if (options.forPlay && header.count == 0) {
        why = "it holds no block";
        return LevelReadEmpty;
    }
    return LevelReadOk;
}

// The shared reading steps, and what a refusal says on standard error: a
// missing level "Level not found."; one that can't be read what openToRead
// says (once); any other its reason.
int readChecked(const char* path, const LevelReadOptions& options, std::vector<unsigned char>& bytes, Header& header) {
    std::string why;
    const int result = readUnreported(path, options, bytes, header, why);
    if (result == LevelReadMissing) std::fputs("Level not found.", stderr);
    if (result == LevelReadMalformed || result == LevelReadEmpty)
        reportUnusableLevel(path, options.forPlay, why.c_str());
    return result;
}

void putInt(std::vector<unsigned char>& bytes, int32_t value) {
    unsigned char b[4];
    putLe32(b, static_cast<uint32_t>(value));
    bytes.insert(bytes.end(), b, b + 4);
}

}  // namespace

void reportUnusableLevel(const char* path, bool forPlay, const char* reason) {
    std::fprintf(stderr, "Error: %s can't be %s: %s.\n", path ? path : "", forPlay ? "played" : "loaded", reason);
}

void LevelView::exchange(int i, int j) const {
    if (!contains(i) || !contains(j) || i == j) return;
    if (array_) {
        swapSlots(array_[i], array_[j]);
    } else {
        LevelObject* t = pointers_[i];
        pointers_[i] = pointers_[j];
        pointers_[j] = t;
    }
}

int readLevelFile(const char* path, LevelObject** slots, int* count, MedalTimes* medals,
                  const LevelReadOptions& options) {
    std::vector<unsigned char> bytes;
    Header header;
    int result = readChecked(path, options, bytes, header);
    if (result != LevelReadOk) return result;
    LevelObject* level = header.count > 0 ? new LevelObject[header.count] : nullptr;
    for (int i = 0; i < header.count; i++)
        fillSlot(level[i], bytes.data() + header.recordStart + static_cast<size_t>(i) * RecordBytes, options.forPlay);
    if (slots) {
        *slots = level;
    } else {
        delete[] level;
    }
    if (count) *count = header.count;
    if (medals) *medals = header.medals;
    return LevelReadOk;
}

int readLevelFile(const char* path, LevelObject*** slots, int* count, MedalTimes* medals,
                  const LevelReadOptions& options) {
    std::vector<unsigned char> bytes;
    Header header;
    int result = readChecked(path, options, bytes, header);
    if (result != LevelReadOk) return result;
    int per = options.slotsPerRecord < 1 ? 1 : options.slotsPerRecord;
    int64_t length = static_cast<int64_t>(header.count) * per;
    if (length > INT_MAX) return LevelReadMalformed;
    LevelObject** level = nullptr;
    if (length > 0) {
        level = new LevelObject*[length];
        for (int64_t i = 0; i < length; i++) level[i] = nullptr;
    }
    for (int i = 0; i < header.count; i++) {
        level[i] = new LevelObject;
        fillSlot(*level[i], bytes.data() + header.recordStart + static_cast<size_t>(i) * RecordBytes, options.forPlay);
    }
    if (slots) {
        *slots = level;
    } else {
        int n = static_cast<int>(length);
        freeLevelPointers(level, n);
    }
    if (count) *count = header.count;
    if (medals) *medals = header.medals;
    return LevelReadOk;
}

void freeLevel(LevelObject*& slots, int& count) {
    levelStorageChanged(slots, true);
    delete[] slots;
    slots = nullptr;
    count = 0;
}

void freeLevelPointers(LevelObject**& slots, int length) {
    levelStorageChanged(slots, true);
    if (slots) {
        for (int i = 0; i < length; i++) delete slots[i];
        delete[] slots;
    }
    slots = nullptr;
}

std::vector<int> zSortPlaces(const LevelView& level) {
    const int n = level.count();
    // The exchange sort run on the z values alone: at[p] is the slot now at
    // place p, pos[k] the place of slot k. A slot without a block never
    // moves past another.
    std::vector<int> pos(static_cast<size_t>(n)), at(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) pos[k] = at[k] = k;
    for (int i = 0; i + 1 < n; i++) {
        for (int j = i + 1; j < n; j++) {
            const Block* a = level.block(at[i]);
            const Block* b = level.block(at[j]);
            if (!a || !b || a->z <= b->z) continue;
            std::swap(at[i], at[j]);
            pos[at[i]] = i;
            pos[at[j]] = j;
        }
    }
    return pos;
}

void sortLevelByZ(const LevelView& level) {
    levelStorageChanged(level.storage(), false);
    const int n = level.count();
    // Renumbering every link at every exchange is the same as following each
    // slot to where it ends: the slots are moved to their places, and the
    // links are rewritten once at the end.
    const std::vector<int> pos = zSortPlaces(level);
    std::vector<int> at(static_cast<size_t>(n)), where(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) at[k] = where[k] = k;
    for (int k = 0; k < n; k++) {
        const int from = where[k], to = pos[k];
        if (from == to) continue;
        level.exchange(from, to);
        const int other = at[to];
        at[to] = k;
        at[from] = other;
        where[k] = to;
        where[other] = from;
    }
    for (int k = 0; k < n; k++) {
        Block* b = level.block(k);
        if (!b || !BlockFlag::has(b->flags, BlockFlag::Link)) continue;
        int link = BlockFlag::linkIndex(b->flags);
        if (link < n) b->flags = BlockFlag::setLinkIndex(b->flags, pos[link]);
    }
}

int linkBeyondFieldAfterSort(const LevelView& level) {
    const int n = level.count();
    if (n <= BlockFlag::MaxLinkIndex + 1) return -1;  // every place fits
    const std::vector<int> pos = zSortPlaces(level);
    for (int k = 0; k < n; k++) {
        const Block* b = level.block(k);
        if (!b || !BlockFlag::has(b->flags, BlockFlag::Link)) continue;
        const int link = BlockFlag::linkIndex(b->flags);
        if (link < n && pos[link] > BlockFlag::MaxLinkIndex) return pos[link];
    }
    return -1;
}

bool writeLevelFile(const char* path, const LevelView& level, const MedalTimes& medals) {
    if (level.count() < 1 || level.count() > MaxLevelBlocks || !path) return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(HeaderBytes + static_cast<size_t>(level.count()) * RecordBytes);
    putInt(bytes, -1);
    putInt(bytes, medals.goldMs);
    putInt(bytes, medals.silverMs);
    putInt(bytes, medals.bronzeMs);
    putInt(bytes, level.count());
    for (int i = 0; i < level.count(); i++) {
        const LevelObject* s = level.slot(i);
        const Block* b = s ? s->block : nullptr;
        Block empty(Vec3{0, 0, 0}, Vec3{0, 0, 0}, 0, Vec3{0, 0, 0});
        if (!b) b = &empty;
        const int values[RecordValues] = {
            s ? s->kind : 0, b->x,      b->y,           b->z,          b->sizeX, b->sizeY, b->sizeZ, b->tilesX,
            b->tilesY,       b->tilesZ, b->sideTexture, b->topTexture, b->endX,  b->endY,  b->endZ,  b->flags};
        for (int v : values) putInt(bytes, v);
    }
    return saveWhole(path, bytes.data(), bytes.size());
}

namespace {
const long long FarBehind = -(1LL << 62);
const long long FarAhead = 1LL << 62;

// The farthest z + sizeZ a slot's block can reach: its stored place, or for
// a mover the farther of its two places, with a margin for the single
// precision of the mover's interpolation.
long long farthestEnd(const LevelObject* slot) {
    if (!slot || !slot->block) return FarBehind;
    const Block& b = *slot->block;
    if (b.sizeZ < 0) return FarAhead;
    long long z = b.z;
    if (b.movePeriod != 0) {
        z = std::max<long long>(b.z, b.endZ) + moverRoundingMargin(static_cast<long long>(b.endZ) - b.z);
    }
    return z + b.sizeZ;
}
}  // namespace

void LevelIndex::clear() {
    built_ = false;
    count_ = 0;
    reachEnd_.clear();
    startMin_.clear();
    movers_.clear();
    hurt_.clear();
}

void LevelIndex::build(const LevelView& level, bool leaveOut) {
    clear();
    count_ = level.count();
    if (!leaveOut) return;
    reachEnd_.resize(static_cast<size_t>(count_));
    startMin_.resize(static_cast<size_t>(count_));
    long long reach = FarBehind;
    for (int i = 0; i < count_; ++i) {
        const LevelObject* slot = level.slot(i);
        reach = std::max(reach, farthestEnd(slot));
        reachEnd_[static_cast<size_t>(i)] = reach;
        const Block* b = slot ? slot->block : nullptr;
        if (b && b->movePeriod != 0) movers_.push_back(i);
        if (b && slot->kind == BlockKind::Hurt) hurt_.push_back(i);
    }
    long long start = FarAhead;
    for (int i = count_ - 1; i >= 0; --i) {
        const Block* b = level.block(i);
        long long key = !b ? FarAhead : b->sizeZ < 0 ? FarBehind : static_cast<long long>(b->z);
        start = std::min(start, key);
        startMin_[static_cast<size_t>(i)] = start;
    }
    built_ = true;
}

int LevelIndex::firstScanSlot(long long craftZ) const {
    if (!built_) return 0;
    // reachEnd_ never falls: the first slot whose prefix reaches craftZ - 155.
    auto it = std::lower_bound(reachEnd_.begin(), reachEnd_.end(), craftZ - 155);
    return static_cast<int>(it - reachEnd_.begin());
}

int LevelIndex::lastSlotStartingBefore(long long limitZ) const {
    if (!built_) return count_ - 1;
    // startMin_ never falls: the slots from the first one at limitZ or beyond
    // all start there.
    auto it = std::lower_bound(startMin_.begin(), startMin_.end(), limitZ);
    return static_cast<int>(it - startMin_.begin()) - 1;
}
