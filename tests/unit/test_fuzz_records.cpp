// A malformed or half-written "highscore.hsc" never costs a listed map its
// record: whatever the file holds of a listed map is read, kept by the next
// save and read back after it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "singleplayer/records.h"
#include "support/file_bytes.h"
#include "support/testdir.h"

namespace {
using vt::le32;

// A stored record with the tag 10 unless given.
std::string storedRecord(const std::string& name, uint32_t ms, int32_t medal, const std::string& holder,
                         int64_t tag = 10) {
    return vt::storedRecord(name, tag, ms, medal, holder);
}

struct Kept {
    const char* map;
    uint32_t ms;
    int32_t medal;
    const char* holder;
};

struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<Kept> kept;  // every listed map, in list order
};

Kept noRecord(const char* map) { return {map, 999999u, -1, "Trevask"}; }

class RecordFileSurvival : public EmptyDirTest {
protected:
    void SetUp() override {
        EmptyDirTest::SetUp();
        ::mkdir("maps", 0755);
        for (const char* n : {"a.slv", "b.slv", "c.slv"}) vt::writeFile(std::string("maps/") + n, "x");
        ASSERT_EQ(scanMaps(), 3);
    }
    void TearDown() override {
        freeMapRecords();
        EmptyDirTest::TearDown();
    }
    void expectKept(const std::vector<Kept>& kept) {
        ASSERT_EQ(mapCount, static_cast<int>(kept.size()));
        for (int i = 0; i < mapCount; ++i) {
            SCOPED_TRACE(kept[i].map);
            EXPECT_STREQ(mapRecords[i].name, kept[i].map);
            EXPECT_EQ(mapRecords[i].recordTimeMs, kept[i].ms);
            EXPECT_EQ(mapRecords[i].medal, kept[i].medal);
            EXPECT_STREQ(mapRecords[i].holder, kept[i].holder);
        }
    }
};

TEST_F(RecordFileSurvival, ListedRecordsOutliveABadFileAndTheNextSave) {
    const std::string a = storedRecord("a.slv", 11000, 0, "Ana");
    const std::string b = storedRecord("b.slv", 22000, 1, "Bo");
    const std::string c = storedRecord("c.slv", 33000, 2, "Cy");
    const std::vector<FileCase> cases = {
        {"more records than listed maps, the listed ones at the back",
         le32(6) + storedRecord("gone1.slv", 1, 0, "X") + storedRecord("gone2.slv", 2, 0, "Y") +
             storedRecord("gone3.slv", 3, 0, "Z") + c + a + b,
         {{"a.slv", 11000, 0, "Ana"}, {"b.slv", 22000, 1, "Bo"}, {"c.slv", 33000, 2, "Cy"}}},
        {"half-written: cut inside the third record",
         le32(3) + a + b + c.substr(0, 70),
         {{"a.slv", 11000, 0, "Ana"}, {"b.slv", 22000, 1, "Bo"}, noRecord("c.slv")}},
        {"a count far beyond what the file holds",
         le32(0x7fffffff) + b + c,
         {noRecord("a.slv"), {"b.slv", 22000, 1, "Bo"}, {"c.slv", 33000, 2, "Cy"}}},
        {"garbage records between good ones: a name without terminator, a wrong tag",
         le32(4) + std::string(112, 'a') + a + storedRecord("b.slv", 5, 0, "Tag", 11) + c,
         {{"a.slv", 11000, 0, "Ana"}, noRecord("b.slv"), {"c.slv", 33000, 2, "Cy"}}},
        {"bytes after the last record",
         le32(1) + b + "trailing junk",
         {noRecord("a.slv"), {"b.slv", 22000, 1, "Bo"}, noRecord("c.slv")}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        vt::writeFile("highscore.hsc", c.bytes);
        loadRecords();
        expectKept(c.kept);
        saveRecords();
        EXPECT_EQ(vt::readFile("highscore.hsc").size(), 4u + 112u * 3u);
        ASSERT_EQ(scanMaps(), 3);
        loadRecords();
        expectKept(c.kept);
    }
}

}  // namespace
