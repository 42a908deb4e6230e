// The console's history, input editing and command replies (no window).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/console.h"
#include "engine/settings.h"
#include "support/events.h"

namespace {
using vt::keyDown;

// Settings, debugMode and the two screen pointers are globals that outlive each test, so the
// fixture resets them around its own console. Tests drive that console through key events and then
// read its public input, lines and lineCount.
class ConsoleTest : public ::testing::Test {
protected:
    Console console;
    void SetUp() override {
        console.enter();
        setDefaultSettings();
        debugMode = false;
    }
    // Tests may point these globals at the fixture's console or at a local one. They are emptied
    // here because the fixture's console is destroyed right after, and the next test must not find
    // a dangling pointer.
    void TearDown() override {
        currentScreen = nullptr;
        consoleReturnScreen = nullptr;
    }
    // The unicode value is what gets typed, and the symbol picks out keys such as Return and
    // Backspace. Keys without a character pass 0. Each press must also make handleEvent return 0.
    void press(SDLKey sym, Uint16 unicode = 0) {
        SDL_Event event = keyDown(sym, unicode);
        EXPECT_EQ(0, console.handleEvent(event, event.key.keysym));
    }
    void type(const std::string& text) {
        for (char c : text) press(static_cast<SDLKey>(c), static_cast<Uint16>(c));
    }
    // Types the line from empty and presses Return.
    void run(const std::string& line) {
        while (console.input[0]) press(SDLK_BACKSPACE);
        // Return leaves the text in the input line, so without the deleting loop above, a second
        // run would append to the previous command.
        type(line);
        press(SDLK_RETURN, 13);
    }
};

// Listed in printing order and compared byte for byte, tabs included.
const char* const expectedHelp[] = {
    "Available commands:",
    "   texset [0-?]                Activates set of textures x",
    "   details [0-2]            \tChanges detail settings",
    "   glow [on/off]               Activates/Deactivates glow effect",
    "   debug [on/off]              Activates/Deactivates debug output",
    "   wireframe [on/off]          Activates/Deactivates wireframe mode",
    "   speed [on/off]          \tActivates/Deactivates speed-effect",
    "   shadows [on/off]          \tActivates/Deactivates shadows",
    "   animspeed [0-50]          \tAdjusts speed of animations",
};

// The history shows the help with its first line highest (oldest).
void expectHelp(const Console& console, int newestAt = 0) {
    for (int k = 0; k < 9; ++k)
        EXPECT_STREQ(expectedHelp[8 - k], console.lines[newestAt + k]) << "history line " << newestAt + k;
}
}  // namespace

TEST_F(ConsoleTest, KeepsTheTwentyNewestLinesNewestFirst) {
    for (int i = 1; i <= 25; ++i) console.print(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(19, console.lineCount);
    for (int k = 0; k < 20; ++k) EXPECT_EQ("line " + std::to_string(25 - k), console.lines[k]);
}

TEST_F(ConsoleTest, CountGrowsToNineteenOnly) {
    struct Case {
        int printed;
        int count;
        const char* oldest;
        int oldestAt;
    };
    // The count stops one short of the capacity. After 20 prints it is still 19 although p1 sits
    // at index 19, and the 21st print pushes p1 out. From 19 on, the count no longer tells how
    // many lines are stored.
    const Case cases[] = {{0, 0, "", 0}, {1, 1, "p1", 0}, {19, 19, "p1", 18}, {20, 19, "p1", 19}, {21, 19, "p2", 19}};
    for (const Case& c : cases) {
        console.enter();
        for (int i = 1; i <= c.printed; ++i) console.print(("p" + std::to_string(i)).c_str());
        EXPECT_EQ(c.count, console.lineCount) << c.printed;
        EXPECT_STREQ(c.oldest, console.lines[c.oldestAt]) << c.printed;
    }
}

TEST_F(ConsoleTest, LongPrintedTextIsCutTo127Characters) {
    // A line has 128 bytes, so 127 characters and the terminator fit and the other 173 are
    // dropped.
    const std::string text(300, 'x');
    console.print(text.c_str());
    EXPECT_EQ(std::string(127, 'x'), console.lines[0]);
}

TEST_F(ConsoleTest, EachCommandActsAndReplies) {
    struct Case {
        const char* command;
        const char* reply;
        int setting;  // -1: none
        int value;
    };
    const Case cases[] = {
        {"speed off", "Speed-effect now off", SetSpeed, 0},
        {"speed on", "Speed-effect now on", SetSpeed, 1},
        {"glow off", "Glow effect now off", SetGlow, 0},
        {"glow on", "Glow effect now on", SetGlow, 1},
        {"shadows off", "Shadows now off", SetShadows, 0},
        {"shadows on", "Shadows now on", SetShadows, 1},
        {"details 0", "Details are now on low", SetDetails, 0},
        {"details 1", "Details are now on medium", SetDetails, 1},
        {"details 2", "Details are now on high", SetDetails, 2},
        {"details 3", "Details are now on ultra", SetDetails, 3},
    };
    for (const Case& c : cases) {
        // No command in the table sets 77, so the check below passes only if the command itself
        // wrote the setting.
        settings[c.setting] = 77;
        // The ten rows raise the count from 0 to 10. The "one more" check holds only while the
        // count is below 19, where it stops growing.
        const int before = console.lineCount;
        run(c.command);
        EXPECT_EQ(c.value, settings[c.setting]) << c.command;
        EXPECT_STREQ(c.reply, console.lines[0]) << c.command;
        // Only the reply enters the history, not the command.
        EXPECT_EQ(before + 1, console.lineCount) << c.command;
        EXPECT_STREQ(c.command, console.input) << "the input line stays after Return";
    }
}

TEST_F(ConsoleTest, DebugSwitches) {
    run("debug on");
    EXPECT_TRUE(debugMode);
    EXPECT_STREQ("Debugmode now on", console.lines[0]);
    run("debug off");
    EXPECT_FALSE(debugMode);
    EXPECT_STREQ("Debugmode now off", console.lines[0]);
}

TEST_F(ConsoleTest, AnythingElsePrintsTheHelpAndChangesNothing) {
    // These commands must match the whole line exactly: a capital letter, a blank before or after,
    // or a number outside the range is enough to get the help instead.
    const char* const lines[] = {"", "Debug on", "debug on ", " glow on", "details 4", "help", "DETAILS 2"};
    for (const char* line : lines) {
        // Starting the history afresh for each line makes a count of 9 mean exactly one help text.
        console.enter();
        setDefaultSettings();
        debugMode = false;
        run(line);
        EXPECT_EQ(9, console.lineCount) << '"' << line << '"';
        expectHelp(console);
        EXPECT_FALSE(debugMode);
        for (int i = 0; i < SettingCount; ++i) EXPECT_EQ(defaultSettings[i], settings[i]) << line << " entry " << i;
    }
}

TEST_F(ConsoleTest, ReturnAgainRepeatsTheLastCommand) {
    // The empty line prints nine help lines and the second Return nine more. The total of 18 stays
    // below the count's limit of 19, so both copies can be checked in full.
    run("");
    press(SDLK_RETURN, 13);
    EXPECT_EQ(18, console.lineCount);
    expectHelp(console, 0);
    expectHelp(console, 9);

    run("glow off");
    // Switched back by hand, so that the 0 below can only come from the second Return.
    settings[SetGlow] = 1;
    press(SDLK_RETURN, 13);
    EXPECT_EQ(0, settings[SetGlow]);
    EXPECT_STREQ("Glow effect now off", console.lines[0]);
    EXPECT_STREQ("Glow effect now off", console.lines[1]);
}

TEST_F(ConsoleTest, AnimspeedParsing) {
    struct Case {
        const char* line;
        int divisor;
    };
    // The divisor is 53 minus the number, kept between 1 and INT_MAX: 20 gives 33 and -7 gives 60.
    // For -2147483594 the result is exactly 2147483647, and one further down is held there. In
    // "animspeed50" the 5 is the skipped character, so 0 is read and 53 results.
    const Case cases[] = {
        {"animspeed 20", 33},
        {"animspeed 0", 53},
        {"animspeed", 53},
        {"animspeed50", 53},   // the character after the word is skipped
        {"animspeed  7", 46},  // blanks before the number are skipped
        {"animspeed x", 53},   // no digits
        {"animspeed 50", 3},
        {"animspeed 52", 1},
        {"animspeed 53", 1},    // never 0 ...
        {"animspeed 1000", 1},  // ... nor below
        {"animspeed 99999999999999999999999", 1},
        {"animspeed -7", 60},
        {"animspeed -2147483594", INT_MAX},
        {"animspeed -2147483595", INT_MAX},  // 53 minus it leaves the int range
        {"animspeed -99999999999999999999999", INT_MAX},
        {"set animspeed 20 please", 33},
        {"animspeed 20x", 33},
    };
    for (const Case& c : cases) {
        // 10 is not an expected divisor in any row, so a line that left the setting alone would
        // show.
        settings[SetAnimSpeed] = 10;
        run(c.line);
        EXPECT_EQ(c.divisor, settings[SetAnimSpeed]) << c.line;
        EXPECT_STREQ("Speed adjusted", console.lines[0]) << c.line;
    }
}

TEST_F(ConsoleTest, WordsInsideLongerLinesCountOnlyForTexsetAndAnimspeed) {
    // "debug on" inside a longer line is no command; the help answers.
    run("xdebug on");
    EXPECT_FALSE(debugMode);
    expectHelp(console);
}

TEST(ConsoleNumbers, StyleNumberIsReadLikeStrtol) {
    struct Case {
        const char* text;
        int number;
    };
    // Leading blanks and a sign are accepted, reading stops at the first non-digit, and text
    // without a leading number gives 0. Numbers outside the int range end at its nearest limit.
    const Case cases[] = {
        {"2", 2},
        {" 2", 2},
        {"  +2", 2},
        {"", 0},
        {"x2", 0},
        {"-1", -1},
        {"2 3", 2},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(c.number, consoleStyleNumber(c.text)) << '"' << c.text << '"';
}

TEST_F(ConsoleTest, TypingTakesCharacters32To125Only) {
    struct Case {
        Uint16 unicode;
        bool typed;
    };
    // The whole 16-bit value must be checked before it is narrowed to a char: 0x263a cut to its
    // low byte is 0x3a, a colon, which would pass as typable.
    const Case cases[] = {{31, false},  {32, true}, {'a', true},   {125, true},    {126, false},
                          {127, false}, {9, false}, {0xe4, false}, {0x263a, false}};
    for (const Case& c : cases) {
        console.input[0] = 0;
        press(SDLK_a, c.unicode);  // the symbol doesn't matter for typing
        EXPECT_EQ(c.typed ? 1u : 0u, std::strlen(console.input)) << c.unicode;
        if (c.typed) {
            EXPECT_EQ(static_cast<char>(c.unicode), console.input[0]);
        }
    }
}

TEST_F(ConsoleTest, InputHoldsAtMost127Characters) {
    // The last three characters find no room, as the 128th byte is kept for the terminator.
    type(std::string(130, 'k'));
    EXPECT_EQ(std::string(127, 'k'), console.input);
    // A full line still runs as a command and still takes Backspace.
    press(SDLK_RETURN, 13);
    expectHelp(console);
    press(SDLK_BACKSPACE, 8);
    EXPECT_EQ(126u, std::strlen(console.input));
    // Backspace freed one place, so the first z fits and the second is dropped.
    type("zz");
    EXPECT_EQ(std::string(126, 'k') + "z", console.input);
}

TEST_F(ConsoleTest, UnterminatedInputIsNeverOverrun) {
    // Whatever the buffer holds, typing stays inside its 128 bytes.
    std::memset(console.input, 'q', sizeof console.input);
    // A known value to watch: a character written past the input would change it. Return then adds
    // the nine help lines, which makes 14.
    console.lineCount = 5;
    type("abc");
    press(SDLK_RETURN, 13);
    // The count behind the input was not written over: five lines plus the help.
    EXPECT_EQ(14, console.lineCount);
    expectHelp(console);
    press(SDLK_BACKSPACE, 8);
    EXPECT_EQ(126u, std::strlen(console.input));
}

TEST_F(ConsoleTest, BackspaceOnEmptyLineDoesNothing) {
    press(SDLK_BACKSPACE, 8);
    EXPECT_STREQ("", console.input);
    // Checking the whole buffer, not just the first byte, shows that Backspace on an empty line
    // wrote nothing into it.
    for (int i = 0; i < Console::LineLength; ++i) EXPECT_EQ(0, console.input[i]);
    type("ab");
    press(SDLK_BACKSPACE, 8);
    EXPECT_STREQ("a", console.input);
    press(SDLK_BACKSPACE, 8);
    press(SDLK_BACKSPACE, 8);
    EXPECT_STREQ("", console.input);
    EXPECT_EQ(0, console.lineCount);
}

TEST_F(ConsoleTest, KeypadEnterAndOtherKeysDoNothing) {
    type("debug on");
    // The keypad key carries the same unicode 13 as Return, so the symbol must decide which key
    // runs the line. As 13 is below 32, it isn't typed either.
    press(SDLK_KP_ENTER, 13);
    press(SDLK_F1);
    press(SDLK_LEFT);
    EXPECT_FALSE(debugMode);
    EXPECT_EQ(0, console.lineCount);
    EXPECT_STREQ("debug on", console.input);
}

TEST_F(ConsoleTest, OnlyKeyDownEventsCount) {
    SDL_Event event = keyDown(SDLK_a, 'a');
    // SDL keeps the type both in the event union and in its key member, so both are set to agree.
    event.type = event.key.type = SDL_KEYUP;
    EXPECT_EQ(0, console.handleEvent(event, event.key.keysym));
    SDL_Event quit;
    // The keysym handed over below is read from this event too, so it is zeroed rather than left
    // undefined.
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_EQ(0, console.handleEvent(quit, quit.key.keysym));
    EXPECT_STREQ("", console.input);
}

TEST_F(ConsoleTest, TabAndBackquoteCloseWithoutTyping) {
    Console other;  // stands for the screen underneath
    for (SDLKey key : {SDLK_TAB, SDLK_BACKQUOTE}) {
        console.input[0] = 0;
        type("ab");
        currentScreen = &console;
        consoleReturnScreen = &other;
        // A backquote has code 96, inside the typable range of 32 to 125, so the console must
        // catch the key before typing. Otherwise the line would become "ab`".
        press(key, static_cast<Uint16>(key));
        EXPECT_EQ(&other, currentScreen) << key;
        EXPECT_STREQ("ab", console.input) << key;
    }
}

TEST(ConsoleLifetime, DestructorEmptiesTheReturnScreen) {
    // Created on the heap so that the destructor runs before the check. Afterwards only the global
    // pointer is read, not the deleted console.
    Console* console = new Console();
    consoleReturnScreen = console;
    delete console;
    EXPECT_EQ(nullptr, consoleReturnScreen);
}
