// The level file, the block model, movers, flags and the z-sort.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/level_writer.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"
#include "world/level.h"
#include "world/markers.h"

namespace {

// Each value is packed through vt::le32 after a cast to uint32_t. The cast wraps modulo 2^32, so a
// marker or count below 0 keeps its bits: -1 goes in as 0xFFFFFFFF.
std::string ints(const std::vector<int32_t>& values) {
    std::string out;
    for (int32_t v : values) out += vt::le32(static_cast<uint32_t>(v));
    return out;
}

// One record: kind then the fifteen stored block fields.
std::vector<int32_t> record(int kind, int base) {
    std::vector<int32_t> r{kind};
    // Element i holds base + i, so a value tells its field: record(4, 50) has 51 at index 1, which
    // the reader puts in x.
    for (int i = 1; i < 16; i++) r.push_back(base + i);
    return r;
}

// Glues a header and its records into one run of values. {-1, 1, 2, 3, 1} and one record make 5 +
// 16 = 21 values, 84 bytes as a file.
std::vector<int32_t> join(std::vector<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One file and what reading it must give. The count and the medals are compared after an accepted
// read, the reason after a refused one.
struct FileCase {
    const char* name;
    std::string bytes;
    // Sets the read option and also the word expected in the message: "played" for play, "loaded"
    // for the editor.
    bool forPlay;
    int result;
    int count;
    MedalTimes medals;
    const char* reason;  // of a refusal, as standard error gives it
};

// The tests below use bare file names and count on starting without them: missing.slv must not be
// there, nor over.slv before the refused write.
class LevelFileTest : public EmptyDirTest {};

// Two layouts are accepted: -1, three medal times and the count, or the count alone with medals of
// 0. Only -1 picks the first, so a leading -7 is a count and refused as negative.
TEST_F(LevelFileTest, ByteLayoutFixtures) {
    const std::vector<int32_t> r0 = record(3, 100), r1 = record(9, 200), r2 = record(1, 300);
    std::vector<int32_t> far = record(0, 0);
    // One past the limit is the nearest value to be refused. The good r0 stands before it in the
    // file, so one bad record must refuse the whole level.
    far[2] = LevelCoordinateLimit + 1;  // its y
    // The reasons also fix the order of the checks. A count of 0x7fffffff with one record must be
    // reported as over the block bound, not as too short, so the bound comes before the size.
    // "record cut short" keeps 60 of the 64 bytes of a record.
    const FileCase cases[] = {
        {"header form",
         ints(join({{-1, 65000, 70000, 80000, 2}, r0, r1})),
         true,
         LevelReadOk,
         2,
         {65000, 70000, 80000},
         ""},
        {"count first (3)", ints(join({{3}, r0, r1, r2})), true, LevelReadOk, 3, {0, 0, 0}, ""},
        {"count -7 in the header",
         ints(join({{-1, 1, 2, 3, -7}, r0})),
         true,
         LevelReadMalformed,
         0,
         {},
         "its count of blocks is negative"},
        {"count -7 first", ints(join({{-7}, r0})), true, LevelReadMalformed, 0, {}, "its count of blocks is negative"},
        {"count 5, 2 records",
         ints(join({{-1, 1, 2, 3, 5}, r0, r1})),
         true,
         LevelReadMalformed,
         0,
         {},
         "it is too short for its 5 blocks"},
        {"count 5 first, 2 records",
         ints(join({{5}, r0, r1})),
         true,
         LevelReadMalformed,
         0,
         {},
         "it is too short for its 5 blocks"},
        {"record cut short",
         ints(join({{-1, 1, 2, 3, 1}})) + ints(r0).substr(0, 60),
         true,
         LevelReadMalformed,
         0,
         {},
         "it is too short for its 1 block"},
        {"huge count",
         ints(join({{-1, 1, 2, 3, 0x7fffffff}, r0})),
         true,
         LevelReadMalformed,
         0,
         {},
         "it holds more than 32768 blocks"},
        {"empty file", "", true, LevelReadMalformed, 0, {}, "it is empty"},
        {"empty file in the editor", "", false, LevelReadMalformed, 0, {}, "it is empty"},
        {"three bytes",
         std::string("\x01\x00\x00", 3),
         true,
         LevelReadMalformed,
         0,
         {},
         "it is too short for its header"},
        {"header cut short", ints({-1, 1, 2}), true, LevelReadMalformed, 0, {}, "it is too short for its header"},
        {"a block beyond 2^29",
         ints(join({{2}, r0, far})),
         true,
         LevelReadMalformed,
         0,
         {},
         "a position, size, tile count or end point lies beyond 2^29"},
        {"count 0 for play", ints({-1, 1, 2, 3, 0}), true, LevelReadEmpty, 0, {}, "it holds no block"},
        {"count 0 in the editor", ints({-1, 1, 2, 3, 0}), false, LevelReadOk, 0, {1, 2, 3}, ""},
        {"bytes after the records", ints(join({{1}, r0, {77, 78}})), true, LevelReadOk, 1, {0, 0, 0}, ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        vt::writeFile("level.slv", c.bytes);
        LevelObject* slots = nullptr;
        // No read can give -99, so the check after a refusal shows whether the reader touched the
        // caller's count.
        int count = -99;
        MedalTimes medals{-5, -5, -5};
        LevelReadOptions options;
        options.forPlay = c.forPlay;
        // GoogleTest allows one stderr capture at a time. GetCapturedStderr ends this one, so it
        // has to come before the continue below.
        testing::internal::CaptureStderr();
        int result = readLevelFile("level.slv", &slots, &count, &medals, options);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result);
        if (result != LevelReadOk) {
            // The whole text is compared, full stop and newline included: "Error: level.slv can't
            // be played: it is empty." for the empty file.
            EXPECT_EQ(said, std::string("Error: level.slv can't be ") + (c.forPlay ? "played: " : "loaded: ") +
                                c.reason + ".\n");
            // A refusal leaves both outputs as the caller set them, so this path has nothing to
            // free.
            EXPECT_EQ(slots, nullptr);
            EXPECT_EQ(count, -99);
            continue;
        }
        EXPECT_EQ(said, "");
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(medals.goldMs, c.medals.goldMs);
        EXPECT_EQ(medals.silverMs, c.medals.silverMs);
        EXPECT_EQ(medals.bronzeMs, c.medals.bronzeMs);
        freeLevel(slots, count);
    }
    LevelObject* slots = nullptr;
    int count = 0;
    testing::internal::CaptureStderr();
    // The medal pointer may be null when the caller doesn't want the times. A missing file has its
    // own result and a message without the "Error: " prefix or a newline.
    EXPECT_EQ(readLevelFile("missing.slv", &slots, &count, nullptr), LevelReadMissing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Level not found.");
}

// Files far larger than their records, made sparse so that they take no room:
// nothing beyond the records is read, and a file larger than the largest
// level the format can hold (20 + 64 x (2^31 - 1) bytes) is refused at once.
TEST_F(LevelFileTest, OnlyTheRecordsAreReadAndOversizedFilesAreRefused) {
    // The LL suffix makes the product 64 bits wide: 64 x 2147483647 + 20 = 137438953428, far
    // beyond an int.
    const long long largest = 20 + 64LL * 0x7fffffff;
    struct Case {
        const char* name;
        long long size;
        int result;
    };
    const Case cases[] = {
        {"4 GiB after one record", 4LL << 30, LevelReadOk},
        {"the largest level's size", largest, LevelReadOk},
        {"one byte more than the largest level", largest + 1, LevelReadMalformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is the same valid one-record level in each case, so the file's length alone
        // decides the result.
        vt::writeFile("level.slv", ints(join({{-1, 1, 2, 3, 1}, record(2, 0)})));
        // truncate lengthens the file with zero bytes. GTEST_SKIP returns from the whole test, so
        // a file system that can't take one size also leaves out the cases after it.
        if (truncate("level.slv", static_cast<off_t>(c.size)) != 0) GTEST_SKIP() << "no sparse file of this size";
        LevelObject* slots = nullptr;
        int count = 0;
        EXPECT_EQ(readLevelFile("level.slv", &slots, &count, nullptr), c.result);
        if (c.result == LevelReadOk) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(slots[0].kind, 2);
        }
        // The refused case comes here too, with slots still null and count 0.
        freeLevel(slots, count);
    }
    std::remove("level.slv");
}

TEST_F(LevelFileTest, EveryReaderTakesUpToTheBlockBoundAndNoMore) {
    // Whole files of that many records: only the count decides.
    const struct {
        int count;
        int result;
    } cases[] = {{MaxLevelBlocks, LevelReadOk}, {MaxLevelBlocks + 1, LevelReadMalformed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string bytes = vt::laneLevelBytes(c.count);
        vt::writeFile("header.slv", bytes);
        // The first 16 bytes are the -1 and the three times, four bytes each. What is left starts
        // with the count, and the same records follow.
        vt::writeFile("plain.slv", bytes.substr(16));  // the count first, no medal times
        for (const char* path : {"header.slv", "plain.slv"}) {
            for (bool forPlay : {true, false}) {
                LevelReadOptions options;
                options.forPlay = forPlay;
                LevelObject* slots = nullptr;
                int count = 0;
                EXPECT_EQ(readLevelFile(path, &slots, &count, nullptr, options), c.result) << path;
                // A refused read doesn't write count, so the 0 set above has to remain.
                EXPECT_EQ(count, c.result == LevelReadOk ? c.count : 0);
                freeLevel(slots, count);
                // Asks for twice as many pointers as records. It is set after the array read,
                // which keeps the default.
                options.slotsPerRecord = 2;
                LevelObject** pointers = nullptr;
                // The array read above used the same variable; without the reset its value could
                // pass for this read's result.
                count = 0;
                EXPECT_EQ(readLevelFile(path, &pointers, &count, nullptr, options), c.result) << path;
                if (c.result != LevelReadOk) {
                    EXPECT_EQ(pointers, nullptr);
                }
                // The length to free is that of the pointer array, two per record, while count
                // holds the records alone. After a refusal it is 0 with a null pointer.
                freeLevelPointers(pointers, 2 * count);
            }
        }
    }
    // The writer makes no file the readers would refuse.
    std::vector<LevelObject> slots(static_cast<size_t>(MaxLevelBlocks) + 1);
    // One array serves both writes below. The views differ only in their count, so the one extra
    // block is what makes the first write fail.
    for (LevelObject& s : slots) s.block = new Block(Vec3{0, 0, 0}, Vec3{600, 500, 600}, 0, Vec3{1, 1, 1});
    EXPECT_FALSE(writeLevelFile("over.slv", LevelView(slots.data(), MaxLevelBlocks + 1), MedalTimes()));
    // The refusal has to come before the file is made: a failed write leaves nothing behind under
    // that name.
    EXPECT_FALSE(vt::fileExists("over.slv"));
    EXPECT_TRUE(writeLevelFile("at.slv", LevelView(slots.data(), MaxLevelBlocks), MedalTimes()));
}

TEST_F(LevelFileTest, AFileThatCantBeReadIsNotALevel) {
    // Each entry brings a shell command that puts something unreadable at level.slv, and the
    // reason the reader must then print.
    for (const vt::UnreadableFile& c : vt::unreadableFiles("level.slv", false)) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vt::run(c.make), 0);
        LevelObject* slots = nullptr;
        int count = 0;
        testing::internal::CaptureStderr();
        // Unreadable is kept apart from missing and malformed. The message promises that no save
        // replaces such a file, so a caller has to be able to tell it from one that isn't there.
        EXPECT_EQ(readLevelFile("level.slv", &slots, &count, nullptr), LevelReadUnreadable);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: level.slv can't be read (" + c.reason + ") - it is not used, and no save replaces it.\n");
        EXPECT_EQ(slots, nullptr);
        ASSERT_EQ(vt::run("rm -rf level.slv"), 0);
        // With the name gone the same call must report a missing level. This also shows that the
        // next case starts from nothing.
        EXPECT_EQ(readLevelFile("level.slv", &slots, &count, nullptr), LevelReadMissing);
    }
}

TEST_F(LevelFileTest, EveryFieldAtItsOffset) {
    // Textures must be in range to be kept, so they get in-range values.
    std::vector<int32_t> r{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 8, 21, 22, 23, 24, 25};
    for (bool header : {true, false}) {
        SCOPED_TRACE(header ? "header form" : "count first");
        // The records start at byte 20 after the long header and at byte 4 after the bare count.
        // All sixteen values in r differ, so two swapped fields can't pass unseen.
        std::vector<int32_t> head = header ? std::vector<int32_t>{-1, 1, 2, 3, 1} : std::vector<int32_t>{1};
        vt::writeFile("level.slv", ints(join({head, r})));
        LevelObject* slots = nullptr;
        int count = 0;
        LevelReadOptions editor;
        // A read for play sets up the movers and may change moving and movePeriod. The editor's
        // read doesn't, so the constructor's values can be checked below.
        editor.forPlay = false;
        // An ASSERT rather than an EXPECT: after a failed read slots is null and the lines below
        // would dereference it.
        ASSERT_EQ(readLevelFile("level.slv", &slots, &count, nullptr, editor), LevelReadOk);
        ASSERT_EQ(count, 1);
        const LevelObject& s = slots[0];
        const Block& b = *s.block;
        EXPECT_EQ(s.kind, 10);
        EXPECT_EQ(s.itemTimer, 0);
        // The block's fields in file order. Field i is compared with r[i + 1], because r[0] is the
        // kind, which is kept in the slot and not in the block.
        const int fields[15] = {b.x,      b.y,           b.z,          b.sizeX, b.sizeY, b.sizeZ, b.tilesX, b.tilesY,
                                b.tilesZ, b.sideTexture, b.topTexture, b.endX,  b.endY,  b.endZ,  b.flags};
        for (int i = 0; i < 15; i++) EXPECT_EQ(fields[i], r[i + 1]) << "field " << i;
        // The run-time fields keep the constructor's values.
        EXPECT_EQ(b.changedType, 0);
        EXPECT_EQ(b.changeTimer, 0);
        EXPECT_EQ(b.movePeriod, 0);
        EXPECT_EQ(b.moving, -1);
        EXPECT_EQ(b.pulsePhase, 0.0f);
        EXPECT_EQ(b.moveCounter, 0);
        freeLevel(slots, count);
    }
}

TEST_F(LevelFileTest, KindsAndTexturesOutOfRange) {
    // The kind is corrected first, then each texture on its own. Kind 99 with 40/40 becomes kind 0
    // and takes that kind's 8/0; kind 5 with 38/-1 takes 8/5. Both ends of the range, 0 and 37,
    // are kept as stored.
    struct Case {
        int kind, side, top;
        int wantKind, wantSide, wantTop;
    } cases[] = {
        {12, 8, 1, 0, 8, 1},  // unknown kind: read as Plain, its textures kept
        {-1, 8, 1, 0, 8, 1},
        {5, 38, -1, 5, 8, 5},  // textures outside 0..37: the kind's own
        {6, -1, 38, 6, 6, 6},
        {99, 40, 40, 0, 8, 0},
        {5, 1 << 30, 1 << 30, 5, 8, 5},  // beyond every bound of positions: still the kind's own
        {3, INT32_MIN, INT32_MAX, 3, 8, 3},
        {10, 8, 21, 10, 8, 21},  // stored textures win over the kind's
        {11, 0, 37, 11, 0, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " textures " << c.side << "/" << c.top);
        std::vector<int32_t> r{c.kind, 1000, 0, 0, 1000, 500, 1000, 1, 1, 1, c.side, c.top, 0, 0, 0, 0};
        vt::writeFile("level.slv", ints(join({{-1, 0, 0, 0, 1}, r})));
        LevelObject* slots = nullptr;
        int count = 0;
        // No value in the table refuses the level: an odd kind or texture is replaced, where a
        // position beyond its limit would be an error.
        ASSERT_EQ(readLevelFile("level.slv", &slots, &count, nullptr), LevelReadOk);
        EXPECT_EQ(slots[0].kind, c.wantKind);
        EXPECT_EQ(slots[0].block->sideTexture, c.wantSide);
        EXPECT_EQ(slots[0].block->topTexture, c.wantTop);
        freeLevel(slots, count);
    }
}

TEST_F(LevelFileTest, PointerFormLeavesRoomForAMirroredHalf) {
    vt::writeFile("level.slv", ints(join({{-1, 5, 6, 7, 2}, record(2, 0), record(4, 50)})));
    LevelObject** slots = nullptr;
    int count = 0;
    MedalTimes medals;
    LevelReadOptions options;
    // Two pointers for each record: two records give four, of which the reader fills the first two
    // and sets the rest to null.
    options.slotsPerRecord = 2;
    ASSERT_EQ(readLevelFile("level.slv", &slots, &count, &medals, options), LevelReadOk);
    // count is the number of records read, not the length of the pointer array.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(medals.goldMs, 5);
    EXPECT_EQ(slots[0]->kind, 2);
    EXPECT_EQ(slots[1]->kind, 4);
    EXPECT_EQ(slots[1]->block->x, 51);
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(slots[3], nullptr);
    // Takes the array's full length, 4, and not count. It also sets the caller's pointer to null,
    // as the next line checks.
    freeLevelPointers(slots, 4);
    EXPECT_EQ(slots, nullptr);
}

TEST_F(LevelFileTest, ReadingSetsUpMoversForPlayOnly) {
    using namespace BlockFlag;
    const int movePeriod2 = setPeriod(Move, 2);
    // The two records differ in z and in their last flag: Start runs from the beginning, Touch
    // waits for a landing.
    std::vector<int32_t> start{0, 1000, 0, 0, 1000, 500, 1000, 1, 1, 1, 8, 0, 3000, 0, 0, movePeriod2 | Start};
    std::vector<int32_t> touch{0, 1000, 0, 10, 1000, 500, 1000, 1, 1, 1, 8, 0, 3000, 0, 0, movePeriod2 | Touch};
    vt::writeFile("level.slv", ints(join({{2}, start, touch})));
    LevelObject* slots = nullptr;
    int count = 0;
    ASSERT_EQ(readLevelFile("level.slv", &slots, &count, nullptr), LevelReadOk);
    // moving is -1 for a mover that runs from the start and 0 for one that stands still until
    // something starts it.
    EXPECT_EQ(slots[0].block->moving, -1);
    EXPECT_EQ(slots[0].block->movePeriod, 2);
    EXPECT_EQ(slots[1].block->moving, 0);
    EXPECT_EQ(slots[1].block->movePeriod, 2);
    freeLevel(slots, count);
    LevelReadOptions editor;
    editor.forPlay = false;
    ASSERT_EQ(readLevelFile("level.slv", &slots, &count, nullptr, editor), LevelReadOk);
    // In the editor both fields keep the constructor's values, though the flags hold period 2. The
    // -1 moves nothing here: with movePeriod 0 the block stays at its stored position.
    EXPECT_EQ(slots[1].block->moving, -1);
    EXPECT_EQ(slots[1].block->movePeriod, 0);
    freeLevel(slots, count);
}

TEST_F(LevelFileTest, WriteAndReadBack) {
    LevelObject slots[2];
    slots[0].kind = 7;
    slots[0].block = new Block(Vec3{1000, 200, 0}, Vec3{2000, 500, 3000}, 7, Vec3{2, 1, 3});
    // PowerupItem is bit 31, so these flags are a negative int; the comparison after reading shows
    // that the sign bit gets through the file.
    slots[0].block->flags = BlockFlag::PowerupItem | BlockFlag::Link;
    slots[0].block->endX = -4;
    slots[1].kind = 2;
    slots[1].block = new Block(Vec3{-5, -6, 3000}, Vec3{7, 8, 9}, 2, Vec3{1, 1, 1});
    MedalTimes medals{11, 22, 33};
    ASSERT_TRUE(writeLevelFile("out.slv", LevelView(slots, 2), medals));
    // The writer uses the long header, 20 bytes, then 64 for each block: 148 here.
    EXPECT_EQ(vt::readFile("out.slv").size(), 20u + 64u * 2u);
    LevelObject* read = nullptr;
    int count = 0;
    MedalTimes back;
    ASSERT_EQ(readLevelFile("out.slv", &read, &count, &back), LevelReadOk);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(back.silverMs, 22);
    EXPECT_EQ(read[0].kind, 7);
    // 15 is the top texture of kind 7. The constructor put it in the block, and the file stores it
    // like any other field.
    EXPECT_EQ(read[0].block->topTexture, 15);
    EXPECT_EQ(read[0].block->flags, slots[0].block->flags);
    EXPECT_EQ(read[0].block->endX, -4);
    EXPECT_EQ(read[1].block->y, -6);
    EXPECT_EQ(read[1].block->sizeZ, 9);
    freeLevel(read, count);
    // An empty level writes no file.
    EXPECT_FALSE(writeLevelFile("empty.slv", LevelView(slots, 0), medals));
    EXPECT_FALSE(vt::fileExists("empty.slv"));
}

TEST(Block, ConstructorTakesTheKindsTextures) {
    for (int kind = 0; kind < BlockKind::Count; kind++) {
        Block b(Vec3{1, 2, 3}, Vec3{4, 5, 6}, kind, Vec3{7, 8, 9});
        EXPECT_EQ(b.sideTexture, blockKindTextures[kind].sideTexture);
        EXPECT_EQ(b.topTexture, blockKindTextures[kind].topTexture);
        EXPECT_EQ(b.moving, -1);
        // The nine arguments are 1 to 9, which add up to 45; a field left unset would change the
        // sum.
        EXPECT_EQ(b.x + b.y + b.z + b.sizeX + b.sizeY + b.sizeZ + b.tilesX + b.tilesY + b.tilesZ, 45);
    }
    // The loop above compares the constructor with the table, so an error in the table would pass
    // there. These fixed pairs pin the table itself.
    const KindTextures expected[12] = {{8, 0}, {8, 1},  {8, 2},  {8, 3},  {8, 4},   {8, 5},
                                       {6, 6}, {8, 15}, {8, 20}, {8, 21}, {26, 26}, {8, 37}};
    for (int kind = 0; kind < 12; kind++) {
        EXPECT_EQ(blockKindTextures[kind].sideTexture, expected[kind].sideTexture);
        EXPECT_EQ(blockKindTextures[kind].topTexture, expected[kind].topTexture);
    }
}

// A block at 1000, 0, 0 with its period and counter set directly, without flags or setUpMover, so
// that the position is tested by itself.
Block mover(int period, int counter, Vec3 end) {
    Block b(Vec3{1000, 0, 0}, Vec3{100, 100, 100}, 0, Vec3{1, 1, 1});
    b.endX = end.x;
    b.endY = end.y;
    b.endZ = end.z;
    b.movePeriod = period;
    b.moveCounter = counter;
    return b;
}

TEST(Mover, PositionTable) {
    // One way takes 50 x period steps. With period 2 and counter 25 the share is 25 / 100, so x is
    // 1000 + 0.25 x 2000 = 1500; counter 175 is 1.75 ways, a quarter from the start again. The
    // offset is truncated, not the sum: 1000 - 1.5 must give 999, where truncating 998.5 would
    // give 998.
    struct Case {
        int period, counter;
        Vec3 end, want;
    } cases[] = {
        {2, 0, {3000, 1000, 400}, {1000, 0, 0}},        // counter 0: stored position
        {2, 25, {3000, 1000, 400}, {1500, 250, 100}},   // a quarter of the way
        {2, 50, {3000, 1000, 400}, {2000, 500, 200}},   // half way out
        {2, 175, {3000, 1000, 400}, {1500, 250, 100}},  // three quarters back
        {2, 100, {3000, 1000, 400}, {3000, 1000, 400}},
        {2, 150, {3000, 1000, 400}, {2000, 500, 200}},  // half way back
        {2, 1000, {3000, 1000, 400}, {1000, 0, 0}},     // five round trips: at the start
        {0, 150, {3000, 1000, 400}, {1000, 0, 0}},      // not a mover
        {2, 50, {997, 0, 0}, {999, 0, 0}},              // -3 x 0.5 truncates toward zero: -1
        {1, 25, {-3, 0, 0}, {499, 0, 0}},               // -1003 x 0.5 = -501.5 -> -501
        {31, 3100, {5000, 0, 0}, {1000, 0, 0}},         // phase 2 exactly: at the stored position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " counter " << c.counter);
        Vec3 p = moverPosition(mover(c.period, c.counter, c.end));
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.z, c.want.z);
    }
}

TEST(Mover, FarApartValuesDoNotOverflow) {
    // Counter 50 at period 1 is the full way out. The two ends lie 4294967294 apart, more than an
    // int holds, so the difference has to be taken in a wider type.
    Block b = mover(1, 50, Vec3{2147483647, -2147483647, 0});
    b.x = -2147483647;
    b.y = 2147483647;
    Vec3 p = moverPosition(b);
    // These bounds ask only that the block comes out near its end point and on the right side; the
    // exact value is left open for rounding.
    EXPECT_GT(p.x, 2000000000);
    EXPECT_LT(p.y, -2000000000);
}

TEST(Mover, SetUpTable) {
    using namespace BlockFlag;
    // The two results follow separate rules. The period is taken from the flags only with Move set
    // and endX not 0, and is 0 otherwise. moving follows Start alone: -1 with it, 0 without, even
    // for a block that never moves.
    struct Case {
        const char* name;
        int endX, flags;
        int wantPeriod, wantMoving;
    } cases[] = {
        {"move, period 2, start", 3000, setPeriod(Move | Start, 2), 2, -1},
        {"move, period 2, no start", 3000, setPeriod(Move, 2), 2, 0},
        {"move but endX 0 never moves", 0, setPeriod(Move | Start, 2), 0, -1},
        {"period without move", 3000, setPeriod(Start, 5), 0, -1},
        {"touch mover", -3000, setPeriod(Move | Touch | MoveOnce, 31), 31, 0},
        {"plain block", 0, 0, 0, 0},
        {"bit 31 and move", 500, setPeriod(Move | PowerupItem, 4), 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor leaves moving at -1, so each expected 0 shows that setUpMover wrote it.
        Block b(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 0, Vec3{1, 1, 1});
        b.endX = c.endX;
        b.flags = c.flags;
        setUpMover(b);
        EXPECT_EQ(b.movePeriod, c.wantPeriod);
        EXPECT_EQ(b.moving, c.wantMoving);
    }
}

TEST(Flags, FieldsDecodeWithAndWithoutBit31) {
    using namespace BlockFlag;
    // The period has 5 bits from bit 6, the link 13 from bit 11 and the target 3 from bit 24. With
    // bit 31 set the int is negative and a right shift would bring in ones, so each field must be
    // masked: all bits on gives 31, 8191 and 7, not -1.
    struct Case {
        int flags, period, link, target;
    } cases[] = {
        {static_cast<int>(0x80000000u | (17u << 6) | (8191u << 11) | (7u << 24)), 17, 8191, 7},
        {static_cast<int>(0xFFFFFFFFu), 31, 8191, 7},
        {static_cast<int>(0x80000000u | (3u << 11)), 0, 3, 0},
        {(2 << 6) | (5 << 11) | (4 << 24), 2, 5, 4},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        EXPECT_EQ(period(c.flags), c.period);
        EXPECT_EQ(linkIndex(c.flags), c.link);
        EXPECT_EQ(changeTarget(c.flags), c.target);
    }
    int f = PowerupItem | Link | Checkpoint;
    EXPECT_LT(f, 0);
    // Each setter works on the result of the one before, so the checks below also show that no
    // field spills into its neighbours or the single flags.
    f = setPeriod(f, 9);
    f = setLinkIndex(f, 4000);
    f = setChangeTarget(f, 6);
    EXPECT_EQ(period(f), 9);
    EXPECT_EQ(linkIndex(f), 4000);
    EXPECT_EQ(changeTarget(f), 6);
    EXPECT_TRUE(has(f, PowerupItem));
    EXPECT_TRUE(has(f, Checkpoint));
    EXPECT_TRUE(has(f, Link));
    EXPECT_FALSE(has(f, Launcher));
    // Replacing one field leaves the others.
    f = setLinkIndex(f, 1);
    EXPECT_EQ(period(f), 9);
    EXPECT_EQ(changeTarget(f), 6);
    // Still negative: bit 31 has come through all four setter calls.
    EXPECT_LT(f, 0);
}

// The exchange sort exactly as saving describes it, renumbering at each swap.
void referenceSort(std::vector<int>& z, std::vector<int>& flags) {
    int n = static_cast<int>(z.size());
    for (int i = 0; i < n - 1; i++)
        for (int j = i + 1; j < n; j++) {
            // Equal values are not swapped. This decides how ties come out, and the tested sort
            // has to agree.
            if (z[i] <= z[j]) continue;
            for (int k = 0; k < n; k++) {
                // A block without the Link flag may still hold an index; it means nothing and is
                // left as it is.
                if (!BlockFlag::has(flags[k], BlockFlag::Link)) continue;
                int l = BlockFlag::linkIndex(flags[k]);
                // Links to i now point to j and the other way round. l was read before the change,
                // so one link isn't turned back by the second test.
                if (l == i) flags[k] = BlockFlag::setLinkIndex(flags[k], j);
                else if (l == j) flags[k] = BlockFlag::setLinkIndex(flags[k], i);
            }
            std::swap(z[i], z[j]);
            std::swap(flags[i], flags[j]);
        }
}

TEST(LevelSort, SavingExampleAndTies) {
    LevelObject slots[3];
    const int zs[3] = {500, 100, 300};
    for (int i = 0; i < 3; i++) {
        slots[i].kind = i;
        slots[i].block = new Block(Vec3{0, 0, zs[i]}, Vec3{1, 1, 1}, 0, Vec3{1, 1, 1});
    }
    // The block with z 500 links to slot 2, the one with z 300. Swapping slots 0 and 1 leaves the
    // link alone; swapping 1 and 2 turns it into 1, where the z 300 block ends up.
    slots[0].block->flags = BlockFlag::setLinkIndex(BlockFlag::Link, 2);
    sortLevelByZ(LevelView(slots, 3));
    EXPECT_EQ(slots[0].block->z, 100);
    EXPECT_EQ(slots[1].block->z, 300);
    EXPECT_EQ(slots[2].block->z, 500);
    EXPECT_EQ(slots[2].kind, 0);
    EXPECT_EQ(BlockFlag::linkIndex(slots[2].block->flags), 1);

    // A, B, C with z 300, 300, 100 come out C, B, A (pointer shape).
    LevelObject* p[3];
    // A is compared with B and stays, then changes places with C, which puts it behind B. A stable
    // sort would give C, A, B, so it can't stand in for this one.
    const int tz[3] = {300, 300, 100};
    for (int i = 0; i < 3; i++) {
        p[i] = new LevelObject;
        p[i]->kind = i;
        p[i]->block = new Block(Vec3{0, 0, tz[i]}, Vec3{1, 1, 1}, 0, Vec3{1, 1, 1});
    }
    // The sort moves the pointers inside p, so the two objects are remembered here and compared by
    // address afterwards.
    LevelObject* a = p[0];
    LevelObject* c = p[2];
    sortLevelByZ(LevelView(p, 3));
    EXPECT_EQ(p[0], c);
    EXPECT_EQ(p[1]->kind, 1);
    EXPECT_EQ(p[2], a);
    for (LevelObject* s : p) delete s;
}

TEST(LevelSort, MatchesTheSwapBySwapRenumbering) {
    // A fixed seed: each run tests the same 200 levels, and a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; round++) {
        int n = 1 + static_cast<int>(random() % 12);
        std::vector<int> z(n), flags(n);
        std::vector<LevelObject*> p(n);
        for (int i = 0; i < n; i++) {
            // Six possible values for up to 12 blocks make ties common, the case where sorts
            // differ most easily.
            z[i] = static_cast<int>(random() % 6) * 100;
            int f = static_cast<int>(random() & 0xF8000000u);  // markers, sometimes bit 31
            if (random() % 3) f |= BlockFlag::Link;
            // Links sometimes point past the end; those must stay as they are.
            f = BlockFlag::setLinkIndex(f, static_cast<int>(random() % (n + 2)));
            flags[i] = f;
            p[i] = new LevelObject;
            p[i]->block = new Block(Vec3{0, 0, z[i]}, Vec3{1, 1, 1}, 0, Vec3{1, 1, 1});
            p[i]->block->flags = f;
        }
        // The reference sorts the plain numbers and sortLevelByZ the blocks built from them. They
        // share no data, so the comparison below is between two separate results.
        referenceSort(z, flags);
        sortLevelByZ(LevelView(p.data(), n));
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(p[i]->block->z, z[i]);
            EXPECT_EQ(p[i]->block->flags, flags[i]) << "round " << round << " slot " << i;
        }
        for (LevelObject* s : p) delete s;
    }
}

TEST(LevelView, BothShapesServeTheSameSlots) {
    LevelObject array[2];
    array[0].kind = 4;
    array[1].kind = 9;
    // The pointers stand in reverse order, so b[1] is array[0] with kind 4: the view follows the
    // pointers and not the memory behind them.
    LevelObject* pointers[2] = {&array[1], &array[0]};
    LevelView a(array, 2), b(pointers, 2), none;
    EXPECT_EQ(a.count(), 2);
    EXPECT_EQ(a[1].kind, 9);
    EXPECT_EQ(b[1].kind, 4);
    // slot gives null for an index outside the level on either side, so a caller can test the
    // result instead of the index.
    EXPECT_EQ(a.slot(2), nullptr);
    EXPECT_EQ(b.slot(-1), nullptr);
    // The slot exists but was never given a block, so null here means an empty slot, not a wrong
    // index.
    EXPECT_EQ(a.block(0), nullptr);
    EXPECT_FALSE(a.contains(2));
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.slot(0), nullptr);
    // A negative count is taken as 0, so loops up to count() don't run.
    EXPECT_EQ(LevelView(array, -3).count(), 0);
}

TEST(BlockDrawing, DetailLevelTable) {
    // Beyond 50000 a block is plain, whatever the setting. Up to 25000 settings 2 and 3 give
    // rounded edges, or bevelled ones when simple is set; setting 1 stays bevelled up to 50000 and
    // setting 0 plain throughout. Both bounds belong to the nearer side, and a distance below 0
    // counts as near.
    struct Case {
        int details, distance;
        bool simple;
        int level;
    } cases[] = {
        {0, 0, false, DetailPlain},        {0, -5000, false, DetailPlain},     {1, 0, false, DetailBevelled},
        {1, 50000, false, DetailBevelled}, {1, 50001, false, DetailPlain},     {1, -100000, false, DetailBevelled},
        {2, 25000, false, DetailRounded},  {2, 25001, false, DetailBevelled},  {2, 50000, false, DetailBevelled},
        {2, 50001, false, DetailPlain},    {2, -100000, false, DetailRounded}, {2, 0, true, DetailBevelled},
        {2, 60000, true, DetailPlain},     {3, 25000, false, DetailRounded},   {3, 25001, false, DetailBevelled},
        {3, 50001, false, DetailPlain},    {3, -1, true, DetailBevelled},      {0, 0, true, DetailPlain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blockDetailLevel(c.details, c.distance, c.simple), c.level)
            << "details " << c.details << " distance " << c.distance << " simple " << c.simple;
    }
}

TEST(BlockDrawing, ChangedBlockTextures) {
    // The changed kind's row is used only while changeTimer is above 0 and changedType is in the
    // table: timer 1 with type 8 gives 8/20, timer -3 keeps the block's own. Stored textures out
    // of range give 8/0, the row of kind 0.
    struct Case {
        int side, top, changeTimer, changedType;
        int wantSide, wantTop;
    } cases[] = {
        {26, 26, 99999999, 1, 8, 1},                      // switched on: the changed kind's row
        {26, 26, 0, 1, 26, 26},                           // off: its own
        {8, 21, 0, 0, 8, 21},        {8, 0, 5, 6, 6, 6},  // a castle power-up count
        {8, 0, -3, 6, 8, 0},         {8, 0, 1, 8, 8, 20},
        {3, 4, 1, 40, 3, 4},   // a changed kind outside the table: its own
        {99, -2, 0, 0, 8, 0},  // stored textures outside 0..37 never index the table
    };
    for (const Case& c : cases) {
        Block b(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 0, Vec3{1, 1, 1});
        b.sideTexture = c.side;
        b.topTexture = c.top;
        b.changeTimer = c.changeTimer;
        b.changedType = c.changedType;
        KindTextures t = blockDrawTextures(b);
        EXPECT_EQ(t.sideTexture, c.wantSide) << c.side << "/" << c.top << " timer " << c.changeTimer;
        EXPECT_EQ(t.topTexture, c.wantTop) << c.side << "/" << c.top << " timer " << c.changeTimer;
    }
}

TEST(BlockDrawing, PulseShade) {
    // The shade is 0.45 plus the distance of the phase from 1: darkest in the middle of the cycle
    // and the same at 0 and 2, so the wrap doesn't show as a jump. Phase 0.5 gives 0.5 + 0.45 =
    // 0.95.
    EXPECT_FLOAT_EQ(hurtPulseShade(1.0f), 0.45f);
    EXPECT_FLOAT_EQ(hurtPulseShade(0.0f), 1.45f);
    EXPECT_FLOAT_EQ(hurtPulseShade(2.0f), 1.45f);
    EXPECT_FLOAT_EQ(hurtPulseShade(0.5f), 0.95f);
    EXPECT_FLOAT_EQ(hurtPulseShade(1.5f), 0.95f);
}

TEST(Markers, GateAngleTable) {
    // The angle is 0 from 4000 ahead, grows to 90 at 0, and stays there until 8000 behind, where
    // it drops to 0. Fractions go up: 3999 ahead is 0.0225 degrees and gives 1.
    struct Case {
        int ahead, angle;
    } cases[] = {
        {4000, 0}, {3999, 1}, {2000, 45}, {1, 90}, {0, 90}, {-4000, 90}, {-7999, 90}, {-8000, 0}, {100000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gateAngle(50000 + c.ahead, 50000), c.angle) << c.ahead << " ahead";
        // The same distances around a negative position: only the difference of the two arguments
        // counts.
        EXPECT_EQ(gateAngle(-3000 + c.ahead, -3000), c.angle) << c.ahead << " ahead";
    }
    // The difference is 4294967294; wrapped to 32 bits it would be -2, just behind, and give 90
    // instead of 0.
    EXPECT_EQ(gateAngle(2147483647, -2147483647), 0);
    EXPECT_EQ(gateAngle(-2147483647, 2147483647), 0);
}

}  // namespace
