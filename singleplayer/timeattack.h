// The time attack (screen 5): one map of the map list against the clock and
// the ghost of its record run. The screen is in timeattack.cpp, its rules on
// the common craft step in timeattack_rules.cpp, its drawing in
// timeattack_draw.cpp.
#pragma once
#include <cstdint>
#include "engine/gamestate.h"
#include "singleplayer/levelend.h"
#include "singleplayer/timeattack_rules.h"
#include "world/craft.h"
#include "world/level.h"
#include "world/modelevel.h"

// The space background of the current single-player level (0..3, an index of
// levelBackgrounds) and the text of the debug overlay's message line.
extern int levelBackground;
extern char debugMessage[256];

// The start of the single-player modes' frame: the craft camera's
// projection and look, the level's background, the blocks near the craft
// and the craft.
void drawSinglePlayerScene(const Craft& craft, const ModeLevel& level);

// The halos of the single-player modes (drawHalos with blending on,
// texturing and lighting off); afterwards lighting and texturing are on, and
// blending is off unless blendAfter.
void drawSinglePlayerHalos(const ModeLevel& level, int z, int drawDist, bool blendAfter);

// The run clock of the single-player modes: minutes, seconds and hundredths
// at the bottom right, in light grey.
void drawRunClock(const Craft& craft);

// The debug overlay of the single-player modes, at the top left in yellow:
// the craft's f_speed, s_speed, v_speed, y and health and the fps, then
// debugMessage, each after the mode's label for its line.
const int DebugLineCount = 7;
void drawSinglePlayerDebug(const Craft& craft, const char* const (&labels)[DebugLineCount]);

class TimeAttack : public Gamestate {
public:
    int32_t objectCount = 0;
    LevelObject* levelObjects = nullptr;
    Craft craft;
    int32_t goldMs = 0;
    int32_t silverMs = 0;
    int32_t bronzeMs = 0;
    int stepAccumulator = 0;
    // The level as the rules and the drawing see it: set after every load
    // and free.
    ModeLevel modeLevel;
    // This mode's hooks on the common craft step.
    class Rules : public TimeAttackRules {
    public:
        explicit Rules(TimeAttack& mode) : TimeAttackRules(mode.modeLevel), mode_(mode) {}
        // reset(); the ghost's run start; reachGoal().
        void restart(Craft&) override;
        void runStarted(Craft&) override;
        void goalReached(Craft&) override;

    private:
        TimeAttack& mode_;
    };
    Rules rules{*this};

    TimeAttack();
    ~TimeAttack() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    bool coversWindow() const override { return true; }
    void update(int ms) override;
    // Back from the console: the craft's keys as the keyboard holds them.
    void backFromConsole() override;

    // 0 after loading the level at path (medal times, blocks, then the
    // ghost), -1 when it can't be read; the previous level then stays.
    int loadLevel(const char* path);
    // Frees the level and the ghost buffers.
    void releaseLevel();
    // Restarts the run (entry, Reset2, every death).
    void reset();
    // The run clock and the debug overlay.
    void drawHud();
    // The contact scan of this mode and its field of view.
    int32_t checkContacts(Craft* c);
    void setFieldOfView(bool force, float fov);

    // The finished run as the result screen reads it.
    RunResult runResult();
    // The level as a view for the shared world code.
    LevelView level() { return LevelView(levelObjects, objectCount); }

    // The goal: whether the run beat the record, then the result screen.
    void reachGoal();
    // The clock of one update (frame time while the timer runs).
    void advanceClock(int ms);

private:
    // Set by the run-start hook while a step runs.
    bool startedThisStep_ = false;
};
