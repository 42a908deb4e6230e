// Drives one craft over a level file step by step with held keys, by the
// time attack's rules unless a test sets rules of its own.
#pragma once
#include <string>
#include <vector>

#include "singleplayer/timeattack_rules.h"
#include "world/craftstep.h"
#include "world/level.h"

namespace vt {

// The path of a level of the source tree's tests/levels/ (e.g. "craft/plain.slv").
std::string testLevelPath(const std::string& name);

// What the time-attack hooks did, counted.
struct CraftEvents {
    int falls = 0;       // fall deaths
    int crashes = 0;     // head-on hits
    int hurtDeaths = 0;  // health used up on a Hurt block
    int goals = 0;
    int restarts = 0;
    int runStarts = 0;  // steps in which timerState went from 1 to 2
    struct Sound {
        int sound, channel;
        bool operator==(const Sound& o) const { return sound == o.sound && channel == o.channel; }
    };
    std::vector<Sound> sounds;  // every sound of the rules, in order
};

// The time-attack rules with every hook counted; a restart puts the craft
// back at the start as the time attack does.
class CountingRules : public TimeAttackRules {
public:
    using TimeAttackRules::TimeAttackRules;
    CraftEvents* events = nullptr;
    void restart(Craft& craft) override;
    void runStarted(Craft& craft) override;
    void sound(Craft& craft, int sound, int channel) override;
    void fallDeath(Craft& craft) override;
    int crash(Craft& craft) override;
    HookResult hurtDeath(Craft& craft) override;
    HookResult goal(Craft& craft) override;
};

class CraftHarness {
public:
    // The default settings with sound off, then no level.
    CraftHarness();
    ~CraftHarness();
    CraftHarness(const CraftHarness&) = delete;
    CraftHarness& operator=(const CraftHarness&) = delete;

    // Reads a level file for play (movers set up) and restarts the run at
    // its start. false when the file cannot be read or holds no block.
    bool load(const std::string& path);
    // load(testLevelPath(name)).
    bool loadTestLevel(const std::string& name);

    LevelView level() const { return LevelView(slots, count); }
    int slotCount() const { return count; }
    LevelObject& slot(int i) { return slots[i]; }
    Block& block(int i) { return *slots[i].block; }

    // The time attack's restart: craft state, start position on slot 0, camera,
    // puffs, animationTick and the blocks without Start.
    void restart();
    // Puts the craft at a point (previous position the same) with the camera
    // eye 1800 above and 6000 behind it.
    void place(int x, int y, int z);
    // Puts the craft standing on slot i's block: its middle along x, top + 150,
    // dz beyond its near edge.
    void placeOn(int i, int dz = 500);
    // Sets the speeds.
    void setSpeeds(int f, int s, int v);

    // Key states by the rules' keys (key set 2 of the settings).
    enum Key { Forward, Backward, Left, Right, Jump };
    void hold(Key key) { craft.setKey(code(key), true); }
    void release(Key key) { craft.setKey(code(key), false); }
    void releaseAll() { craft.releaseKeys(); }
    int code(Key key) const;

    // One fixed step: the world, the craft rules and the move, by the rules
    // in use (the counting time-attack rules by default).
    StepEnd step();
    // n steps; stops early at the first step that ends early when
    // stopAtEnded. Returns the number of steps taken.
    int steps(int n, bool stopAtEnded = false);
    // Starts the run: timerState 2 (the world advances from the next step).
    void startRun();

    Craft craft;
    ModeLevel modeLevel;
    CountingRules timeAttack{modeLevel};
    CraftRules* rules;  // the rules step() applies; &timeAttack unless a test sets its own
    CraftEvents events;

private:
    void freeSlots();
    LevelObject* slots = nullptr;
    int count = 0;
};

}  // namespace vt
