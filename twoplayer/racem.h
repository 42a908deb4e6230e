// The two-player race (screen 10): both players at one keyboard race on a
// split screen over the map chosen in the mode selection. A goal scores a
// point and starts the craft again; a fall, a crash or its health used up
// costs a life. The race ends when both are out of lives, and the result
// screen names the winner. The screen is in racem.cpp, its rules on the
// common craft step in racem_rules.cpp, its drawing in racem_draw.cpp.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"
#include "twoplayer/raceend.h"
#include "twoplayer/racem_rules.h"
#include "twoplayer/splitscreen.h"
#include "world/craft.h"
#include "world/level.h"
#include "world/modelevel.h"

class RaceM : public Gamestate {
public:
    LevelObject* levelObjects = nullptr;  // the map's slots in file order
    int32_t objectCount = 0;
    int32_t gravity = 8;    // multiplayer.ini line 8
    int32_t raceLives = 5;  // multiplayer.ini line 7
    Craft craftA;           // side 1, key set 1, the lower half, "Player 2"
    Craft craftB;           // side 2, key set 2, the upper half, "Player 1"
    // The level as both crafts' rules and the drawing see it: set after
    // every load and free.
    ModeLevel modeLevel;
    // The race's hooks, one per craft; a restart puts the craft back on the
    // start.
    class Rules : public RaceRules {
    public:
        Rules(RaceM& mode, Craft& other) : RaceRules(mode.modeLevel, other), mode_(mode) {}
        void restart(Craft& craft) override;

    private:
        RaceM& mode_;
    };
    Rules rulesA{*this, craftB};
    Rules rulesB{*this, craftA};
    // Each craft's step accumulator (by side).
    TwoCraftClocks clocks;

    RaceM();
    ~RaceM() override;
    RaceM(const RaceM&) = delete;
    RaceM& operator=(const RaceM&) = delete;

    // multiplayer.ini, the map selected in the mode selection, both crafts
    // and their scores. A map that can't be loaded, or holds no block, is not
    // raced: the mode selection comes back.
    void enter() override;
    // Escape: the mode selection; Reset1 and Reset2: that craft back on the
    // start (no life lost, no run booked); every key to both crafts' key
    // states; Tab or backquote: the console.
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    // Both halves (racem_draw.cpp). It changes nothing of the race: it runs
    // twice a frame with the glow, and under the open console.
    void draw() override;
    // One step call for each craft, craftA first; then, once a game step (by
    // the clock of the rules between the crafts), the crafts' bump, the
    // race's end (the result screen) and both crafts' field of view.
    void update(int ms) override;
    // Back from the console: both crafts' keys as the keyboard holds them.
    void backFromConsole() override;

    // The map "maps/<name>": 0, or -1 when it can't be read or holds no
    // block. The previous level is freed first either way.
    int loadMap(const char* name);
    // Lines 7 and 8 of multiplayer.ini into raceLives and gravity.
    void readMultiplayerIni();
    // The craft on the start, 250 to the -x side of the first block's middle
    // for side 1 and to the +x side for any other, without touching its
    // lives, points, distances or start state.
    void resetCraft(Craft& craft, int side);
    // The race's contact scan for a craft.
    int32_t checkContacts(Craft& craft);
    // One step call of a craft (its own rules and accumulator).
    void stepCraft(Craft& craft, int ms);
    // The crafts' bump, with its sound.
    void bumpCrafts();
    // The debug overlay: both crafts' speeds, height and health, and fps.
    void drawDebugInfo();

    // What the result screen shows: player 1 is craftB, player 2 craftA.
    RaceStanding standing(int player) const;
    bool hasLevel() const { return objectCount > 0; }
    RaceRules& rulesOf(Craft& craft) { return &craft == &craftA ? static_cast<RaceRules&>(rulesA) : rulesB; }

private:
    void releaseLevel();
    void drawHalf(ScreenHalf half, Craft& view, Craft& other, int64_t farthest);
    void drawHud(const Craft& view);
};

// The field of view of a race craft and its camera's distance: a request
// above 170 leaves the camera as it is; narrowing takes at most 1.5 degrees
// per call unless forced. The drawing sets each half's projection from it.
void setRaceFieldOfView(Craft& craft, bool force, float fov);
