/*
 * Lists the levels of the chosen campaign, keeps their results on disk and starts the level
 * picked. The folder comes from the campaign list screen, and each entry rebuilds campaignLevels
 * from it before loadStats fills in the results by name. progress is the index of the first level
 * not yet finished or skipped, and it limits what can be seen and chosen. Skipping a level saves
 * at once; a save that fails is held in unsaved and laid over the file's results at the next load.
 */
#include "singleplayer/singleplsel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/platform.h"
#include "engine/savefile.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "singleplayer/campaignlists.h"
#include "singleplayer/records.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"

// Allocated by scanCampaignLevels and released by the screen's destructor. Its length is the
// screen's levelCount, so the two must change together.
CampaignLevel* campaignLevels = nullptr;

namespace {
// The string still belongs to the campaign list, which deletes it on its next enter or choice, so
// the pointer is for immediate use. It is null when nothing is chosen.
const char* chosenFolder() {
    const SinglePlCSel* list = static_cast<const SinglePlCSel*>(screens[ScreenSinglePlCSel]);
    return list ? list->campaignFolder : nullptr;
}

// Gives an empty string instead of null, since draw measures the name without a test.
const char* chosenName() {
    const SinglePlCSel* list = static_cast<const SinglePlCSel*>(screens[ScreenSinglePlCSel]);
    return list && list->campaignName ? list->campaignName : "";
}

// A level of the list: a name longer than the list keeps is left out.
bool listedLevel(const char* folder, const std::string& name) {
    return isCampaignLevel(name.c_str()) && listedNameFits(folder, name, CampaignLevelNameChars);
}

// Used both before a load and to undo a failed one, so a level without a stored result looks the
// same either way.
void resetResults(CampaignLevel& level) {
    level.skipped = 0;
    level.recordTimeMs = NoCampaignTime;
    level.livesLeft = 0;
}

}  // namespace

// The name must begin with "s-", but ".slv" may stand anywhere in it.
bool isCampaignLevel(const char* name) { return std::strncmp(name, "s-", 2) == 0 && std::strstr(name, ".slv"); }

// Each level passed is worth 5 lives, from which the lives left are taken: progress 3 with 5, 4
// and 2 left gives 15 - 11 = 4 lost. A skipped level with 0 left counts as 5 lost. Progress beyond
// the list adds 5 a level, and a negative sum becomes 0.
long long campaignLivesLost(const CampaignLevel* levels, int levelCount, int progress) {
    long long lost = 5LL * progress;
    for (int i = 0; i < progress && i < levelCount; ++i) lost -= levels[i].livesLeft;
    return lost < 0 ? 0 : lost;
}

const char* campaignRank(int progress, long long lost) {
    // Handled apart because the ratio below can't be formed with nothing lost; the progress alone
    // decides.
    if (lost == 0) {
        if (progress > 4) return "Godlike";
        if (progress > 2) return "Progamer";
        if (progress > 0) return "Veteran";
        return "Newbie";
    }
    // Levels passed for each life lost, tested from the highest limit down: progress 6 with 4 lost
    // is 1.5 and gives "Veteran".
    const float r = static_cast<float>(progress) / static_cast<float>(lost);
    if (r >= 3.5f) return "Godlike";
    if (r >= 1.7f) return "Progamer";
    if (r >= 1.0f) return "Veteran";
    if (r >= 0.75f) return "Highly Skilled";
    if (r >= 0.5f) return "Skilled";
    if (r >= 0.3f) return "Not Bad";
    if (r >= 0.25f) return "Poor";
    return "Newbie";
}

SinglePlSel::SinglePlSel() {}

SinglePlSel::~SinglePlSel() {
    delete[] campaignLevels;
    campaignLevels = nullptr;
}

// On failure out is left empty if it has any room, never holding a cut path that could name
// another file. An empty name gives the folder itself with a closing slash, which is how the scan
// uses it.
bool SinglePlSel::campaignPath(const char* name, char* out, int size) const {
    if (size > 0) out[0] = 0;
    const char* folder = chosenFolder();
    if (!folder || size <= 0) return false;
    const int n = std::snprintf(out, static_cast<size_t>(size), "maps/%s/%s", folder, name);
    if (n < 0 || n >= size) {
        out[0] = 0;
        return false;
    }
    return true;
}

int scanCampaignLevels(SinglePlSel* screen) {
    char folder[128];
    std::vector<std::string> first;
    int counted = 0;
    if (screen->campaignPath("", folder, sizeof folder) && listDirectory(folder, first))
        for (const std::string& name : first)
            if (listedLevel(folder, name)) ++counted;
    // The old list goes even if the folder can't be read or holds no levels, so results of the
    // previous campaign never stay behind.
    delete[] campaignLevels;
    campaignLevels = nullptr;
    screen->levelCount = 0;
    if (counted == 0) return 0;

    // The folder is read a second time; only the names copied then are
    // listed, so a folder that changed in between leaves no empty record.
    campaignLevels = new CampaignLevel[counted];
    // Zeroing gives the copied names their terminator and leaves the bytes behind them zero;
    // saveStats later writes 64 bytes of each name.
    std::memset(campaignLevels, 0, sizeof(CampaignLevel) * static_cast<size_t>(counted));
    std::vector<std::string> second;
    listDirectory(folder, second);
    int filled = 0;
    for (const std::string& name : second) {
        if (filled >= counted) break;
        if (!listedLevel(folder, name)) continue;
        std::strncpy(campaignLevels[filled].name, name.c_str(), CampaignLevelNameChars);
        resetResults(campaignLevels[filled]);
        ++filled;
    }
    screen->levelCount = filled;

    // By name (signed bytes); the other fields are still the same for all.
    sortNames(campaignLevels, filled);
    return filled;
}

// Must follow scanCampaignLevels, because results are only matched to levels already listed. It
// starts from cleared results, so a campaign without a file begins at progress 0.
void SinglePlSel::loadStats() {
    skipsUsed = 0;
    progress = 0;
    for (int i = 0; i < levelCount; ++i) resetResults(campaignLevels[i]);
    char path[128];
    if (!campaignPath("single.stat", path, sizeof path)) return;
    if (FILE* f = openToRead(path, "rb", nullptr)) {
        const long long size = fileSize(f);
        readStats(f, size);
        // readStats writes straight into the list, so a failure noticed only on closing has to be
        // undone. An unknown size is passed on as a failure too.
        if (!closeRead(f, path, size < 0)) {
            // Part of it may be read, but none of it is the file.
            progress = 0;
            for (int i = 0; i < levelCount; ++i) resetResults(campaignLevels[i]);
        }
    }
    // Comes after the file so that results from a save that failed replace the older ones on disk,
    // and before the count below so that their skip marks are included.
    applyUnsaved(path);
    // The skips in use are the marked levels: a skipped level finished later
    // has given its skip back.
    for (int i = 0; i < levelCount; ++i)
        if (campaignLevels[i].skipped) ++skipsUsed;
}

// The head holds the record count and the progress. Each record holds 64 bytes of name, the skip
// mark at 64, the time at 65 and the lives at 69; saveStats must write the same layout.
void SinglePlSel::readStats(FILE* f, long long size) {
    unsigned char head[StatHeadSize];
    // A file too short for its head holds no progress at all.
    if (size < StatHeadSize || std::fread(head, 1, StatHeadSize, f) != static_cast<size_t>(StatHeadSize)) return;
    long long count = static_cast<int32_t>(getLe32(head));
    const int32_t stored = static_cast<int32_t>(getLe32(head + 4));
    // Only a negative progress is corrected here. One beyond the list is kept, and the users of
    // progress also test against levelCount.
    progress = stored < 0 ? 0 : stored;
    // Every stored record is read, matched by name, but never more than the
    // file holds: a level removed from the folder leaves the others' results.
    const long long whole = (size - StatHeadSize) / StatRecordSize;
    // A head that claims 10 records in a file with room for 7 gives 7, and a partial record at the
    // end is not counted. A negative count reads none.
    if (count > whole) count = whole;
    for (long long k = 0; k < count; ++k) {
        unsigned char record[StatRecordSize];
        if (std::fread(record, 1, StatRecordSize, f) != static_cast<size_t>(StatRecordSize)) break;
        char name[65];
        // The stored name may fill all 64 bytes without a terminator, so the buffer has one byte
        // more for it.
        std::memcpy(name, record, 64);
        name[64] = 0;
        for (int i = 0; i < levelCount; ++i) {
            CampaignLevel& level = campaignLevels[i];
            if (std::strcmp(level.name, name) != 0) continue;
            level.skipped = record[64] != 0 ? 1 : 0;
            level.recordTimeMs = getLe32(record + 65);
            level.livesLeft = static_cast<int32_t>(getLe32(record + 69));
            break;
        }
    }
}

void SinglePlSel::applyUnsaved(const char* path) {
    // The path of the results file is the key, so each campaign folder has its own held results.
    const auto held = unsaved.find(path);
    if (held == unsaved.end()) return;
    progress = held->second.progress;
    for (const CampaignLevel& kept : held->second.levels) {
        for (int i = 0; i < levelCount; ++i) {
            CampaignLevel& level = campaignLevels[i];
            // Matched by name, since the folder may have changed since the failed save. Levels not
            // among the held ones keep what the file gave them.
            if (std::strcmp(level.name, kept.name) != 0) continue;
            level.skipped = kept.skipped;
            level.recordTimeMs = kept.recordTimeMs;
            level.livesLeft = kept.livesLeft;
            break;
        }
    }
}

// Builds the whole file in memory and hands it to saveWhole in one piece. It returns false when no
// campaign is chosen or the save failed; only the latter keeps the results in unsaved.
bool SinglePlSel::saveStats() {
    char path[128];
    if (!campaignPath("single.stat", path, sizeof path)) return false;
    std::vector<unsigned char> bytes(StatHeadSize +
                                     static_cast<size_t>(levelCount > 0 ? levelCount : 0) * StatRecordSize);
    putLe32(bytes.data(), static_cast<uint32_t>(levelCount));
    putLe32(bytes.data() + 4, static_cast<uint32_t>(progress));
    for (int i = 0; i < levelCount; ++i) {
        const CampaignLevel& level = campaignLevels[i];
        unsigned char* record = bytes.data() + StatHeadSize + static_cast<size_t>(i) * StatRecordSize;
        std::memcpy(record, level.name, 64);
        record[64] = level.skipped;
        putLe32(record + 65, level.recordTimeMs);
        putLe32(record + 69, static_cast<uint32_t>(level.livesLeft));
    }
    if (saveWhole(path, bytes.data(), bytes.size())) {
        // The file is now up to date, and a held copy left here would hide it at the next load.
        unsaved.erase(path);
        return true;
    }
    // The results stay in memory for the rest of the run: every later visit
    // of the list shows them, and the next save that works stores them.
    UnsavedProgress& held = unsaved[path];
    held.progress = progress;
    // The records are copied, because the next scan deletes campaignLevels.
    held.levels.assign(campaignLevels, campaignLevels + (levelCount > 0 ? levelCount : 0));
    return false;
}

void SinglePlSel::enter() {
    const int before = levelCount;
    scanCampaignLevels(this);
    loadStats();
    // Returning to a list of the same length keeps the chosen row; a different length could leave
    // it out of range, so it goes back to the top.
    if (levelCount != before) {
        selected = 0;
        listTop = 0;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(settings[SetWidth]) / settings[SetHeight], 50.5, 400000.0);
    // Leaves the modelview matrix current, so that later matrix calls don't change the projection
    // just set.
    glMatrixMode(GL_MODELVIEW);
}

int SinglePlSel::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    switch (key.sym) {
    case SDLK_UP: listUp(selected, listTop); break;
    case SDLK_DOWN:
        if (selected < levelCount - 1) {
            // The sound plays also when the row below is still locked.
            playSound(-1, SndSelect);
            // The selection may reach the level at progress but not pass it: with progress 2, rows
            // 0 to 2 can be chosen.
            if (selected < progress) ++selected;
            // Scrolls once the selection goes below the sixth row, although draw shows up to
            // eleven, so the rows that follow are in view before they are reached.
            if (selected > listTop + 5) ++listTop;
        }
        break;
    case SDLK_s:
        // One skip is earned for each full LevelsPerSkip levels. It can be spent only on the level
        // at progress, the one that blocks the way.
        if (skipsUsed < levelCount / LevelsPerSkip && selected == progress && selected < levelCount) {
            playSound(-1, SndHurt);
            ++skipsUsed;
            ++progress;
            // The mark is what lasts: skipsUsed is not stored but counted again from the marks by
            // loadStats, so the mark has to be set before the save.
            campaignLevels[selected].skipped = 1;
            saveStats();
        }
        break;
    case SDLK_RETURN: {
        // Only a row that can be chosen starts its level.
        if (levelCount <= 0 || selected < 0 || selected >= levelCount || selected > progress) break;
        playSound(-1, SndSelect);
        char path[128];
        if (!campaignPath(campaignLevels[selected].name, path, sizeof path)) break;
        Single* player = static_cast<Single*>(screens[ScreenSingle]);
        // The screen changes only when loadLevel returns 0; otherwise the player stays in the
        // list.
        if (player && player->loadLevel(path) == 0) switchScreen(ScreenSingle);
        break;
    }
    case SDLK_ESCAPE: leaveList(ScreenSinglePlCSel); break;
    default: break;
    }
    return 0;
}

void SinglePlSel::draw() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];

    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace2, 0);
    drawCampaignHeading(0.2, 0.862, 0.8, 0.942);

    const char* name = chosenName();
    const int n = static_cast<int>(std::strlen(name));
    // Shifts the start left by half the characters, so the name is roughly centred: 10 characters
    // start at 0.55 of the width.
    drawText(int(W * (0.695 - 0.029 * (n / 2))), int(0.856 * H), name, 1.0f, 1, 1, 0);

    const int titleY = int(0.781 * H);
    drawText(int(LevelNameColumn * W), titleY, "Levelname", 1.0f, 1, 1, 1);
    drawText(int(0.5 * W), titleY, "Lives left", 1.0f, 1, 1, 1);
    drawText(int(0.732 * W), titleY, "Record Time", 1.0f, 1, 1, 1);

    const int rowStep = int(0.039 * H);
    if (listTop >= 0 && listTop <= progress && listTop < levelCount) {
        // Draws at most eleven rows and stops after the level at progress, so locked levels stay
        // hidden. The test against levelCount matters once all levels are passed and progress
        // equals it.
        for (int i = listTop; i <= progress && i < levelCount && i <= listTop + 10; ++i) {
            const CampaignLevel& level = campaignLevels[i];
            const int y = int(0.716 * H) - (i - listTop) * rowStep;
            const float g = i == selected ? 0.0f : 1.0f;
            if (level.skipped) drawText(int(SkippedColumn * W), y, "SKIPPED", 1.0f, 1, 0, i == selected ? 1.0f : 0.0f);
            char text[64];
            const TimeParts t = splitTime(level.recordTimeMs);
            std::snprintf(text, sizeof text, "%u: %02u: %02u", t.minutes, t.seconds, t.hundredths);
            drawText(int(0.732 * W), y, text, 1.0f, 1, g, 1);
            std::snprintf(text, sizeof text, "%d", level.livesLeft);
            drawText(int(0.5 * W), y, text, 1.0f, 1, g, 1);
            drawText(int(LevelNameColumn * W), y, level.name, 1.0f, 1, g, 1);
        }
    }

    const ScrollArrowPlace arrows = {0.918, 0.93, 0.3, 0.335, 0.7, 0.735};
    // The first condition looks at all levels, locked ones included: with 12 levels and listTop 0
    // it holds, since 10 is less than 11.
    drawScrollArrows(arrows, listTop + 10 < levelCount - 1, listTop > 0, 1, 1, 0);

    char footer[96];
    std::snprintf(footer, sizeof footer, "Number of skips left: %d", levelCount / LevelsPerSkip - skipsUsed);
    drawText(int(0.0488 * W), int(0.22 * H), footer, 0.8f, 1, 1, 1);
    // Worked out once, so the number shown and the rank beside it rest on the same value.
    const long long lost = campaignLivesLost(campaignLevels, levelCount, progress);
    std::snprintf(footer, sizeof footer, "Number of lives lost: %lld - %s", lost, campaignRank(progress, lost));
    drawText(int(0.4 * W), int(0.22 * H), footer, 0.8f, 1, 1, 1);

    drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), 1, 1, 0);
}

void SinglePlSel::update(int) {}
