// "multiplayer.ini": the settings of both two-player modes, written by the
// mode selection and read by it, by the race and by the castle attack.
//
// The file has nine lines, read by position, never by key or section:
//   1 "[CASTLE-ATTACK]"   2 "lives = %d"   3 "powerups = %d"   4 "gravity = %d"
//   5 empty               6 "[RACE]"       7 "lives = %d"      8 "gravity = %d"
//   9 empty
// A value is the decimal number two characters after the line's first '='.
// Lines are read in pieces of at most 63 characters (a longer line counts as
// several lines); a line past the end of the file takes the last line's
// value again. A line without '=' gives its fallback (castle lives 0, powerups
// 1, gravities 1, race lives 1); then lives outside 1..10 become 5 and
// gravities outside 5..10 become 8, and powerups is on for any value but 0.
#pragma once
#include <cstddef>
#include <cstdint>

struct MultiplayerSettings {
    int32_t castleLives = 5;    // the castles' health in castle attack, 1..10
    uint8_t powerups = 1;       // power-up items in castle attack on (1) or off (0)
    int32_t castleGravity = 8;  // 5..10
    int32_t raceLives = 5;      // lives of each race craft, 1..10
    int32_t raceGravity = 8;    // 5..10
};

extern const char* const MultiplayerIniFile;  // "multiplayer.ini"

// The settings that the text of a file gives (length bytes, need not end in
// a zero), by the rules above.
MultiplayerSettings parseMultiplayerIni(const char* text, size_t length);

// Reads the file whole. When it is missing, writes "Error: multiplayer.ini
// not found - using default settings." to standard error and gives the
// defaults (lives 5, gravity 8, powerups on), unclamped; returns false then.
// A file that is there but can't be read gives the defaults too, and no save
// replaces it (openToRead). Each mode takes the fields it uses.
bool readMultiplayerIni(MultiplayerSettings& out, const char* path = MultiplayerIniFile);

// The file's text for these settings (82 bytes for the defaults).
int formatMultiplayerIni(const MultiplayerSettings& settings, char* out, size_t size);
// Rewrites the file, whole or not at all (saveWhole); 0, or -1 when it was
// not written. The settings of a save that failed stay in force
// (multiplayerSettingsInForce) until a save of that file works.
int writeMultiplayerIni(const MultiplayerSettings& settings, const char* path = MultiplayerIniFile);

// The settings the two-player screens go by: those of the last save of the
// file when it failed (the file still holds older ones), else the file's,
// read as readMultiplayerIni reads them.
void multiplayerSettingsInForce(MultiplayerSettings& out, const char* path = MultiplayerIniFile);
