// Ghost files, the recording buffer and the playback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <set>
#include <string>

#include "singleplayer/ghost.h"
#include "singleplayer/records.h"
#include "support/file_bytes.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"

namespace {
using vt::le32;
// The layout is a four-byte count followed by twelve bytes for each sample. The count is passed
// apart from the vector so that a file can claim more or fewer samples than it holds; three
// samples with count 3 give 4 + 36 = 40 bytes.
std::string ghostFile(const std::vector<GhostSample>& samples, int32_t count) {
    std::string s = le32(count);
    for (const GhostSample& g : samples) s += le32(g.x) + le32(g.y) + le32(g.z);
    return s;
}

// The ghost code works on globals: the sample and recording buffers, the map records and
// selectedMap. Tests therefore share them, and TearDown frees the buffers and puts the selection
// back to 0 so that a test doesn't start with the recording of the one before.
class Ghosts : public EmptyDirTest {
protected:
    void SetUp() override {
        // The base goes first because "maps" is a relative path and lands in whatever working
        // folder is current at that moment.
        EmptyDirTest::SetUp();
        ::mkdir("maps", 0755);
    }
    void TearDown() override {
        freeGhostBuffers();
        freeMapRecords();
        selectedMap = 0;
        EmptyDirTest::TearDown();
    }
    // One step of the time attack's ghost rules with the craft at (x, y, z).
    void step(bool startStep, int x, int y, int z) {
        // The order is part of the rules: the step begins, a start is announced, and only then is
        // the moved craft handed over. The start flag goes to ghostAfterMove as well, and its
        // first argument is true for a run under way; the playback test passes false there for
        // waiting.
        ghostStepBegin();
        if (startStep) ghostRunStarted();
        ghostAfterMove(true, startStep, x, y, z);
    }
};
}  // namespace

// The mapping has to be one to one. Since "zz.gho.slv" becomes "zz#gho.gho", a name that has
// "#gho" itself needs its '#' doubled to "zz##gho.gho" to stay apart from it.
TEST_F(Ghosts, EveryListedNameHasAGhostOfItsOwnThatNoListShows) {
    struct Case {
        const char* level;
        const char* ghost;
    };
    // Every ".slv" becomes ".gho", the rest stays; a ".gho" the name holds
    // already is written "#gho" and a '#' "##", or the names of the last
    // four would meet in two ghosts.
    const Case cases[] = {{"maps/jump.slv", "maps/jump.gho"},      {"maps/zz.slv", "maps/zz.gho"},
                          {"maps/zz.slv~", "maps/zz.gho~"},        {"maps/zz.slv2", "maps/zz.gho2"},
                          {"maps/zz.slvbak", "maps/zz.ghobak"},    {"maps/ra-hills.slvbak", "maps/ra-hills.ghobak"},
                          {"maps/zz.slv.bak", "maps/zz.gho.bak"},  {"maps/a.b.slv", "maps/a.b.gho"},
                          {"maps/a.c.slv", "maps/a.c.gho"},        {"maps/zz.slv.slv", "maps/zz.gho.gho"},
                          {"maps/zz.gho.slv", "maps/zz#gho.gho"},  {"maps/zz.slv.gho", "maps/zz.gho#gho"},
                          {"maps/zz#gho.slv", "maps/zz##gho.gho"}, {"./maps/jump.slv", "./maps/jump.gho"}};
    // Collects the paths of the whole table: insert() reports false when an earlier level already
    // produced the same ghost.
    std::set<std::string> ghosts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // isTimeAttackMap gets the bare file name, so the folder is cut off after the last slash.
        const std::string name = std::string(c.level).substr(std::string(c.level).find_last_of('/') + 1);
        ASSERT_TRUE(isTimeAttackMap(name.c_str()));  // the map list shows it
        char out[128];
        ASSERT_TRUE(ghostPathFor(c.level, out, sizeof out));
        EXPECT_STREQ(out, c.ghost);
        EXPECT_EQ(std::strstr(out, ".slv"), nullptr);  // no list takes it for a level
        EXPECT_TRUE(ghosts.insert(out).second) << "shares its ghost";
    }
    // Without ".slv" in the file name there is no ghost: it would be the
    // file itself, or share one.
    char out[128];
    // Three ways to have no ".slv" in the file name: no dot at all, ".slv" in the folder's name
    // only, and dots with other endings.
    EXPECT_FALSE(ghostPathFor("maps/noextension", out, sizeof out));
    EXPECT_FALSE(ghostPathFor("maps.slv/noextension", out, sizeof out));
    EXPECT_FALSE(ghostPathFor("maps/a.b.c", out, sizeof out));
    // The buffer was never initialised here, so the empty string has to come from the refused call
    // itself.
    EXPECT_STREQ(out, "");
    // "maps/jump.gho" needs 14 bytes with its terminator. A path cut to 8 would name some other
    // file, so the call must refuse.
    char tiny[8];
    EXPECT_FALSE(ghostPathFor("maps/jump.slv", tiny, sizeof tiny));
}

TEST_F(Ghosts, TwoMapsOfOneStemKeepTheirOwnGhosts) {
    struct Case {
        const char* first;
        const char* second;
    };
    // Two maps that agree up to their last dot, and a map with its backup.
    const Case cases[] = {{"a.b.slv", "a.c.slv"}, {"zz.slv", "zz.slv~"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Starting from an empty folder keeps the ghosts and levels of the previous pair out of
        // the count of two.
        ASSERT_EQ(vt::run("rm -rf maps && mkdir maps"), 0);
        vt::writeFile(std::string("maps/") + c.first, "x");
        vt::writeFile(std::string("maps/") + c.second, "x");
        ASSERT_EQ(scanMaps(), 2);
        const std::string levels[] = {std::string("maps/") + c.first, std::string("maps/") + c.second};
        // A record run on each: the first along x, the second along z; the
        // second has no ghost before its own record.
        for (int map : {0, 1}) {
            selectedMap = map;
            // The rest relies on the list's order: index 0 must be the first name of the pair, or
            // the runs would be recorded under the wrong map.
            ASSERT_STREQ(mapRecords[map].name, map == 0 ? c.first : c.second);
            // For the second map this is the real check: if both names led to one ghost, the file
            // just saved for the first would load here.
            loadGhost(levels[map].c_str());
            EXPECT_FALSE(ghostLoaded);
            restartGhostRecording();
            step(true, 0, 150, 0);
            // Sampling happens on the start step and then on every sixth step, so twelve more
            // steps give samples at 0, 6 and 12: three in all, the last at 10 * 12 = 120.
            for (int s = 1; s <= 12; ++s) step(false, map == 0 ? 10 * s : 0, 150, map == 1 ? 10 * s : 0);
            ASSERT_TRUE(saveGhost());
        }
        EXPECT_EQ(scanMaps(), 2);  // the ghosts are no maps
        for (int map : {0, 1}) {
            loadGhost(levels[map].c_str());
            ASSERT_TRUE(ghostLoaded);
            ASSERT_EQ(ghostCount, 3);
            // The axis that holds 120 tells which run the file came from.
            EXPECT_EQ(ghostSamples[2].x, map == 0 ? 120 : 0);
            EXPECT_EQ(ghostSamples[2].z, map == 0 ? 0 : 120);
        }
    }
}

// A sample falls on steps 0, 6, 12 and so on up to 96, which makes 17; steps 97 to 100 add none.
// The file is 4 + 17 * 12 = 208 bytes.
TEST_F(Ghosts, HundredStepRunSavesSeventeenSamples) {
    vt::writeFile("maps/jump.slv", "x");
    scanMaps();
    selectedMap = 0;
    restartGhostRecording();
    step(true, 0, 150, 510);
    for (int s = 1; s <= 100; ++s) step(false, 0, 150, 500 + 10 * s);
    saveGhost();
    std::string bytes = vt::readFile("maps/jump.gho");
    ASSERT_EQ(bytes.size(), 208u);
    EXPECT_EQ(bytes.substr(0, 4), le32(17));
    EXPECT_EQ(bytes.substr(4 + 8, 4), le32(510));                  // sample 0: after the start step
    // Sample 16 starts at 4 + 192 = 196 and its z follows x and y at 204, so these are the last
    // four bytes of the file.
    EXPECT_EQ(bytes.substr(4 + 12 * 16 + 8, 4), le32(500 + 960));  // sample 16: 96 steps in

    loadGhost("maps/jump.slv");
    ASSERT_TRUE(ghostLoaded);
    EXPECT_EQ(ghostCount, 17);
    EXPECT_EQ(ghostSamples[16].z, 1460);
}

// Samples lie six steps apart, so n steps after the start the ghost is n / 6 of the way through
// the list. Three samples last twelve steps, and beyond that the ghost stays on the last one.
TEST_F(Ghosts, PlaybackInterpolatesAndHoldsTheLastSample) {
    vt::writeFile("maps/p.gho", ghostFile({{0, 0, 0}, {60, -7, 600}, {120, 0, 1200}}, 3));
    loadGhost("maps/p.slv");
    ASSERT_TRUE(ghostLoaded);
    restartGhostRecording();
    ghostAfterMove(false, false, 0, 0, 0);  // waiting: at sample 0
    EXPECT_EQ(ghostPos.z, 0);
    step(true, 0, 0, 0);
    step(false, 0, 0, 0);
    EXPECT_EQ(ghostPos.y, -1);  // -7 / 6 truncates toward zero
    step(false, 0, 0, 0);
    step(false, 0, 0, 0);  // three steps after the start step: t = 0.5
    // Halfway between the first two samples: x is 60 / 2 = 30, y is -3.5 cut to -3, z is 600 / 2 =
    // 300. The previous position is that of two steps, 600 * 2 / 6 = 200.
    EXPECT_EQ(ghostPos.x, 30);
    EXPECT_EQ(ghostPos.y, -3);
    EXPECT_EQ(ghostPos.z, 300);
    EXPECT_EQ(ghostPrevPos.z, 200);
    // 23 steps after the start is well past the twelve the samples cover; reading on would leave
    // the array.
    for (int s = 0; s < 20; ++s) step(false, 0, 0, 0);
    EXPECT_EQ(ghostPos.x, 120);
    EXPECT_EQ(ghostPos.z, 1200);
    EXPECT_EQ(interpolateGhost({0, 0, 0}, {10, 20, -10}, 0.5).y, 10);
}

TEST_F(Ghosts, SamplesFarApartInterpolateWithoutOverflow) {
    struct Case {
        int32_t s0, s1;
        double t;
        int32_t expected;
    };
    // The distance between two samples can reach 4294967295, which a 32-bit difference can't hold.
    // The offset is cut toward zero before it is added: a sixth of that distance is 715827882.5,
    // so 715827882 is taken off INT32_MAX. Cutting the sum instead would give one less.
    const Case cases[] = {
        {-2000000000, 2000000000, 0.5, 0},
        {2000000000, -2000000000, 0.5, 0},
        {INT32_MIN, INT32_MAX, 1.0, INT32_MAX},
        {INT32_MAX, INT32_MIN, 1.0 / 6, INT32_MAX - 715827882},
        {0, -7, 1.0 / 6, -1},
    };
    for (const Case& c : cases) {
        GhostSample p = interpolateGhost({c.s0, c.s0, c.s0}, {c.s1, c.s1, c.s1}, c.t);
        EXPECT_EQ(p.x, c.expected) << c.s0 << " to " << c.s1 << " at " << c.t;
        EXPECT_EQ(p.z, c.expected);
    }
}

TEST_F(Ghosts, RecordingGrowsAndStopsAtTheCap) {
    restartGhostRecording();
    EXPECT_EQ(ghostCapacity, 250);
    step(true, 0, 0, 0);
    int samplesDue = 0;
    int s = 0;
    // The test counts the due samples itself, one for each sixth step, and passes 250 to force the
    // first growth.
    while (samplesDue < 252) {
        ++s;
        step(false, s, 0, 0);
        if (s % 6 == 0) ++samplesDue;
    }
    EXPECT_EQ(ghostCapacity, 1000);
    // x equals the step number, so sample i must hold 6 * i. This shows that growing kept the old
    // samples and that 250 and up went into the new space.
    for (int i = 1; i <= 252; ++i) ASSERT_EQ(ghostRecording[i].x, 6 * i) << i;
    while (samplesDue < 8000) {
        ++s;
        step(false, s, 0, 0);
        if (s % 6 == 0) ++samplesDue;
    }
    EXPECT_EQ(ghostCapacity, 7750);
    // The index goes on counting past the cap while nothing more is stored: slot 7749 still has
    // its own sample.
    EXPECT_EQ(ghostIndex, 8000);
    EXPECT_EQ(ghostRecording[7749].x, 6 * 7749);

    vt::writeFile("maps/long.slv", "x");
    scanMaps();
    // The saved count has to come from what is stored, not from the index of 8000, or the write
    // would run past the buffer.
    saveGhost();
    EXPECT_EQ(vt::readFile("maps/long.gho").size(), 4u + 12u * 7750);
}

TEST_F(Ghosts, CorruptFilesAreNotLoaded) {
    const std::vector<GhostSample> two = {{1, 2, 3}, {4, 5, 6}};
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Two samples make 28 bytes. A count of 3 would need 40, the huge count times 12 doesn't fit
    // in 32 bits, and the cut sample is one byte short at 27. The short count gives its length
    // explicitly because a literal with a zero byte would end there.
    const Case cases[] = {
        {"empty file", ""},
        {"short count", std::string("\x02\x00", 2)},
        {"count 0", ghostFile({}, 0)},
        {"negative count", ghostFile(two, -1)},
        {"count beyond the file", ghostFile(two, 3)},
        {"huge count", ghostFile(two, 0x7fffffff)},
        {"cut sample", ghostFile(two, 2).substr(0, 4 + 12 + 11)},
    };
    for (const Case& c : cases) {
        // A good ghost is loaded before each bad one, so the checks below show that old samples
        // are dropped and don't linger.
        vt::writeFile("maps/bad.gho", ghostFile(two, 2));
        loadGhost("maps/bad.slv");
        ASSERT_TRUE(ghostLoaded);
        vt::writeFile("maps/bad.gho", c.bytes);
        loadGhost("maps/bad.slv");
        EXPECT_FALSE(ghostLoaded) << c.what;
        EXPECT_EQ(ghostCount, 0) << c.what;
        EXPECT_EQ(ghostSamples, nullptr) << c.what;
    }
    loadGhost("maps/missing.slv");
    EXPECT_FALSE(ghostLoaded);
    loadGhost("maps/nodot");
    EXPECT_FALSE(ghostLoaded);
    // Extra bytes behind the counted samples do no harm; the count only has to fit into the file.
    vt::writeFile("maps/bad.gho", ghostFile(two, 2) + "trailing");
    loadGhost("maps/bad.slv");
    EXPECT_TRUE(ghostLoaded);
}

TEST_F(Ghosts, SaveWithoutSelectionOrRecordingWritesNothing) {
    saveGhost();  // no maps, no recording
    vt::writeFile("maps/a.slv", "x");
    scanMaps();
    saveGhost();  // no recording yet
    EXPECT_FALSE(vt::fileExists("maps/a.gho"));
}

TEST_F(Ghosts, AGhostThatCantBeReadIsNotUsedNorReplaced) {
    // One recording serves all rounds. It has just its first sample, since no step follows, which
    // is why the saved file is 4 + 12 bytes.
    restartGhostRecording();
    for (const vt::UnreadableFile& c : vt::unreadableFiles("maps/a.gho", false)) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vt::run(c.make), 0);
        testing::internal::CaptureStderr();
        loadGhost("maps/a.slv");
        EXPECT_FALSE(ghostLoaded);
        loadGhost("maps/a.slv");  // every restart reads it again: said once
        EXPECT_FALSE(saveGhostFor("maps/a.slv"));
        // The whole output is compared, so a second message from the repeated load would fail
        // here.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), vt::readRefusedAndKept("maps/a.gho", c.reason));
        EXPECT_TRUE(vt::stillUnreadable("maps/a.gho"));
        // The case may have put something other than a plain file at this path, hence the
        // recursive removal.
        ASSERT_EQ(vt::run("rm -rf maps/a.gho"), 0);
        // The refusal lasts until a load finds the obstacle gone; after this one the save is
        // allowed again.
        loadGhost("maps/a.slv");
        EXPECT_TRUE(saveGhostFor("maps/a.slv"));
        EXPECT_EQ(vt::readFile("maps/a.gho").size(), 4u + 12u);
        ASSERT_EQ(vt::run("rm maps/a.gho"), 0);
    }
}
