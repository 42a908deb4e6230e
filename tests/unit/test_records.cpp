// The map list's folder scan and the record file "highscore.hsc".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "support/events.h"
#include "support/file_bytes.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"

namespace {
// The scan is tested on names alone, so one byte of content is enough for a map file. The result
// of mkdir is ignored, which lets a test call this when the folder already exists.
void makeMaps(const std::vector<std::string>& names) {
    ::mkdir("maps", 0755);
    for (const std::string& n : names) vt::writeFile("maps/" + n, "x");
}

using vt::le32;
using vt::le64;
using vt::storedRecord;

// Copies the names in list order, so a comparison checks both which files the scan kept and how it
// sorted them.
std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (int i = 0; i < mapCount; ++i) names.emplace_back(mapRecords[i].name);
    return names;
}

class Records : public EmptyDirTest {
protected:
    void TearDown() override {
        // The list, the selection and the scroll position are globals that outlive a test.
        // MapSel::enter() starts from the old selection, so a value left here would change where
        // the next test begins.
        freeMapRecords();
        selectedMap = 0;
        mapListTop = 0;
        EmptyDirTest::TearDown();
    }
};
}  // namespace

TEST_F(Records, ScanFiltersAndSortsBySignedBytes) {
    makeMaps({"b.slv.bak", "ca-duel.slv", "s-01.slv", "ra-loop.slv", "notes.txt", "a.slv", "Zed.slv", "abc.slv",
              "ab.slv.old", "ab.slv", "\xc3\xa9t\xc3\xa9.slv"});
    // Eleven files go in and eight come out: the "ca-" and "s-" prefixes and the name without
    // ".slv" are dropped. ".slv" may stand anywhere in the name, so "b.slv.bak" and "ab.slv.old"
    // stay.
    ASSERT_EQ(scanMaps(), 8);
    // As a signed char the byte 0xc3 is -61, which puts that name before "Zed.slv". The dot (46)
    // sorts before letters, hence "a.slv" before "ab.slv" and "ab.slv.old" before "abc.slv".
    std::vector<std::string> expected = {
        "\xc3\xa9t\xc3\xa9.slv", "Zed.slv", "a.slv", "ab.slv", "ab.slv.old", "abc.slv", "b.slv.bak", "ra-loop.slv"};
    EXPECT_EQ(listed(), expected);
    for (int i = 0; i < mapCount; ++i) EXPECT_EQ(mapRecords[i].tag, 10);
}

TEST_F(Records, ANameTooLongForTheRecordFileIsNotListed) {
    const std::string longest = std::string(59, 'q') + ".slv";  // 63 characters: the most a record holds
    const std::string tooLong = "q" + longest;
    // The name field takes 64 bytes in the file, terminator included. The 63 characters of the
    // longest name just fit, while the 64 of the other would leave no room for the terminator.
    makeMaps({tooLong, longest, "a.slv"});
    testing::internal::CaptureStderr();
    ASSERT_EQ(scanMaps(), 2);
    scanMaps();  // said once
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: maps/" + tooLong + " is not listed: its name is longer than 63 characters.\n");
    EXPECT_EQ(listed(), (std::vector<std::string>{"a.slv", longest}));
    // The longest listed name is stored and found again.
    loadRecords();
    // Index 1 is the 63-character name, because "a.slv" sorts before it.
    mapRecords[1].recordTimeMs = 4321;
    ASSERT_TRUE(saveRecords());
    scanMaps();
    loadRecords();
    EXPECT_EQ(mapRecords[1].recordTimeMs, 4321u);
}

TEST_F(Records, ScanWithoutFolderOrMaps) {
    // A missing maps folder counts as an empty list, not as a failure with a negative result.
    EXPECT_EQ(scanMaps(), 0);
    makeMaps({"ca-x.slv", "readme"});
    EXPECT_EQ(scanMaps(), 0);
    MapSel sel;
    sel.enter();
    EXPECT_EQ(sel.totalTimeMs, 0u);
    // With no maps the average has nothing to divide by, and must come out as 0.
    EXPECT_EQ(sel.averageTimeMs, 0u);
    EXPECT_EQ(selectedMap, 0);
    EXPECT_EQ(mapListTop, 0);
}

TEST_F(Records, NameOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    };
    // Equal names must give false, as a sort needs a strict order. The last case shows that a
    // prefix goes first even when the next byte is negative: comparing the terminator 0 with 0xe9
    // (-23) as plain signed values would turn it round.
    const Case cases[] = {
        {"Zed.slv", "abc.slv", true}, {"ab.slv", "ab.slv.old", true}, {"ab.slv.old", "ab.slv", false},
        {"a.slv", "a.slv", false},    {"\xe9.slv", "a.slv", true},    {"a", "a\xe9", true},
    };
    for (const Case& c : cases) EXPECT_EQ(mapNameBefore(c.a, c.b), c.before) << c.a << " / " << c.b;
}

TEST_F(Records, SaveLayoutAndRoundTrip) {
    makeMaps({"one.slv", "two.slv"});
    scanMaps();
    loadRecords();
    mapRecords[0].recordTimeMs = 65430;
    mapRecords[0].medal = 1;
    std::strcpy(mapRecords[0].holder, "Ann");
    saveRecords();
    std::string bytes = vt::readFile("highscore.hsc");
    // A four-byte count is followed by 112 bytes for each map: name at 0, tag at 64, time at 72,
    // medal at 76 and holder at 80. Two maps make 228 bytes.
    ASSERT_EQ(bytes.size(), 4u + 112u * 2);
    EXPECT_EQ(bytes.substr(0, 4), le32(2));
    // Building the string from c_str() stops at the first zero byte, so the padding of the
    // fixed-size field stays out of the comparison.
    EXPECT_EQ(std::string(bytes.c_str() + 4), "one.slv");
    EXPECT_EQ(bytes.substr(4 + 64, 8), le64(10));
    EXPECT_EQ(bytes.substr(4 + 72, 4), le32(65430));
    EXPECT_EQ(bytes.substr(4 + 76, 4), le32(1));
    EXPECT_EQ(std::string(bytes.c_str() + 4 + 80), "Ann");
    EXPECT_EQ(std::string(bytes.c_str() + 4 + 112), "two.slv");
    // The second map was not touched, so its defaults are stored like a real record: time 999999
    // and medal -1, which is 0xffffffff in the file.
    EXPECT_EQ(bytes.substr(4 + 112 + 72, 4), le32(999999));
    EXPECT_EQ(bytes.substr(4 + 112 + 76, 4), le32(0xffffffffu));
    EXPECT_EQ(std::string(bytes.c_str() + 4 + 112 + 80), "Trevask");

    // Copied before the rescan, because scanning and loading fill the global list anew.
    std::vector<MapRecord> before(mapRecords, mapRecords + mapCount);
    scanMaps();
    loadRecords();
    ASSERT_EQ(mapCount, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(mapRecords[i].name, before[i].name);
        EXPECT_STREQ(mapRecords[i].holder, before[i].holder);
        EXPECT_EQ(mapRecords[i].recordTimeMs, before[i].recordTimeMs);
        EXPECT_EQ(mapRecords[i].medal, before[i].medal);
    }
}

TEST_F(Records, StoredRecordsApplyByNameAndTag) {
    makeMaps({"a.slv", "b.slv"});
    // More stored records than listed maps; b's record lies beyond the first
    // two, a tag-9 record for a is ignored, and a record of a vanished map is
    // skipped.
    vt::writeFile("highscore.hsc",
                  le32(4) + storedRecord("a.slv", 9, 1000, 0, "Wrong") + storedRecord("gone.slv", 10, 2000, 0, "Old") +
                      storedRecord("x.slv", 10, 3000, 0, "X") + storedRecord("b.slv", 10, 4000, 2, "Bea"));
    scanMaps();
    loadRecords();
    // The scan gives each map tag 10, so the stored tag 9 does not match although the name does,
    // and the map keeps its defaults.
    EXPECT_STREQ(mapRecords[0].holder, "Trevask");
    EXPECT_EQ(mapRecords[0].recordTimeMs, 999999u);
    EXPECT_EQ(mapRecords[0].medal, -1);
    EXPECT_STREQ(mapRecords[1].holder, "Bea");
    EXPECT_EQ(mapRecords[1].recordTimeMs, 4000u);
    EXPECT_EQ(mapRecords[1].medal, 2);
    // ... and it is kept at the next save.
    saveRecords();
    scanMaps();
    loadRecords();
    EXPECT_STREQ(mapRecords[1].holder, "Bea");
}

TEST_F(Records, TruncatedAndOversizedCounts) {
    makeMaps({"a.slv", "b.slv"});
    std::string file = le32(1000) + storedRecord("a.slv", 10, 1234, 0, "Al") + storedRecord("b.slv", 10, 5678, 1, "Bo");
    // The count promises 1000 records, but after the cut the file holds one whole record and 111
    // bytes of the second. Reading has to stop at the end of the data, and a partial record is
    // dropped entirely, even though its name and time are intact.
    vt::writeFile("highscore.hsc", file.substr(0, file.size() - 1));  // b's record is cut short
    scanMaps();
    loadRecords();
    EXPECT_EQ(mapRecords[0].recordTimeMs, 1234u);
    EXPECT_STREQ(mapRecords[1].holder, "Trevask");
    // Too short for a count, or a negative count: defaults only.
    for (const std::string& bad :
         {std::string("\x01\x00", 2), le32(0xffffffffu) + storedRecord("a.slv", 10, 1, 0, "N")}) {
        // The list still holds 1234 from the load above, and there is no rescan here. Seeing
        // 999999 therefore proves that loadRecords() itself puts the defaults back before it gives
        // up on a bad file.
        vt::writeFile("highscore.hsc", bad);
        loadRecords();
        EXPECT_EQ(mapRecords[0].recordTimeMs, 999999u);
    }
}

TEST_F(Records, AFileThatCantBeReadGivesDefaultsAndIsKept) {
    makeMaps({"a.slv"});
    for (const vt::UnreadableFile& c : vt::unreadableFiles("highscore.hsc", false)) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vt::run(c.make), 0);
        scanMaps();
        // The capture spans the load and the refused save, so the expected text must cover
        // everything the two print.
        testing::internal::CaptureStderr();
        loadRecords();
        EXPECT_STREQ(mapRecords[0].holder, "Trevask");
        EXPECT_EQ(mapRecords[0].recordTimeMs, 999999u);
        mapRecords[0].recordTimeMs = 1000;
        // After a failed read the save is refused, since writing the defaults would replace
        // records that may still be there.
        EXPECT_FALSE(saveRecords());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), vt::readRefusedAndKept("highscore.hsc", c.reason));
        EXPECT_TRUE(vt::stillUnreadable("highscore.hsc"));
        ASSERT_EQ(vt::run("rm -rf highscore.hsc"), 0);
        // The refusal lasts only until the next load: one that finds no file lifts it.
        loadRecords();  // missing now: saves work again
        EXPECT_TRUE(saveRecords());
        ASSERT_EQ(vt::run("rm highscore.hsc"), 0);
    }
}

TEST_F(Records, HolderWithoutTerminatorIsCut) {
    makeMaps({"a.slv"});
    // The 32 letters fill the holder field completely and leave no terminator. The load gives up
    // the last one to end the string, which leaves 31.
    vt::writeFile("highscore.hsc", le32(1) + storedRecord("a.slv", 10, 1, 0, std::string(32, 'H')));
    scanMaps();
    loadRecords();
    EXPECT_EQ(std::string(mapRecords[0].holder), std::string(31, 'H'));
}

TEST_F(Records, TotalsAndTimeParts) {
    makeMaps({"a.slv", "b.slv", "c.slv"});
    MapSel sel;
    // enter() scans the folder and loads the records itself, so no scanMaps() call is needed
    // first.
    sel.enter();
    TimeParts total = splitTime(sel.totalTimeMs);
    TimeParts average = splitTime(sel.averageTimeMs);
    // Three default times add up to 2999997 ms: 49 minutes leave 59997, which is 59 seconds and
    // 997 ms. The hundredths are cut, not rounded, otherwise 997 ms would give 100. The average,
    // 999999 ms, splits the same way into 16:39.99.
    EXPECT_EQ(total.minutes, 49u);
    EXPECT_EQ(total.seconds, 59u);
    EXPECT_EQ(total.hundredths, 99u);
    EXPECT_EQ(average.minutes, 16u);
    EXPECT_EQ(average.seconds, 39u);
    EXPECT_EQ(average.hundredths, 99u);
}

namespace {
using vt::keyDown;
// Hands key-down events straight to the screen, without the SDL queue. Call enter() first, so that
// there is a list to move in.
void press(MapSel& sel, SDLKey sym, int times = 1) {
    for (int i = 0; i < times; ++i) {
        SDL_Event e = keyDown(sym);
        sel.handleEvent(e, e.key.keysym);
    }
}
std::vector<std::string> numberedMaps(int n) {
    std::vector<std::string> names;
    // Starting at 10 keeps the numbers at two digits for up to 90 maps, so name order equals
    // number order; "m100" would sort before "m11".
    for (int i = 0; i < n; ++i) names.push_back("m" + std::to_string(10 + i) + ".slv");
    return names;
}
}  // namespace

TEST_F(Records, ScrollingWithTwentyMaps) {
    makeMaps(numberedMaps(20));
    MapSel sel;
    sel.enter();
    press(sel, SDLK_DOWN, 6);
    EXPECT_EQ(selectedMap, 6);
    // Six rows are visible. Selection 6 lies just below rows 0 to 5, so the list scrolls by the
    // least that shows it: 6 - 5 = 1.
    EXPECT_EQ(mapListTop, 1);
    press(sel, SDLK_UP, 5);
    EXPECT_EQ(selectedMap, 1);
    // Row 1 is still the top visible row, so moving up to it does not scroll; the next step up
    // does.
    EXPECT_EQ(mapListTop, 1);
    press(sel, SDLK_w);
    EXPECT_EQ(selectedMap, 0);
    EXPECT_EQ(mapListTop, 0);
    press(sel, SDLK_UP);
    EXPECT_EQ(selectedMap, 0);
    press(sel, SDLK_s, 30);
    EXPECT_EQ(selectedMap, 19);
    // Thirty presses stop at the last map, 19, without wrapping round, and the top follows to 19 -
    // 5 = 14.
    EXPECT_EQ(mapListTop, 14);
}

TEST_F(Records, ScrollingWithEightMapsAndRescan) {
    makeMaps(numberedMaps(8));
    MapSel sel;
    sel.enter();
    press(sel, SDLK_DOWN, 6);
    EXPECT_EQ(selectedMap, 6);
    EXPECT_EQ(mapListTop, 1);
    press(sel, SDLK_DOWN, 5);
    EXPECT_EQ(selectedMap, 7);
    EXPECT_EQ(mapListTop, 2);
    EXPECT_FALSE(mapListTop + 10 < mapCount - 1);  // the down arrow stays grey
    // Three maps vanish: the selection comes back into the list.
    for (int i = 3; i < 8; ++i) ::remove(("maps/m" + std::to_string(10 + i) + ".slv").c_str());
    sel.enter();
    EXPECT_EQ(mapCount, 3);
    // The old selection, 7, is past the end of the three maps left and is pulled back to the last
    // index, 2.
    EXPECT_EQ(selectedMap, 2);
    EXPECT_LE(mapListTop, selectedMap);
    // Every map gone.
    for (int i = 0; i < 3; ++i) ::remove(("maps/m" + std::to_string(10 + i) + ".slv").c_str());
    sel.enter();
    // An empty list gives selection 0, not mapCount - 1, which would be -1.
    EXPECT_EQ(selectedMap, 0);
    EXPECT_EQ(mapListTop, 0);
}
