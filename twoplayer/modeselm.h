// The two-player mode selection (screen 7): the tabs Castle Attack, Race and
// Options, the castle and race maps of "maps/" with a preview of the selected
// one, and the five two-player options kept in "multiplayer.ini".
//
// The two modes take their map from here: CastleM and RaceM read
// selectedCastleMap() and selectedRaceMap() of screens[7] in their enter.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "twoplayer/multiplayer_ini.h"

class ModeSelM : public Gamestate {
public:
    enum Tab { TabCastle = 0, TabRace = 1, TabOptions = 2, TabCount = 3 };
    enum OptionRow { RowCastleLives = 0, RowPowerups, RowCastleGravity, RowRaceLives, RowRaceGravity, OptionRowCount };
    static constexpr int NameSize = 32;   // a map name holds at most 31 characters
    static constexpr int ShownNames = 6;  // names in the list at a time

    int32_t tab = TabCastle;
    int32_t scrollTop = 0;  // first name shown in the current map tab's list
    int32_t castleMapCount = 0;
    int32_t raceMapCount = 0;
    int32_t raceGravity = 8;
    int32_t castleGravity = 8;
    int32_t raceLives = 5;
    int32_t castleLives = 5;
    uint8_t powerups = 1;
    // One texture per castle map in list order, then one per race map.
    GLuint* previewTextures = nullptr;
    int32_t previewCount = 0;
    char** castleMaps = nullptr;  // castleMapCount names of NameSize bytes, sorted
    char** raceMaps = nullptr;    // raceMapCount names of NameSize bytes, sorted
    // Map tabs: the selected map of that tab's list; Options: the row 0..4.
    int32_t cursor = 0;

    ModeSelM();
    ~ModeSelM() override;
    ModeSelM(const ModeSelM&) = delete;
    ModeSelM& operator=(const ModeSelM&) = delete;

    // The defaults, both map lists, "multiplayer.ini", the previews. Keeps
    // tab, cursor and scrollTop, brought back into a list that got shorter.
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // The maps of "maps/" whose names begin with "ca-" (castle) or "ra-"
    // (race) and contain ".slv", sorted by signed bytes.
    void scanCastleMaps();
    void scanRaceMaps();
    // The five options from the file (lines 2, 3, 4, 7 and 8), or those of
    // the last save when it failed (multiplayerSettingsInForce).
    void readMultiplayerIni();
    // The five options into the file; 0, or -1 when it can't be written.
    int writeMultiplayerIni();
    // One texture per map: "maps/<name>" with its first ".slv" made ".png",
    // else "maps/nopic.png"; uploaded as 24-bit RGB.
    void loadPreviews();
    // Preview index (castle maps first) over the middle of the window.
    void drawPreview(int index);

    // The options as the modes read them.
    MultiplayerSettings multiplayerSettings() const;
    // The map at i of a list, or null outside it.
    const char* castleMapAt(int i) const;
    const char* raceMapAt(int i) const;
    // The map a mode started from here plays: the list's name at cursor, or
    // null when the list has none there.
    const char* selectedCastleMap() const { return castleMapAt(cursor); }
    const char* selectedRaceMap() const { return raceMapAt(cursor); }

    // The number of names in the current tab's list (0 on the Options tab).
    int currentMapCount() const;
    // Brings cursor and scrollTop back into the current map tab's list.
    void clampSelection();
    // The option of a row changed as Space does.
    void changeOption(int row);

private:
    void moveDown();
    void moveUp();
    void startMode();
    void releasePreviews();
    void drawMapList(char** names, int count);
    void drawArrows(bool mapTab);
};

// The preview image of a map: "maps/" and the name, cut after the first
// ".slv" made ".png" ("ra-hills.slvbak" gives "maps/ra-hills.png").
void mapPreviewPath(const char* mapName, char* out, int size);
// Whether a name of "maps/" is a map of the list with this prefix.
bool isTwoPlayerMap(const char* name, const char* prefix);
