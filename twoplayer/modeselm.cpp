/*
 * Keeps the state behind a menu of two map tabs and an options tab: it lists the maps, moves the
 * selection, changes the options and starts a mode. Entering rebuilds the lists first, because the
 * selection is clamped to them and the previews are loaded from their names. After that the key
 * events drive everything. One cursor and one scroll position serve all tabs, so changing the tab
 * resets both.
 */
#include "twoplayer/modeselm.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/sound.h"
#include "singleplayer/records.h"

namespace {

// The count must be the number of names really allocated, since each one is deleted. The list is
// left null and 0, so a second call does nothing.
void freeNames(char**& names, int32_t& count) {
    if (names) {
        for (int i = 0; i < count; ++i) delete[] names[i];
        delete[] names;
    }
    names = nullptr;
    count = 0;
}

// A map of the list: a name longer than a name buffer holds is left out.
bool listed(const std::string& name, const char* prefix) {
    return isTwoPlayerMap(name.c_str(), prefix) && listedNameFits("maps/", name, ModeSelM::NameSize - 1);
}

// Rebuilds a list from two listings of "maps/": the first counts, the second
// copies until the list is full; a folder that shrank in between leaves no
// empty name behind.
void scanNames(const char* prefix, char**& names, int32_t& count) {
    freeNames(names, count);
    std::vector<std::string> first;
    int counted = 0;
    if (listDirectory("maps/", first)) {
        for (const std::string& n : first) counted += listed(n, prefix) ? 1 : 0;
    }
    // The list is already null with a count of 0 here, which is how an empty list looks to the
    // other methods.
    if (counted == 0) return;
    names = new char*[counted];
    int filled = 0;
    std::vector<std::string> second;
    if (listDirectory("maps/", second)) {
        for (const std::string& n : second) {
            // The array was sized by the first listing, so maps added since then must not be
            // written past its end.
            if (filled >= counted) break;
            if (!listed(n, prefix)) continue;
            names[filled] = new char[ModeSelM::NameSize];
            std::strncpy(names[filled], n.c_str(), ModeSelM::NameSize - 1);
            names[filled][ModeSelM::NameSize - 1] = 0;
            ++filled;
        }
    }
    // Entries from filled up to counted were never set. Counting just the filled ones keeps the
    // sort, the drawing and freeNames away from them.
    count = filled;
    // After pass i the name that sorts first among those left stands at i. Only pointers are
    // swapped, so the name buffers stay where they are.
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (mapNameBefore(names[j], names[i])) {
                char* swap = names[i];
                names[i] = names[j];
                names[j] = swap;
            }
        }
    }
}

}  // namespace

// Exactly three characters are compared, so a prefix has to be three long. The extension may stand
// anywhere in the name, and case matters in both tests.
bool isTwoPlayerMap(const char* name, const char* prefix) {
    return std::strncmp(name, prefix, 3) == 0 && std::strstr(name, ".slv") != nullptr;
}

void mapPreviewPath(const char* mapName, char* out, int size) {
    if (size <= 0) return;
    // A path too long for the buffer is cut but still ends in a zero. If the cut removes the
    // extension, nothing is replaced below.
    std::snprintf(out, static_cast<size_t>(size), "maps/%s", mapName);
    if (char* ext = std::strstr(out, ".slv")) {
        // ".png" is as long as ".slv", so it fits where ".slv" stood.
        std::memcpy(ext, ".png", 5);
    }
}

ModeSelM::ModeSelM() {}

// Loaded previews are deleted through GL, so the GL context must still exist when this runs.
ModeSelM::~ModeSelM() {
    freeNames(castleMaps, castleMapCount);
    freeNames(raceMaps, raceMapCount);
    releasePreviews();
}

void ModeSelM::enter() {
    raceGravity = 8;
    castleGravity = 8;
    raceLives = 5;
    castleLives = 5;
    powerups = 1;
    scanCastleMaps();
    scanRaceMaps();
    clampSelection();
    readMultiplayerIni();
    loadPreviews();
}

void ModeSelM::scanCastleMaps() { scanNames("ca-", castleMaps, castleMapCount); }
void ModeSelM::scanRaceMaps() { scanNames("ra-", raceMaps, raceMapCount); }

void ModeSelM::readMultiplayerIni() {
    MultiplayerSettings s;
    multiplayerSettingsInForce(s);
    castleLives = s.castleLives;
    powerups = s.powerups;
    castleGravity = s.castleGravity;
    raceLives = s.raceLives;
    raceGravity = s.raceGravity;
}

// The leading :: reaches the free function, which the member of the same name would otherwise
// hide.
int ModeSelM::writeMultiplayerIni() { return ::writeMultiplayerIni(multiplayerSettings()); }

MultiplayerSettings ModeSelM::multiplayerSettings() const {
    MultiplayerSettings s;
    s.castleLives = castleLives;
    s.powerups = powerups;
    s.castleGravity = castleGravity;
    s.raceLives = raceLives;
    s.raceGravity = raceGravity;
    return s;
}

const char* ModeSelM::castleMapAt(int i) const {
    return (castleMaps && i >= 0 && i < castleMapCount) ? castleMaps[i] : nullptr;
}

const char* ModeSelM::raceMapAt(int i) const {
    return (raceMaps && i >= 0 && i < raceMapCount) ? raceMaps[i] : nullptr;
}

int ModeSelM::currentMapCount() const {
    if (tab == TabCastle) return castleMapCount;
    if (tab == TabRace) return raceMapCount;
    return 0;
}

void ModeSelM::clampSelection() {
    if (tab == TabOptions) {
        if (cursor < 0 || cursor >= OptionRowCount) cursor = 0;
        scrollTop = 0;
        return;
    }
    const int count = currentMapCount();
    // With cursor 9 and a list shrunk to 4 maps, cursor becomes 3 and scrollTop 1. An empty list
    // gives 0 and 0.
    if (cursor >= count) {
        // The list got shorter while the screen was away: its last map,
        // on the third row as moving down leaves it.
        cursor = count > 0 ? count - 1 : 0;
        scrollTop = cursor > 2 ? cursor - 2 : 0;
    }
    if (cursor < 0) cursor = 0;
    if (scrollTop > cursor) scrollTop = cursor;
    if (scrollTop < 0) scrollTop = 0;
}

// Each value steps up by one and wraps at its top: castle lives run 1 to 10 and race lives 1 to 8.
// Both gravities run 5 to 10: 8 gives 4 % 6 + 5 = 9, and 10 gives 6 % 6 + 5 = 5.
void ModeSelM::changeOption(int row) {
    switch (row) {
    case RowCastleLives: castleLives = castleLives % 10 + 1; break;
    case RowPowerups: powerups = powerups ? 0 : 1; break;
    case RowCastleGravity: castleGravity = (castleGravity - 4) % 6 + 5; break;
    case RowRaceLives: raceLives = raceLives % 8 + 1; break;
    case RowRaceGravity: raceGravity = (raceGravity - 4) % 6 + 5; break;
    default: break;
    }
}

// The options wrap round, but a map list stops at its last name. The list scrolls once the cursor
// would pass the third row: cursor 3 with scrollTop 0 makes scrollTop 1.
void ModeSelM::moveDown() {
    if (tab == TabOptions) {
        cursor = (cursor + 1) % OptionRowCount;
        return;
    }
    if (cursor < currentMapCount() - 1) ++cursor;
    if (cursor > scrollTop + 2) ++scrollTop;
}

void ModeSelM::moveUp() {
    if (tab == TabOptions) {
        // Adding 4 modulo the five rows is one step back without a negative value: row 0 goes to
        // row 4. The 4 has to follow OptionRowCount.
        cursor = (cursor + 4) % OptionRowCount;
        return;
    }
    if (cursor > 0) --cursor;
    // Going up also keeps the selection on the third row until the list is back at its top: from
    // cursor 5 and scrollTop 3 to 4 and 2.
    if (cursor <= scrollTop + 1 && scrollTop > 0) --scrollTop;
}

void ModeSelM::startMode() {
    // A tab without maps starts nothing and writes nothing.
    if (currentMapCount() <= 0) return;
    // When the file can't be written, the mode plays all the same with the
    // options chosen here (multiplayerSettingsInForce).
    writeMultiplayerIni();
    playSound(-1, SndSelect);
    switchScreen(tab == TabCastle ? ScreenCastleM : ScreenRaceM);
}

int ModeSelM::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    switch (key.sym) {
    case SDLK_RIGHT:
    case SDLK_d:
        playSound(-1, SndSelect);
        // The cursor means a map on one tab and an option row on another, so it can't be carried
        // over.
        tab = (tab + 1) % TabCount;
        cursor = 0;
        scrollTop = 0;
        break;
    case SDLK_LEFT:
    case SDLK_a:
        playSound(-1, SndSelect);
        // One step back modulo the three tabs: 0 goes to 2.
        tab = (tab + 2) % TabCount;
        cursor = 0;
        scrollTop = 0;
        break;
    case SDLK_DOWN:
    case SDLK_s:
        playSound(-1, SndSelect);
        moveDown();
        break;
    case SDLK_UP:
    case SDLK_w:
        playSound(-1, SndSelect);
        moveUp();
        break;
    case SDLK_SPACE:
        if (tab == TabOptions) {
            playSound(-1, SndSelect);
            changeOption(cursor);
        }
        break;
    case SDLK_RETURN:
        if (tab == TabOptions) {
            playSound(-1, SndSelect);
            changeOption(cursor);
        } else {
            startMode();
        }
        break;
    case SDLK_ESCAPE: switchScreen(ScreenMenu); break;
    default: break;
    }
    return 0;
}

// Nothing here depends on time; the selection and the options change by key.
void ModeSelM::update(int) {}
