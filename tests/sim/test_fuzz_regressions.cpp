// Every input with which a fuzz target of a file reader once failed, kept as
// a fixture under tests/fixtures/fuzz/<reader>/ with what the game must make
// of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "singleplayer/ghost.h"
#include "support/file_bytes.h"
#include "support/testdir.h"
#include "world/level.h"

namespace {
const std::string fixtureDir = VANTREL_SOURCE_DIR "/tests/fixtures/fuzz/";

std::string fixture(const std::string& name) {
    std::string bytes = vt::readFile(fixtureDir + name);
    EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
    return bytes;
}

bool between(int32_t v, int32_t a, int32_t b) { return (v >= a && v <= b) || (v >= b && v <= a); }

class FuzzRegressions : public EmptyDirTest {
protected:
    void SetUp() override {
        EmptyDirTest::SetUp();
        ::mkdir("maps", 0755);
    }
    void TearDown() override {
        freeGhostBuffers();
        EmptyDirTest::TearDown();
    }
};

// Two samples at the opposite ends of the int range: the replay between them
// must not overflow and must stay on the line from one to the other.
TEST_F(FuzzRegressions, GhostReplayBetweenSamplesFarApart) {
    vt::writeFile("maps/g.gho", fixture("ghost/samples-far-apart.gho"));
    loadGhost("maps/g.slv");
    ASSERT_TRUE(ghostLoaded);
    ASSERT_EQ(ghostCount, 2);
    const GhostSample s0 = ghostSamples[0];
    const GhostSample s1 = ghostSamples[1];
    restartGhostRecording();
    for (int step = 0; step <= 6; ++step) {
        ghostStepBegin();
        if (step == 0) ghostRunStarted();
        ghostAfterMove(true, step == 0, 0, 0, 0);
        SCOPED_TRACE(step);
        EXPECT_TRUE(between(ghostPos.x, s0.x, s1.x));
        EXPECT_TRUE(between(ghostPos.y, s0.y, s1.y));
        EXPECT_TRUE(between(ghostPos.z, s0.z, s1.z));
        if (step == 3) {
            // Half way: the middle of the int range, and of 0 .. 100.
            EXPECT_EQ(ghostPos.x, -1);
            EXPECT_EQ(ghostPos.y, 0);
            EXPECT_EQ(ghostPos.z, 50);
        }
    }
    EXPECT_EQ(ghostPos.x, s1.x);
    EXPECT_EQ(ghostPos.y, s1.y);
    EXPECT_EQ(ghostPos.z, s1.z);
}

}  // namespace

// A block stored at the ends of the int range made the restart, the camera and
// the move overflow. Such a file is no level: the reader refuses it, and the
// time attack keeps its level. The limit sits at 2^29 either way.

namespace {
std::string levelWithValue(int field, int32_t value) {
    int32_t record[16] = {0, 1000, 0, 0, 2000, 100, 2000, 1, 1, 1, 8, 0, 0, 0, 0, 0};
    record[field] = value;
    std::string bytes;
    auto put = [&](int32_t v) { bytes += vt::le32(static_cast<uint32_t>(v)); };
    put(1);
    for (int32_t v : record) put(v);
    return bytes;
}
}  // namespace

TEST_F(FuzzRegressions, LevelValuesBeyondThePlayableReachAreRefused) {
    struct Case {
        int field;
        int32_t value;
        int expected;
    };
    const Case cases[] = {
        {1, INT32_MIN, LevelReadMalformed},
        {1, INT32_MAX, LevelReadMalformed},
        {2, (1 << 29) + 1, LevelReadMalformed},
        {4, -(1 << 29) - 1, LevelReadMalformed},
        {9, INT32_MAX, LevelReadMalformed},
        {14, INT32_MIN, LevelReadMalformed},
        {1, 1 << 29, LevelReadOk},
        {3, -(1 << 29), LevelReadOk},
        {15, INT32_MIN, LevelReadOk},  // the flags are bits, not a position
        {10, INT32_MAX, LevelReadOk},  // a texture outside the table is the kind's own
        {11, 1 << 30, LevelReadOk},
        {0, INT32_MAX, LevelReadOk},  // an unknown kind reads as plain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " value " << c.value);
        vt::writeFile("maps/x.slv", levelWithValue(c.field, c.value));
        LevelObject* slots = nullptr;
        int count = -1;
        EXPECT_EQ(readLevelFile("maps/x.slv", &slots, &count, nullptr), c.expected);
        if (c.expected == LevelReadOk) {
            EXPECT_EQ(count, 1);
        }
        delete[] slots;
    }
}
