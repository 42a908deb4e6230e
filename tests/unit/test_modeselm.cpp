// The two-player mode selection without drawing: the map scans, the preview
// paths, the keys of the three tabs and what Return and Escape leave behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/settings.h"
#include "support/events.h"
#include "support/testdir.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/multiplayer_ini.h"

namespace {

class ModeSelMTest : public EmptyDirTest {
protected:
    vt::StandInScreens standIns;
    ModeSelM screen;

    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
        screens[ScreenModeSelM] = &screen;
        currentScreen = &screen;
        mkdir("maps", 0755);
    }

    void press(int sym) {
        SDL_Event e = vt::keyDown(sym);
        screen.handleEvent(e, e.key.keysym);
    }
    void maps(const std::vector<std::string>& names) {
        for (const std::string& n : names) vt::writeFile("maps/" + n, "x");
    }
    // The lists as scanned now; enter() does the same and then loads the
    // previews, which needs a GL context.
    void scan() {
        // Clamping comes last because it measures the selection against the lists just counted.
        screen.scanCastleMaps();
        screen.scanRaceMaps();
        screen.clampSelection();
    }
    // Copies only the counted entries; what lies behind the count in the array is not part of the
    // list.
    std::vector<std::string> raceNames() const {
        std::vector<std::string> v;
        for (int i = 0; i < screen.raceMapCount; ++i) v.push_back(screen.raceMaps[i]);
        return v;
    }
    std::vector<std::string> castleNames() const {
        std::vector<std::string> v;
        for (int i = 0; i < screen.castleMapCount; ++i) v.push_back(screen.castleMaps[i]);
        return v;
    }
};

TEST_F(ModeSelMTest, ScansListTheirPrefixWithSlvAnywhereInSignedByteOrder) {
    // Left out are the names without the prefix, the one with a capital R, and the two with the
    // prefix but no ".slv". "ra-hills.slvbak" stays in, because ".slv" need not be the end.
    maps({"ra-b.slv", "ra-hills.slvbak", "ra-a.slv", "hills.slv", "Ra-hills.slv", "ra-ab.slv", "ra-nolevel.txt",
          "ca-keep.slv", "ca-\xe9t\xe9.slv", "ca-zed.slv", "s-one.slv", "01-first.slv", "ra-"});
    scan();
    // "ra-a.slv" comes before "ra-ab.slv" because '.' is less than 'b'.
    EXPECT_EQ(raceNames(), (std::vector<std::string>{"ra-a.slv", "ra-ab.slv", "ra-b.slv", "ra-hills.slvbak"}));
    // Bytes above 127 are negative as signed characters, so they sort first.
    EXPECT_EQ(castleNames(), (std::vector<std::string>{"ca-\xe9t\xe9.slv", "ca-keep.slv", "ca-zed.slv"}));
}

TEST_F(ModeSelMTest, LongNamesAreLeftOutAndAMissingFolderGivesEmptyLists) {
    // 31 characters are the most a name holds; a longer one, cut, would name
    // no map.
    const std::string race31 = "ra-" + std::string(24, 'x') + ".slv";
    const std::string castle31 = "ca-" + std::string(24, 'x') + ".slv";
    // The prefix, 24 letters and ".slv" make 31 characters. Putting "ra-x" in place of the
    // three-letter prefix makes 32, one too many.
    maps({race31, "ra-x" + race31.substr(3), castle31, "ca-x" + castle31.substr(3)});
    testing::internal::CaptureStderr();
    scan();
    // The castle message comes first because scan() goes through the castle maps first.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: maps/ca-x" + castle31.substr(3) + " is not listed: its name is longer than 31 characters.\n" +
                  "Error: maps/ra-x" + race31.substr(3) + " is not listed: its name is longer than 31 characters.\n");
    EXPECT_EQ(raceNames(), std::vector<std::string>{race31});
    EXPECT_EQ(castleNames(), std::vector<std::string>{castle31});

    // Both lists held one map before this, so the zeros show that a scan of a missing folder
    // clears the old lists.
    vt::run("rm -rf maps");
    scan();
    EXPECT_EQ(screen.raceMapCount, 0);
    EXPECT_EQ(screen.castleMapCount, 0);
    EXPECT_EQ(screen.selectedRaceMap(), nullptr);
}

TEST(MapPreviewPath, TheFirstSlvBecomesPngAndEndsThePath) {
    struct Row {
        const char* map;
        const char* path;
    };
    // The path ends at the replaced ".slv", so a second one or a "bak" behind it is dropped. A
    // name without ".slv" is kept whole.
    const Row rows[] = {
        {"ra-hills.slv", "maps/ra-hills.png"},
        {"ra-hills.slvbak", "maps/ra-hills.png"},
        {"ra-a.slv.slv", "maps/ra-a.png"},
        {"ca-keep.slv", "maps/ca-keep.png"},
        {"ra-odd", "maps/ra-odd"},
    };
    for (const Row& r : rows) {
        char out[64];
        mapPreviewPath(r.map, out, sizeof out);
        EXPECT_STREQ(out, r.path) << r.map;
    }
    // Eight bytes hold seven characters and the terminator. A path that is too long is cut, not
    // refused.
    char small[8];
    mapPreviewPath("ra-hills.slv", small, sizeof small);
    EXPECT_STREQ(small, "maps/ra");
}

TEST_F(ModeSelMTest, TheTabsCycleBothWaysAndResetTheSelection) {
    maps({"ra-1.slv", "ra-2.slv", "ra-3.slv", "ra-4.slv", "ra-5.slv"});
    scan();
    struct Step {
        int key;
        int tab;
    };
    // Three presses to the right go 1, 2 and back to 0, then three to the left go 2, 1, 0, with
    // the letter keys mixed in.
    const Step steps[] = {{SDLK_RIGHT, 1}, {SDLK_d, 2}, {SDLK_RIGHT, 0}, {SDLK_LEFT, 2}, {SDLK_a, 1}, {SDLK_LEFT, 0}};
    for (const Step& s : steps) {
        // Set away from 0 before each key, otherwise the reset below would have nothing to show.
        screen.cursor = 3;
        screen.scrollTop = 1;
        press(s.key);
        EXPECT_EQ(screen.tab, s.tab);
        EXPECT_EQ(screen.cursor, 0);
        EXPECT_EQ(screen.scrollTop, 0);
    }
}

TEST_F(ModeSelMTest, ATenMapListScrollsWithTheSelectionOnTheThirdRow) {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("ra-" + std::to_string(i) + ".slv");
    maps(names);
    scan();
    screen.tab = ModeSelM::TabRace;
    // cursor and scrollTop after each Down from the top, then each Up back.
    const int downs[9][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7}};
    for (const auto& d : downs) {
        press(SDLK_DOWN);
        EXPECT_EQ(screen.cursor, d[0]);
        EXPECT_EQ(screen.scrollTop, d[1]);
    }
    press(SDLK_s);  // at the end: nothing moves
    EXPECT_EQ(screen.cursor, 9);
    EXPECT_EQ(screen.scrollTop, 7);
    EXPECT_STREQ(screen.selectedRaceMap(), "ra-9.slv");
    // On the way up the same rule holds: the list moves at once with the selection staying on the
    // third row, until scrollTop reaches 0 at cursor 2.
    const int ups[9][2] = {{8, 6}, {7, 5}, {6, 4}, {5, 3}, {4, 2}, {3, 1}, {2, 0}, {1, 0}, {0, 0}};
    for (const auto& u : ups) {
        press(SDLK_UP);
        EXPECT_EQ(screen.cursor, u[0]);
        EXPECT_EQ(screen.scrollTop, u[1]);
    }
    press(SDLK_w);
    EXPECT_EQ(screen.cursor, 0);
    EXPECT_EQ(screen.scrollTop, 0);
}

TEST_F(ModeSelMTest, DownStopsAtTheLastMapOfTheTabsOwnList) {
    maps({"ca-1.slv", "ca-2.slv"});
    for (int i = 0; i < 9; ++i) maps({"ra-" + std::to_string(i) + ".slv"});
    scan();
    // The tab is left as the screen starts, on the castle list. Five presses would fit into the
    // nine race maps, so stopping at 1 shows which count sets the limit.
    for (int i = 0; i < 5; ++i) press(SDLK_DOWN);
    EXPECT_EQ(screen.cursor, 1);
    EXPECT_STREQ(screen.selectedCastleMap(), "ca-2.slv");
}

TEST_F(ModeSelMTest, AnEmptyListMovesNothingAndReturnNeitherWritesNorSwitches) {
    maps({"ca-1.slv"});
    scan();
    // The castle list has a map and the race list has none, so the count of the wrong list would
    // let the cursor move or a race start.
    screen.tab = ModeSelM::TabRace;
    for (int key : {SDLK_DOWN, SDLK_UP, SDLK_s, SDLK_w}) {
        press(key);
        EXPECT_EQ(screen.cursor, 0);
        EXPECT_EQ(screen.scrollTop, 0);
    }
    press(SDLK_RETURN);
    press(SDLK_SPACE);
    EXPECT_EQ(currentScreen, &screen);
    EXPECT_EQ(standIns[ScreenRaceM].entered, 0);
    // Return normally writes the options before it switches; without a map it must stop ahead of
    // both.
    EXPECT_FALSE(vt::fileExists(MultiplayerIniFile));
}

TEST_F(ModeSelMTest, ReturnWritesTheOptionsAndStartsTheTabsMode) {
    maps({"ca-1.slv", "ra-1.slv", "ra-2.slv"});
    scan();
    // Fills the options, which the file written below shows: 5 lives, powerups on and gravity 8
    // for the castle.
    screen.readMultiplayerIni();  // no file: the defaults
    screen.tab = ModeSelM::TabRace;
    press(SDLK_DOWN);
    // Changed in memory alone, so the 3 in the file proves that Return writes the current values.
    // Both sections are written although one mode starts.
    screen.raceLives = 3;
    press(SDLK_RETURN);
    EXPECT_EQ(currentScreen, &standIns[ScreenRaceM]);
    EXPECT_EQ(standIns[ScreenRaceM].entered, 1);
    EXPECT_STREQ(screen.selectedRaceMap(), "ra-2.slv");
    EXPECT_EQ(vt::readFile(MultiplayerIniFile),
              "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 3\ngravity = 8\n\n");

    currentScreen = &screen;
    screen.tab = ModeSelM::TabCastle;
    // The cursor is still 1 from the race list, and the castle list has a single map.
    screen.cursor = 0;
    press(SDLK_RETURN);
    EXPECT_EQ(currentScreen, &standIns[ScreenCastleM]);
    EXPECT_STREQ(screen.selectedCastleMap(), "ca-1.slv");
}

TEST_F(ModeSelMTest, TheOptionRowsWrapAndCycleTheirValues) {
    screen.tab = ModeSelM::TabOptions;
    // Five rows, so going up from row 0 wraps to 4.
    press(SDLK_UP);
    EXPECT_EQ(screen.cursor, 4);
    press(SDLK_DOWN);
    EXPECT_EQ(screen.cursor, 0);

    // Each row's values from a start through presses of Space (or Return).
    struct Row {
        int row;
        int start;
        std::vector<int> after;
    };
    // Castle lives run from 1 to 10, race lives from 1 to 8 and both gravities from 5 to 10; the
    // value after the highest is the lowest. A race value of 10 is out of range but can come from
    // the file: 10 mod 8 is 2, plus 1 gives 3.
    const Row rows[] = {
        {ModeSelM::RowCastleLives, 9, {10, 1, 2}},   {ModeSelM::RowPowerups, 1, {0, 1}},
        {ModeSelM::RowCastleGravity, 9, {10, 5, 6}}, {ModeSelM::RowRaceLives, 7, {8, 1, 2}},
        {ModeSelM::RowRaceLives, 10, {3, 4}},  // 10 from the file, then back into 1..8
        {ModeSelM::RowRaceGravity, 10, {5, 6}},
    };
    for (const Row& r : rows) {
        // Indexed by the row number, so the order must match the row constants. The powerups are a
        // byte and not an int32_t, so their place is null and they are handled apart.
        int32_t* field[] = {&screen.castleLives, nullptr, &screen.castleGravity, &screen.raceLives,
                            &screen.raceGravity};
        screen.cursor = r.row;
        if (field[r.row]) *field[r.row] = r.start;
        else screen.powerups = static_cast<uint8_t>(r.start);
        for (size_t i = 0; i < r.after.size(); ++i) {
            // Space and Return take turns, because both must advance the value.
            press(i % 2 ? SDLK_RETURN : SDLK_SPACE);
            int now = field[r.row] ? *field[r.row] : screen.powerups;
            EXPECT_EQ(now, r.after[i]) << "row " << r.row << " press " << i;
        }
    }
    EXPECT_EQ(currentScreen, &screen);  // Return on the Options tab starts nothing
}

TEST_F(ModeSelMTest, EscapeGoesToTheTitleMenuAndLeavesTheFileAsItWas) {
    const std::string file =
        "[CASTLE-ATTACK]\nlives = 2\npowerups = 0\ngravity = 9\n\n[RACE]\nlives = 4\ngravity = 6\n\n";
    vt::writeFile(MultiplayerIniFile, file);
    maps({"ra-1.slv"});
    scan();
    screen.readMultiplayerIni();
    screen.tab = ModeSelM::TabOptions;
    // Changes each of the five options, so a write on the way out could not go unnoticed.
    for (int row = 0; row < ModeSelM::OptionRowCount; ++row) {
        screen.cursor = row;
        press(SDLK_SPACE);
    }
    press(SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, &standIns[ScreenMenu]);
    EXPECT_EQ(vt::readFile(MultiplayerIniFile), file);
    // What the next entry reads.
    screen.readMultiplayerIni();
    // Reading the file again brings back its values: the changes made before Escape are gone.
    EXPECT_EQ(screen.castleLives, 2);
    EXPECT_EQ(screen.powerups, 0);
    EXPECT_EQ(screen.castleGravity, 9);
    EXPECT_EQ(screen.raceLives, 4);
    EXPECT_EQ(screen.raceGravity, 6);
}

TEST_F(ModeSelMTest, ASelectionBeyondAShortenedListIsBroughtBack) {
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("ra-" + std::to_string(i) + ".slv");
    maps(names);
    scan();
    screen.tab = ModeSelM::TabRace;
    for (int i = 0; i < 7; ++i) press(SDLK_DOWN);
    ASSERT_EQ(screen.cursor, 7);
    ASSERT_EQ(screen.scrollTop, 5);
    // Removes maps 3 to 7 and leaves three, so the selection at 7 points beyond the list.
    for (int i = 3; i < 8; ++i) std::remove(("maps/" + names[static_cast<size_t>(i)]).c_str());
    scan();
    // The cursor goes to the last map, 3 - 1 = 2, and the scroll position follows to 2 - 2 = 0.
    EXPECT_EQ(screen.cursor, 2);
    EXPECT_EQ(screen.scrollTop, 0);
    EXPECT_STREQ(screen.selectedRaceMap(), "ra-2.slv");
    // A list that stays long enough keeps the selection.
    screen.cursor = 1;
    scan();
    EXPECT_EQ(screen.cursor, 1);

    // The folder stays and just the files go, unlike the missing folder above.
    vt::run("rm -f maps/*");
    scan();
    // With no map left the cursor must be 0 and not the count minus 1, which would be -1.
    EXPECT_EQ(screen.cursor, 0);
    EXPECT_EQ(screen.selectedRaceMap(), nullptr);
    press(SDLK_RETURN);
    EXPECT_EQ(currentScreen, &screen);
}

}  // namespace
