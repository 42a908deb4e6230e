// The campaign list: the scan of "maps/", the description reader and the
// keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "singleplayer/singleplcsel.h"
#include "support/events.h"
#include "support/sound_probe.h"
#include "support/testdir.h"

namespace {
void makeFolder(const std::string& path) { ::mkdir(path.c_str(), 0755); }

void makeCampaign(const std::string& folder, const std::string* text = nullptr) {
    makeFolder("maps");
    makeFolder("maps/" + folder);
    if (text) vt::writeFile("maps/" + folder + "/description.txt", *text);
}

std::vector<std::string> folders(const SinglePlCSel& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.campaignCount; ++i) {
        char fields[1][CampaignEntrySize];
        splitEntry(list.campaignEntries[i], fields, 1);
        names.emplace_back(fields[0]);
    }
    return names;
}

// Screens that Return and Escape switch to.
class CampaignList : public EmptyDirTest {
protected:
    vt::StandInScreen menu, levels;
    SinglePlCSel list;
    void SetUp() override {
        EmptyDirTest::SetUp();
        screens[ScreenMenu] = &menu;
        screens[ScreenSinglePlSel] = &levels;
        screens[ScreenSinglePlCSel] = &list;
        currentScreen = &list;
    }
    void TearDown() override {
        screens[ScreenMenu] = screens[ScreenSinglePlSel] = screens[ScreenSinglePlCSel] = nullptr;
        currentScreen = nullptr;
        EmptyDirTest::TearDown();
    }
    void press(int sym) {
        SDL_Event e = vt::keyDown(sym);
        list.handleEvent(e, e.key.keysym);
    }
};
}  // namespace

// A description file laid out as the game expects it: a label line, the
// value, a blank line, and so on.
std::string description(const std::string& name, const std::string& levels, const std::string& date,
                        const std::string& author, const std::string& about) {
    return "Name:\n" + name + "\n\nLevels:\n" + levels + "\n\nDate:\n" + date + "\n\nAuthor:\n" + author +
           "\n\nAbout:\n" + about + "\n";
}

TEST_F(CampaignList, DescriptionReads) {
    struct Case {
        const char* what;
        std::string file;    // empty: no file
        std::string fields;  // the entry after the folder name
    };
    const std::string n30(30, 'N'), n31(31, 'N'), d170(170, 'D');
    const std::vector<Case> cases = {
        {"a well-formed file", description("Training Camp", "6", "2026-12-20", "Vantrel team", "Six short levels."),
         "#Training Camp\n#6\n#2026-12-20\n#Vantrel team\n#Six short levels.\n#"},
        // Read 2 takes 31 characters, read 3 the other 9 and the line break;
        // every later read then takes the line before its own.
        {"a 40-character line 2", description(std::string(31, 'A') + "BBBBBBBBB", "12", "day", "me", "text"),
         "#" + std::string(31, 'A') + "#Leve#Date:\n#Author:\n#About:\n#"},
        // 30 characters and the line break fill read 2 exactly: the line
        // break is kept. 170 characters fill read 14: its line break is not
        // read. Five digits keep four.
        {"lines that fill their reads", description(n30, "12345", "today", "me", d170),
         "#" + n30 + "\n#1234#today\n#me\n#" + d170 + "#"},
        // 31 characters fill read 2 without the line break, which is read 3.
        {"a name one longer", description(n31, "6", "today", "me", "text"),
         "#" + n31 + "#Leve#Date:\n#Author:\n#About:\n#"},
        {"a 5-line file", "Name:\nShort\n\nLevels:\n98765\n", "#Short\n#9876####"},
        {"no file", "", "#No name#Unknown number of levels# No date#Anonymous#No description available#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vt::run("rm -rf maps");
        if (c.file.empty()) makeCampaign("readcamp");
        else makeCampaign("readcamp", &c.file);
        ASSERT_EQ(scanCampaigns(&list), 1);
        EXPECT_EQ(std::string(list.campaignEntries[0]), "readcamp" + c.fields);
    }
    EXPECT_EQ(std::string(DefaultCampaignFields).size(), 78u);
}

TEST_F(CampaignList, ScanTakesCampFoldersInDirectoryOrder) {
    for (const char* f : {"camp1", "mycampaign", "camp.bak", "Camp2", "maps-without"}) makeCampaign(f);
    vt::writeFile("maps/campnotes", "a file counts too: the type is not looked at");
    vt::writeFile("maps/camp.txt", "x");
    ASSERT_EQ(scanCampaigns(&list), 3);
    std::vector<std::string> order;
    std::vector<std::string> names;
    ASSERT_TRUE(listDirectory("maps/", names));
    for (const std::string& n : names)
        if (n == "camp1" || n == "mycampaign" || n == "campnotes") order.push_back(n);
    EXPECT_EQ(folders(list), order);
}

TEST_F(CampaignList, NoMapsFolderOrNoCampaign) {
    list.enter();
    EXPECT_EQ(list.campaignCount, 0);
    makeFolder("maps");
    vt::writeFile("maps/01.slv", "x");
    list.enter();
    EXPECT_EQ(list.campaignCount, 0);
    vt::SoundProbe sound;
    ASSERT_TRUE(sound.open());
    press(SDLK_RETURN);  // nothing: no sound, no switch, nothing kept
    EXPECT_EQ(sound.playingAny(), 0);
    EXPECT_EQ(levels.entered, 0);
    EXPECT_EQ(list.campaignFolder, nullptr);
    press(SDLK_DOWN);
    press(SDLK_UP);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(sound.playingAny(), 0);
}

TEST_F(CampaignList, NavigationWithThreeCampaigns) {
    for (const char* f : {"acamp", "bcamp", "ccamp"}) makeCampaign(f);
    list.enter();
    ASSERT_EQ(list.campaignCount, 3);
    vt::SoundProbe sound;
    ASSERT_TRUE(sound.open());
    struct Step {
        int key;
        int selected, listTop;
        bool sound;
    };
    const Step steps[] = {
        {SDLK_UP, 0, 0, false}, {SDLK_DOWN, 1, 0, true}, {SDLK_DOWN, 2, 1, true}, {SDLK_DOWN, 2, 1, false},
        {SDLK_UP, 1, 1, true},  {SDLK_UP, 0, 0, true},   {'s', 0, 0, false},      {SDLK_LEFT, 0, 0, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        sound.clear();
        press(s.key);
        EXPECT_EQ(list.selected, s.selected);
        EXPECT_EQ(list.listTop, s.listTop);
        EXPECT_EQ(sound.playing(SndSelect), s.sound ? 1 : 0);
    }
}

TEST_F(CampaignList, ReturnKeepsFolderAndNameEscapeGoesToTheMenu) {
    const std::string text = description("Training Camp", "6", "today", "me", "text");
    makeCampaign("onlycamp", &text);
    list.enter();
    press(SDLK_RETURN);
    EXPECT_EQ(levels.entered, 1);
    EXPECT_EQ(currentScreen, &levels);
    ASSERT_NE(list.campaignFolder, nullptr);
    ASSERT_NE(list.campaignName, nullptr);
    EXPECT_STREQ(list.campaignFolder, "onlycamp");
    EXPECT_STREQ(list.campaignName, "Training Camp\n");  // the line break read with the name stays
    // A second Return replaces both; the next enter forgets them.
    currentScreen = &list;
    press(SDLK_RETURN);
    EXPECT_STREQ(list.campaignFolder, "onlycamp");
    list.enter();
    EXPECT_EQ(list.campaignFolder, nullptr);
    EXPECT_EQ(list.campaignName, nullptr);
    press(SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, &menu);
    EXPECT_EQ(menu.entered, 1);
}

TEST_F(CampaignList, SelectionIsClampedAfterARescan) {
    for (const char* f : {"acamp", "bcamp", "ccamp", "dcamp"}) makeCampaign(f);
    list.enter();
    for (int i = 0; i < 3; ++i) press(SDLK_DOWN);
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(list.listTop, 2);
    list.enter();  // the same list: the selection stays
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(list.listTop, 2);
    vt::run("rm -rf maps/ccamp maps/dcamp");
    list.enter();
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(list.listTop, 1);
    press(SDLK_RETURN);
    ASSERT_NE(list.campaignFolder, nullptr);
    EXPECT_EQ(std::string(list.campaignFolder), folders(list)[1]);
    vt::run("rm -rf maps");
    list.enter();
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.listTop, 0);
}

TEST(CampaignEntrySplit, KeepsEmptyFieldsAndAHashShiftsTheRest) {
    char fields[6][CampaignEntrySize];
    EXPECT_EQ(splitEntry("camp#name##date#a#b#", fields, 6), 6);
    EXPECT_STREQ(fields[1], "name");
    EXPECT_STREQ(fields[2], "");
    EXPECT_STREQ(fields[5], "b");
    // A '#' in the name moves every later field one place on.
    EXPECT_EQ(splitEntry("camp#Big#Camp#6#date#author#about#", fields, 6), 6);
    EXPECT_STREQ(fields[2], "Camp");
    EXPECT_STREQ(fields[5], "author");
    EXPECT_EQ(splitEntry("solo", fields, 6), 1);
    EXPECT_STREQ(fields[0], "solo");
    EXPECT_STREQ(fields[1], "");
}
