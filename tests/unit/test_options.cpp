// The options screen without a window: key binding, rows and columns, the
// graphics rows, key names, entering and leaving.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/options.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "support/events.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"

namespace {

// Stands in for every screen of the table, so that switchScreen can be
// followed without drawing anything.
using vt::StandInScreen;

using vt::keyDown;

class OptionsTest : public EmptyDirTest {
protected:
    StandInScreen standIns[ScreenCount];
    // The table's pointers from before the test, put back by TearDown so that no slot keeps
    // pointing into standIns.
    Gamestate* savedScreens[ScreenCount];
    Options options;

    void SetUp() override {
        EmptyDirTest::SetUp();
        for (int i = 0; i < ScreenCount; ++i) {
            savedScreens[i] = screens[i];
            screens[i] = &standIns[i];
        }
        currentScreen = &options;
        // The defaults come first because they fill the whole table and would overwrite the zero
        // for sounds.
        setDefaultSettings();
        settings[SetSounds] = 0;
        // A global that outlives each test. With 0, a test has no styles unless it sets the count
        // or calls enter().
        styleCount = 0;
    }
    void TearDown() override {
        for (int i = 0; i < ScreenCount; ++i) screens[i] = savedScreens[i];
        // options is a member of the fixture, so the pointer would dangle once the test object is
        // destroyed.
        currentScreen = nullptr;
        EmptyDirTest::TearDown();
    }
    // Sends the key straight to options and not through currentScreen, so keys still reach it
    // after Escape has switched to the menu. Each key is also expected to return 0 from
    // handleEvent.
    void press(int sym) {
        SDL_Event event = keyDown(sym);
        EXPECT_EQ(options.handleEvent(event, event.key.keysym), 0);
    }
    void press(const std::vector<int>& keys) {
        for (int sym : keys) press(sym);
    }
};

// Return on a key row starts waiting and the next key is bound to the entry picked by row and
// column. The columns run against the setting names: column 1 (Player 1) writes the entries ending
// in 2, column 2 those ending in 1. Up and Down are bound and still move the row, so Down on row 5
// ends on row 6, whereas Right is bound without moving the column.
TEST_F(OptionsTest, KeyBindingTable) {
    struct Case {
        const char* what;
        int row, column;
        std::vector<int> keys;
        int entry, value;  // the entry that changes, and to what
        int rowAfter;
        bool waitingAfter;
    };
    const Case cases[] = {
        {"Return m on Forward, Player 1 column", 1, 1, {SDLK_RETURN, 'm'}, SetForward2, 'm', 1, false},
        {"Return m on Forward, Player 2 column", 1, 2, {SDLK_RETURN, 'm'}, SetForward1, 'm', 1, false},
        {"Down bound to Jump2 also moves the row", 5, 1, {SDLK_RETURN, SDLK_DOWN}, SetJump2, SDLK_DOWN, 6, false},
        {"Up bound to Use1 also moves the row", 7, 2, {SDLK_RETURN, SDLK_UP}, SetUse1, SDLK_UP, 6, false},
        {"Right while waiting is bound, not a column change",
         3,
         1,
         {SDLK_RETURN, SDLK_RIGHT},
         SetRight2,
         SDLK_RIGHT,
         3,
         false},
        {"Return while waiting keeps waiting",
         2,
         1,
         {SDLK_RETURN, SDLK_RETURN},
         SetBackward2,
         defaultSettings[SetBackward2],
         2,
         true},
        {"Return, Return, then a key binds it", 2, 2, {SDLK_RETURN, SDLK_RETURN, 'x'}, SetBackward1, 'x', 2, false},
        {"Tab is bound like any key, no console", 4, 1, {SDLK_RETURN, SDLK_TAB}, SetLeft2, SDLK_TAB, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setDefaultSettings();
        settings[SetSounds] = 0;
        options.row = c.row;
        options.column = c.column;
        options.waitingForKey = false;
        press(c.keys);
        // The whole table is compared, so a binding that also wrote a neighbouring entry would
        // fail here.
        for (int i = 0; i < SettingCount; ++i) {
            int expected = i == c.entry ? c.value : defaultSettings[i];
            // The loop above silenced sounds after loading the defaults, so this entry differs
            // from defaultSettings.
            if (i == SetSounds) expected = 0;
            EXPECT_EQ(settings[i], expected) << "entry " << i;
        }
        EXPECT_EQ(options.row, c.rowAfter);
        EXPECT_EQ(options.column, c.column);
        EXPECT_EQ(options.waitingForKey, c.waitingAfter);
        EXPECT_EQ(currentScreen, &options);
    }
}

// Binding a key already in use neither clears nor swaps the other binding: both entries hold 'w'
// afterwards.
TEST_F(OptionsTest, DuplicateKeysAreAllowed) {
    options.row = 1;
    options.column = 1;
    press({SDLK_RETURN, 'w'});  // Forward2 := the key of Forward1
    EXPECT_EQ(settings[SetForward2], 'w');
    EXPECT_EQ(settings[SetForward1], 'w');
}

TEST_F(OptionsTest, ColumnsOnlyOnKeyRows) {
    options.row = 3;
    press(SDLK_RIGHT);
    EXPECT_EQ(options.column, 2);
    // A second Right stays on column 2; columns stop at the edge, unlike rows, which wrap.
    press(SDLK_RIGHT);
    EXPECT_EQ(options.column, 2);
    press(SDLK_LEFT);
    EXPECT_EQ(options.column, 1);
    options.row = 8;  // a graphics row: Right toggles, the column stays
    press(SDLK_RIGHT);
    EXPECT_EQ(options.column, 1);
    EXPECT_EQ(settings[SetGlow], 0);
}

// Rows run from 1 to 12 without a row 0. Twelve presses make one full circle, so each direction
// crosses the edge once: Down goes from 12 to 1, Up from 1 to 12.
TEST_F(OptionsTest, RowsWrapBothWays) {
    options.row = 1;
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        press(SDLK_DOWN);
        seen.push_back(options.row);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
    seen.clear();
    for (int i = 0; i < 12; ++i) {
        press(SDLK_UP);
        seen.push_back(options.row);
    }
    EXPECT_EQ(seen, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    press({'q', SDLK_TAB, SDLK_BACKQUOTE, SDLK_SPACE});  // other keys do nothing
    EXPECT_EQ(options.row, 1);
    EXPECT_EQ(currentScreen, &options);
}

// The two keys are not inverses. Right cycles through four values, 0 to 3, while Left cycles
// through three and does not arrive at 3: from 0, Left gives 2, and Right then gives 3, not 0.
TEST_F(OptionsTest, DetailsCycles) {
    options.row = 12;
    settings[SetDetails] = 0;
    std::vector<int> right;
    for (int i = 0; i < 4; ++i) {
        press(SDLK_RIGHT);
        right.push_back(settings[SetDetails]);
    }
    EXPECT_EQ(right, (std::vector<int>{1, 2, 3, 0}));
    // Left steps back over low, medium and high only: 3 goes to 2, 0 to 2.
    const int leftFrom[4][2] = {{0, 2}, {1, 0}, {2, 1}, {3, 2}};
    for (const auto& c : leftFrom) {
        settings[SetDetails] = c[0];
        press(SDLK_LEFT);
        EXPECT_EQ(settings[SetDetails], c[1]) << "from " << c[0];
    }
    EXPECT_EQ(options.row, 12);
}

TEST_F(OptionsTest, GlowAndShadowsToggleBothWays) {
    for (int row : {8, 9}) {
        int entry = row == 8 ? SetGlow : SetShadows;
        options.row = row;
        // Switching off from 5 gives 0, and switching on again gives 1, so the old non-zero value
        // is not remembered.
        settings[entry] = 5;  // any non-zero value counts as on
        press(SDLK_RIGHT);
        EXPECT_EQ(settings[entry], 0);
        press(SDLK_LEFT);
        EXPECT_EQ(settings[entry], 1);
        press(SDLK_LEFT);
        EXPECT_EQ(settings[entry], 0);
    }
}

TEST_F(OptionsTest, StyleWithoutStyleFoldersDoesNotChange) {
    options.row = 11;
    // With no styles there is no other index to step to, so both keys must leave the setting
    // alone.
    styleCount = 0;
    settings[SetStyle] = 0;
    press(SDLK_RIGHT);
    press(SDLK_LEFT);
    EXPECT_EQ(settings[SetStyle], 0);
}

// Two style folders without images: every reload fails, so the old textures
// stay and so must the settings that name them.
TEST_F(OptionsTest, FailedReloadKeepsStyleAndMipmaps) {
    mkdir("gfx", 0755);
    mkdir("gfx/one", 0755);
    mkdir("gfx/two", 0755);
    // Set by hand, since this test does not call enter(), which would count the folders.
    styleCount = 2;
    settings[SetStyle] = 0;
    options.row = 11;
    press(SDLK_RIGHT);
    EXPECT_EQ(settings[SetStyle], 0);
    press(SDLK_LEFT);
    EXPECT_EQ(settings[SetStyle], 0);
    options.row = 10;
    // Mipmaps are tried from 1 and from 0, so a failed reload must restore the previous value and
    // not fall back to a fixed one.
    settings[SetMipmaps] = 1;
    press(SDLK_RIGHT);
    EXPECT_EQ(settings[SetMipmaps], 1);
    settings[SetMipmaps] = 0;
    press(SDLK_LEFT);
    EXPECT_EQ(settings[SetMipmaps], 0);
}

// Symbols without a name of their own come out as "key" plus the decimal number. Several cases sit
// just outside a named range: 47 and 58 around the digits 48 to 57, 96 and 123 around the letters
// 97 to 122. Capital A (65) does not count as a letter, and -1 keeps its sign.
TEST_F(OptionsTest, KeyNames) {
    const struct {
        int symbol;
        const char* name;
    } cases[] = {
        {8, "backspace"}, {13, "return"},     {32, "space"},   {48, "0"},         {53, "5"},      {57, "9"},
        {97, "a"},        {109, "m"},         {122, "z"},      {256, "KP_0"},     {257, "KP_1"},  {258, "KP_DOWN"},
        {259, "KP_3"},    {260, "KP_LEFT"},   {261, "KP_5"},   {262, "KP_RIGHT"}, {263, "KP_7"},  {264, "KP_UP"},
        {265, "KP_9"},    {271, "KP_RETURN"}, {273, "up"},     {274, "down"},     {275, "right"}, {276, "left"},
        {303, "rshift"},  {304, "lshift"},    {305, "rctrl"},  {306, "lctrl"},    {0, "key0"},    {9, "key9"},
        {27, "key27"},    {47, "key47"},      {58, "key58"},   {65, "key65"},     {96, "key96"},  {123, "key123"},
        {266, "key266"},  {272, "key272"},    {277, "key277"}, {-1, "key-1"},
    };
    for (const auto& c : cases) EXPECT_STREQ(options.keyName(c.symbol), c.name) << c.symbol;
    // Digits, letters and unnamed keys share one buffer: valid until the next call.
    const char* first = options.keyName('q');
    // This call overwrites the text that first points to, so a caller that needs two names at once
    // has to copy the first.
    options.keyName(300);
    EXPECT_STREQ(first, "key300");
}

// Only value 3 depends on shadersActive: "ultra" with shaders, otherwise "high", the same as 2.
// Values outside 0 to 3 give an empty string and not a null pointer.
TEST_F(OptionsTest, DetailsNames) {
    // The flag is global and is restored at the end. The checks between are EXPECTs, which do not
    // leave the test early and so cannot skip that.
    const bool saved = shadersActive;
    for (bool shaders : {false, true}) {
        shadersActive = shaders;
        EXPECT_STREQ(Options::detailsName(0), "low");
        EXPECT_STREQ(Options::detailsName(1), "medium");
        EXPECT_STREQ(Options::detailsName(2), "high");
        EXPECT_STREQ(Options::detailsName(3), shaders ? "ultra" : "high");
        EXPECT_STREQ(Options::detailsName(4), "");
        EXPECT_STREQ(Options::detailsName(-1), "");
    }
    shadersActive = saved;
}

TEST_F(OptionsTest, EnterRestoresTheFileAndListsStyles) {
    mkdir("gfx", 0755);
    mkdir("gfx/alpha", 0755);
    mkdir("gfx/beta", 0755);
    // A plain file beside the folders; the count of 2 below shows that it is not listed as a
    // style.
    vt::writeFile("gfx/readme.txt", "not a style");
    styleCount = 2;
    settings[SetStyle] = 1;
    settings[SetForward2] = 'k';
    saveSettings();
    // What the console changes lives in memory only.
    settings[SetGlow] = 0;
    settings[SetShadows] = 0;
    settings[SetDetails] = 3;
    settings[SetForward2] = 'j';
    // Cleared so that the 2 expected below can come only from the listing done by enter().
    styleCount = 0;
    options.row = 9;
    options.column = 2;
    options.waitingForKey = true;
    options.enter();
    EXPECT_EQ(styleCount, 2);
    // An ASSERT, because the next line reads both names and must not run with fewer.
    ASSERT_EQ(options.styleNameCount, 2);
    std::vector<std::string> names = {options.styleNames[0], options.styleNames[1]};
    // Directory entries come in no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(settings[SetGlow], defaultSettings[SetGlow]);
    EXPECT_EQ(settings[SetShadows], defaultSettings[SetShadows]);
    EXPECT_EQ(settings[SetDetails], defaultSettings[SetDetails]);
    EXPECT_EQ(settings[SetForward2], 'k');
    EXPECT_EQ(settings[SetStyle], 1);
    EXPECT_EQ(options.row, 1);
    EXPECT_EQ(options.column, 2);  // kept between visits
    EXPECT_FALSE(options.waitingForKey);
    // A second entry lists again without leaking the first list.
    options.enter();
    // Still 2 and not 4: the new list replaces the old one.
    EXPECT_EQ(options.styleNameCount, 2);
}

TEST_F(OptionsTest, EscapeSavesAndReturnsToTheMenu) {
    // Makes sure that the file found later was written by Escape.
    ASSERT_FALSE(vt::fileExists("settings.ini"));
    options.row = 1;
    options.column = 1;
    press({SDLK_RETURN, 'q'});
    press(SDLK_ESCAPE);
    EXPECT_EQ(currentScreen, screens[ScreenMenu]);
    EXPECT_EQ(standIns[ScreenMenu].entered, 1);
    ASSERT_TRUE(vt::fileExists("settings.ini"));
    // Keys are stored as decimal symbol numbers; 'q' is 113.
    EXPECT_NE(vt::readFile("settings.ini").find("Forward2\t= 113\n"), std::string::npos);
    // The file holds what memory holds: reading it back changes nothing.
    std::vector<int> before(settings, settings + SettingCount);
    readSettingsFile();
    EXPECT_EQ(std::vector<int>(settings, settings + SettingCount), before);
}

TEST_F(OptionsTest, AfterAFailedSaveEnteringAgainKeepsWhatThePlayerChose) {
    // Each way a save fails, and the one line it says.
    for (const vt::FailedSave& c : vt::failedSaves("settings.ini")) {
        SCOPED_TRACE(c.what);
        setDefaultSettings();
        settings[SetSounds] = 0;
        // Each round starts from a good file holding the defaults, so a later 'k' in memory cannot
        // have come from the file.
        ASSERT_TRUE(saveSettings());
        const std::string before = vt::readFile("settings.ini");
        ASSERT_EQ(vt::run(c.make), 0);
        // Read again after c.make, which may change what this path yields; the failed save must
        // leave exactly this state.
        const std::string kept = vt::readFile("settings.ini");
        testing::internal::CaptureStderr();
        options.enter();
        options.column = 1;
        press({SDLK_RETURN, 'k'});  // Forward2 on k
        options.row = 12;
        press(SDLK_RIGHT);  // Details on medium
        // Drops whatever enter() and the key presses printed, so the next capture holds the output
        // of Escape alone.
        testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        press(SDLK_ESCAPE);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: settings.ini was not saved: " + std::string(c.said) + "; the file is as it was.\n");
        EXPECT_EQ(currentScreen, screens[ScreenMenu]);

        // The console's change lives in memory only, as ever; what was
        // chosen here stays, on every entry, with nothing more said.
        settings[SetGlow] = 0;
        // Glow returns to 1 while Forward2 stays on 'k', though the save failed. So enter()
        // restores the choices made on this screen, neither the file's old values nor whatever
        // memory holds. The second pass shows that entering once does not use them up.
        for (int entry = 0; entry < 2; ++entry) {
            currentScreen = &options;
            testing::internal::CaptureStderr();
            options.enter();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(settings[SetForward2], 'k');
            EXPECT_EQ(settings[SetDetails], 1);
            EXPECT_EQ(settings[SetGlow], 1);
            EXPECT_EQ(options.row, 1);
        }
        // The file as it was; undo finds what made the save fail still there.
        EXPECT_EQ(vt::readFile("settings.ini"), kept);
        ASSERT_EQ(vt::run(c.undo), 0);
        // A read finds the folder gone, so that a save may make the file.
        testing::internal::CaptureStderr();
        readSettingsFile();
        testing::internal::GetCapturedStderr();

        // Once a save works, entering reads the file again.
        settings[SetForward2] = 'k';
        press(SDLK_ESCAPE);
        EXPECT_NE(vt::readFile("settings.ini").find("Forward2\t= 107\n"), std::string::npos);
        // Puts the defaults back in the file behind the screen's back. If the choices kept after
        // the failed save still counted, Forward2 would remain 'k' after enter().
        vt::writeFile("settings.ini", before);
        options.enter();
        EXPECT_EQ(settings[SetForward2], defaultSettings[SetForward2]);
        ASSERT_EQ(vt::run("rm settings.ini"), 0);
    }
}

TEST_F(OptionsTest, EscapeWritesTheFileEvenWithoutChanges) {
    press(SDLK_ESCAPE);
    EXPECT_TRUE(vt::fileExists("settings.ini"));
    EXPECT_EQ(currentScreen, screens[ScreenMenu]);
}

// Escape is the exception to binding any key: it ends the wait, leaves the entry as it was and
// goes to the menu at once. The settings are compared again after rereading the file, so a stray
// binding would show in what was saved as well. Row 4, column 2 is Left1.
TEST_F(OptionsTest, EscapeWhileWaitingBindsNothing) {
    options.row = 4;
    options.column = 2;
    std::vector<int> before(settings, settings + SettingCount);
    press(SDLK_RETURN);
    ASSERT_TRUE(options.waitingForKey);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(options.waitingForKey);
    EXPECT_EQ(currentScreen, screens[ScreenMenu]);
    EXPECT_EQ(std::vector<int>(settings, settings + SettingCount), before);
    readSettingsFile();
    EXPECT_EQ(std::vector<int>(settings, settings + SettingCount), before);
    EXPECT_EQ(settings[SetLeft1], defaultSettings[SetLeft1]);
}

TEST_F(OptionsTest, OnlyKeyDownCounts) {
    SDL_Event up = keyDown(SDLK_DOWN);
    // SDL_Event is a union whose members all begin with the type, so the general field and the key
    // field must agree.
    up.type = SDL_KEYUP;
    up.key.type = SDL_KEYUP;
    options.row = 1;
    EXPECT_EQ(options.handleEvent(up, up.key.keysym), 0);
    // Releasing Escape would save and switch screens if it counted, hence the checks on
    // currentScreen and on the missing file.
    up.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_EQ(options.handleEvent(up, up.key.keysym), 0);
    EXPECT_EQ(options.row, 1);
    EXPECT_EQ(currentScreen, &options);
    EXPECT_FALSE(vt::fileExists("settings.ini"));
}

}  // namespace
