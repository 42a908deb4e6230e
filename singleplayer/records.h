// The time-attack map list and its record file "highscore.hsc".
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// One time-attack map with its record.
struct MapRecord {
    int64_t tag;            // identity value; 10 for every listed map
    uint32_t recordTimeMs;  // 999999 without a record
    char name[64];          // file name inside "maps/", zero-terminated
    char holder[32];        // record holder, zero-terminated; "Trevask" without a record
    int32_t medal;          // -1 none, 0 gold, 1 silver, 2 bronze
};

// The longest map name the list and "highscore.hsc" hold.
const size_t MapNameChars = sizeof(MapRecord::name) - 1;
const int64_t MapTag = 10;
const uint32_t NoRecordMs = 999999;
const int RecordFileSize = 112;  // bytes per stored record

extern MapRecord* mapRecords;
extern int32_t mapCount;
extern int32_t mapListTop;
// The highlighted map of the map list: the current map of the time attack,
// its ghost file and its result screen.
extern int32_t selectedMap;

// The folder entries that are time-attack maps: ".slv" anywhere in the name,
// not a castle map ("ca-") nor a campaign level ("s-").
bool isTimeAttackMap(const char* name);
// Whether a folder entry's name fits a list that holds names of at most
// longest characters. A longer one would be cut and then name no file: it is
// left out of the list, and standard error says so (once a run). folder is
// the listed folder ("maps/", "maps/<campaign>/").
bool listedNameFits(const char* folder, const std::string& name, size_t longest);
// Signed-byte name order: true when a sorts before b.
bool mapNameBefore(const char* a, const char* b);
// The exchange sort of the lists by name: each place against every later
// one, the two names exchanged when the later one comes first (mapNameBefore).
// Only the 64-character names move: the records' other fields are set after
// the sort.
template <typename Record>
void sortNames(Record* records, int count) {
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (!mapNameBefore(records[j].name, records[i].name)) continue;
            char swap[64];
            std::memcpy(swap, records[i].name, 64);
            std::memcpy(records[i].name, records[j].name, 64);
            std::memcpy(records[j].name, swap, 64);
        }
    }
}

// Rebuilds mapRecords from "maps/" (names and tags only); returns mapCount.
int scanMaps();
// Default records for every listed map, then those of "highscore.hsc" (all
// defaults when the file is there but can't be read; no save replaces it
// then), then over them the records held back by failed saves (saveNewRecord)
// where they are faster than what the file holds; a held record that is not
// is dropped with its ghost.
void loadRecords();
// Writes "highscore.hsc" from mapRecords, whole or not at all (saveWhole);
// false when it was not written. A save that works stores the held records
// of the listed maps with the rest: they are no longer held, and their held
// ghosts are written.
bool saveRecords();
// After a new record of the selected map (in mapRecords): "highscore.hsc",
// then the run's recording as the map's ghost file. When the record file
// can't be written, the record and the recording are held back in memory for
// the rest of the run instead (the ghost file keeps the old ghost, which
// belongs to the old record): loadRecords shows the record, loadGhost plays
// the recording, and the next save that works stores both. False when the
// record was not written.
bool saveNewRecord();
// Frees the record list and forgets the held records and ghosts (the result
// screen does this at shut-down).
void freeMapRecords();
// Brings selectedMap and mapListTop back into the list after a rescan.
void clampMapSelection();

// The record of the selected map, or null when the selection lies outside
// the list.
MapRecord* selectedRecord();
// The level file of the selected map, "maps/" and its name, in out; false
// (out empty) when no map is selected.
bool selectedMapPath(char* out, size_t size);

// Writes the current ghost recording as the ghost file of the selected map;
// nothing without a selected map or a recording. False when nothing was
// written.
bool saveGhost();

// A time in ms split for display, in unsigned arithmetic.
struct TimeParts {
    unsigned minutes, seconds, hundredths;
};
TimeParts splitTime(uint32_t ms);
