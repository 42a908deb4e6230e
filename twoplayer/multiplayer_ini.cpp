#include "twoplayer/multiplayer_ini.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/savefile.h"
#include "engine/settings.h"

const char* const MultiplayerIniFile = "multiplayer.ini";

namespace {

// A line is read into a buffer of this size: at most 63 characters a piece.
const size_t PieceBuffer = 64;
// The lines the readers look at: the race's lives and gravity are lines 7 and 8.
const int LinesRead = 8;

// Reads the next piece of text into buffer (zero-terminated). A line ends at
// its line feed, which is consumed; a line longer than 63 characters gives
// several pieces. At the end of the text the buffer keeps what it held.
void readPiece(const char* text, size_t length, size_t& pos, char* buffer) {
    if (pos >= length) return;
    size_t n = 0;
    while (pos < length && n < PieceBuffer - 1) {
        char c = text[pos++];
        if (c == '\n') {
            buffer[n] = 0;
            return;
        }
        buffer[n++] = c;
    }
    buffer[n] = 0;
    // A piece that filled the buffer right up to its line's end ends the line.
    if (pos < length && text[pos] == '\n') ++pos;
}

// The line's value, or fallback without '='. A number too large for any
// field is returned as such, so that the limits below replace it.
long long pieceValue(const char* piece, long long fallback) {
    const char* value = lineValueText(piece);
    if (!value) return fallback;
    return std::strtoll(value, nullptr, 10);
}

int32_t within(long long value, long long lo, long long hi, int32_t otherwise) {
    return (value >= lo && value <= hi) ? static_cast<int32_t>(value) : otherwise;
}

// The settings of the last save of a file, by its path, while that save
// failed.
std::map<std::string, MultiplayerSettings>& unsavedSettings() {
    static std::map<std::string, MultiplayerSettings> unsaved;
    return unsaved;
}

}  // namespace

MultiplayerSettings parseMultiplayerIni(const char* text, size_t length) {
    char buffer[PieceBuffer] = "";
    long long values[LinesRead + 1] = {};
    // Fallbacks of the lines without '=', by line number.
    const long long fallbacks[LinesRead + 1] = {0, 0, 0, 1, 1, 0, 0, 1, 1};
    size_t pos = 0;
    for (int line = 1; line <= LinesRead; ++line) {
        readPiece(text, length, pos, buffer);
        values[line] = pieceValue(buffer, fallbacks[line]);
    }
    MultiplayerSettings s;
    s.castleLives = within(values[2], 1, 10, 5);
    s.powerups = values[3] != 0 ? 1 : 0;
    s.castleGravity = within(values[4], 5, 10, 8);
    s.raceLives = within(values[7], 1, 10, 5);
    s.raceGravity = within(values[8], 5, 10, 8);
    return s;
}

bool readMultiplayerIni(MultiplayerSettings& out, const char* path) {
    ReadOutcome outcome;
    FILE* file = openToRead(path, "rb", &outcome);
    if (!file) {
        // One that is there but can't be read gives the defaults too, and is
        // kept as it is.
        if (outcome == ReadOutcome::Missing)
            std::fputs("Error: multiplayer.ini not found - using default settings.", stderr);
        out = MultiplayerSettings();
        return false;
    }
    // Only the first eight pieces count, and none is longer than 64 bytes
    // with its line feed.
    char text[LinesRead * PieceBuffer];
    size_t length = std::fread(text, 1, sizeof text, file);
    if (!closeRead(file, path)) {
        out = MultiplayerSettings();
        return false;
    }
    out = parseMultiplayerIni(text, length);
    return true;
}

int formatMultiplayerIni(const MultiplayerSettings& s, char* out, size_t size) {
    return std::snprintf(
        out, size, "[CASTLE-ATTACK]\nlives = %d\npowerups = %d\ngravity = %d\n\n[RACE]\nlives = %d\ngravity = %d\n\n",
        s.castleLives, s.powerups, s.castleGravity, s.raceLives, s.raceGravity);
}

int writeMultiplayerIni(const MultiplayerSettings& s, const char* path) {
    char text[256];
    int length = formatMultiplayerIni(s, text, sizeof text);
    if (length < 0 || static_cast<size_t>(length) >= sizeof text) return -1;
    if (!saveWhole(path, text, static_cast<size_t>(length))) {
        unsavedSettings()[path] = s;
        return -1;
    }
    unsavedSettings().erase(path);
    return 0;
}

void multiplayerSettingsInForce(MultiplayerSettings& out, const char* path) {
    const auto unsaved = unsavedSettings().find(path);
    if (unsaved != unsavedSettings().end()) out = unsaved->second;
    else readMultiplayerIni(out, path);
}
