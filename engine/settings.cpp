// The settings record and its file "settings.ini".
#include "engine/settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/options.h"
#include "engine/savefile.h"
#include "engine/textures.h"
#include "engine/utility.h"

int bloomWidth = 0;
int bloomHeight = 0;
int settings[SettingCount];

const int defaultSettings[SettingCount] = {
    119,    115, 100, 97,  32,  110, 101,  // key set 1: w s d a space n e
    273,    274, 275, 276, 109, 111, 98,   // key set 2: arrows, m o b
    1,                                     // Glow
    1024,                                  // width
    3,                                     // Bloom
    768,                                   // height
    1,                                     // Mipmaps
    1,                                     // Sounds
    0,                                     // Style
    0,                                     // Details
    10,                                    // AnimSpeed divisor
    200000,                                // Draw-Dist
    1,                                     // Speed
    1,                                     // Shadows
    50000,                                 // Shadow-Dist
    0,                                     // windowed
};

void setDefaultSettings() {
    for (int i = 0; i < SettingCount; ++i) settings[i] = defaultSettings[i];
    bloomWidth = defaultBloomSize;
    bloomHeight = defaultBloomSize;
}

const char* lineValueText(const char* line) {
    const char* eq = std::strchr(line, '=');
    if (!eq) return nullptr;
    // eq[1] is within the line; eq[2] only when eq[1] is not its end.
    return eq[1] == 0 ? eq + 1 : eq + 2;
}

int animSpeedFromFileValue(long long value) {
    if (value >= 50) return 2;
    if (value <= 53LL - INT_MAX) return INT_MAX;
    return static_cast<int>(53 - value);
}

namespace {

// What one line of the file holds, by line number (1-based).
enum LineTarget {
    Ignored,
    KeyEntry,
    PlainEntry,
    BloomCount,
    WindowSize,
    BloomW,
    BloomH,
    StyleEntry,
    DrawDist,
    ShadowDist,
    AnimSpeed
};

struct LineRule {
    LineTarget target;
    int entry;
};

LineRule ruleForLine(int line) {
    if (line >= 3 && line <= 16) return {KeyEntry, line - 3};
    switch (line) {
    case 20: return {PlainEntry, SetGlow};
    case 21: return {BloomCount, SetBloom};
    case 22: return {BloomW, 0};
    case 23: return {BloomH, 0};
    case 24: return {PlainEntry, SetMipmaps};
    case 25: return {StyleEntry, SetStyle};
    case 26: return {PlainEntry, SetDetails};
    case 27: return {DrawDist, SetDrawDist};
    case 28: return {ShadowDist, SetShadowDist};
    case 29: return {AnimSpeed, SetAnimSpeed};
    case 30: return {PlainEntry, SetSpeed};
    case 31: return {PlainEntry, SetShadows};
    case 35: return {WindowSize, SetWidth};
    case 36: return {WindowSize, SetHeight};
    case 37: return {PlainEntry, SetWindowed};
    case 41: return {PlainEntry, SetSounds};
    default: return {Ignored, 0};
    }
}

const int LastLine = 41;

// The record of the last save, while that save failed.
struct UnsavedSettings {
    bool held = false;
    int entries[SettingCount];
    int bloomWidth;
    int bloomHeight;
};
UnsavedSettings unsaved;

// The value two characters after the line's first '='. False when the line
// has no '='.
bool lineValue(const char* line, int* value) {
    const char* text = lineValueText(line);
    if (!text) return false;
    // Beyond the int range the nearest int, so that a file reads the same
    // on every build, whatever the width of long.
    *value = narrow(std::strtoll(text, nullptr, 10));
    return true;
}

void applyLine(int lineNumber, bool hasValue, int value) {
    LineRule rule = ruleForLine(lineNumber);
    switch (rule.target) {
    case Ignored: break;
    case KeyEntry:
        // Keys index the crafts' key states: anything outside them is unbound.
        settings[rule.entry] = (hasValue && value >= 0 && value < KeyStateCount) ? value : 0;
        break;
    case PlainEntry: settings[rule.entry] = hasValue ? value : defaultSettings[rule.entry]; break;
    case BloomCount:
        // The composite adds the glow once per count: beyond a few it only
        // costs time (a huge count froze the game).
        settings[rule.entry] = hasValue ? std::min(std::max(value, 0), MaxBloomCount) : defaultSettings[rule.entry];
        break;
    case WindowSize:
        // No window has a size of 0 or less.
        settings[rule.entry] = hasValue && value > 0 ? value : defaultSettings[rule.entry];
        break;
    case BloomW: bloomWidth = hasValue ? value : defaultBloomSize; break;
    case BloomH: bloomHeight = hasValue ? value : defaultBloomSize; break;
    case StyleEntry: settings[SetStyle] = (hasValue && value >= 0 && value < styleCount) ? value : 0; break;
    case DrawDist: settings[SetDrawDist] = hasValue ? (value > 99999 ? value : 100000) : 200000; break;
    case ShadowDist: settings[SetShadowDist] = hasValue ? (value > 4999 ? value : 5000) : 50000; break;
    case AnimSpeed: settings[SetAnimSpeed] = hasValue ? animSpeedFromFileValue(value) : 10; break;
    }
}

}  // namespace

bool readSettingsFile() {
    ReadOutcome outcome;
    FILE* file = openToRead("settings.ini", "r", &outcome);
    if (!file) {
        // A file that is there but can't be read (a folder of that name, no
        // permission) gives the defaults too, and is kept as it is.
        if (outcome == ReadOutcome::Missing)
            std::fputs("Error: settings.ini not found - using default settings.", stderr);
        setDefaultSettings();
        return false;
    }
    // A line of up to 63 characters and its line feed is one line; a longer
    // one is read in several pieces, and each piece counts as a line.
    char buffer[65];
    for (int line = 1; line <= LastLine; ++line) {
        bool read = std::fgets(buffer, sizeof buffer, file) != nullptr;
        if (!read && std::ferror(file)) break;
        int value = 0;
        bool hasValue = read && lineValue(buffer, &value);
        applyLine(line, hasValue, value);
    }
    if (!closeRead(file, "settings.ini")) {
        // What was read before the error is not the file: all is the defaults.
        setDefaultSettings();
        return false;
    }
    return true;
}

bool restoreUnsavedSettings() {
    if (!unsaved.held) return false;
    std::copy(unsaved.entries, unsaved.entries + SettingCount, settings);
    bloomWidth = unsaved.bloomWidth;
    bloomHeight = unsaved.bloomHeight;
    if (settings[SetStyle] < 0 || settings[SetStyle] >= styleCount) settings[SetStyle] = 0;
    return true;
}

void Options::loadSettings() {
    row = 1;
    waitingForKey = false;
    // The file holds the player's choices only when the last save worked;
    // either way, what the console changed since is dropped.
    if (!restoreUnsavedSettings()) readSettingsFile();
}

bool saveSettings() {
    std::string text;
    char buffer[64];
    auto line = [&](const char* format, int value) {
        std::snprintf(buffer, sizeof buffer, format, value);
        text += buffer;
    };
    text += "[CONTROLS]\n\n";
    line("Forward1\t= %d\n", settings[0]);
    line("Backward1\t= %d\n", settings[1]);
    line("Right1\t\t= %d\n", settings[2]);
    line("Left1\t\t= %d\n", settings[3]);
    line("Jump1\t\t= %d\n", settings[4]);
    line("Reset1\t\t= %d\n", settings[5]);
    line("Use1\t\t= %d\n", settings[6]);
    line("Forward2\t= %d\n", settings[7]);
    line("Backward2\t= %d\n", settings[8]);
    line("Right2\t\t= %d\n", settings[9]);
    line("Left2\t\t= %d\n", settings[10]);
    line("Jump2\t\t= %d\n", settings[11]);
    line("Reset2\t\t= %d\n", settings[12]);
    line("Use2\t\t= %d\n", settings[13]);
    text += "\n[GRAPHICS]\n\n";
    line("Glow\t\t= %d\n", settings[SetGlow]);
    line("Bloom\t\t= %d\n", settings[SetBloom]);
    line("Bloomw\t\t= %d\n", bloomWidth);
    line("Bloomh\t\t= %d\n", bloomHeight);
    line("Mipmaps\t\t= %d\n", settings[SetMipmaps]);
    line("Style\t\t= %d\n", settings[SetStyle]);
    line("Details\t\t= %d\n", settings[SetDetails]);
    line("Draw-Dist\t= %d\n", settings[SetDrawDist]);
    line("Shadow-Dist\t= %d\n", settings[SetShadowDist]);
    line("AnimSpeed\t= %d\n", static_cast<int>(53LL - settings[SetAnimSpeed]));
    line("Speed\t\t= %d\n", settings[SetSpeed]);
    line("Shadows\t= %d\n", settings[SetShadows]);
    text += "\n[VIDEO]\n\n";
    line("width\t\t= %d\n", settings[SetWidth]);
    line("height\t\t= %d\n", settings[SetHeight]);
    line("windowed\t= %d\n", settings[SetWindowed]);
    text += "\n[SOUND]\n\n";
    line("Sounds\t\t= %d\n", settings[SetSounds]);
    // Whole or not at all; a failure leaves the settings in memory in force,
    // also over the next entries to the options screen.
    unsaved.held = !saveWhole("settings.ini", text.data(), text.size());
    if (unsaved.held) {
        std::copy(settings, settings + SettingCount, unsaved.entries);
        unsaved.bloomWidth = bloomWidth;
        unsaved.bloomHeight = bloomHeight;
    }
    return !unsaved.held;
}
