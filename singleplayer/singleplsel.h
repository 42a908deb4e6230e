// The campaign level list (screen 12): the levels of the chosen campaign in
// name order with their best results, the skips and the rank, and the
// campaign's progress file "maps/<folder>/single.stat".
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/gamestate.h"

// One level of the current campaign.
struct CampaignLevel {
    char name[64];          // file name in the campaign folder, at most 32 characters, zero-padded
    uint8_t skipped;        // 1 while passed over with the skip key and not finished since
    uint32_t recordTimeMs;  // best finish in ms; NoCampaignTime when never finished
    int32_t livesLeft;      // lives at the best finish minus 1; 0 when never finished
};

const uint32_t NoCampaignTime = 99999999;
// The longest level name the list keeps; a longer one is left out.
const int CampaignLevelNameChars = 32;
// "single.stat": an 8-byte head (record count, progress), then the records.
const int StatHeadSize = 8;
const int StatRecordSize = 73;
// Where the level list's name column starts and its "SKIPPED" mark, the
// column to its right, begins: fractions of the window width.
const double LevelNameColumn = 0.0488;
const double SkippedColumn = 0.348;
// Each six levels of a campaign give one skip.
const int LevelsPerSkip = 6;

// The levels of the current campaign, levelCount of them (screens[12]).
extern CampaignLevel* campaignLevels;

// A file of a campaign folder that is one of its levels: "s-" first and
// ".slv" anywhere in the name.
bool isCampaignLevel(const char* name);

// The lives lost so far: 5 for each of the first progress levels (only the
// levels that exist count their lives left), less the lives left at their
// best finishes; never below 0.
long long campaignLivesLost(const CampaignLevel* levels, int levelCount, int progress);
// The rank title for progress levels done and lost lives.
const char* campaignRank(int progress, long long lost);

class SinglePlSel : public Gamestate {
public:
    int32_t listTop = 0;
    int32_t skipsUsed = 0;
    int32_t levelCount = 0;
    int32_t selected = 0;
    // The first level still to be solved; rows 0 to progress can be chosen.
    int32_t progress = 0;

    SinglePlSel();
    ~SinglePlSel() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // Applies "single.stat" to campaignLevels, progress and skipsUsed, and
    // over it the results that could not be saved (saveStats). A file that is
    // there but can't be read gives no results, and no save replaces it.
    void loadStats();
    // Writes "single.stat" from the current state, whole or not at all
    // (saveWhole). False when it was not written; the state is then kept in
    // memory for the rest of the run and applied by every loadStats of this
    // campaign until a save works.
    bool saveStats();
    // "maps/<folder>/<name>" into out; false (out empty) without a chosen
    // campaign or when the path does not fit.
    bool campaignPath(const char* name, char* out, int size) const;

private:
    // The state a failed save left in memory, by the path of its file.
    struct UnsavedProgress {
        int32_t progress = 0;
        std::vector<CampaignLevel> levels;
    };
    std::map<std::string, UnsavedProgress> unsaved;
    // The progress and results of a "single.stat" of size bytes.
    void readStats(FILE* f, long long size);
    void applyUnsaved(const char* path);
};

// Rebuilds campaignLevels and levelCount from the chosen campaign's folder;
// returns levelCount.
int scanCampaignLevels(SinglePlSel* screen);
