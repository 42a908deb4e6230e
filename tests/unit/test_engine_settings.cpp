// "settings.ini": the default file, reading by line position, clamps and fallbacks.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/options.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"

namespace {

// The file the writer produces for the default record with both bloom sizes 256.
const char* const defaultFile =
    "[CONTROLS]\n"
    "\n"
    "Forward1\t= 119\n"
    "Backward1\t= 115\n"
    "Right1\t\t= 100\n"
    "Left1\t\t= 97\n"
    "Jump1\t\t= 32\n"
    "Reset1\t\t= 110\n"
    "Use1\t\t= 101\n"
    "Forward2\t= 273\n"
    "Backward2\t= 274\n"
    "Right2\t\t= 275\n"
    "Left2\t\t= 276\n"
    "Jump2\t\t= 109\n"
    "Reset2\t\t= 111\n"
    "Use2\t\t= 98\n"
    "\n"
    "[GRAPHICS]\n"
    "\n"
    "Glow\t\t= 1\n"
    "Bloom\t\t= 3\n"
    "Bloomw\t\t= 256\n"
    "Bloomh\t\t= 256\n"
    "Mipmaps\t\t= 1\n"
    "Style\t\t= 0\n"
    "Details\t\t= 0\n"
    "Draw-Dist\t= 200000\n"
    "Shadow-Dist\t= 50000\n"
    "AnimSpeed\t= 43\n"
    "Speed\t\t= 1\n"
    "Shadows\t= 1\n"
    "\n"
    "[VIDEO]\n"
    "\n"
    "width\t\t= 1024\n"
    "height\t\t= 768\n"
    "windowed\t= 0\n"
    "\n"
    "[SOUND]\n"
    "\n"
    "Sounds\t\t= 1\n";

// The defaults by index, as the settings table lists them.
const int expectedDefaults[SettingCount] = {
    119,    115, 100, 97,  32,  110, 101,  // key set 1
    273,    274, 275, 276, 109, 111, 98,   // key set 2
    1,                                     // Glow
    1024,                                  // width
    3,                                     // Bloom
    768,                                   // height
    1,                                     // Mipmaps
    1,                                     // Sounds
    0,                                     // Style
    0,                                     // Details
    10,                                    // AnimSpeed
    200000,                                // Draw-Dist
    1,                                     // Speed
    1,                                     // Shadows
    50000,                                 // Shadow-Dist
    0,                                     // windowed
};

std::vector<std::string> defaultLines() {
    std::vector<std::string> lines;
    std::string text = defaultFile;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The default file with line number `line` (1-based) replaced.
std::string withLine(int line, const std::string& text) {
    std::vector<std::string> lines = defaultLines();
    lines.at(static_cast<size_t>(line - 1)) = text;
    return joinLines(lines);
}

void fillRecord(int value) {
    bloomWidth = bloomHeight = value;
    for (int& entry : settings) entry = value;
}

struct LineCase {
    int line;          // 1-based line of the file
    const char* text;  // its new text
    int entry;         // settings index, or -1 / -2 for bloomWidth / bloomHeight
    int expected;
};

int readEntry(int entry) {
    if (entry == -1) return bloomWidth;
    if (entry == -2) return bloomHeight;
    return settings[entry];
}

class SettingsTest : public EmptyDirTest {
protected:
    int savedStyleCount = 0;
    void SetUp() override {
        EmptyDirTest::SetUp();
        savedStyleCount = styleCount;
        styleCount = 2;
        setDefaultSettings();
        bloomWidth = bloomHeight = defaultBloomSize;
    }
    void TearDown() override {
        styleCount = savedStyleCount;
        setDefaultSettings();
        bloomWidth = bloomHeight = defaultBloomSize;
        EmptyDirTest::TearDown();
    }
    // Writes the file, fills the record with junk and reads it back.
    void readText(const std::string& text) {
        vt::writeFile("settings.ini", text);
        fillRecord(7777);
        readSettingsFile();
    }
    // Each case: the default file with one line replaced gives the expected
    // value, and every other entry still comes from its own line.
    template <size_t N>
    void expectLineCases(const LineCase (&cases)[N]) {
        for (const LineCase& c : cases) {
            SCOPED_TRACE(std::string("line ") + std::to_string(c.line) + ": \"" + c.text + "\"");
            readText(withLine(c.line, c.text));
            EXPECT_EQ(readEntry(c.entry), c.expected);
            for (int i = 0; i < SettingCount; ++i) {
                if (i != c.entry) {
                    EXPECT_EQ(settings[i], expectedDefaults[i]) << "entry " << i;
                }
            }
            if (c.entry != -1) {
                EXPECT_EQ(bloomWidth, 256);
            }
            if (c.entry != -2) {
                EXPECT_EQ(bloomHeight, 256);
            }
        }
    }
};

TEST_F(SettingsTest, DefaultsMatchTheTable) {
    fillRecord(-1);
    setDefaultSettings();
    for (int i = 0; i < SettingCount; ++i) {
        EXPECT_EQ(settings[i], expectedDefaults[i]) << "entry " << i;
        EXPECT_EQ(defaultSettings[i], expectedDefaults[i]) << "entry " << i;
    }
    EXPECT_EQ(defaultBloomSize, 256);
}

TEST_F(SettingsTest, WriterProducesTheGoldenDefaultFile) {
    saveSettings();
    std::string written = vt::readFile("settings.ini");
    EXPECT_EQ(written.size(), 452u);
    EXPECT_EQ(written, defaultFile);
}

TEST_F(SettingsTest, WriterReplacesAnEarlierFile) {
    vt::writeFile("settings.ini", std::string(2000, 'x'));
    saveSettings();
    EXPECT_EQ(vt::readFile("settings.ini"), defaultFile);
}

TEST_F(SettingsTest, WriterUsesAMinusSignAndFiftyThreeMinusAnimSpeed) {
    settings[SetGlow] = -3;
    settings[SetAnimSpeed] = 2;
    saveSettings();
    std::vector<std::string> expected = defaultLines();
    expected[19] = "Glow\t\t= -3";
    expected[28] = "AnimSpeed\t= 51";
    EXPECT_EQ(vt::readFile("settings.ini"), joinLines(expected));
}

TEST_F(SettingsTest, ReadingTheDefaultFileGivesTheDefaults) {
    readText(defaultFile);
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(settings[i], expectedDefaults[i]) << "entry " << i;
    EXPECT_EQ(bloomWidth, 256);
    EXPECT_EQ(bloomHeight, 256);
}

TEST_F(SettingsTest, ReadWriteRoundTripKeepsTheBytes) {
    const int values[SettingCount] = {
        273,    274, 276, 275, 306, 8,   322,  // key set 1 (322 is the highest key code)
        0,      13,  9,   100, 101, 102, 103,  // key set 2, the first unbound
        0,                                     // Glow
        800,                                   // width
        7,                                     // Bloom
        600,                                   // height
        0,                                     // Mipmaps
        0,                                     // Sounds
        1,                                     // Style (of two)
        3,                                     // Details
        2,                                     // AnimSpeed: written as 51
        100000,                                // Draw-Dist at its minimum
        0,                                     // Speed
        0,                                     // Shadows
        5000,                                  // Shadow-Dist at its minimum
        1,                                     // windowed
    };
    for (int i = 0; i < SettingCount; ++i) settings[i] = values[i];
    bloomWidth = 512;
    bloomHeight = 128;
    saveSettings();
    std::string first = vt::readFile("settings.ini");
    EXPECT_NE(first.find("AnimSpeed\t= 51\n"), std::string::npos);

    fillRecord(7777);
    readSettingsFile();
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(settings[i], values[i]) << "entry " << i;
    EXPECT_EQ(bloomWidth, 512);
    EXPECT_EQ(bloomHeight, 128);

    saveSettings();
    EXPECT_EQ(vt::readFile("settings.ini"), first);
}

TEST_F(SettingsTest, ValuesClampsAndFallbacksByLine) {
    const LineCase cases[] = {
        // The value starts two characters after the first '='.
        {20, "Glow=15", SetGlow, 5},
        {20, "Glow= 15", SetGlow, 15},
        {20, "Glow = 15", SetGlow, 15},
        {20, "Glow\t\t=\t-4", SetGlow, -4},
        {20, "Glow = x", SetGlow, 0},
        {20, "Glow =", SetGlow, 0},
        {20, "Glow=", SetGlow, 0},
        {20, "Glow=1", SetGlow, 0},
        {20, "Glow 15", SetGlow, 1},
        {20, "Glow=-15", SetGlow, 15},
        {20, "Glow==7", SetGlow, 7},
        {20, "Glow = 2 = 9", SetGlow, 2},
        // Unchecked entries take any value; without '=' they take their default.
        {21, "Bloom", SetBloom, 3},
        {22, "Bloomw = 128", -1, 128},
        {22, "Bloomw", -1, 256},
        {23, "Bloomh = 64", -2, 64},
        {23, "", -2, 256},
        {24, "Mipmaps = 0", SetMipmaps, 0},
        {24, "Mipmaps", SetMipmaps, 1},
        {26, "Details = 3", SetDetails, 3},
        {26, "Details", SetDetails, 0},
        {30, "Speed = 0", SetSpeed, 0},
        {30, "Speed", SetSpeed, 1},
        {31, "Shadows = 0", SetShadows, 0},
        {31, "Shadows", SetShadows, 1},
        {35, "width = 640", SetWidth, 640},
        {35, "width", SetWidth, 1024},
        {36, "height = 480", SetHeight, 480},
        {36, "height", SetHeight, 768},
        {37, "windowed = 1", SetWindowed, 1},
        {37, "windowed", SetWindowed, 0},
        {41, "Sounds = 0", SetSounds, 0},
        {41, "Sounds", SetSounds, 1},
        // Style: an index into the two style folders, else 0.
        {25, "Style = 1", SetStyle, 1},
        {25, "Style = 2", SetStyle, 0},
        {25, "Style = 3", SetStyle, 0},
        {25, "Style = -1", SetStyle, 0},
        {25, "Style", SetStyle, 0},
        // Distances are raised to their minimum.
        {27, "Draw-Dist = 5", SetDrawDist, 100000},
        {27, "Draw-Dist = 99999", SetDrawDist, 100000},
        {27, "Draw-Dist = 100000", SetDrawDist, 100000},
        {27, "Draw-Dist = 100001", SetDrawDist, 100001},
        {27, "Draw-Dist = -300000", SetDrawDist, 100000},
        {27, "Draw-Dist", SetDrawDist, 200000},
        {28, "Shadow-Dist = 4999", SetShadowDist, 5000},
        {28, "Shadow-Dist = 5000", SetShadowDist, 5000},
        {28, "Shadow-Dist = 5001", SetShadowDist, 5001},
        {28, "Shadow-Dist", SetShadowDist, 50000},
        // AnimSpeed: 53 minus the file's value, 2 from 50 on.
        {29, "AnimSpeed = 43", SetAnimSpeed, 10},
        {29, "AnimSpeed = 50", SetAnimSpeed, 2},
        {29, "AnimSpeed = 900", SetAnimSpeed, 2},
        {29, "AnimSpeed = 49", SetAnimSpeed, 4},
        {29, "AnimSpeed = 0", SetAnimSpeed, 53},
        {29, "AnimSpeed = -7", SetAnimSpeed, 60},
        {29, "AnimSpeed", SetAnimSpeed, 10},
        // Keys: any code the crafts' key states can't hold is unbound.
        {3, "Forward1 = 322", SetForward1, 322},
        {3, "Forward1 = 0", SetForward1, 0},
        {3, "Forward1 = 323", SetForward1, 0},
        {3, "Forward1 = 100000", SetForward1, 0},
        {3, "Forward1 = -1", SetForward1, 0},
        {3, "Forward1 = 99999999999999999999", SetForward1, 0},
        {3, "Forward1 = -99999999999999999999", SetForward1, 0},
        {3, "Forward1 119", SetForward1, 0},
        {16, "Use2 = 300", SetUse2, 300},
        {16, "Use2", SetUse2, 0},
    };
    expectLineCases(cases);
}

TEST_F(SettingsTest, BloomCountStaysWithinZeroToSixteen) {
    // The composite adds the glow once per count: a huge count froze the game.
    const LineCase cases[] = {
        {21, "Bloom = 0", SetBloom, 0},   {21, "Bloom = 16", SetBloom, 16},
        {21, "Bloom = 17", SetBloom, 16}, {21, "Bloom = 2000000000", SetBloom, 16},
        {21, "Bloom = -2", SetBloom, 0},  {21, "Bloom = -2147483648", SetBloom, 0},
    };
    expectLineCases(cases);
}

TEST_F(SettingsTest, WindowSizeOfZeroOrBelowTakesTheDefault) {
    const LineCase cases[] = {
        {35, "width = 0", SetWidth, 1024}, {35, "width = -640", SetWidth, 1024}, {35, "width = x", SetWidth, 1024},
        {35, "width = 1", SetWidth, 1},    {36, "height = 0", SetHeight, 768},   {36, "height = -1", SetHeight, 768},
        {36, "height = 1", SetHeight, 1},
    };
    expectLineCases(cases);
}

TEST_F(SettingsTest, NumbersBeyondTheIntRangeReadAsTheNearestInt) {
    // The same on every build, whatever the width of long: no value wraps
    // around into the int range.
    const LineCase cases[] = {
        {20, "Glow = 2147483647", SetGlow, INT_MAX},
        {20, "Glow = 2147483648", SetGlow, INT_MAX},
        {20, "Glow = 4294967297", SetGlow, INT_MAX},
        {20, "Glow = 99999999999999999999999", SetGlow, INT_MAX},
        {20, "Glow = -2147483648", SetGlow, INT_MIN},
        {20, "Glow = -4294967295", SetGlow, INT_MIN},
        {20, "Glow = -99999999999999999999999", SetGlow, INT_MIN},
        {27, "Draw-Dist = 3000000000", SetDrawDist, INT_MAX},
        {27, "Draw-Dist = -3000000000", SetDrawDist, 100000},
        {28, "Shadow-Dist = 4294972296", SetShadowDist, INT_MAX},
        {29, "AnimSpeed = 4294967339", SetAnimSpeed, 2},
        {25, "Style = 4294967297", SetStyle, 0},
        {3, "Forward1 = 4294967415", SetForward1, 0},
    };
    expectLineCases(cases);
}

TEST_F(SettingsTest, LineOf63CharactersAndItsLineFeedIsOneLine) {
    struct Case {
        size_t length;  // characters before the line feed
        bool split;     // read in two pieces, moving every later line down
    };
    const Case cases[] = {{62, false}, {63, false}, {64, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The first line padded to the length.
        std::vector<std::string> lines = defaultLines();
        lines[0] += std::string(c.length - lines[0].size(), '#');
        lines[40] = "Sounds\t\t= 0";
        readText(joinLines(lines));
        EXPECT_EQ(settings[SetForward1], c.split ? 0 : 119);
        EXPECT_EQ(settings[SetWindowed], c.split ? 768 : 0);
        EXPECT_EQ(settings[SetSounds], c.split ? 1 : 0);

        // A value line padded to the length: its value still counts.
        lines = defaultLines();
        lines[19] = "Glow\t\t= 4";
        lines[19] += std::string(c.length - lines[19].size(), ' ');
        lines[20] = "Bloom\t\t= 5";
        readText(joinLines(lines));
        EXPECT_EQ(settings[SetGlow], 4);
        EXPECT_EQ(settings[SetBloom], c.split ? 3 : 5);
        EXPECT_EQ(bloomWidth, c.split ? 5 : 256);
    }
}

TEST_F(SettingsTest, AnimSpeedStaysAPositiveDivisorForHugeValues) {
    const char* const texts[] = {
        "AnimSpeed = -2147483648",  "AnimSpeed = -2147483600",
        "AnimSpeed = -99999999999", "AnimSpeed = -99999999999999999999999",
        "AnimSpeed = 2147483647",   "AnimSpeed = 99999999999999999999999",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        readText(withLine(29, text));
        EXPECT_GE(settings[SetAnimSpeed], 1);
    }
}

TEST(AnimSpeedFromFileValue, FiftyThreeMinusTheValueNeverBelowOne) {
    struct Case {
        long long value;
        int expected;
    };
    const Case cases[] = {{43, 10}, {50, 2}, {51, 2}, {900, 2}, {49, 4}, {0, 53}, {-7, 60}};
    for (const Case& c : cases) EXPECT_EQ(animSpeedFromFileValue(c.value), c.expected) << c.value;
    const long long huge[] = {INT_MIN,  static_cast<long long>(INT_MIN) - 1, -2147483600LL, LLONG_MIN, INT_MAX,
                              LLONG_MAX};
    for (long long v : huge) EXPECT_GE(animSpeedFromFileValue(v), 1) << v;
}

TEST_F(SettingsTest, KeyLinesWithoutEqualsAreUnboundWhileOthersWork) {
    std::vector<std::string> lines = defaultLines();
    lines[2] = "Forward1 119";
    lines[9] = "Forward2";
    lines[19] = "Glow = 0";
    readText(joinLines(lines));
    EXPECT_EQ(settings[SetForward1], 0);
    EXPECT_EQ(settings[SetForward2], 0);
    EXPECT_EQ(settings[SetBackward1], 115);
    EXPECT_EQ(settings[SetBackward2], 274);
    EXPECT_EQ(settings[SetGlow], 0);
}

TEST_F(SettingsTest, FileCutAfterLineSixteenKeepsKeysAndFallsBackForTheRest) {
    std::vector<std::string> lines = defaultLines();
    lines[2] = "Forward1\t= 200";
    lines[15] = "Use2\t\t= 201";
    lines.resize(16);
    readText(joinLines(lines));
    for (int i = 0; i < 14; ++i) {
        int expected = i == SetForward1 ? 200 : i == SetUse2 ? 201 : expectedDefaults[i];
        EXPECT_EQ(settings[i], expected) << "entry " << i;
    }
    for (int i = 14; i < SettingCount; ++i) EXPECT_EQ(settings[i], expectedDefaults[i]) << "entry " << i;
    EXPECT_EQ(bloomWidth, 256);
    EXPECT_EQ(bloomHeight, 256);
}

TEST_F(SettingsTest, FileCutInsideTheKeysLeavesTheMissingKeysUnbound) {
    std::vector<std::string> lines = defaultLines();
    lines.resize(5);  // up to Right1
    readText(joinLines(lines));
    EXPECT_EQ(settings[SetForward1], 119);
    EXPECT_EQ(settings[SetBackward1], 115);
    EXPECT_EQ(settings[SetRight1], 100);
    for (int i = SetLeft1; i <= SetUse2; ++i) EXPECT_EQ(settings[i], 0) << "entry " << i;
    EXPECT_EQ(settings[SetDrawDist], 200000);
    EXPECT_EQ(settings[SetAnimSpeed], 10);
}

TEST_F(SettingsTest, EmptyFileGivesUnboundKeysAndDefaultsElsewhere) {
    readText("");
    for (int i = 0; i < 14; ++i) EXPECT_EQ(settings[i], 0) << "entry " << i;
    for (int i = 14; i < SettingCount; ++i) EXPECT_EQ(settings[i], expectedDefaults[i]) << "entry " << i;
    EXPECT_EQ(bloomWidth, 256);
    EXPECT_EQ(bloomHeight, 256);
}

TEST_F(SettingsTest, LineEndingBeforeTheValueReadsZero) {
    // The line before holds digits where the value would be: whatever the
    // earlier lines left in memory, a value past the end of the line is 0.
    const char* const lastLines[] = {"Sounds\t\t=", "Sounds\t\t= ", "Sounds=", "Sounds ="};
    for (const char* last : lastLines) {
        SCOPED_TRACE(last);
        std::vector<std::string> lines = defaultLines();
        lines[39] = "#########99999999999999999999";
        lines[40] = last;
        std::string text = joinLines(lines);
        readText(text);
        EXPECT_EQ(settings[SetSounds], 0);
        // Also as the file's very end, without a final line feed.
        text.pop_back();
        readText(text);
        EXPECT_EQ(settings[SetSounds], 0);
    }
    std::vector<std::string> lines = defaultLines();
    lines[18] = "#########99999999999999999999";
    lines[19] = "Glow=";
    readText(joinLines(lines));
    EXPECT_EQ(settings[SetGlow], 0);
}

TEST_F(SettingsTest, LastLineWithoutLineFeedStillReads) {
    std::string text = withLine(41, "Sounds\t\t= 0");
    text.pop_back();
    readText(text);
    EXPECT_EQ(settings[SetSounds], 0);
}

TEST_F(SettingsTest, ALongLineCountsAsSeveralLines) {
    // 100 characters and the line feed are read as two pieces: every later
    // line moves down by one.
    std::vector<std::string> lines = defaultLines();
    lines[0] = std::string(100, '#');
    readText(joinLines(lines));
    EXPECT_EQ(settings[SetForward1], 0);     // line 3 is now the blank line
    EXPECT_EQ(settings[SetBackward1], 119);  // line 4 holds Forward1
    EXPECT_EQ(settings[SetRight1], 115);

    // A long value line: its first piece gives the value, its rest takes
    // the next line's place.
    readText(withLine(20, "Glow = 4" + std::string(80, ' ')));
    EXPECT_EQ(settings[SetGlow], 4);
    EXPECT_EQ(settings[SetBloom], 3);  // the rest of the Glow line has no '='
    EXPECT_EQ(bloomWidth, 3);          // line 22 now holds the Bloom line
    EXPECT_EQ(bloomHeight, 256);
}

TEST_F(SettingsTest, MissingFilePrintsTheMessageAndSetsDefaults) {
    Options options;
    fillRecord(7777);
    options.row = 5;
    options.waitingForKey = true;
    testing::internal::CaptureStderr();
    options.loadSettings();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Error: settings.ini not found - using default settings.");
    for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(settings[i], expectedDefaults[i]) << "entry " << i;
    EXPECT_EQ(bloomWidth, 256);
    EXPECT_EQ(bloomHeight, 256);
    EXPECT_EQ(options.row, 1);
    EXPECT_FALSE(options.waitingForKey);
    EXPECT_FALSE(vt::fileExists("settings.ini"));
}

TEST_F(SettingsTest, AFileThatCantBeReadGivesTheDefaultsAndIsKept) {
    for (const vt::UnreadableFile& c : vt::unreadableFiles("settings.ini", true)) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vt::run(c.make), 0);
        fillRecord(7777);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readSettingsFile());
        // The whole default set: the keys bound, not the unbound keys of a
        // file without lines.
        for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(settings[i], expectedDefaults[i]) << "entry " << i;
        EXPECT_EQ(bloomWidth, 256);
        readSettingsFile();  // said once
        saveSettings();      // leaving the options replaces nothing
        EXPECT_EQ(testing::internal::GetCapturedStderr(), vt::readRefusedAndKept("settings.ini", c.reason));
        EXPECT_TRUE(vt::stillUnreadable("settings.ini"));
        EXPECT_FALSE(vt::fileExists("~settings_ini.tmp"));

        // Gone, the file is missing as usual and the next save makes it.
        ASSERT_EQ(vt::run("rm -rf settings.ini"), 0);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readSettingsFile());
        testing::internal::GetCapturedStderr();
        saveSettings();
        EXPECT_EQ(vt::readFile("settings.ini"), defaultFile);
        ASSERT_EQ(vt::run("rm settings.ini"), 0);
    }
}

TEST_F(SettingsTest, ReadSettingsFileTellsWhetherTheFileWasThere) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readSettingsFile());
    testing::internal::GetCapturedStderr();
    vt::writeFile("settings.ini", defaultFile);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(readSettingsFile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsTest, LoadSettingsResetsTheOptionsRowAndKeyWait) {
    vt::writeFile("settings.ini", withLine(35, "width = 640"));
    Options options;
    options.row = 7;
    options.waitingForKey = true;
    options.loadSettings();
    EXPECT_EQ(options.row, 1);
    EXPECT_FALSE(options.waitingForKey);
    EXPECT_EQ(settings[SetWidth], 640);
}

}  // namespace
