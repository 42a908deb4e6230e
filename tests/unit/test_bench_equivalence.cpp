// The contact scan and the world step start at the first slot that can
// matter (the level index), and the world step of an indexed level only
// counts: its movers and Hurt blocks follow the level's clock and come up to
// date when they are read or written. A scripted run must give the same
// crafts and blocks, step for step, as the full walks over every slot and the
// world step that visits every block, which the game takes for a level
// without an index: the shipped maps with their input scripts, long generated
// levels full of overlapping blocks, walls, movers reaching back and ahead,
// MoveOnce and touch movers and switch chains reaching far along the level,
// driven by random keys, in the time attack and in the race (two crafts, the
// world advanced in each one's step). The blocks are read at scattered steps,
// a few at a time, so that between two reads a block is left behind for any
// number of steps.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/lane_level.h"
#include "engine/settings.h"
#include "engine/soundids.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/timeattack_rules.h"
#include "support/testdir.h"
#include "twoplayer/racem.h"
#include "world/craftstep.h"
#include "world/level.h"

namespace {

// ------------------------------------------------------------ a run

uint32_t lcg(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}
int pick(uint32_t& seed, int lo, int hi) {
    return lo + static_cast<int>(lcg(seed) % static_cast<uint32_t>(hi - lo + 1));
}

// What a step leaves in the crafts that the two walks could differ in.
using CraftValues = std::vector<int32_t>;

// The stepped and switched state of one slot's block.
struct BlockState {
    int32_t moving, counter, changeTimer, changedType;
    uint32_t pulse;
    bool operator==(const BlockState& o) const {
        return moving == o.moving && counter == o.counter && changeTimer == o.changeTimer &&
               changedType == o.changedType && pulse == o.pulse;
    }
};
BlockState blockState(const Block& b) {
    const float phase = b.pulsePhase;
    uint32_t pulse;
    std::memcpy(&pulse, &phase, sizeof pulse);
    return {b.moving, b.moveCounter, b.changeTimer, b.changedType, pulse};
}

std::string describe(const CraftValues& v) {
    std::string out;
    for (int x : v) out += std::to_string(x) + " ";
    return out;
}
std::string describe(const BlockState& b) {
    return "moving " + std::to_string(b.moving) + " counter " + std::to_string(b.counter) + " change " +
           std::to_string(b.changeTimer) + "/" + std::to_string(b.changedType) + " pulse bits " +
           std::to_string(b.pulse);
}

// Which blocks to read after which steps: after 1 to 600 steps a quarter of
// the slots, any of them, and all of them after the last step.
class ReadPlan {
public:
    explicit ReadPlan(uint32_t seed) : seed_(seed) {}
    // The slots to read after step (empty: none now).
    std::vector<int> after(int step, int lastStep, int count) {
        std::vector<int> chosen;
        if (step != next_ && step != lastStep) return chosen;
        next_ = step + pick(seed_, 1, 600);
        for (int i = 0; i < count; ++i)
            if (step == lastStep || pick(seed_, 0, 3) == 0) chosen.push_back(i);
        return chosen;
    }

private:
    uint32_t seed_;
    int next_ = 0;
};

// The chosen blocks of two levels alike, else a failure naming the first
// that differs.
bool sameBlocks(const LevelView& full, const LevelView& indexed, const std::vector<int>& chosen,
                const std::string& where) {
    for (int i : chosen) {
        const BlockState a = blockState(*full.block(i)), b = blockState(*indexed.block(i));
        if (!(a == b)) {
            ADD_FAILURE() << where << ": slot " << i << " differs\n  full:    " << describe(a)
                          << "\n  indexed: " << describe(b);
            return false;
        }
    }
    return true;
}

// The time attack's rules with the restarts and the switch chains counted.
class CountedRestarts : public TimeAttackRules {
public:
    using TimeAttackRules::TimeAttackRules;
    int restarts = 0;
    int chains = 0;
    void restart(Craft& craft) override {
        ++restarts;
        timeAttackRestartCraft(craft, level.view());
    }
    void sound(Craft&, int sound, int) override {
        if (sound == SndPlace) ++chains;
    }
};

class Run {
public:
    LevelObject* slots = nullptr;
    int count = 0;
    Craft craft;
    ModeLevel modeLevel;
    CountedRestarts rules{modeLevel};
    bool indexed;
    int tick = 0;  // this run's animationTick

    explicit Run(bool withIndex) : indexed(withIndex) { rules.keys = craftKeySet(settings, 2); }
    ~Run() { freeLevel(slots, count); }

    bool load(const std::string& path) {
        MedalTimes medals;
        if (readLevelFile(path.c_str(), &slots, &count, &medals) != LevelReadOk) return false;
        // Without an index every walk covers the whole level.
        modeLevel.set(LevelView(slots, count), indexed);
        timeAttackRestartCraft(craft, LevelView(slots, count));
        tick = animationTick;
        return true;
    }

    // One step as the time attack's update takes it.
    bool step() { return rules.step(craft) == StepEnd::Completed; }

    LevelView view() const { return LevelView(slots, count); }

    CraftValues values() const {
        const Craft& c = craft;
        const int32_t last = c.lastBlock ? static_cast<int32_t>(c.lastBlock - slots) : -1;
        return {c.x,
                c.y,
                c.z,
                c.prevX,
                c.prevY,
                c.prevZ,
                c.f_speed,
                c.s_speed,
                c.v_speed,
                c.contactType,
                c.prevContactType,
                c.health,
                last,
                c.camera.eye.x,
                c.camera.eye.y,
                c.camera.eye.z,
                c.camera.up.y,
                c.timeAttack().timerState,
                tick,
                rules.restarts,
                c.modeSlot1,
                static_cast<int32_t>(c.camera.fov * 1000)};
    }
};

// The key changes of a run: at step, key down or up.
using Script = std::vector<vt::ScriptEvent>;

// Runs both walks side by side through the script for steps steps. Returns
// the number of steps compared (stops at the first difference).
int compareRuns(const std::string& level, const Script& script, int steps, int* restartsSeen = nullptr,
                int* chainsSeen = nullptr) {
    Run full(false), indexed(true);
    const bool loaded = full.load(level) && indexed.load(level);
    EXPECT_TRUE(loaded) << level;
    if (!loaded) return 0;
    ReadPlan reads(static_cast<uint32_t>(steps));
    size_t next = 0;
    for (int step = 0; step < steps; ++step) {
        while (next < script.size() && script[next].step <= step) {
            const vt::ScriptEvent& e = script[next++];
            for (Run* r : {&full, &indexed}) {
                r->craft.setKey(e.key, e.down);
                // As the time attack's keys: a key-down other than Jump and
                // Reset starts the clock.
                SinglePlayerSlots t = r->craft.timeAttack();
                if (e.down && e.key != settings[SetJump2] && e.key != settings[SetReset2] && t.timerState == 0)
                    t.timerState = 1;
            }
        }
        // animationTick is one global: each run keeps its own.
        for (Run* r : {&full, &indexed}) {
            animationTick = r->tick;
            r->step();
            r->tick = animationTick;
        }
        const CraftValues a = full.values(), b = indexed.values();
        if (a != b) {
            ADD_FAILURE() << level << ": step " << step << " differs\n  full:    " << describe(a)
                          << "\n  indexed: " << describe(b);
            return step;
        }
        const std::vector<int> chosen = reads.after(step, steps - 1, full.count);
        if (!sameBlocks(full.view(), indexed.view(), chosen, level + ", step " + std::to_string(step))) return step;
    }
    if (restartsSeen) *restartsSeen = full.rules.restarts;
    if (chainsSeen) *chainsSeen = full.rules.chains;
    return steps;
}

// ------------------------------------------------------- the levels

// A long, busy course: a wide lane with low plates on it (several blocks
// under the craft at once), side walls it is pushed by, sliding plates that
// move along z ahead and back, touch movers, touch + link switches that
// change and start blocks further on, Hurt, Heal, Ice, Speed, Slow, Jump and
// Crazy strips, and a few gaps. far: the switches' chains reach any slot of
// the level, ahead or behind, the sliding plates take periods up to 31, and
// lifts off the lane, some MoveOnce, run where no craft comes.
std::string writeBusyLevel(const std::string& path, int count, uint32_t seed, bool far = false) {
    GeneratedSlots slots(count, Vec3{1, 1, 1});
    const int kinds[] = {BlockKind::Plain, BlockKind::Speed, BlockKind::Slow,  BlockKind::Left,
                         BlockKind::Right, BlockKind::Hurt,  BlockKind::Ice,   BlockKind::Crazy,
                         BlockKind::Heal,  BlockKind::Jump,  BlockKind::NoJump};
    for (int j = 0; !slots.full(); ++j) {
        const int z = j * 1500;
        const bool gap = j > 10 && pick(seed, 0, 40) == 0;
        if (!gap)
            slots.add(pick(seed, 0, 3) == 0 ? kinds[pick(seed, 0, 10)] : BlockKind::Plain, 3000, 0, z, 6000, 500, 1500);
        if (pick(seed, 0, 2) == 0)
            slots.add(kinds[pick(seed, 0, 10)], pick(seed, -1500, 2500), pick(seed, 5, 60), z + pick(seed, 0, 1200),
                      pick(seed, 400, 2500), 300, pick(seed, 300, 2000));
        if (pick(seed, 0, 3) == 0) slots.add(BlockKind::Plain, 3800, 1500, z, 800, 2500, 1500);   // wall, +x side
        if (pick(seed, 0, 3) == 0) slots.add(BlockKind::Plain, -3000, 1500, z, 800, 2500, 1500);  // wall, -x side
        if (pick(seed, 0, 5) == 0) {
            // A plate sliding along z, ahead or back, on the lane.
            Block* b = slots.add(BlockKind::Plain, pick(seed, 0, 2500), pick(seed, 10, 40), z, 1500, 300, 1200);
            if (b) {
                b->endX = b->x + pick(seed, -1000, 1000) + 1;
                b->endY = b->y;
                b->endZ = z + pick(seed, -6000, 6000);
                b->flags = BlockFlag::Move | (pick(seed, 1, 3) << BlockFlag::PeriodShift) |
                           (pick(seed, 0, 1) ? BlockFlag::Start : BlockFlag::Touch) |
                           (pick(seed, 0, 4) == 0 ? BlockFlag::MoveOnce : 0);
                if (far) b->flags = BlockFlag::setPeriod(b->flags, pick(seed, 1, 31));
            }
        }
        if (pick(seed, 0, far ? 3 : 7) == 0 && slots.filled() + 12 < count) {
            // A touch switch on the lane whose chain reaches a few slots on.
            Block* b = slots.add(BlockKind::Plain, 2000, 20, z + 300, 2000, 300, 600);
            if (b) {
                int target = far ? pick(seed, 0, count - 1) : slots.filled() + pick(seed, 1, 10);
                b->flags = BlockFlag::Touch | BlockFlag::Link | (target << BlockFlag::LinkIndexShift);
            }
        }
        if (far && pick(seed, 0, 9) == 0) {
            // A lift far off the lane, some of them Hurt.
            Block* b =
                slots.add(pick(seed, 0, 2) == 0 ? BlockKind::Hurt : BlockKind::Plain, -30000, 0, z, 2000, 400, 1000);
            if (b) {
                b->endX = -30000;
                b->endY = pick(seed, 500, 5000);
                b->endZ = z + pick(seed, -3000, 3000);
                b->flags = BlockFlag::Move | (pick(seed, 1, 31) << BlockFlag::PeriodShift) |
                           (pick(seed, 0, 2) ? BlockFlag::Start : 0) |
                           (pick(seed, 0, 2) == 0 ? BlockFlag::MoveOnce : 0);
            }
        }
    }
    // Switch targets: some change, some link on.
    uint32_t s2 = seed;
    for (int i = 0; i < count; ++i) {
        Block& b = *slots.slot(i).block;
        if (BlockFlag::has(b.flags, BlockFlag::Link)) continue;
        if (pick(s2, 0, 6) == 0) b.flags |= BlockFlag::ChangeType | (pick(s2, 0, 7) << BlockFlag::ChangeTargetShift);
        if (pick(s2, 0, 12) == 0 && i + 3 < count)
            b.flags |=
                BlockFlag::Link | ((far ? pick(s2, 0, count - 1) : i + pick(s2, 1, 3)) << BlockFlag::LinkIndexShift);
    }
    const LevelView view = slots.view();
    sortLevelByZ(view);
    MedalTimes medals;
    EXPECT_TRUE(writeLevelFile(path.c_str(), view, medals));
    return path;
}

// Random keys: Forward held most of the time, steering, jumps, braking.
// set: the key set (2 for the single-player modes).
Script randomKeys(uint32_t seed, int steps, int set = 2) {
    Script script;
    const CraftKeys k = craftKeySet(settings, set);
    const int keys[] = {k.forward, k.backward, k.left, k.right, k.jump};
    script.push_back({0, true, keys[0]});
    bool held[5] = {true, false, false, false, false};
    for (int step = 1; step < steps; ++step) {
        for (int k = 0; k < 5; ++k) {
            const int chance = k == 0 ? (held[k] ? 200 : 10) : (held[k] ? 12 : 60);
            if (pick(seed, 0, chance) == 0) {
                held[k] = !held[k];
                script.push_back({step, held[k], keys[k]});
            }
        }
    }
    return script;
}

// ------------------------------------------------------- the race

// A race on a map of "maps/", its level with or without an index: both
// crafts step in each update, each one's step advancing the shared world,
// and then bump.
class RaceRun {
public:
    RaceM race;
    int tick = 0;  // this run's animationTick

    explicit RaceRun(bool withIndex) : indexed_(withIndex) {}

    bool load(const std::string& name) {
        race.gravity = 8;
        if (race.loadMap(name.c_str()) != 0) return false;
        if (!indexed_) race.modeLevel.set(view(), false);
        for (Craft* c : {&race.craftA, &race.craftB}) {
            RaceSlots s = c->race();
            s.points = 0;
            s.totalDistance = 0;
            s.lives = 1 << 20;
            s.bumpCooldown = 0;
            s.longestRun = 0;
            s.startState = 0;
        }
        race.resetCraft(race.craftA, 1);
        race.resetCraft(race.craftB, 2);
        tick = animationTick;
        return true;
    }
    void key(int sym, bool down) {
        race.craftA.setKey(sym, down);
        race.craftB.setKey(sym, down);
    }
    void step() {
        animationTick = tick;
        race.update(22);
        tick = animationTick;
    }
    LevelView view() const { return LevelView(race.levelObjects, race.objectCount); }
    CraftValues values() const {
        CraftValues v{tick};
        for (const Craft* c : {&race.craftA, &race.craftB}) {
            const ConstRaceSlots s = c->race();
            const int32_t last = c->lastBlock ? static_cast<int32_t>(c->lastBlock - race.levelObjects) : -1;
            v.insert(v.end(), {c->x,
                               c->y,
                               c->z,
                               c->prevX,
                               c->prevY,
                               c->prevZ,
                               c->f_speed,
                               c->s_speed,
                               c->v_speed,
                               c->contactType,
                               c->prevContactType,
                               c->health,
                               last,
                               c->camera.eye.x,
                               c->camera.eye.y,
                               c->camera.eye.z,
                               s.lives,
                               s.points,
                               s.startState,
                               s.totalDistance,
                               s.longestRun,
                               s.bumpCooldown});
        }
        return v;
    }

private:
    bool indexed_;
};

// Races both walks side by side on map for steps steps, both key sets
// driven by random keys. Returns the number of steps compared.
int compareRaces(const std::string& map, uint32_t seed, int steps, int* livesLost) {
    RaceRun full(false), indexed(true);
    const bool loaded = full.load(map) && indexed.load(map);
    EXPECT_TRUE(loaded) << map;
    if (!loaded) return 0;
    Script script = randomKeys(seed, steps, 1), second = randomKeys(seed + 1000, steps, 2);
    script.insert(script.end(), second.begin(), second.end());
    std::stable_sort(script.begin(), script.end(),
                     [](const vt::ScriptEvent& a, const vt::ScriptEvent& b) { return a.step < b.step; });
    ReadPlan reads(seed);
    size_t next = 0;
    for (int step = 0; step < steps; ++step) {
        for (; next < script.size() && script[next].step <= step; ++next)
            for (RaceRun* r : {&full, &indexed}) r->key(script[next].key, script[next].down);
        full.step();
        indexed.step();
        const CraftValues a = full.values(), b = indexed.values();
        if (a != b) {
            ADD_FAILURE() << map << ": step " << step << " differs\n  full:    " << describe(a)
                          << "\n  indexed: " << describe(b);
            return step;
        }
        const std::vector<int> chosen = reads.after(step, steps - 1, full.race.objectCount);
        if (!sameBlocks(full.view(), indexed.view(), chosen, map + ", step " + std::to_string(step))) return step;
    }
    *livesLost = 2 * (1 << 20) - full.race.craftA.race().lives - full.race.craftB.race().lives;
    return steps;
}

class WalkEquivalence : public EmptyDirTest {
protected:
    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
    }
};

const std::string MapData = std::string(VANTREL_DATA_DIR) + "/maps/";
const std::string MapScripts = std::string(VANTREL_SOURCE_DIR) + "/tools/maps/";

}  // namespace

TEST_F(WalkEquivalence, ShippedMapsDrivenByTheirScripts) {
    int maps = 0;
    DIR* dir = opendir(MapData.c_str());
    ASSERT_NE(dir, nullptr);
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // Castle maps are halves, played by the castle attack alone.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".slv") == 0 && name.rfind("ca-", 0) != 0)
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Script script;
        std::string error;
        const std::string keys = MapScripts + name.substr(0, name.size() - 4) + ".keys";
        ASSERT_TRUE(vt::readScript(keys, script, &error)) << error;
        const int last = script.empty() ? 0 : script.back().step;
        EXPECT_EQ(compareRuns(MapData + name, script, last + 1500), last + 1500);
        ++maps;
    }
    EXPECT_GT(maps, 0);
}

TEST_F(WalkEquivalence, CampaignLevelsDrivenByRandomKeys) {
    // The shipped campaigns' levels (lifts, ferries, switch yards) in the
    // time attack's step.
    std::vector<std::string> levels;
    DIR* maps = opendir(MapData.c_str());
    ASSERT_NE(maps, nullptr);
    while (dirent* e = readdir(maps)) {
        const std::string folder = e->d_name;
        if (folder.find("camp") == std::string::npos || folder.find('.') != std::string::npos) continue;
        DIR* dir = opendir((MapData + folder).c_str());
        if (!dir) continue;
        while (dirent* f = readdir(dir)) {
            const std::string name = f->d_name;
            if (name.rfind("s-", 0) == 0 && name.find(".slv") != std::string::npos)
                levels.push_back(MapData + folder + "/" + name);
        }
        closedir(dir);
    }
    closedir(maps);
    std::sort(levels.begin(), levels.end());
    EXPECT_GT(levels.size(), 10u);
    uint32_t seed = 100;
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        const int steps = 4000;
        EXPECT_EQ(compareRuns(level, randomKeys(seed++, steps), steps), steps);
    }
}

TEST_F(WalkEquivalence, LongBusyLevelsDrivenByRandomKeys) {
    const struct {
        int blocks;
        uint32_t seed;
        bool far;
    } cases[] = {{600, 1, false},  {2000, 2, false}, {2000, 3, false}, {4000, 4, false},
                 {8000, 5, false}, {2000, 6, true},  {4000, 7, true},  {8000, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << " blocks, seed " << c.seed << (c.far ? ", far links" : ""));
        const std::string path = "busy-" + std::to_string(c.seed) + ".slv";
        writeBusyLevel(path, c.blocks, c.seed * 7919u, c.far);
        int restarts = 0, chains = 0;
        const int steps = 6000;
        EXPECT_EQ(compareRuns(path, randomKeys(c.seed, steps), steps, &restarts, &chains), steps);
        // The runs went through deaths and restarts, and switched blocks.
        EXPECT_GT(restarts, 0);
        EXPECT_GT(chains, 0);
    }
}

TEST_F(WalkEquivalence, RacesOnTheShippedMapsAndLongBusyLevels) {
    mkdir("maps", 0755);
    std::vector<std::string> maps;
    DIR* dir = opendir(MapData.c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind("ra-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".slv") == 0) {
            vt::writeFile("maps/" + name, vt::readFile(MapData + name));
            maps.push_back(name);
        }
    }
    closedir(dir);
    std::sort(maps.begin(), maps.end());
    EXPECT_FALSE(maps.empty());
    for (uint32_t seed : {11u, 12u}) {
        const std::string name = "ra-busy-" + std::to_string(seed) + ".slv";
        writeBusyLevel("maps/" + name, 3000, seed * 7919u, true);
        maps.push_back(name);
    }
    uint32_t seed = 1;
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        int livesLost = 0;
        const int steps = 5000;
        EXPECT_EQ(compareRaces(map, seed++, steps, &livesLost), steps);
        EXPECT_GT(livesLost, 0);
    }
}
