// The settings record and "settings.ini".
#pragma once
#include "engine/counts.h"

enum SettingIndex {
    SetForward1 = 0,
    SetBackward1,
    SetRight1,
    SetLeft1,
    SetJump1,
    SetReset1,
    SetUse1,
    SetForward2 = 7,
    SetBackward2,
    SetRight2,
    SetLeft2,
    SetJump2,
    SetReset2,
    SetUse2,
    SetGlow = 14,
    SetWidth = 15,
    SetBloom = 16,
    SetHeight = 17,
    SetMipmaps = 18,
    SetSounds = 19,
    SetStyle = 20,
    SetDetails = 21,
    SetAnimSpeed = 22,
    SetDrawDist = 23,
    SetSpeed = 24,
    SetShadows = 25,
    SetShadowDist = 26,
    SetWindowed = 27,
    SettingCount = 28
};

// Key codes index the crafts' key states, which hold KeyStateCount entries.

extern int bloomWidth;
extern int bloomHeight;
extern int settings[SettingCount];

// The defaults of every entry, by index, and of the bloom sizes.
extern const int defaultSettings[SettingCount];
const int defaultBloomSize = 256;
// The reader keeps the Bloom count within 0 .. MaxBloomCount.
const int MaxBloomCount = 16;

void setDefaultSettings();
// Writes "settings.ini" from the record, whole or not at all (saveWhole).
// True when it was written. When it was not, the record as it stands is what
// the player chose, which the file does not hold: it is kept, and
// restoreUnsavedSettings puts it back, until a save works.
bool saveSettings();
// After a save that failed: the record that save held back in force (the
// Style within the styles listed, as the reader keeps it), and true. False,
// and nothing changed, when the last save worked or none was made.
bool restoreUnsavedSettings();
// Reads "settings.ini" into the record (Options::loadSettings calls this
// when there is no unsaved record to put back, and also resets the options
// screen's row and key wait). Returns false and sets the defaults when the
// file is missing, or is there but can't be read (then no save replaces it:
// openToRead).
bool readSettingsFile();
// The value text of a line of a text settings file: from two characters after
// the line's first '=', or the line's end when it ends sooner. Null when the
// line has no '='.
const char* lineValueText(const char* line);
// The AnimSpeed divisor as stored from a file value (53 minus it, 2 for 50
// and more), never below 1 and without overflow.
int animSpeedFromFileValue(long long value);
