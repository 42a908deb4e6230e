// The campaign level list: the level scan, the progress file "single.stat",
// the skips, the rank and the keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "support/events.h"
#include "support/file_bytes.h"
#include "support/sound_probe.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"

namespace {
using vt::le32;

// One stored record, byte by byte.
std::string statRecord(const std::string& name, int skipped, uint32_t ms, int32_t lives) {
    // The name field is zero-filled, so a shorter name ends in zeros, while one of exactly 64
    // characters fills it and has no terminator. With the skip byte and two 32-bit values a record
    // comes to 64 + 1 + 4 + 4 = 73 bytes.
    std::string r(64, '\0');
    std::memcpy(&r[0], name.data(), std::min<size_t>(name.size(), 64));
    r.push_back(static_cast<char>(skipped));
    return r + le32(ms) + le32(static_cast<uint32_t>(lives));
}

// The eight bytes in front of the records: how many follow, then the progress. Both are signed, so
// the tests can also write negative values.
std::string statHead(int32_t count, int32_t progress) {
    return le32(static_cast<uint32_t>(count)) + le32(static_cast<uint32_t>(progress));
}

// A level of one plain block and a goal, as the level builder writes it.
std::string levelBytes() {
    // The last of the five head values is the number of 16-value rows that follow and has to match
    // them. A player that loaded this level reports an objectCount of 2.
    std::string out = le32(static_cast<uint32_t>(-1)) + le32(0) + le32(0) + le32(0) + le32(2);
    const int blocks[2][16] = {{0, 1500, 0, 0, 3000, 500, 10000, 3, 1, 10, 8, 0, 0, 0, 0, 0},
                               {10, 1500, 0, 10000, 3000, 500, 3000, 3, 1, 3, 26, 26, 0, 0, 0, 0}};
    for (const auto& b : blocks)
        for (int v : b) out += le32(static_cast<uint32_t>(v));
    return out;
}

// The globals screens and currentScreen point into this object while a test runs. The list finds
// its campaign through the folder in chosen, and the tests drive it with keys and compare its
// fields, campaignLevels and the bytes on disk.
class CampaignLevels : public EmptyDirTest {
protected:
    vt::StandInScreen campaigns;
    SinglePlCSel chosen;  // only its folder and name are used
    SinglePlSel list;
    Single player;
    void SetUp() override {
        EmptyDirTest::SetUp();
        screens[ScreenSinglePlCSel] = &chosen;
        screens[ScreenSinglePlSel] = &list;
        screens[ScreenSingle] = &player;
        // press() sends its keys to currentScreen, so the list has to be current before a test
        // presses one.
        currentScreen = &list;
        ::mkdir("maps", 0755);
        choose("testcamp");
    }
    // The screens are members of the fixture and die with it, so the global pointers are reset
    // before they can dangle.
    void TearDown() override {
        screens[ScreenSinglePlCSel] = screens[ScreenSinglePlSel] = screens[ScreenSingle] = nullptr;
        currentScreen = nullptr;
        EmptyDirTest::TearDown();
    }
    // Changes the campaign without entering the list: a test has to call list.enter() before the
    // list shows it. Choosing a folder that exists leaves its files alone, because the failing
    // mkdir is ignored; that is how a test comes back to a campaign. The name must fit
    // CampaignNameSize with its terminator.
    void choose(const std::string& folder) {
        chosen.clear();
        chosen.campaignFolder = new char[CampaignNameSize];
        std::strcpy(chosen.campaignFolder, folder.c_str());
        chosen.campaignName = new char[CampaignNameSize];
        std::strcpy(chosen.campaignName, "Test");
        ::mkdir(("maps/" + folder).c_str(), 0755);
    }
    // Needs a chosen campaign, so it must not be called between chosen.clear() and the next
    // choose().
    std::string folder() const { return std::string("maps/") + chosen.campaignFolder + "/"; }
    // n levels s-01.slv, s-02.slv, ... that can be played.
    void makeLevels(int n) {
        // Two digits keep the sorted order equal to the number, so row i holds level i + 1 for up
        // to 99 levels. Calling it again with a larger n rewrites the files there are and adds the
        // others.
        for (int i = 1; i <= n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "s-%02d.slv", i);
            vt::writeFile(folder() + name, levelBytes());
        }
    }
    void writeStats(const std::string& bytes) { vt::writeFile(folder() + "single.stat", bytes); }
    std::string stats() const { return vt::readFile(folder() + "single.stat"); }
    // The key goes to whichever screen is current, which after a successful Return is the player
    // and no longer the list.
    void press(int sym) {
        SDL_Event e = vt::keyDown(sym);
        currentScreen->handleEvent(e, e.key.keysym);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (int i = 0; i < list.levelCount; ++i) v.emplace_back(campaignLevels[i].name);
        return v;
    }
};
}  // namespace

// Of eleven files six are listed. A name has to start with "s-" and contain ".slv", not end in it,
// so "s-a.slv.bak" is taken; the content is not looked at. The byte 0xc3 is -61 when signed and
// therefore sorts before 'Z', which is 90.
TEST_F(CampaignLevels, ScanFiltersAndSortsBySignedBytes) {
    // 32 characters are the most a level's name keeps; a longer one, cut,
    // would name no level.
    const std::string longest = "s-" + std::string(26, 'x') + ".slv";
    const std::string tooLong = "s-x" + longest.substr(2);
    for (const char* n : {"s-b.slv", "s-a.slv.bak", "s-a.slv", "x-s-c.slv", "s-\xc3\xa9.slv", "s-Z.slv", "s-notes.txt",
                          "description.txt", "single.stat", longest.c_str(), tooLong.c_str()})
        vt::writeFile(folder() + n, "x");
    testing::internal::CaptureStderr();
    ASSERT_EQ(scanCampaignLevels(&list), 6);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: " + folder() + tooLong + " is not listed: its name is longer than 32 characters.\n");
    const std::vector<std::string> expected = {"s-\xc3\xa9.slv", "s-Z.slv", "s-a.slv",
                                               "s-a.slv.bak",    "s-b.slv", longest};
    EXPECT_EQ(names(), expected);
    // Nothing but the name is left in a record's name field.
    for (int i = 0; i < list.levelCount; ++i)
        for (size_t k = std::strlen(campaignLevels[i].name); k < 64; ++k) EXPECT_EQ(campaignLevels[i].name[k], 0);
}

TEST_F(CampaignLevels, FolderMissingOrNoneChosen) {
    makeLevels(2);
    list.enter();
    EXPECT_EQ(list.levelCount, 2);
    // The list was filled a moment ago, so this shows that entering again drops the old rows and
    // does not keep them when the folder can't be scanned.
    vt::run("rm -rf " + folder());
    list.enter();
    EXPECT_EQ(list.levelCount, 0);
    EXPECT_EQ(campaignLevels, nullptr);
    // With no rows selected still has a value, so both keys must check the count before they touch
    // campaignLevels, which is null here.
    press(SDLK_RETURN);
    press('s');
    EXPECT_EQ(currentScreen, &list);
    EXPECT_FALSE(vt::fileExists(folder() + "single.stat"));
    chosen.clear();
    list.enter();
    EXPECT_EQ(list.levelCount, 0);
    EXPECT_FALSE(list.saveStats());
}

TEST_F(CampaignLevels, StatFileIsWrittenFieldByField) {
    makeLevels(2);
    list.enter();
    campaignLevels[0].recordTimeMs = 61234;
    campaignLevels[0].livesLeft = 5;
    campaignLevels[1].skipped = 1;
    list.progress = 2;
    ASSERT_TRUE(list.saveStats());
    const std::string expected =
        statHead(2, 2) + statRecord("s-01.slv", 0, 61234, 5) + statRecord("s-02.slv", 1, NoCampaignTime, 0);
    // 8 bytes of head and two records of 73.
    ASSERT_EQ(expected.size(), 154u);
    EXPECT_EQ(stats(), expected);
    // And read back.
    list.enter();
    EXPECT_EQ(list.progress, 2);
    // The file has no field for the skips used; the number comes from counting the marks in the
    // records that were read.
    EXPECT_EQ(list.skipsUsed, 1);
    EXPECT_EQ(campaignLevels[0].recordTimeMs, 61234u);
    EXPECT_EQ(campaignLevels[0].livesLeft, 5);
    EXPECT_EQ(campaignLevels[0].skipped, 0);
    EXPECT_EQ(campaignLevels[1].skipped, 1);
    EXPECT_EQ(campaignLevels[1].recordTimeMs, NoCampaignTime);
    // Saving what was just read must give the same bytes, so nothing is lost or changed on the way
    // through memory.
    list.saveStats();
    EXPECT_EQ(stats(), expected);
}

TEST_F(CampaignLevels, MalformedStatFiles) {
    makeLevels(3);
    struct Case {
        const char* what;
        std::string bytes;
        int progress;
        uint32_t ms[3];
        int skipsUsed;
    };
    const uint32_t none = NoCampaignTime;
    const std::string one = statRecord("s-01.slv", 0, 1000, 4);
    const std::string two = statRecord("s-02.slv", 1, 2000, 3);
    // The rule behind the cases: the progress is taken from the head even when the records are
    // damaged, and a negative one becomes 0. Records are read until the count or the file ends, so
    // 72 of 73 bytes give no record, and a count of -1 gives none at all. Skips count just for
    // levels in the folder: the mark of s-09.slv adds nothing, that of s-02.slv makes 1.
    std::vector<Case> cases = {
        {"a negative progress", statHead(1, -3) + one, 0, {1000, none, none}, 0},
        {"a truncated record stops the reading", statHead(2, 2) + one + two.substr(0, 72), 2, {1000, none, none}, 0},
        {"a count larger than the file", statHead(90, 1) + one, 1, {1000, none, none}, 0},
        {"a negative count", statHead(-1, 1) + one, 1, {none, none, none}, 0},
        {"an unknown name is ignored",
         statHead(2, 1) + statRecord("s-09.slv", 1, 5, 5) + two,
         1,
         {none, 2000, none},
         1},
        // The records are matched by name wherever they stand, and all are
        // read, also when the file holds more than the folder.
        {"records in another order", statHead(2, 2) + two + one, 2, {1000, 2000, none}, 1},
        {"more records than levels",
         statHead(4, 3) + statRecord("s-gone.slv", 0, 7, 5) + statRecord("s-old.slv", 0, 8, 5) + two +
             statRecord("s-03.slv", 0, 3000, 1),
         3,
         {none, 2000, 3000},
         1},
        // A name without its terminator matches nothing.
        {"a name of 64 characters",
         statHead(1, 1) + statRecord(std::string(64, 's'), 0, 9, 9),
         1,
         {none, none, none},
         0},
    };
    // Shorter than the head: no progress at all.
    const std::string head = statHead(3, 2) + one;
    // Lengths 0 to 7. From 4 bytes on the count is complete but the progress is not, and the
    // result is still 0.
    for (size_t n = 0; n < 8; ++n) cases.push_back({"a file cut short", head.substr(0, n), 0, {none, none, none}, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.bytes.size()) + " bytes");
        // What a previous campaign left must not survive.
        list.progress = 7;
        list.skipsUsed = 2;
        writeStats(c.bytes);
        list.enter();
        EXPECT_EQ(list.progress, c.progress);
        EXPECT_EQ(list.skipsUsed, c.skipsUsed);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(campaignLevels[i].recordTimeMs, c.ms[i]) << i;
    }
}

TEST_F(CampaignLevels, ProgressBeyondTheLevels) {
    makeLevels(2);
    writeStats(statHead(2, 9) + statRecord("s-01.slv", 0, 1000, 5) + statRecord("s-02.slv", 0, 1000, 2));
    list.enter();
    // The stored progress is kept although the folder has fewer levels, so code that uses it as a
    // row index has to check levelCount as well.
    EXPECT_EQ(list.progress, 9);
    // 5 x 9 less the lives of the two levels there are.
    EXPECT_EQ(campaignLivesLost(campaignLevels, list.levelCount, list.progress), 38);
    EXPECT_STREQ(campaignRank(9, 38), "Newbie");  // 9 / 38 = 0.237
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    // Progress 9 would allow row 2, but the last level is row 1.
    EXPECT_EQ(list.selected, 1);
    // Row 1 is not the frontier, and two levels grant no skip either.
    press('s');
    EXPECT_EQ(list.progress, 9);
}

TEST_F(CampaignLevels, RankTitles) {
    struct Case {
        int progress;
        long long lost;
        const char* title;
    };
    // The title follows progress / lost: 0.2 is Newbie, 0.25 Poor, 0.3 Not Bad, 0.5 Skilled, 0.75
    // Highly Skilled, 1 Veteran, 1.7 and 3 Progamer, 3.5 Godlike. No lives lost has to be handled
    // apart, as it can't be divided by: there 0 is Newbie, 1 Veteran, 4 Progamer and 5 Godlike.
    const Case cases[] = {
        {4, 0, "Progamer"},       {5, 0, "Godlike"}, {17, 10, "Progamer"}, {1, 4, "Poor"},     {1, 5, "Newbie"},
        {0, 0, "Newbie"},         {1, 0, "Veteran"}, {2, 2, "Veteran"},    {6, 2, "Progamer"}, {7, 2, "Godlike"},
        {3, 4, "Highly Skilled"}, {1, 2, "Skilled"}, {3, 10, "Not Bad"},
    };
    for (const Case& c : cases) EXPECT_STREQ(campaignRank(c.progress, c.lost), c.title) << c.progress << " " << c.lost;

    // A skipped level never finished counts its five lives.
    CampaignLevel levels[3] = {};
    levels[0].livesLeft = 5;
    levels[1].skipped = 1;
    levels[2].livesLeft = 2;
    // Five lives for each level of the progress less what was left: 10 - (5 + 0) = 5, and with the
    // third level 15 - (5 + 0 + 2) = 8.
    EXPECT_EQ(campaignLivesLost(levels, 3, 2), 5);
    EXPECT_EQ(campaignLivesLost(levels, 3, 3), 8);
    levels[0].livesLeft = 6;  // a bonus life at the goal
    // 5 - 6 would be -1, but the loss does not go below zero.
    EXPECT_EQ(campaignLivesLost(levels, 3, 1), 0);
}

TEST_F(CampaignLevels, SkipsOnePerSixLevels) {
    struct Case {
        int levels;
        int skips;
    };
    // The allowance is the level count divided by six, rounded down; 5 and 11 lie just below a
    // step, 6 and 12 on it.
    for (const Case c : {Case{5, 0}, Case{6, 1}, Case{11, 1}, Case{12, 2}}) {
        SCOPED_TRACE(c.levels);
        // Removes the single.stat of the previous round too, whose progress and skips would
        // otherwise carry over.
        vt::run("rm -rf " + folder());
        ::mkdir(folder().c_str(), 0755);
        makeLevels(c.levels);
        list.enter();
        // A granted skip moves the frontier on by one and Down follows it. Once the skips are used
        // up both keys do nothing more, so progress and selected stop at the same number: with 12
        // levels they go 1, 2, 2.
        for (int k = 0; k < 3; ++k) {
            press('s');
            press(SDLK_DOWN);
        }
        EXPECT_EQ(list.skipsUsed, c.skips);
        EXPECT_EQ(list.progress, c.skips);
        EXPECT_EQ(list.selected, c.skips);
    }
}

TEST_F(CampaignLevels, SkipMarksTheFrontierAndIsGivenBackOnceFinished) {
    makeLevels(12);
    // The head promises twelve records and two follow; the other levels start without a result.
    // Progress 2 makes row 2 the frontier.
    writeStats(statHead(12, 2) + statRecord("s-01.slv", 0, 1000, 5) + statRecord("s-02.slv", 0, 1000, 5));
    list.enter();
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    ASSERT_EQ(list.selected, 2);
    vt::SoundProbe sound;
    ASSERT_TRUE(sound.open());
    press('s');
    EXPECT_EQ(sound.playing(SndHurt), 1);
    EXPECT_EQ(list.progress, 3);
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(campaignLevels[2].skipped, 1);
    // The skip is saved at once, with a record for all twelve levels and not just for those with a
    // result.
    EXPECT_EQ(stats().size(), 8u + 12 * 73);
    // The skip byte of the third record: 8 of head, two records of 73 and the 64 bytes of its
    // name.
    EXPECT_EQ(stats()[8 + 2 * 73 + 64], 1);
    sound.clear();
    press('s');  // row 2 is no longer the frontier
    EXPECT_EQ(sound.playingAny(), 0);
    EXPECT_EQ(list.progress, 3);
    press(SDLK_DOWN);
    press('s');
    EXPECT_EQ(list.progress, 4);
    EXPECT_EQ(list.skipsUsed, 2);
    press(SDLK_DOWN);
    press('s');  // the third is refused
    EXPECT_EQ(list.progress, 4);

    // Level 2 finished later: its mark is cleared, and its skip comes back.
    campaignLevels[2].skipped = 0;
    campaignLevels[2].recordTimeMs = 30000;
    campaignLevels[2].livesLeft = 3;
    list.saveStats();
    list.enter();
    // The count is taken anew from the marks on entering, and just the one on row 3 is left. The
    // progress is stored by itself and does not go back.
    EXPECT_EQ(list.skipsUsed, 1);
    EXPECT_EQ(list.progress, 4);
}

TEST_F(CampaignLevels, SkippingTheLastLevelOpensEveryRow) {
    makeLevels(6);
    writeStats(statHead(6, 5));
    list.enter();
    for (int i = 0; i < 5; ++i) press(SDLK_DOWN);
    ASSERT_EQ(list.selected, 5);
    press('s');
    // The progress now equals the number of levels, one more than the last row, so Down has to be
    // limited by the level count.
    EXPECT_EQ(list.progress, 6);
    for (int i = 0; i < 6; ++i) press(SDLK_UP);
    EXPECT_EQ(list.selected, 0);
    for (int i = 0; i < 9; ++i) press(SDLK_DOWN);
    EXPECT_EQ(list.selected, 5);
}

TEST_F(CampaignLevels, DownStopsAtTheFrontierWithItsSound) {
    makeLevels(14);
    writeStats(statHead(14, 9));
    list.enter();
    vt::SoundProbe sound;
    ASSERT_TRUE(sound.open());
    struct Step {
        int selected, listTop;
    };
    // Six rows are visible: the top stays 0 up to row 5 and then follows at selected - 5. Rows 0
    // to 9 are open at progress 9, so the last two presses are refused.
    const Step afterDown[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 1}, {7, 2}, {8, 3}, {9, 4}, {9, 4}, {9, 4}};
    for (const Step& s : afterDown) {
        sound.clear();
        press(SDLK_DOWN);
        EXPECT_EQ(list.selected, s.selected);
        EXPECT_EQ(list.listTop, s.listTop);
        EXPECT_EQ(sound.playing(SndSelect), 1);  // also when the move is refused
    }
    for (int i = 0; i < 5; ++i) press(SDLK_UP);
    EXPECT_EQ(list.selected, 4);
    // Going up, the top moves once the selection would leave the window: rows 4 to 9 stay in view
    // until row 3 is selected.
    EXPECT_EQ(list.listTop, 4);
    press(SDLK_UP);
    EXPECT_EQ(list.listTop, 3);
}

TEST_F(CampaignLevels, EnterKeepsTheSelectionWhileTheCountStays) {
    makeLevels(4);
    writeStats(statHead(4, 3));
    list.enter();
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    list.enter();
    EXPECT_EQ(list.selected, 2);
    // Another campaign with as many levels keeps it too, beyond its progress:
    // the row can't be played there.
    choose("othercamp");
    // The same count of four is what keeps the selection; this campaign has no single.stat, so its
    // progress is 0.
    makeLevels(4);
    list.enter();
    EXPECT_EQ(list.progress, 0);
    EXPECT_EQ(list.selected, 2);
    // Row 2 lies beyond progress 0, so Return must neither change the screen nor load anything
    // into the player.
    press(SDLK_RETURN);
    EXPECT_EQ(currentScreen, &list);
    EXPECT_EQ(player.objectCount, 0);
    // A different count starts at the top.
    makeLevels(5);
    list.enter();
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.listTop, 0);
}

TEST_F(CampaignLevels, ReturnLoadsTheLevelEscapeGoesBack) {
    makeLevels(2);
    list.enter();
    press(SDLK_RETURN);
    EXPECT_EQ(currentScreen, &player);
    EXPECT_EQ(player.objectCount, 2);
    // A level file that went missing: "Level not found." and the list stays.
    currentScreen = &list;
    // The file goes after the list was scanned and the list is not entered again, so its row is
    // still there to be chosen.
    vt::run("rm " + folder() + "s-01.slv");
    testing::internal::CaptureStderr();
    press(SDLK_RETURN);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Level not found.");
    EXPECT_EQ(currentScreen, &list);
    EXPECT_EQ(player.objectCount, 2);  // the previous level stays
    // A level without blocks is not played either, and says why.
    vt::writeFile(folder() + "s-01.slv", le32(0));
    testing::internal::CaptureStderr();
    press(SDLK_RETURN);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: " + folder() + "s-01.slv can't be played: it holds no block.\n");
    EXPECT_EQ(currentScreen, &list);
    screens[ScreenSinglePlCSel] = &campaigns;
    press(SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, &campaigns);
    EXPECT_EQ(campaigns.entered, 1);
    screens[ScreenSinglePlCSel] = &chosen;
}

TEST_F(CampaignLevels, ResultsThatCantBeSavedStayForTheRun) {
    // The skip shows in the list for the rest of the run; the file stays as
    // it is.
    makeLevels(6);
    // Six levels grant the one skip this test needs. The rounds share a folder, so each has to end
    // with nothing kept in memory, or the next would not start at progress 0.
    for (const vt::UnreadableFile& c : vt::unreadableFiles("maps/testcamp/single.stat", false)) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vt::run(c.make), 0);
        testing::internal::CaptureStderr();
        list.enter();
        EXPECT_EQ(list.progress, 0);  // nothing could be read
        press('s');
        EXPECT_EQ(list.progress, 1);
        // The file still can't be read, so the progress and the mark can come from nowhere but the
        // results kept in memory.
        list.enter();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("single.stat can't be read"), std::string::npos) << said;
        EXPECT_NE(said.find("single.stat was not saved"), std::string::npos) << said;
        EXPECT_EQ(list.progress, 1);
        EXPECT_EQ(campaignLevels[0].skipped, 1);
        EXPECT_EQ(list.skipsUsed, 1);
        EXPECT_TRUE(vt::stillUnreadable("maps/testcamp/single.stat"));

        // Another campaign meanwhile leaves it as it is.
        choose("othercamp");
        vt::writeFile(folder() + "s-01.slv", levelBytes());
        list.enter();
        // What is kept belongs to testcamp and must not show up in another campaign.
        EXPECT_EQ(list.progress, 0);
        choose("testcamp");
        testing::internal::CaptureStderr();
        list.enter();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(list.progress, 1);
        EXPECT_EQ(campaignLevels[0].skipped, 1);

        // Once the file can be written, the next save stores what was kept
        // with the new result.
        ASSERT_EQ(vt::run("rm -rf maps/testcamp/single.stat"), 0);
        // A missing file does not discard the kept results: they are dropped by a successful save,
        // not by the file becoming writable.
        list.enter();
        EXPECT_EQ(list.progress, 1);
        campaignLevels[0].recordTimeMs = 4321;
        campaignLevels[0].livesLeft = 4;
        campaignLevels[0].skipped = 0;
        ASSERT_TRUE(list.saveStats());
        EXPECT_EQ(stats(),
                  statHead(6, 1) + statRecord("s-01.slv", 0, 4321, 4) + statRecord("s-02.slv", 0, NoCampaignTime, 0) +
                      statRecord("s-03.slv", 0, NoCampaignTime, 0) + statRecord("s-04.slv", 0, NoCampaignTime, 0) +
                      statRecord("s-05.slv", 0, NoCampaignTime, 0) + statRecord("s-06.slv", 0, NoCampaignTime, 0));
        // And from then on the file is what the list shows.
        ASSERT_EQ(vt::run("rm -f maps/testcamp/single.stat"), 0);
        // The save succeeded, so nothing is kept any more and a missing file means no progress
        // again.
        list.enter();
        EXPECT_EQ(list.progress, 0);
    }
}
