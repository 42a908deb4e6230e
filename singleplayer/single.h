// The campaign player (screen 13): one level of a campaign with lives and
// checkpoints; the goal stores the result in the campaign's progress and
// returns to the level list. The screen is in single.cpp, its rules on the
// common craft step in single_rules.cpp, its drawing in single_draw.cpp.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"
#include "singleplayer/single_rules.h"
#include "world/craft.h"
#include "world/level.h"
#include "world/modelevel.h"

class Single : public Gamestate {
public:
    int32_t checkpointCount = 0;
    LevelObject* levelObjects = nullptr;
    int32_t objectCount = 0;
    // The gates' z of the level's checkpoints, in level order; owned.
    int32_t* checkpointZ = nullptr;
    // The banner: -1 none, 0 checkpoint, 1 to 3 a ball game by difficulty.
    int32_t messageKind = -1;
    int32_t messageTimer = 0;
    Craft craft;
    int stepAccumulator = 0;
    // The level as the rules and the drawing see it: set after every load
    // and free.
    ModeLevel modeLevel;
    // This mode's hooks on the common craft step.
    class Rules : public CampaignRules {
    public:
        explicit Rules(Single& mode) : CampaignRules(mode.modeLevel), mode_(mode) {}
        // reset(); reachGoal(); the banners and the ball.
        void restart(Craft&) override;
        void goalReached(Craft&) override;
        void checkpointPassed(Craft&) override;
        void ballGameStarted(Craft&, LevelObject& launcher) override;

    private:
        Single& mode_;
    };
    Rules rules{*this};

    Single();
    ~Single() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    bool coversWindow() const override { return true; }
    void update(int ms) override;
    // Back from the console: the craft's keys as the keyboard holds them.
    void backFromConsole() override;

    // 0 after loading the level at path; -1 when the file can't be opened
    // ("Level not found." on standard error), is malformed or holds no block,
    // and the previous level stays.
    int loadLevel(const char* path);
    // A death, the restart key, or the entry: back at the last checkpoint
    // passed at the cost of a life, or from the start with six lives.
    void reset();
    // The contact scan of this mode and its field of view.
    int32_t checkContacts(Craft* c);
    void setFieldOfView(bool force, float fov);
    // The progress bar with its ticks and the spare lives; then the debug
    // overlay in debug mode.
    void drawProgress();
    void drawDebug();

    // The goal: the result into the level list's campaign, "single.stat",
    // and back to the level list.
    void reachGoal();
    // Frees the level (and forgets the craft's contacts with it).
    void releaseLevel();
    // Frees the checkpoint list.
    void freeCheckpoints();
    // The level as a view for the shared world code.
    LevelView level() { return LevelView(levelObjects, objectCount); }
};
