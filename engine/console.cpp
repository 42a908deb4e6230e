/*
 * Takes typed commands that change settings and drawing switches, and shows them with their
 * replies on a panel over another screen. handleEvent edits the input line, and Return passes it
 * to runCommand, which tries a table of exact texts, then the two commands that take a number, and
 * otherwise prints the help. Replies go through print into a history whose newest line is at index
 * 0. consoleReturnScreen is shared state: draw paints that screen behind the panel, and closing
 * the console makes it current again.
 */
#include "engine/console.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/utility.h"

namespace {
// The action is a plain function pointer, so the lambdas in the table can't capture anything.
struct Command {
    const char* text;
    void (*action)();
    const char* reply;
};

// The whole input must equal the text, so a trailing space is enough to miss an entry. A new fixed
// command needs only a row here.
const Command commands[] = {
    {"wireframe on",
     [] {
         wireframe = true;
         setWireframeDrawing(true);
     },
     "Wireframemode now on"},
    {"wireframe off",
     [] {
         wireframe = false;
         setWireframeDrawing(false);
     },
     "Wireframemode now off"},
    {"debug off", [] { debugMode = false; }, "Debugmode now off"},
    {"debug on", [] { debugMode = true; }, "Debugmode now on"},
    {"speed off", [] { settings[SetSpeed] = 0; }, "Speed-effect now off"},
    {"speed on", [] { settings[SetSpeed] = 1; }, "Speed-effect now on"},
    {"glow off", [] { settings[SetGlow] = 0; }, "Glow effect now off"},
    {"shadows off", [] { settings[SetShadows] = 0; }, "Shadows now off"},
    {"shadows on", [] { settings[SetShadows] = 1; }, "Shadows now on"},
    {"glow on", [] { settings[SetGlow] = 1; }, "Glow effect now on"},
    {"details 0", [] { settings[SetDetails] = 0; }, "Details are now on low"},
    {"details 1", [] { settings[SetDetails] = 1; }, "Details are now on medium"},
    {"details 2", [] { settings[SetDetails] = 2; }, "Details are now on high"},
    {"details 3", [] { settings[SetDetails] = 3; }, "Details are now on ultra"},
};
}  // namespace

const char* const consoleHelp[ConsoleHelpLines] = {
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

// Leading spaces are skipped, and text without a number gives 0, so "texset" alone asks for set 0.
int consoleStyleNumber(const char* text) { return narrow(std::strtoll(text, nullptr, 10)); }

// A larger number gives a smaller divisor: 0 gives 53, 50 gives 3, and 60 gives 1.
int consoleAnimSpeed(const char* text) {
    long long value = std::strtoll(text, nullptr, 10);
    // The divisor stays 1 or more, and far negative numbers stop at the
    // largest entry instead of overflowing it.
    if (value >= 53) return 1;
    // 53LL keeps the comparison in long long. The number 53 - INT_MAX itself still passes and
    // gives exactly INT_MAX.
    if (value < 53LL - INT_MAX) return INT_MAX;
    return static_cast<int>(53 - value);
}

Console::Console() : lineCount(0) {
    std::memset(lines, 0, sizeof lines);
    std::memset(input, 0, sizeof input);
}

// Only clears the shared pointer; the screen it named is not deleted here.
Console::~Console() { consoleReturnScreen = nullptr; }

void Console::enter() {
    std::memset(lines, 0, sizeof lines);
    std::memset(input, 0, sizeof input);
    lineCount = 0;
}

void Console::print(const char* text) {
    // Copies from the oldest line down to the newest, so no line is overwritten before it has
    // moved. With an empty history the loop does nothing.
    for (int k = lineCount; k >= 1; --k) std::memcpy(lines[k], lines[k - 1], LineLength);
    // strncpy writes no terminator when the text fills the space, so the next line sets one;
    // longer texts are cut to 127 characters.
    std::strncpy(lines[0], text, LineLength - 1);
    lines[0][LineLength - 1] = 0;
    // Stops at 19, the last index of the history, because the loop above writes to
    // lines[lineCount]. From then on each new line pushes the oldest one out.
    if (lineCount <= 18) ++lineCount;
}

void Console::runCommand() {
    input[LineLength - 1] = 0;
    for (const Command& command : commands) {
        if (std::strcmp(input, command.text) == 0) {
            command.action();
            print(command.reply);
            return;
        }
    }
    // The word may stand anywhere in the line, and the number is read right after its six letters:
    // "texset 2" passes " 2".
    if (const char* word = std::strstr(input, "texset")) {
        // On failure the old textures stay in use, and so does their style.
        print(setAndReloadTextures(SetStyle, consoleStyleNumber(word + 6)) ? "Changed set of textures"
                                                                           : "Textures not found.");
        return;
    }
    // "animspeed 20" stores 33. word[9] is the character after the word; testing it keeps word +
    // 10 from starting beyond the terminator.
    if (const char* word = std::strstr(input, "animspeed")) {
        // The number starts one character after the word; a line that ends
        // with the word gives 0.
        settings[SetAnimSpeed] = word[9] ? consoleAnimSpeed(word + 10) : consoleAnimSpeed("");
        print("Speed adjusted");
        return;
    }
    for (const char* line : consoleHelp) print(line);
}

int Console::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    if (key.sym == SDLK_BACKQUOTE || key.sym == SDLK_TAB) {
        // Closing: neither key is typed into the input line. The screen
        // underneath takes the keys let go or pressed meanwhile.
        currentScreen = consoleReturnScreen;
        if (currentScreen) currentScreen->backFromConsole();
        return 0;
    }
    size_t length = 0;
    while (length < static_cast<size_t>(LineLength) && input[length]) ++length;
    if (key.sym == SDLK_BACKSPACE) {
        if (length > 0) input[length - 1] = 0;
        return 0;
    }
    // The last character goes in at index 126 with its terminator at 127, so a line of 127 takes
    // no more. Return has a code below 32 and so passes on to the test after this one.
    if (length < LineLength - 1 && key.unicode >= 32 && key.unicode <= 125) {
        input[length] = static_cast<char>(key.unicode);
        input[length + 1] = 0;
        return 0;
    }
    if (key.sym == SDLK_RETURN) runCommand();
    return 0;
}

void Console::draw() {
    const int width = settings[SetWidth];
    const int height = settings[SetHeight];

    glColor3f(0.5f, 0.5f, 1.0f);
    // Drawn first, so that the panel and text cover it.
    if (consoleReturnScreen) consoleReturnScreen->draw();

    // In wireframe mode the panel would come out as outlines, so filling is switched on until the
    // panel is done.
    if (wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_CULL_FACE);
    }
    // The panel shows its own greys: lighting, which the screen underneath
    // usually leaves on, would replace them by the lit material colour.
    const bool lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    beginWindow2D();

    // y runs up from the bottom of the window, so the panel reaches from about 70% of the height
    // to the top. At a height of 600 it starts at 419, and the lighter strip below it runs from
    // 408 to 419.
    const int panelBottom = static_cast<int>(0.6992 * height);
    const int stripBottom = static_cast<int>(0.681 * height);
    glColor3f(0.25f, 0.25f, 0.25f);
    glBegin(GL_QUADS);
    glVertex2i(0, panelBottom);
    glVertex2i(width, panelBottom);
    glVertex2i(width, height);
    glVertex2i(0, height);
    glEnd();
    glColor3f(0.35f, 0.35f, 0.35f);
    glBegin(GL_QUADS);
    glVertex2i(0, stripBottom);
    glVertex2i(width, stripBottom);
    glVertex2i(width, panelBottom);
    glVertex2i(0, panelBottom);
    glEnd();

    endWindow2D();
    // Lighting goes back to what it was, while depth test, texturing and blending are set to fixed
    // states whatever they were before.
    if (lit) glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // Must follow the glEnable of texturing, since line drawing turns textures off again.
    if (wireframe) setWireframeDrawing(true);

    // The oldest line is at the top, at 0.977 of the height, and each newer one is 0.013 lower, so
    // index 0 ends at 0.73, just above the input line.
    for (int i = HistoryLines - 1; i >= 0; --i) {
        const int y = static_cast<int>(0.977 * height - 0.013 * height * (HistoryLines - 1 - i));
        drawText(0, y, lines[i], 0.5f, 0.8f, 0.8f, 0.8f);
    }
    drawText(0, static_cast<int>(0.697 * height), input, 0.5f, 0.8f, 0.8f, 0.8f);
}

void Console::update(int) {}

// The cast is unchecked, so this slot of screens must hold a Console.
Console* console() { return static_cast<Console*>(screens[ScreenConsole]); }
