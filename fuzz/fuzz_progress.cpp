// Fuzz target of the campaign progress reader: any "single.stat" leaves a
// progress of 0 or more, as many skips in use as levels marked skipped, and
// every level either unfinished or holding a stored record of its name; what
// the writer makes of it reads back unchanged.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "common.h"
#include "engine/gamestate.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"

namespace {
const char* const levelNames[] = {"s-a.slv", "s-b.slv", "s-c.slv"};
const int levelTotal = 3;

SinglePlCSel* campaigns = nullptr;
SinglePlSel* list = nullptr;

// What one load leaves behind. The levels are later compared with memcmp, so a reload has to
// reproduce every byte of them, including what follows a name's terminator.
struct Snapshot {
    int32_t progress, skipsUsed;
    CampaignLevel levels[levelTotal];
};

Snapshot snapshot() {
    Snapshot s;
    s.progress = list->progress;
    s.skipsUsed = list->skipsUsed;
    std::memcpy(s.levels, campaignLevels, sizeof s.levels);
    return s;
}

// Runs after both loads, so the same rules hold for arbitrary input and for a file written by
// saveStats. The level list is built once at start-up, so no stat file may change its count, order
// or names.
void checkState() {
    fuzz::check(list->levelCount == levelTotal, "the level list changed");
    fuzz::check(list->progress >= 0, "a negative progress");
    int marked = 0;
    for (int i = 0; i < levelTotal; ++i) {
        const CampaignLevel& l = campaignLevels[i];
        fuzz::check(std::strcmp(l.name, levelNames[i]) == 0, "a level's name changed");
        // Only marks of 0 or 1 make the sum a count: 1, 0, 1 gives two skips in use, but a single
        // mark of 2 would give the same sum from one level.
        fuzz::check(l.skipped == 0 || l.skipped == 1, "a skip mark other than 0 or 1");
        marked += l.skipped;
    }
    fuzz::check(list->skipsUsed == marked, "the skips in use are not the marked levels");
    fuzz::check(campaignLivesLost(campaignLevels, levelTotal, list->progress) >= 0, "negative lives lost");
    fuzz::check(campaignRank(list->progress, campaignLivesLost(campaignLevels, levelTotal, list->progress)) != nullptr,
                "no rank");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Comes first because the paths below are relative: the folders, level files and stat file all
    // land in the private directory.
    fuzz::enterPrivateDir();
    mkdir("maps", 0755);
    mkdir("maps/fuzzcamp", 0755);
    for (const char* name : levelNames) {
        const std::string path = std::string("maps/fuzzcamp/") + name;
        fuzz::writeInput(path.c_str(), reinterpret_cast<const uint8_t*>("level"), 5);
    }
    screens[ScreenSinglePlCSel] = campaigns = new SinglePlCSel();
    screens[ScreenSinglePlSel] = list = new SinglePlSel();
    campaigns->campaignFolder = new char[CampaignNameSize];
    std::strcpy(campaigns->campaignFolder, "fuzzcamp");
    // The level files, both screens and the folder name are in place before this scan. Every input
    // then reuses its list.
    if (scanCampaignLevels(list) != levelTotal) fuzz::fail("the campaign folder does not list its three levels");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("maps/fuzzcamp/single.stat", data, size);
    list->loadStats();
    checkState();
    const Snapshot read = snapshot();

    fuzz::check(list->saveStats(), "the progress was not written");
    // The size depends on the level count and not on the input: even an empty input is saved as a
    // head and three records.
    fuzz::check(fuzz::readWhole("maps/fuzzcamp/single.stat").size() ==
                    static_cast<size_t>(StatHeadSize + StatRecordSize * levelTotal),
                "the saved file has the wrong size");
    // Overwrites the progress so that a reload which leaves it alone is noticed.
    list->progress = 99;
    list->loadStats();
    checkState();
    const Snapshot again = snapshot();
    fuzz::check(again.progress == read.progress && again.skipsUsed == read.skipsUsed &&
                    std::memcmp(again.levels, read.levels, sizeof read.levels) == 0,
                "the saved progress reads back otherwise");
    return 0;
}
