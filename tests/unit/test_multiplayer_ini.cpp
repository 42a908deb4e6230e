// "multiplayer.ini": the writer's exact bytes, and every reader of the file
// by line position with its fallbacks and limits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "support/events.h"
#include "support/level_writer.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"
#include "twoplayer/castlem.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/multiplayer_ini.h"
#include "twoplayer/racem.h"

namespace {

const char* const Canonical =
    "[CASTLE-ATTACK]\nlives = 3\npowerups = 0\ngravity = 6\n\n[RACE]\nlives = 7\ngravity = 10\n\n";

// The text of the file with line n (1-based) replaced.
std::string withLine(int n, const std::string& text) {
    // The same nine lines as Canonical, without their line feeds; the loop below puts one after
    // each, so replacing a line by its own text gives Canonical byte for byte.
    std::vector<std::string> lines = {
        "[CASTLE-ATTACK]", "lives = 3", "powerups = 0", "gravity = 6", "", "[RACE]", "lives = 7", "gravity = 10", ""};
    // n must be 1 to 9, as the index is not checked. A text with a line feed in it would move
    // every later line down.
    lines[static_cast<size_t>(n - 1)] = text;
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// One reader of the file and the fields it sets.
struct Reader {
    const char* name;
    // Each call builds its own settings or screen, so nothing read for one case is left over in
    // the next.
    std::function<MultiplayerSettings()> read;
    bool castle;  // sets castle lives, powerups and castle gravity
    bool race;    // sets race lives and race gravity
};

// The three readers go through the same cases, which holds them to the same positions, limits and
// fallbacks.
std::vector<Reader> readers() {
    return {
        {"shared reader",
         [] {
             MultiplayerSettings s;
             readMultiplayerIni(s);
             return s;
         },
         true, true},
        {"ModeSelM::readMultiplayerIni",
         [] {
             ModeSelM screen;
             screen.readMultiplayerIni();
             return screen.multiplayerSettings();
         },
         true, true},
        {"RaceM::readMultiplayerIni",
         [] {
             RaceM race;
             race.readMultiplayerIni();
             // RaceM gives only the two race values; the castle fields of s stay at their
             // defaults.
             MultiplayerSettings s;
             s.raceLives = race.raceLives;
             s.raceGravity = race.gravity;
             return s;
         },
         false, true},
    };
}

struct Case {
    const char* what;
    // No file and an empty file are different cases: without a file the race lives are 5, with an
    // empty one they are 1.
    std::string file;  // the file's bytes; "<none>" for no file
    MultiplayerSettings expected;
};

// The arguments stand in the order of the file's lines: 2, 3, 4, 7, 8.
MultiplayerSettings values(int castleLives, int powerups, int castleGravity, int raceLives, int raceGravity) {
    MultiplayerSettings s;
    s.castleLives = castleLives;
    s.powerups = static_cast<uint8_t>(powerups);
    s.castleGravity = castleGravity;
    s.raceLives = raceLives;
    s.raceGravity = raceGravity;
    return s;
}

// A number outside its limits gives the default, not the nearest limit: race lives 11 gives 5, not
// 10, and castle gravity 4 gives 8, not 5. Powerups have no such limit, and anything but 0 counts
// as 1. A line without '=' gives the default too, except for the race lives, where it gives 1.
std::vector<Case> cases() {
    // 63 characters are the most that one piece of a line holds. The text has no '=', so as a
    // settings line it gives that setting's fallback.
    const std::string long63(63, 'a');
    return {
        {"the canonical file", Canonical, values(3, 0, 6, 7, 10)},
        {"no blanks around '=': the value is read from the line's end", withLine(2, "lives=3"), values(5, 0, 6, 7, 10)},
        {"a blank and a sign after '='", withLine(7, "lives = +4"), values(3, 0, 6, 4, 10)},
        {"castle lives 12", withLine(2, "lives = 12"), values(5, 0, 6, 7, 10)},
        {"castle lives 0", withLine(2, "lives = 0"), values(5, 0, 6, 7, 10)},
        {"powerups 7 is on", withLine(3, "powerups = 7"), values(3, 1, 6, 7, 10)},
        {"castle gravity 4", withLine(4, "gravity = 4"), values(3, 0, 8, 7, 10)},
        {"race lives 11", withLine(7, "lives = 11"), values(3, 0, 6, 5, 10)},
        {"race lives 10 from the file", withLine(7, "lives = 10"), values(3, 0, 6, 10, 10)},
        {"race gravity -7", withLine(8, "gravity = -7"), values(3, 0, 6, 7, 8)},
        {"race gravity 11", withLine(8, "gravity = 11"), values(3, 0, 6, 7, 8)},
        // 2^32 + 3 and 2^32 + 6 would wrap to values in range.
        {"castle lives too large for 32 bits", withLine(2, "lives = 4294967299"), values(5, 0, 6, 7, 10)},
        {"race gravity too large for 32 bits", withLine(8, "gravity = 4294967302"), values(3, 0, 6, 7, 8)},
        {"race lives too large for any integer", withLine(7, "lives = 999999999999999999999999"),
         values(3, 0, 6, 5, 10)},
        {"powerups too large for any integer", withLine(3, "powerups = 99999999999999999999999"),
         values(3, 1, 6, 7, 10)},
        {"line 2 without '='", withLine(2, "lives 3"), values(5, 0, 6, 7, 10)},
        {"line 3 without '=' is on", withLine(3, "powerups"), values(3, 1, 6, 7, 10)},
        {"line 4 without '='", withLine(4, "gravity 6"), values(3, 0, 8, 7, 10)},
        {"line 7 without '=' gives one life", withLine(7, "lives"), values(3, 0, 6, 1, 10)},
        {"line 8 without '='", withLine(8, "gravity"), values(3, 0, 6, 7, 8)},
        {"a file of four lines: the race takes line 4 again", "[CASTLE-ATTACK]\nlives = 3\npowerups = 0\ngravity = 6\n",
         values(3, 0, 6, 6, 6)},
        {"four lines: the race's lives and gravity both from line 4", "[A]\nlives = 3\npowerups = 1\ngravity = 9\n",
         values(3, 1, 9, 9, 9)},
        {"an empty file", "", values(5, 1, 8, 1, 8)},
        // Pieces: 63 characters, then "l = 7xx", so every later line moves
        // down by one: line 3 reads "lives = 3", line 4 "powerups = 0", line
        // 7 "[RACE]" (no '=': one life) and line 8 "lives = 7" (gravity 7).
        {"a first line of 70 characters counts as two", withLine(1, long63 + "l = 7xx"), values(7, 1, 8, 1, 7)},
        {"a first line of exactly 63 characters is one line", withLine(1, long63), values(3, 0, 6, 7, 10)},
        {"a line of 126 characters is two lines", withLine(1, long63 + long63), values(5, 1, 8, 1, 7)},
        // The last piece "=" stands where "[R9CE]" stood in the buffer; two
        // characters after '=' lie beyond it and are not read.
        {"a last line '=' does not read past itself", withLine(6, "[R9CE]").substr(0, 59) + "=", values(3, 0, 6, 5, 8)},
        {"no line feed at the end",
         "[CASTLE-ATTACK]\nlives = 3\npowerups = 0\ngravity = 6\n\n[RACE]\nlives = 7\ngravity = 9",
         values(3, 0, 6, 7, 9)},
        {"Windows line ends",
         "[CASTLE-ATTACK]\r\nlives = 3\r\npowerups = 0\r\ngravity = 6\r\n\r\n[RACE]\r\nlives = 2\r\ngravity = 5\r\n",
         values(3, 0, 6, 2, 5)},
        {"a zero byte ends a line's text", withLine(7, std::string("lives = 4\0 = 9", 14)), values(3, 0, 6, 4, 10)},
        {"no file: the defaults", "<none>", values(5, 1, 8, 5, 8)},
    };
}

class MultiplayerIniRead : public EmptyDirTest {};

TEST_F(MultiplayerIniRead, EveryReaderByLinePosition) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::remove(MultiplayerIniFile);
        if (c.file != "<none>") vt::writeFile(MultiplayerIniFile, c.file);
        for (const Reader& r : readers()) {
            SCOPED_TRACE(r.name);
            testing::internal::CaptureStderr();
            MultiplayerSettings s = r.read();
            std::string err = testing::internal::GetCapturedStderr();
            // The message has no line feed at its end. Only a missing file is reported; bad
            // values, short files and an empty file fall back without a word.
            if (c.file == "<none>") EXPECT_EQ(err, "Error: multiplayer.ini not found - using default settings.");
            else EXPECT_EQ(err, "");
            // Only the fields that this reader sets are compared; the others hold defaults that
            // most cases don't expect.
            if (r.castle) {
                EXPECT_EQ(s.castleLives, c.expected.castleLives);
                EXPECT_EQ(s.powerups, c.expected.powerups);
                EXPECT_EQ(s.castleGravity, c.expected.castleGravity);
            }
            if (r.race) {
                EXPECT_EQ(s.raceLives, c.expected.raceLives);
                EXPECT_EQ(s.raceGravity, c.expected.raceGravity);
            }
        }
    }
}

TEST_F(MultiplayerIniRead, AFileThatCantBeReadGivesTheDefaultsAndIsKept) {
    // Every reader takes the defaults without the missing file's message,
    // and Return on a mode replaces nothing.
    for (const vt::UnreadableFile& c : vt::unreadableFiles(MultiplayerIniFile, true)) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vt::run(c.make), 0);
        // One capture spans all the readers and the save after them, so a message from any reader
        // would show up as extra text in the comparison below.
        testing::internal::CaptureStderr();
        for (const Reader& r : readers()) {
            SCOPED_TRACE(r.name);
            const MultiplayerSettings s = r.read();
            // All five fields hold for RaceM's reader too, since its castle fields were never
            // changed from the defaults.
            EXPECT_EQ(s.castleLives, 5);
            EXPECT_EQ(s.powerups, 1);
            EXPECT_EQ(s.castleGravity, 8);
            EXPECT_EQ(s.raceLives, 5);
            EXPECT_EQ(s.raceGravity, 8);
        }
        // The values differ from the defaults, but the save must be refused: the file there
        // couldn't be read, and writing would replace it.
        EXPECT_EQ(writeMultiplayerIni(values(3, 0, 6, 7, 10)), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), vt::readRefusedAndKept("multiplayer.ini", c.reason));
        EXPECT_TRUE(vt::stillUnreadable(MultiplayerIniFile));
        // With -rf this also removes a directory, which plain rm would refuse.
        ASSERT_EQ(vt::run("rm -rf multiplayer.ini"), 0);
        // The read below reports the missing file; the capture keeps that out of the test's
        // output.
        testing::internal::CaptureStderr();
        MultiplayerSettings missing;
        EXPECT_FALSE(readMultiplayerIni(missing));  // missing now: the next save makes it
        testing::internal::GetCapturedStderr();
        // The save comes after a read that found no file, so it is no longer refused and makes a
        // new one.
        EXPECT_EQ(writeMultiplayerIni(MultiplayerSettings()), 0);
        // Plain rm fails if there is no file, so this also shows that the save made one, and it
        // clears the way for the next case.
        ASSERT_EQ(vt::run("rm multiplayer.ini"), 0);
    }
}

class MultiplayerIniWrite : public EmptyDirTest {};

TEST_F(MultiplayerIniWrite, WritesTheExactBytes) {
    ASSERT_EQ(writeMultiplayerIni(MultiplayerSettings()), 0);
    std::string defaults = vt::readFile(MultiplayerIniFile);
    EXPECT_EQ(defaults, "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = 8\n\n[RACE]\nlives = 5\ngravity = 8\n\n");
    // 16 + 10 + 13 + 12 + 1 bytes for the castle part and 7 + 10 + 12 + 1 for the race, each line
    // feed counted as one byte.
    EXPECT_EQ(defaults.size(), 82u);

    // Values at the ends of the ranges: 10 and 1 lives, gravity 5 and 10. The second save must
    // replace the first text, not add to it.
    ASSERT_EQ(writeMultiplayerIni(values(10, 0, 5, 1, 10)), 0);
    EXPECT_EQ(vt::readFile(MultiplayerIniFile),
              "[CASTLE-ATTACK]\nlives = 10\npowerups = 0\ngravity = 5\n\n[RACE]\nlives = 1\ngravity = 10\n\n");

    // What was written reads back as it was.
    MultiplayerSettings back;
    ASSERT_TRUE(readMultiplayerIni(back));
    EXPECT_EQ(back.castleLives, 10);
    EXPECT_EQ(back.powerups, 0);
    EXPECT_EQ(back.castleGravity, 5);
    EXPECT_EQ(back.raceLives, 1);
    EXPECT_EQ(back.raceGravity, 10);
}

TEST_F(MultiplayerIniWrite, AFileThatCannotBeCreatedIsReported) {
    // The writer doesn't make the folder; it returns -1 and leaves nothing behind.
    EXPECT_EQ(writeMultiplayerIni(MultiplayerSettings(), "no-such-folder/multiplayer.ini"), -1);
    EXPECT_FALSE(vt::fileExists("no-such-folder/multiplayer.ini"));
}

// The mode selection with both modes in the screen table, driven by its
// keys; its entry is left out (the previews need a window), and what it
// reads there is read by hand.
class MultiplayerIniModes : public EmptyDirTest {
protected:
    struct Selection : ModeSelM {
        void enter() override {}
    };
    vt::StandInScreens standIns;
    Selection selection;
    RaceM race;
    CastleM castle;

    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        // Must follow setDefaultSettings, which would set it again.
        settings[SetSounds] = 0;
        // The table points at members of this fixture, so these entries are good only while the
        // test runs.
        screens[ScreenModeSelM] = &selection;
        screens[ScreenRaceM] = &race;
        screens[ScreenCastleM] = &castle;
        currentScreen = &selection;
        ASSERT_EQ(mkdir("maps", 0755), 0);
        // One map for each mode, written before the scans below so that both map tabs have
        // something to start.
        vt::writeMap("ra-lane.slv", {{BlockKind::Plain, 1000, 0, 1000, 3001, 500, 20000},
                                     {BlockKind::Goal, 1000, 0, 21000, 3001, 500, 4000}});
        vt::writeMap("ca-keep.slv", {{BlockKind::Goal, 2000, 0, 0, 4000, 500, 4000},
                                     {BlockKind::Plain, 2000, 0, 4000, 4000, 500, 26000}});
        selection.scanCastleMaps();
        selection.scanRaceMaps();
    }
    // The key goes straight to the selection, whatever the current screen is, and no release is
    // sent.
    void press(int sym) {
        SDL_Event e = vt::keyDown(sym);
        selection.handleEvent(e, e.key.keysym);
    }
    // Return on a map tab, from the Options tab.
    void start(int tab) {
        // Set back first, so that a later check of currentScreen can't pass on the switch made by
        // an earlier start.
        currentScreen = &selection;
        while (selection.tab != tab) press(SDLK_LEFT);
        press(SDLK_RETURN);
    }
    // The lives must have reached both crafts as well as the mode, since each craft counts its
    // own.
    void expectRaced(const MultiplayerSettings& s) {
        EXPECT_EQ(currentScreen, &race);
        EXPECT_EQ(race.raceLives, s.raceLives);
        EXPECT_EQ(race.craftA.race().lives, s.raceLives);
        EXPECT_EQ(race.craftB.race().lives, s.raceLives);
        EXPECT_EQ(race.gravity, s.raceGravity);
    }
    void expectPlayed(const MultiplayerSettings& s) {
        EXPECT_EQ(currentScreen, &castle);
        EXPECT_EQ(castle.castleLives, s.castleLives);
        // In the castle attack the lives are the castle's health, held by craft A.
        EXPECT_EQ(castle.craftA.castle().castleHealth, s.castleLives);
        EXPECT_EQ(castle.powerups, s.powerups);
        EXPECT_EQ(castle.gravity, s.castleGravity);
    }
};

TEST_F(MultiplayerIniModes, AFailedSaveLeavesBothModesTheOptionsChosen) {
    for (const vt::FailedSave& c : vt::failedSaves(MultiplayerIniFile)) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same file, before c.make sets up the way in which the save
        // will fail.
        vt::writeFile(MultiplayerIniFile, Canonical);
        ASSERT_EQ(vt::run(c.make), 0);
        // Taken after c.make, so the comparison further down shows what the failed saves did and
        // not what the setup did.
        const std::string kept = vt::readFile(MultiplayerIniFile);
        testing::internal::CaptureStderr();
        selection.readMultiplayerIni();
        testing::internal::GetCapturedStderr();
        const MultiplayerSettings before = selection.multiplayerSettings();
        // Every option one step on.
        selection.tab = ModeSelM::TabOptions;
        for (int row = 0; row < ModeSelM::OptionRowCount; ++row) {
            selection.cursor = row;
            press(SDLK_SPACE);
        }
        const MultiplayerSettings chosen = selection.multiplayerSettings();
        // If the options hadn't changed, the checks below couldn't tell the chosen values from
        // those read before.
        ASSERT_NE(chosen.raceLives, before.raceLives);
        ASSERT_NE(chosen.castleLives, before.castleLives);

        testing::internal::CaptureStderr();
        start(ModeSelM::TabRace);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: multiplayer.ini was not saved: " + std::string(c.said) + "; the file is as it was.\n");
        expectRaced(chosen);
        // Entering the race reads the settings again; after a failed save it must get the chosen
        // ones and not the older ones in the file.
        race.enter();  // the result screen's Return: a new race
        expectRaced(chosen);

        // Back in the mode selection (as its entry reads) and on to the
        // castle attack.
        selection.readMultiplayerIni();
        EXPECT_EQ(selection.raceLives, chosen.raceLives);
        EXPECT_EQ(selection.castleGravity, chosen.castleGravity);
        // This start tries to save and fails again; the message was checked above, so it is
        // dropped here.
        testing::internal::CaptureStderr();
        start(ModeSelM::TabCastle);
        testing::internal::GetCapturedStderr();
        expectPlayed(chosen);
        // Two failed saves later, the file still has the bytes it had before the first.
        EXPECT_EQ(vt::readFile(MultiplayerIniFile), kept);
        ASSERT_EQ(vt::run(c.undo), 0);

        // Once a save works, the file is read again.
        MultiplayerSettings scratch;
        testing::internal::CaptureStderr();
        readMultiplayerIni(scratch);  // finds the folder gone
        testing::internal::GetCapturedStderr();
        start(ModeSelM::TabRace);
        // Ample room: the text is 82 bytes with single digits and grows by one for each 10.
        char written[256];
        formatMultiplayerIni(chosen, written, sizeof written);
        EXPECT_EQ(vt::readFile(MultiplayerIniFile), written);
        // Changed behind the program's back: 7 lives and gravity 10 can now come only from reading
        // the file, which shows that the chosen values are no longer held over it.
        vt::writeFile(MultiplayerIniFile, Canonical);
        race.enter();
        // Only the last two values count here; expectRaced doesn't look at the castle's.
        expectRaced(values(3, 0, 6, 7, 10));
    }
}

}  // namespace
