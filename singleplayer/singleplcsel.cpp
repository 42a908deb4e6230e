/*
 * Finds the campaign folders and lets the player choose one. On entry scanCampaigns builds one
 * '#'-separated text for each folder and loadDescription appends the details to it; clampSelection
 * then fits the old selection to the new list. draw and Return both take the texts apart again
 * with splitEntry, so the order of the fields is a contract between writer and readers. The screen
 * owns the texts and the chosen folder and name, and clear releases them all.
 */
#include "singleplayer/singleplcsel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// Starts with '#' because it is appended straight after the folder name. Split together with a
// folder, it fills fields 1 to 5, and the closing '#' adds no further field.
const char* const DefaultCampaignFields =
    "#No name#Unknown number of levels# No date#Anonymous#No description available#";

namespace {
// The fourteen line reads of "description.txt": the most characters each
// takes, and which field (2 to 6) keeps what it read (0: ignored).
struct DescriptionRead {
    int limit;
    int field;
};
// The kept fields must stay in rising order here, since loadDescription appends them in the order
// they are read. The ignored reads step over the lines in between.
const DescriptionRead descriptionReads[14] = {
    {31, 0}, {31, 2}, {31, 0}, {31, 0}, {15, 3}, {31, 0}, {31, 0},
    {15, 4}, {31, 0}, {31, 0}, {15, 5}, {31, 0}, {31, 0}, {170, 6},
};
// Of the number of levels only the first characters count.
const int LevelCountChars = 4;
// Each piece of a wrapped description.
const int DescriptionPiece = 57;

// Appends text to an entry without ever going past its buffer.
void appendField(char* entry, const char* text) {
    // Both the text and its terminator must fit: with 500 characters used, at most 11 more are
    // added. A full entry is left as it is.
    const size_t used = std::strlen(entry);
    if (used + 1 >= static_cast<size_t>(CampaignEntrySize)) return;
    std::strncat(entry, text, static_cast<size_t>(CampaignEntrySize) - 1 - used);
}

// The caller owns the copy. Text beyond CampaignNameSize - 1 characters is cut, and the last byte
// is set because strncpy adds no terminator when it cuts.
char* copyName(const char* text) {
    char* name = new char[CampaignNameSize];
    std::strncpy(name, text, CampaignNameSize - 1);
    name[CampaignNameSize - 1] = 0;
    return name;
}
}  // namespace

// The '.' test also drops "." and ".." and names with an extension. "camp" may stand anywhere in
// the name but must be in lower case.
bool isCampaignFolder(const char* name) { return !std::strchr(name, '.') && std::strstr(name, "camp"); }

namespace {
// A campaign folder whose name the list can hold: a longer one would be cut
// and then name no folder.
bool listedCampaign(const std::string& name) {
    // The length is checked second, so only names that are campaigns at all can be reported as too
    // long.
    return isCampaignFolder(name.c_str()) && listedNameFits("maps/", name, CampaignFolderChars);
}
}  // namespace

// "camp1#A##" gives three fields, "camp1", "A" and an empty one; nothing follows the last '#', so
// no fourth is counted. With a smaller maxFields the rest of the text is ignored.
int splitEntry(const char* text, char (*fields)[CampaignEntrySize], int maxFields) {
    for (int i = 0; i < maxFields; ++i) fields[i][0] = 0;
    int found = 0;
    const char* start = text;
    while (found < maxFields) {
        const char* hash = std::strchr(start, '#');
        size_t length = hash ? static_cast<size_t>(hash - start) : std::strlen(start);
        if (!hash && length == 0) break;
        if (length > static_cast<size_t>(CampaignEntrySize) - 1) length = CampaignEntrySize - 1;
        std::memcpy(fields[found], start, length);
        fields[found][length] = 0;
        ++found;
        if (!hash) break;
        start = hash + 1;
    }
    return found;
}

SinglePlCSel::SinglePlCSel() {}

SinglePlCSel::~SinglePlCSel() { clear(); }

// Pointers and count are reset as well, so it can run again on an empty screen, as happens when
// enter calls it just before scanCampaigns does.
void SinglePlCSel::clear() {
    for (int i = 0; i < campaignCount; ++i) delete[] campaignEntries[i];
    delete[] campaignEntries;
    campaignEntries = nullptr;
    campaignCount = 0;
    delete[] campaignFolder;
    campaignFolder = nullptr;
    delete[] campaignName;
    campaignName = nullptr;
}

void SinglePlCSel::clampSelection() {
    // The upper limit comes first: with no campaigns it gives -1, which the next line lifts to 0.
    if (selected > campaignCount - 1) selected = campaignCount - 1;
    if (selected < 0) selected = 0;
    if (listTop > selected) listTop = selected;
    // Two entries are visible, so listTop must be selected or the one before it. With 3 campaigns,
    // selected 5 and listTop 0 become 2 and 1.
    if (listTop < selected - 1) listTop = selected - 1;
    if (listTop < 0) listTop = 0;
}

void SinglePlCSel::enter() {
    clear();
    scanCampaigns(this);
    clampSelection();
}

int scanCampaigns(SinglePlCSel* screen) {
    screen->clear();
    std::vector<std::string> first;
    int counted = 0;
    if (listDirectory("maps/", first))
        for (const std::string& name : first)
            if (listedCampaign(name)) ++counted;
    if (counted == 0) return 0;

    // The folder is read a second time; only the names copied then are
    // listed, so a folder that changed in between leaves no empty entry.
    std::vector<std::string> second;
    listDirectory("maps/", second);
    screen->campaignEntries = new char*[counted];
    int filled = 0;
    for (const std::string& name : second) {
        if (filled >= counted) break;
        if (!listedCampaign(name)) continue;
        char* entry = new char[CampaignEntrySize];
        std::memset(entry, 0, CampaignEntrySize);
        // The entry was zeroed and is far longer than CampaignFolderChars, so the copied name is
        // terminated.
        std::strncpy(entry, name.c_str(), CampaignFolderChars);
        screen->campaignEntries[filled++] = entry;
    }
    // The count must be set before the loop, because loadDescription refuses an index at or beyond
    // it. It counts the entries really made, which is what clear deletes.
    screen->campaignCount = filled;
    for (int i = 0; i < filled; ++i) screen->loadDescription(i);
    return filled;
}

// The entry must hold nothing but its folder name when this is called: the name is read back from
// its start for the path, and the fields are appended behind it.
void SinglePlCSel::loadDescription(int index) {
    if (index < 0 || index >= campaignCount) return;
    char* entry = campaignEntries[index];
    char folder[CampaignFolderChars + 1];
    std::strncpy(folder, entry, CampaignFolderChars);
    folder[CampaignFolderChars] = 0;
    char path[64];
    std::snprintf(path, sizeof path, "maps/%s/description.txt", folder);
    // Missing or there but not readable (a folder, a FIFO ...): the default.
    FILE* f = openToRead(path, "r", nullptr);
    if (!f) {
        appendField(entry, DefaultCampaignFields);
        return;
    }
    // Remembers where the folder name ends, so that the fields can be cut off again if the reading
    // turns out to have failed.
    const size_t folderEnd = std::strlen(entry);
    for (const DescriptionRead& read : descriptionReads) {
        char line[171];
        // A read takes the characters up to and including the next line
        // break, at most its limit; what a longer line leaves is read next.
        if (!std::fgets(line, read.limit + 1, f)) line[0] = 0;
        // An ignored read has still used up its part of the file, which keeps the following reads
        // in step.
        if (read.field == 0) continue;
        if (read.field == 3) line[LevelCountChars] = 0;
        // The separator is written even when the file has ended and line is empty, so the later
        // fields keep their places.
        appendField(entry, "#");
        appendField(entry, line);
    }
    appendField(entry, "#");
    if (!closeRead(f, path)) {
        // What was read before the error is not the file.
        entry[folderEnd] = 0;
        appendField(entry, DefaultCampaignFields);
    }
}

// Only key presses act here, and the result is 0 in every case.
int SinglePlCSel::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    switch (key.sym) {
    case SDLK_UP: listUp(selected, listTop); break;
    case SDLK_DOWN:
        if (selected < campaignCount - 1) {
            playSound(-1, SndSelect);
            ++selected;
            // Scrolls only when the selection leaves the second visible entry: from listTop 0,
            // moving to entry 1 stays and moving to entry 2 makes listTop 1.
            if (listTop + 1 < selected) ++listTop;
        }
        break;
    case SDLK_RETURN: {
        if (campaignCount == 0 || selected < 0 || selected >= campaignCount) break;
        playSound(-1, SndSelect);
        char fields[2][CampaignEntrySize];
        splitEntry(campaignEntries[selected], fields, 2);
        delete[] campaignFolder;
        delete[] campaignName;
        // Both copies must be in place before the switch, because the level list reads them from
        // this screen. The old ones were deleted above, so choosing again leaks nothing.
        campaignFolder = copyName(fields[0]);
        campaignName = copyName(fields[1]);
        switchScreen(ScreenSinglePlSel);
        break;
    }
    case SDLK_ESCAPE: leaveList(ScreenMenu); break;
    default: break;
    }
    return 0;
}

void SinglePlCSel::draw() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];

    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace2, 0);
    drawCampaignHeading(0.15, 0.842, 0.85, 0.932);

    const int y0 = int(0.75 * H);
    if (campaignCount == 0) drawText(int(0.1 * W), y0, "No campaigns found.", 1.0f, 1, 1, 1);

    const int d = int(0.039 * H);
    char fields[6][CampaignEntrySize];
    for (int i = listTop; i < campaignCount && i <= listTop + 1; ++i) {
        if (i < 0) continue;
        // The green part tells the selection apart: the selected entry is drawn in magenta and the
        // other in white.
        const float g = i == selected ? 0.0f : 1.0f;
        const int y = i == listTop ? y0 : y0 - int(0.3 * H);
        splitEntry(campaignEntries[i], fields, 6);
        drawText(int(0.1 * W), y, fields[1], 1.0f, 1, g, 1);

        char line[2 * CampaignEntrySize + 16];
        std::snprintf(line, sizeof line, "%s levels", fields[2]);
        // Starts further left for each character, so that lines of different length end at about
        // the same place: 10 characters start at 0.679 of the width.
        drawText(int(W * (0.77 - 0.0091 * std::strlen(line))), y, line, 0.8f, 1, g, 1);
        std::snprintf(line, sizeof line, "%s by %s", fields[3], fields[4]);
        drawText(int(W * (0.77 - 0.0091 * std::strlen(line))), y - d, line, 0.8f, 1, g, 1);

        const char* description = fields[5];
        const size_t length = std::strlen(description);
        // Cuts by count and not at words. A description of 120 characters becomes pieces of 57, 57
        // and 6, drawn 2, 3 and 4 line steps below the name.
        for (size_t start = 0, k = 1; start < length; start += DescriptionPiece, ++k) {
            char piece[DescriptionPiece + 1];
            std::strncpy(piece, description + start, DescriptionPiece);
            piece[DescriptionPiece] = 0;
            drawText(int(0.1 * W), y - int(k + 1) * d, piece, 0.8f, 1, g, 1);
        }
    }

    const ScrollArrowPlace arrows = {0.888, 0.9, 0.25, 0.285, 0.72, 0.755};
    // The first condition holds when an entry lies beyond the second visible one, the second when
    // one lies before the top.
    drawScrollArrows(arrows, listTop + 1 < campaignCount - 1, listTop > 0, 1, 1, 0);

    char footer[64];
    std::snprintf(footer, sizeof footer, "Number of campaigns: %d", campaignCount);
    drawText(int(0.07 * W), int(0.22 * H), footer, 0.8f, 1, 1, 1);

    drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), 1, 1, 0);
}

void SinglePlCSel::update(int) {}
