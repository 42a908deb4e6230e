// The time-attack result screen (screen 4).
#pragma once
#include <cstdint>
#include "engine/gamestate.h"

// What the result screen takes from the finished run of the time attack.
struct RunResult {
    bool newRecord = false;
    uint32_t totalMs = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t msPart = 0;
    int32_t goldMs = 0;
    int32_t silverMs = 0;
    int32_t bronzeMs = 0;

    // minutes x 60000 + seconds x 1000 + msPart.
    int32_t runTime() const { return minutes * 60000 + seconds * 1000 + msPart; }
};

// The medal of a run time: 0 gold, 1 silver, 2 bronze, -1 none. A limit of 0
// is unset and earns nothing.
int medalFor(int32_t runMs, int32_t goldMs, int32_t silverMs, int32_t bronzeMs);
// record - run, formed from the parts of both times.
int32_t recordDifference(uint32_t recordMs, const RunResult& run);
// The name entry: appends the low byte of unicode when it is 32..125 and the
// name holds at most 15 characters. True when it was appended.
bool appendNameChar(char* name, unsigned unicode);

class LevelEnd : public Gamestate {
public:
    char playerName[64];
    RunResult run;
    int medal = -1;

    LevelEnd();
    ~LevelEnd() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // Takes the run from a result (enter takes it from the time attack).
    void takeRun(const RunResult& result);
    // After a new record: the record into the list, then "highscore.hsc",
    // then the ghost file. Nothing after any other run.
    void storeRecord();
};
