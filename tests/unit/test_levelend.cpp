// The result screen: medals, the differences, the name entry and storing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "singleplayer/ghost.h"
#include "singleplayer/levelend.h"
#include "singleplayer/mapsel.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/file_bytes.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"

// Results are 0 for gold, 1 for silver, 2 for bronze and -1 for none. A time equal to a limit
// still earns the medal. A limit of 0 means that the medal isn't offered: a time of 0 gets nothing
// from three zero limits, and 100 skips the two zeros and takes bronze at 5000.
TEST(Medals, EachLimit) {
    struct Case {
        int32_t t, gold, silver, bronze;
        int medal;
    };
    const Case cases[] = {
        {30000, 30000, 40000, 50000, 0},
        {30001, 30000, 40000, 50000, 1},
        {40000, 30000, 40000, 50000, 1},
        {40001, 30000, 40000, 50000, 2},
        {50000, 30000, 40000, 50000, 2},
        {50001, 30000, 40000, 50000, -1},
        {0, 0, 0, 0, -1},
        {1, 0, 0, 0, -1},
        {100, 0, 0, 5000, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(medalFor(c.t, c.gold, c.silver, c.bronze), c.medal) << c.t;
}

// The result is the record minus the run, so a slower run gives a negative number. The run's time
// is put together from its parts, 60000 + 5000 + 430 = 65430, and 60000 - 65430 = -5430; totalMs
// is not set here.
TEST(Medals, DifferenceFromTheParts) {
    RunResult run;
    run.minutes = 1;
    run.seconds = 5;
    run.msPart = 430;
    EXPECT_EQ(recordDifference(60000, run), -5430);
    EXPECT_EQ(recordDifference(999999, run), 999999 - 65430);
}

TEST(NameEntry, LengthAndCharacters) {
    char name[64] = {0};
    // The seventeenth letter must be dropped: a name ends at 16 characters although the buffer has
    // room for 63.
    for (int i = 0; i < 17; ++i) appendNameChar(name, 'a' + i);
    EXPECT_STREQ(name, "abcdefghijklmnop");
    std::memset(name, 0, sizeof name);
    // Accepted codes run from 32, the space, to 125, the closing brace. '~' is 126 and 31 lies
    // just below the range. Zero is what a key without a character sends.
    EXPECT_FALSE(appendNameChar(name, '~'));
    EXPECT_FALSE(appendNameChar(name, 31));
    EXPECT_FALSE(appendNameChar(name, 0));
    EXPECT_TRUE(appendNameChar(name, '}'));
    EXPECT_TRUE(appendNameChar(name, ' '));
    // Only the low byte counts: 0x141 is cut to 0x41, so the range check has to look at the cut
    // value too.
    EXPECT_TRUE(appendNameChar(name, 0x141));  // low byte 'A'
    EXPECT_STREQ(name, "} A");
}

namespace {
// SDL 1.2 keeps the key symbol and the typed character in separate fields, so the name entry can
// be fed an 'A' from SDLK_a. Clearing the whole event first leaves no stray modifier or scan code
// in it.
SDL_Event key(SDLKey sym, Uint16 unicode = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    return e;
}

// The three screens the result screen talks to, on a folder with one map.
class ResultScreen : public EmptyDirTest {
protected:
    // Points at the same object as screens[ScreenLevelEnd]. The table's pointer is the one that
    // gets deleted, so this one must not be used after TearDown.
    LevelEnd* end = nullptr;
    void SetUp() override {
        EmptyDirTest::SetUp();
        ::mkdir("maps", 0755);
        // Two levels, so that b.slv has index 1: a store that always used the first record would
        // show.
        vt::writeFile("maps/a.slv", "x");
        vt::writeFile("maps/b.slv", "x");
        screens[ScreenMapSel] = new MapSel();
        screens[ScreenTimeAttack] = new TimeAttack();
        screens[ScreenLevelEnd] = end = new LevelEnd();
        // Entering the map list fills mapRecords from the folder, so the files must exist by now,
        // and the selection is set afterwards.
        screens[ScreenMapSel]->enter();
        selectedMap = 1;
        restartGhostRecording();
        // One recorded sample is enough for a ghost; it makes the saved file 4 + 12 = 16 bytes.
        ghostRecording[0] = {1, 2, 3};
        currentScreen = end;
    }
    void TearDown() override {
        for (int i : {ScreenMapSel, ScreenTimeAttack, ScreenLevelEnd}) {
            delete screens[i];
            screens[i] = nullptr;
        }
        currentScreen = nullptr;
        freeGhostBuffers();
        selectedMap = 0;
        mapListTop = 0;
        EmptyDirTest::TearDown();
    }
    // Goes straight to the result screen, whatever currentScreen is at the time.
    void send(SDLKey sym, Uint16 unicode = 0) {
        SDL_Event e = key(sym, unicode);
        end->handleEvent(e, e.key.keysym);
    }
    // Plays the part of the time attack: enter the screen, then hand over the result. enter()
    // comes first because it clears what the last visit left. The parts are derived from ms as the
    // game shows them, so 65430 becomes 1 minute, 5 seconds and 430. The limits are 30, 40 and 50
    // seconds.
    void finish(bool newRecord, uint32_t ms) {
        end->enter();
        RunResult run;
        run.newRecord = newRecord;
        run.totalMs = ms;
        run.minutes = static_cast<int32_t>(ms / 60000);
        run.seconds = static_cast<int32_t>(ms / 1000 % 60);
        run.msPart = static_cast<int32_t>(ms % 1000);
        run.goldMs = 30000;
        run.silverMs = 40000;
        run.bronzeMs = 50000;
        end->takeRun(run);
    }
};
}  // namespace

TEST_F(ResultScreen, NameEntryAndStoringOnReturn) {
    finish(true, 35000);
    // 35000 is over the gold limit and within silver's 40000. The medal is set on taking the run,
    // before a name is typed.
    EXPECT_EQ(mapRecords[1].medal, 1);
    send(SDLK_a, 'A');
    send(SDLK_n, 'n');
    send(SDLK_BACKSPACE);
    // A key without a character must leave the name alone. The name goes "A", "An", back to "A",
    // then "An" again, and the last two keys are refused.
    send(SDLK_LEFT, 0);
    send(SDLK_n, 'n');
    send(SDLK_BACKQUOTE, '~');
    send(SDLK_a, 0xE9);  // a unicode character outside 32..125 in its low byte
    EXPECT_STREQ(end->playerName, "An");
    send(SDLK_RETURN);
    EXPECT_EQ(currentScreen, screens[ScreenTimeAttack]);
    std::string hsc = vt::readFile("highscore.hsc");
    // The file is a count and 112 bytes for each map, so both maps are stored although one was
    // played. The holder's name lies 80 bytes into a record.
    ASSERT_EQ(hsc.size(), 4u + 2 * 112u);
    EXPECT_STREQ(hsc.c_str() + 4 + 112 + 80, "An");
    EXPECT_EQ(vt::readFile("maps/b.gho").size(), 4u + 12u);
    // Reading the file back replaces the values in memory, so the checks below are about what was
    // stored. The map without a run keeps its default holder.
    loadRecords();
    EXPECT_EQ(mapRecords[1].recordTimeMs, 35000u);
    EXPECT_EQ(mapRecords[1].medal, 1);
    EXPECT_STREQ(mapRecords[0].holder, "Trevask");
}

TEST_F(ResultScreen, EscapeStoresAnEmptyNameAndGoesToTheList) {
    // A minute is beyond the bronze limit: a run can be the new record and still earn no medal.
    finish(true, 60000);
    send(SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
    EXPECT_EQ(mapRecords[1].recordTimeMs, 60000u);  // reloaded by the list's entry
    EXPECT_STREQ(mapRecords[1].holder, "");
    EXPECT_EQ(mapRecords[1].medal, -1);
    EXPECT_TRUE(vt::fileExists("maps/b.gho"));
}

TEST_F(ResultScreen, NoRecordTouchesNoFile) {
    for (SDLKey leave : {SDLK_RETURN, SDLK_ESCAPE}) {
        currentScreen = end;
        // 20000 would be gold, but without a new record the medal must stay as it was, and neither
        // way of leaving may write.
        finish(false, 20000);
        EXPECT_EQ(mapRecords[1].medal, -1);
        send(SDLK_x, 'x');
        send(leave);
        EXPECT_FALSE(vt::fileExists("highscore.hsc"));
        EXPECT_FALSE(vt::fileExists("maps/b.gho"));
    }
}

TEST_F(ResultScreen, ARecordThatIsNotStoredKeepsTheOldGhost) {
    // The ghost belongs to the record in "highscore.hsc": when that keeps
    // the old record, the old ghost stays too.
    // The record file unreadable, or readable but not writable (a folder in
    // the way of its temporary file).
    std::vector<vt::UnreadableFile> cases = vt::unreadableFiles("highscore.hsc", false);
    // A folder at the temporary file's path can't be opened for writing, and the file inside keeps
    // it from being removed as an empty folder.
    cases.push_back({"the record file can't be written", "mkdir '~highscore_hsc.tmp' && touch '~highscore_hsc.tmp/x'",
                     "Is a directory"});
    // A valid ghost of one sample with bytes no run here produces. The length is given because the
    // count contains zero bytes.
    const std::string oldGhost = std::string("\x01\0\0\0", 4) + std::string(12, '\x07');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vt::writeFile("maps/b.gho", oldGhost);
        ASSERT_EQ(vt::run(c.make), 0);
        currentScreen = end;
        testing::internal::CaptureStderr();
        // The record file is read on entering the list, so the list must be entered again after
        // the obstacle is made.
        screens[ScreenMapSel]->enter();
        finish(true, 35000);
        send(SDLK_RETURN);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Error: highscore.hsc was not saved"), std::string::npos) << said;
        EXPECT_EQ(said.find("b.gho"), std::string::npos) << said;  // not even tried
        EXPECT_EQ(vt::readFile("maps/b.gho"), oldGhost);
        ASSERT_EQ(vt::run("rm -rf highscore.hsc '~highscore_hsc.tmp'"), 0);
        // Reads the records again with the obstacle gone, so that the next case starts without
        // this one's failure.
        screens[ScreenMapSel]->enter();
    }
}

TEST_F(ResultScreen, ARecordThatCantBeSavedStaysInForceUntilASaveWorks) {
    const std::string oldGhost = std::string("\x01\0\0\0", 4) + std::string(12, '\x07');
    // Plays a whole record run on one map, with a name of one letter. The second sample's z is the
    // run's time, so a ghost loaded later tells which run it belongs to.
    auto recordOn = [&](int map, uint32_t ms, SDLKey name, Uint16 letter, SDLKey leave) {
        selectedMap = map;
        currentScreen = end;
        restartGhostRecording();
        // The index of the last sample, not a count: 1 stands for two samples.
        ghostIndex = 1;
        ghostRecording[0] = {1, 2, 3};
        ghostRecording[1] = {4, 5, static_cast<int32_t>(ms)};
        finish(true, ms);
        send(name, letter);
        send(leave);
    };
    for (const vt::FailedSave& c : vt::failedSaves("highscore.hsc")) {
        SCOPED_TRACE(c.what);
        // A record of a.slv in the file, an old ghost of b.slv beside it.
        ASSERT_EQ(vt::run("rm -rf highscore.hsc maps/*.gho"), 0);
        // Forgets the records held in memory by the previous round, which would otherwise be
        // stored with this round's first save.
        freeMapRecords();
        screens[ScreenMapSel]->enter();
        recordOn(0, 50000, SDLK_a, 'A', SDLK_RETURN);
        ASSERT_TRUE(vt::fileExists("maps/a.gho"));
        vt::writeFile("maps/b.gho", oldGhost);
        ASSERT_EQ(vt::run(c.make), 0);
        // Taken after the obstacle is in place, since that may already change what can be read
        // there.
        const std::string kept = vt::readFile("highscore.hsc");
        testing::internal::CaptureStderr();
        screens[ScreenMapSel]->enter();  // the folder in the file's place is found here
        testing::internal::GetCapturedStderr();

        // A record of b.slv that can't be saved: said once, and the map list
        // shows it on every entry, with its run's ghost to play against.
        testing::internal::CaptureStderr();
        recordOn(1, 35000, SDLK_b, 'B', SDLK_ESCAPE);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: highscore.hsc was not saved: " + c.said + "; the file is as it was.\n");
        EXPECT_EQ(currentScreen, screens[ScreenMapSel]);
        // The first round looks at what Escape left, the second at the list after one more entry:
        // reading the file again must not push the held record out.
        for (int entry = 0; entry < 2; ++entry) {
            if (entry > 0) screens[ScreenMapSel]->enter();
            EXPECT_EQ(mapRecords[1].recordTimeMs, 35000u);
            EXPECT_STREQ(mapRecords[1].holder, "B");
            EXPECT_EQ(mapRecords[1].medal, 1);
            loadGhost("maps/b.slv");
            ASSERT_TRUE(ghostLoaded);
            ASSERT_EQ(ghostCount, 2);
            // The old file has one sample, so two samples ending in 35000 can only come from the
            // run held in memory.
            EXPECT_EQ(ghostSamples[1].z, 35000);
        }
        // The files as they were: the old ghost stays with the old record.
        EXPECT_EQ(vt::readFile("maps/b.gho"), oldGhost);
        EXPECT_EQ(vt::readFile("highscore.hsc"), kept);

        // Once a save works, it stores the held record and its ghost too.
        ASSERT_EQ(vt::run(c.undo), 0);
        testing::internal::CaptureStderr();
        screens[ScreenMapSel]->enter();
        // The save is set off by a record on the other map; b.slv's held record and ghost have to
        // go along with it.
        recordOn(0, 20000, SDLK_c, 'C', SDLK_RETURN);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        freeMapRecords();  // the run ends: only the files are left
        scanMaps();
        loadRecords();
        EXPECT_EQ(mapRecords[0].recordTimeMs, 20000u);
        EXPECT_EQ(mapRecords[1].recordTimeMs, 35000u);
        EXPECT_STREQ(mapRecords[1].holder, "B");
        EXPECT_EQ(mapRecords[1].medal, 1);
        for (const char* level : {"maps/a.slv", "maps/b.slv"}) {
            loadGhost(level);
            ASSERT_TRUE(ghostLoaded) << level;
            ASSERT_EQ(ghostCount, 2) << level;
            EXPECT_EQ(ghostSamples[1].z, std::string(level) == "maps/a.slv" ? 20000 : 35000) << level;
        }
    }
}

TEST_F(ResultScreen, AHeldRecordGivesWayToAFasterOneInTheFile) {
    const vt::FailedSave readOnly = vt::failedSaves("highscore.hsc")[0];
    const std::string fileGhost = vt::le32(1) + std::string(12, '\x07');
    // A record file with no entries, so b.slv has no stored time when the run comes in.
    vt::writeFile("highscore.hsc", vt::le32(0));
    vt::writeFile("maps/b.gho", fileGhost);
    ASSERT_EQ(vt::run(readOnly.make), 0);
    finish(true, 35000);
    testing::internal::CaptureStderr();
    send(SDLK_RETURN);
    testing::internal::GetCapturedStderr();
    // Meanwhile another hand wrote a faster record of b.slv, with its ghost:
    // the list shows that one, and a save keeps it.
    ASSERT_EQ(vt::run(readOnly.undo), 0);
    // 30000 beats the held 35000, so reading the file must settle in its favour.
    vt::writeFile("highscore.hsc", vt::le32(1) + vt::storedRecord("b.slv", 10, 30000, -1, "Fast"));
    screens[ScreenMapSel]->enter();
    EXPECT_EQ(mapRecords[1].recordTimeMs, 30000u);
    EXPECT_STREQ(mapRecords[1].holder, "Fast");
    loadGhost("maps/b.slv");
    ASSERT_TRUE(ghostLoaded);
    // Four bytes of 7 read as one number. The held run's sample would give 1 here.
    EXPECT_EQ(ghostSamples[0].x, 0x07070707);
    // A working save is when held ghosts get written. This one lost to the file's record, so it
    // must not replace the faster run's ghost.
    ASSERT_TRUE(saveRecords());
    EXPECT_EQ(vt::readFile("maps/b.gho"), fileGhost);
    loadRecords();
    EXPECT_EQ(mapRecords[1].recordTimeMs, 30000u);
}

TEST_F(ResultScreen, EnterClearsTheName) {
    finish(true, 1000);
    send(SDLK_q, 'q');
    // The second visit must not offer the name typed in the first one.
    finish(true, 1000);
    EXPECT_STREQ(end->playerName, "");
}
