// The campaign list (screen 14): the campaign folders of "maps/" with the
// name, level count, date, author and description of their "description.txt",
// two at a time. Return keeps the chosen campaign's folder and name here for
// the level list and the campaign player.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"

// The size of one entry text and of the kept folder and name buffers.
const int CampaignEntrySize = 512;
const int CampaignNameSize = 32;
// The longest folder name the list holds; a campaign whose folder name is
// longer is left out of the list (standard error says so).
const int CampaignFolderChars = 16;
// The entry text after the folder name when "description.txt" can't be read.
extern const char* const DefaultCampaignFields;

// A folder entry of "maps/" that is a campaign: "camp" in its name and no '.'.
bool isCampaignFolder(const char* name);

class SinglePlCSel : public Gamestate {
public:
    // One text per campaign: the folder, then '#' and each of name, number of
    // levels, date, author and description, then a closing '#'.
    char** campaignEntries = nullptr;
    int32_t campaignCount = 0;
    int32_t listTop = 0;
    int32_t selected = 0;
    // Set by Return until the next enter; null otherwise.
    char* campaignFolder = nullptr;
    char* campaignName = nullptr;

    SinglePlCSel();
    ~SinglePlCSel() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // Appends fields 2 to 6 of entry index from its "description.txt", or the
    // default fields.
    void loadDescription(int index);
    // Deletes the entries and the kept folder and name.
    void clear();
    // Brings selected and listTop back into the list.
    void clampSelection();
};

// Fills the screen's entries from "maps/" and loads every description;
// returns the number of campaigns listed.
int scanCampaigns(SinglePlCSel* screen);

// Splits text at every '#' into at most maxFields fields, empty ones kept in
// their places; each field is copied (cut to CampaignEntrySize - 1 characters) into
// fields[i]; fields not found are empty. Returns the number of fields
// found (a piece after the last '#' counts when it is not empty). Used by the
// list's draw and Return.
int splitEntry(const char* text, char (*fields)[CampaignEntrySize], int maxFields);
