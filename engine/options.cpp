// The options screen: both key sets, the graphics switches, the texture style
// and the detail level. Options::loadSettings lives with the settings file.
#include "engine/options.h"

#include <cstdio>
#include <cstring>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"

namespace {
// Rows count from 1: 1 to 7 are the key rows, 8 to LastRow the graphics rows.
const int KeyRowCount = 7;
const int LastRow = 12;

// Yields 0 or 1 only: a setting of 2 counts as on and becomes 0.
int toggled(int value) { return value == 0 ? 1 : 0; }

// The settings entry that a key row edits in a column: column 1 ("Player 1")
// is key set 2, column 2 ("Player 2") key set 1.
int keyEntry(int row, int column) { return column == 1 ? row + 6 : row - 1; }
}  // namespace

// The null list and zero count let enter and the destructor call freeStyles before any list has
// been fetched.
Options::Options() : row(1), column(1), waitingForKey(false), styleNames(nullptr), styleNameCount(0) {
    keyNameBuffer[0] = 0;
}

Options::~Options() {
    freeStyles(styleNames, styleNameCount);
    styleNames = nullptr;
    styleNameCount = 0;
}

void Options::enter() {
    // The screen can be entered again, so the list from the previous visit is released before a
    // new one replaces it.
    freeStyles(styleNames, styleNameCount);
    styleNames = listStyles(&styleCount);
    // A null list gets a count of 0 whatever styleCount holds, so the loop below and draw never
    // index it.
    styleNameCount = styleNames ? styleCount : 0;
    loadSettings();
    // The file may name a style that could not be loaded (start-up then fell
    // back to the first one): show, and write back, the style in use.
    for (int i = 0; i < styleNameCount; ++i) {
        if (std::strcmp(styleNames[i], loadedStyleName()) == 0) {
            settings[SetStyle] = i;
            break;
        }
    }
}

void Options::update(int) {}

// Returns a literal or keyNameBuffer, which the next call may overwrite, so a caller must use the
// name before asking for another. draw does so by passing each name straight to drawText.
const char* Options::keyName(int symbol) {
    switch (symbol) {
    case 8: return "backspace";
    case 13: return "return";
    case 32: return "space";
    case 256: return "KP_0";
    case 257: return "KP_1";
    case 258: return "KP_DOWN";
    case 259: return "KP_3";
    case 260: return "KP_LEFT";
    case 261: return "KP_5";
    case 262: return "KP_RIGHT";
    case 263: return "KP_7";
    case 264: return "KP_UP";
    case 265: return "KP_9";
    case 271: return "KP_RETURN";
    case 273: return "up";
    case 274: return "down";
    case 275: return "right";
    case 276: return "left";
    case 303: return "rshift";
    case 304: return "lshift";
    case 305: return "rctrl";
    case 306: return "lctrl";
    default: break;
    }
    // Digits and lower-case letters have their ASCII codes as symbols: 53 gives "5" and 97 gives
    // "a". Other symbols missing from the switch show their number, as 282 gives "key282".
    if (symbol >= 48 && symbol <= 57) {
        std::snprintf(keyNameBuffer, sizeof keyNameBuffer, "%d", symbol - 48);
    } else if (symbol >= 97 && symbol <= 122) {
        std::snprintf(keyNameBuffer, sizeof keyNameBuffer, "%c", symbol);
    } else {
        std::snprintf(keyNameBuffer, sizeof keyNameBuffer, "key%d", symbol);
    }
    return keyNameBuffer;
}

const char* Options::detailsName(int details) {
    switch (details) {
    case 0: return "low";
    case 1: return "medium";
    case 2: return "high";
    case 3: return shadersActive ? "ultra" : "high";
    default: return "";  // a value from an edited file that names no level
    }
}

// Acts on key presses alone and returns 0 on every path. Changes go into settings at once; this
// screen writes them to the file when Escape is pressed.
int Options::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    int sym = key.sym;

    if (sym == SDLK_ESCAPE) {
        // Escape also ends a pending wait for a key: nothing is bound.
        waitingForKey = false;
        saveSettings();
        switchScreen(ScreenMenu);
        return 0;
    }

    if (row >= 1 && row <= KeyRowCount) {
        // Tested before the wait, so Return pressed during a wait merely starts it again and can't
        // be bound here.
        if (sym == SDLK_RETURN) {
            waitingForKey = true;
            playSound(-1, SndSelect);
            return 0;
        }
        // Comes before the arrow tests, so left or right pressed during a wait is bound instead of
        // changing the column.
        if (waitingForKey) {
            waitingForKey = false;
            settings[keyEntry(row, column)] = sym;
            playSound(-1, SndSelect);
        } else if (sym == SDLK_RIGHT) {
            column = 2;
            return 0;
        } else if (sym == SDLK_LEFT) {
            column = 1;
            return 0;
        }
    } else if (row > KeyRowCount && row <= LastRow && (sym == SDLK_RIGHT || sym == SDLK_LEFT)) {
        // The direction matters only for style and details; the on/off rows flip with either
        // arrow.
        bool right = sym == SDLK_RIGHT;
        playSound(-1, SndSelect);
        switch (row) {
        case 8: settings[SetGlow] = toggled(settings[SetGlow]); break;
        case 9: settings[SetShadows] = toggled(settings[SetShadows]); break;
        case 10: setAndReloadTextures(SetMipmaps, toggled(settings[SetMipmaps])); break;
        case 11:
            // Guards the remainders below against division by zero when there are no styles.
            // Adding styleCount before subtracting 1 keeps the left step from going negative: with
            // 4 styles, index 0 goes to (4 + 0 - 1) % 4 = 3.
            if (styleCount > 0) {
                int style =
                    right ? (settings[SetStyle] + 1) % styleCount : (styleCount + settings[SetStyle] - 1) % styleCount;
                setAndReloadTextures(SetStyle, style);
            }
            break;
        // Right steps through 0, 1, 2, 3 and back to 0. Left takes 3 to 2, 2 to 1, 1 to 0, and 0
        // to 2.
        case 12: settings[SetDetails] = right ? (settings[SetDetails] + 1) % 4 : (settings[SetDetails] + 2) % 3; break;
        }
        return 0;
    }

    if (waitingForKey) return 0;
    if (sym == SDLK_DOWN) {
        // The selection wraps: down from row 12 goes to 1, and up from row 1 goes to 12.
        row = row > LastRow - 1 ? 1 : row + 1;
    } else if (sym == SDLK_UP) {
        row = row <= 1 ? LastRow : row - 1;
    }
    return 0;
}

void Options::draw() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    // Positions are fractions of the screen size, cut to whole pixels: 0.499 of a width of 800
    // gives 399. Heights grow upwards, so lower rows have smaller fractions.
    auto px = [](int size, double f) { return static_cast<int>(size * f); };

    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace1, 0);
    glColor3f(1, 1, 1);

    // The title band of the title image, in blue.
    drawTitleBand(px(W, 0.15), px(H, 0.842), px(W, 0.85), px(H, 0.932), 0.54f, 0.67f, 0, 0, 1);

    drawText(px(W, 0.204), px(H, 0.782), "Controls:", 1.1f, 1, 1, 1);
    drawText(px(W, 0.204), px(H, 0.41), "Graphics:", 1.1f, 1, 1, 1);
    drawText(px(W, 0.499), px(H, 0.782), "Player 1", 0.9f, 1, 1, 1);
    drawText(px(W, 0.669), px(H, 0.782), "Player 2", 0.9f, 1, 1, 1);

    // The order must match the key sets' order in settings: "Forward" in row 1 edits entry 7 for
    // column 1 and entry 0 for column 2.
    static const char* const keyLabels[KeyRowCount] = {"Forward", "Backward", "Right", "Left", "Jump", "Reset", "Use"};
    static const double keyRowY[KeyRowCount] = {0.715, 0.675, 0.637, 0.598, 0.558, 0.518, 0.478};
    char text[32];
    for (int i = 0; i < KeyRowCount; ++i) {
        int r = i + 1;
        int y = px(H, keyRowY[i]);
        bool selected = row == r;
        // The selected row's label loses its green part and turns from white to magenta; of its
        // two key names, only the one in the current column does the same.
        drawText(px(W, 0.206), y, keyLabels[i], 0.8f, 1, selected ? 0 : 1, 1);
        for (int c = 1; c <= 2; ++c) {
            bool on = selected && column == c;
            drawText(px(W, c == 1 ? 0.499 : 0.669), y, keyName(settings[keyEntry(r, c)]), 0.8f, 1, on ? 0 : 1, 1);
        }
    }

    const char* style = "";
    int styleIndex = settings[SetStyle];
    // An index outside the list, as when no styles were found, leaves the value blank.
    if (styleNames && styleIndex >= 0 && styleIndex < styleNameCount) style = styleNames[styleIndex];
    const char* detail = detailsName(settings[SetDetails]);
    struct GraphicsRow {
        const char* label;
        double y;
        const char* value;
    };
    const GraphicsRow graphicsRows[5] = {
        {"Glow", 0.351, settings[SetGlow] ? "on" : "off"},
        {"Shadows", 0.311, settings[SetShadows] ? "on" : "off"},
        {"Mipmaps", 0.271, settings[SetMipmaps] ? "on" : "off"},
        {"Style", 0.231, style},
        {"Details", 0.191, detail},
    };
    for (int i = 0; i < 5; ++i) {
        // The first graphics row is row 8, so the table's order must follow the cases in
        // handleEvent.
        bool selected = row == KeyRowCount + 1 + i;
        int y = px(H, graphicsRows[i].y);
        drawText(px(W, 0.206), y, graphicsRows[i].label, 0.8f, 1, selected ? 0 : 1, 1);
        drawText(px(W, 0.499), y, graphicsRows[i].value, 0.8f, 1, selected ? 0 : 1, 1);
    }

    // Drawn in grey because it is for information only: the selection stops at LastRow, the
    // Details row above.
    drawText(px(W, 0.206), px(H, 0.151), "Resolution", 0.8f, 0.35f, 0.35f, 0.35f);
    std::snprintf(text, sizeof text, "%d x %d", W, H);
    drawText(px(W, 0.499), px(H, 0.151), text, 0.8f, 0.35f, 0.35f, 0.35f);

    drawFrame(px(W, 0.029), px(H, 0.82), px(W, 0.941), px(H, 0.751), 0, 0, 1);
}
