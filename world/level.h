// Levels: the level file ".slv", the level view and the z-sort.
#pragma once
#include <vector>

#include "world/block.h"

// The medal time limits of a level file in ms (0: unset).
struct MedalTimes {
    int goldMs = 0;
    int silverMs = 0;
    int bronzeMs = 0;
};

// One view of a level that serves both shapes a mode keeps: an array of
// count slots, or an array of count pointers to slots. Links are slot indices
// and are checked against count() (contains).
class LevelView {
public:
    LevelView() = default;
    LevelView(LevelObject* slots, int count) : array_(slots), count_(slots && count > 0 ? count : 0) {}
    LevelView(LevelObject** slots, int count) : pointers_(slots), count_(slots && count > 0 ? count : 0) {}

    int count() const { return count_; }
    bool contains(int index) const { return index >= 0 && index < count_; }
    // Slot i, for 0 <= i < count() (in the pointer shape, what the array holds).
    LevelObject& operator[](int i) const { return array_ ? array_[i] : *pointers_[i]; }
    // Slot i, or null when i is outside 0..count()-1 (or its pointer is null).
    LevelObject* slot(int i) const {
        if (!contains(i)) return nullptr;
        return array_ ? &array_[i] : pointers_[i];
    }
    // The block of slot i, or null.
    Block* block(int i) const {
        LevelObject* s = slot(i);
        return s ? s->block : nullptr;
    }
    // Exchanges slots i and j: their contents in the array shape, their
    // pointers in the pointer shape. Does nothing outside the view.
    void exchange(int i, int j) const;
    // The array the view shows (slots or pointers), null for an empty view.
    const void* storage() const {
        if (count_ == 0) return nullptr;
        return array_ ? static_cast<const void*>(array_) : static_cast<const void*>(pointers_);
    }

private:
    LevelObject* array_ = nullptr;
    LevelObject** pointers_ = nullptr;
    int count_ = 0;
};

// Positions, sizes, tile counts and end points of a level lie within
// -2^29 .. 2^29: a file with a value beyond is not a level, and a mode that
// builds blocks of its own (the castle attack's mirrored half) keeps to the
// same limit.
const int LevelCoordinateLimit = 1 << 29;

// The most blocks a level file may hold: four times the largest level the
// benchmark generates (8,000 blocks), over a thousand times the largest
// shipped one (28). A count beyond is refused before anything is allocated,
// by every reader: a file of a million copies of one block would hold every
// frame for minutes.
const int MaxLevelBlocks = 32768;

// The outcome of reading a level file.
enum LevelReadResult {
    LevelReadOk = 0,
    LevelReadMissing = -1,    // there is no such file
    LevelReadMalformed = -2,  // a negative count or one beyond MaxLevelBlocks, a file too
                              // short for its count, or a position, size, tile count or end
                              // point beyond 2^29
    LevelReadEmpty = -3,      // count 0 where a level to play was asked for
    LevelReadUnreadable = -4  // the file is there but can't be read (openToRead)
};

// Options of the shared reading steps.
struct LevelReadOptions {
    // Game modes: apply setUpMover to every block and refuse a level of count 0
    // (LevelReadEmpty). The editor leaves this false.
    bool forPlay = true;
    // The pointer form allocates count x slotsPerRecord pointers; the first
    // count point at the read slots, the rest are null (the castle attack
    // fills its mirrored half there).
    int slotsPerRecord = 1;
};

// Reads a level file of either form (header -1 with medal times, or the
// count first). On LevelReadOk, *slots is a new array of *count slots (free
// with freeLevel) and *medals holds the times (0 without a header); on any
// other result nothing is allocated and the outputs are unchanged. A kind
// outside 0..11 is read as Plain; a texture outside 0..37 is replaced by the
// kind's texture. The caller frees its previous level itself. A refusal is
// said on standard error: a missing file "Level not found." (no line break),
// one that can't be read as openToRead says it, and any other with its
// reason (reportUnusableLevel).
int readLevelFile(const char* path, LevelObject** slots, int* count, MedalTimes* medals,
                  const LevelReadOptions& options = LevelReadOptions());
// The same into an array of pointers to slots allocated one by one (free with
// freeLevelPointers).
int readLevelFile(const char* path, LevelObject*** slots, int* count, MedalTimes* medals,
                  const LevelReadOptions& options = LevelReadOptions());

// One line on standard error for a level file that is there but is refused:
// "Error: <path> can't be played: <reason>." (the editor's load: "can't be
// loaded"), at every refusal.
void reportUnusableLevel(const char* path, bool forPlay, const char* reason);

// Frees a level of either shape (and through the slots their blocks) and sets
// the pointer to null and the count to 0. length is the pointer array's
// length (null pointers are skipped).
void freeLevel(LevelObject*& slots, int& count);
void freeLevelPointers(LevelObject**& slots, int length);

// Tells the mode levels (world/modelevel.h) that the slots at storage were
// freed or sorted, so that a mode that keeps using them without setting its
// level again is caught. Called by freeLevel, freeLevelPointers and
// sortLevelByZ; does nothing in release builds.
void levelStorageChanged(const void* storage, bool freed);

// Sorts the slots by their blocks' z, ascending, with the exchange sort that
// renumbers links: before slots i and j are exchanged, every block with Link
// whose link index is i gets j, and one whose link index is j gets i. Equal z
// never exchange. Used when a level is saved and for mirrored maps.
void sortLevelByZ(const LevelView& level);
// Where sortLevelByZ puts each slot: element k is the new index of slot k.
std::vector<int> zSortPlaces(const LevelView& level);
// A link that the link field (slots 0..8191) could not hold once the level is
// sorted by z: the slot beyond 8191 that the sort would move a linked block
// to; -1 when every link fits.
int linkBeyondFieldAfterSort(const LevelView& level);

// The 64-byte record of one slot and the header, as written to ".slv" files
// (little-endian, field by field), whole or not at all (saveWhole). Returns
// false when nothing was written: also for an empty level and for one of more
// than MaxLevelBlocks.
bool writeLevelFile(const char* path, const LevelView& level, const MedalTimes& medals);

// Where the walks over a level need to begin, so that a step and a frame cost
// the same on a long level as on a short one. Built from the blocks' stored
// places, sizes and mover ends (build again after any of them change); the
// walks themselves are unchanged, they only leave out slots that could not
// give anything.
class LevelIndex {
public:
    // No level: nothing to walk.
    void clear();
    // With leaveOut false the index leaves nothing out: every walk covers the
    // whole level, as a reference for the indexed walks.
    void build(const LevelView& level, bool leaveOut = true);
    // Built with leaveOut (the walks may begin where it says).
    bool built() const { return built_; }

    // The first slot from which a contact scan at craft z must walk: every
    // slot before it holds a block that lies, wherever it can move, wholly
    // more than 155 behind z, so collideBlock gives None for it and changes
    // nothing. 0 when not built.
    int firstScanSlot(long long craftZ) const;
    // The last slot from which a walk toward the start must begin when it
    // draws blocks that start before limitZ: every later slot holds a block
    // that starts at limitZ or beyond and has no negative depth (so it cannot
    // stop such a walk either) or has no block. count - 1 when not built.
    int lastSlotStartingBefore(long long limitZ) const;

    // The slots of movers (movePeriod not 0) and of Hurt blocks, in level
    // order: the only ones the world step changes (a block that never moves
    // keeps its counter at 0).
    const std::vector<int>& movers() const { return movers_; }
    const std::vector<int>& hurtSlots() const { return hurt_; }

private:
    bool built_ = false;
    int count_ = 0;
    std::vector<long long> reachEnd_;  // prefix maximum of the farthest end a block can take
    std::vector<long long> startMin_;  // suffix minimum of the stored near edges
    std::vector<int> movers_;
    std::vector<int> hurt_;
};
