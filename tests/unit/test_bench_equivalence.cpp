// The contact scan and the world step start at the first slot that can
// matter (the level index). A scripted run must give the same craft, step for
// step, as the full walks over every slot, which the game takes for a level
// without an index: the shipped maps with their input scripts, and long
// generated levels full of overlapping blocks, walls, movers reaching back
// and ahead, touch movers and switch chains, driven by random keys.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/timeattack_rules.h"
#include "support/testdir.h"
#include "world/craftstep.h"
#include "world/level.h"

namespace {

// ------------------------------------------------------------ a run

// Everything a step leaves behind that the two walks could differ in.
struct Snapshot {
    int32_t values[24];
    uint64_t blocks;
    bool operator==(const Snapshot& o) const {
        return std::memcmp(values, o.values, sizeof values) == 0 && blocks == o.blocks;
    }
};

// The time attack's rules with the restart counted.
class CountedRestarts : public TimeAttackRules {
public:
    using TimeAttackRules::TimeAttackRules;
    int restarts = 0;
    void restart(Craft& craft) override {
        ++restarts;
        timeAttackRestartCraft(craft, level.view());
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

    explicit Run(bool withIndex) : indexed(withIndex) {
        rules.keys = craftKeySet(settings, 2);
    }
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

    Snapshot snapshot() const {
        Snapshot s;
        const Craft& c = craft;
        const int32_t last = c.lastBlock ? static_cast<int32_t>(c.lastBlock - slots) : -1;
        const int32_t v[24] = {c.x, c.y, c.z, c.prevX, c.prevY, c.prevZ, c.f_speed, c.s_speed,
                               c.v_speed, c.contactType, c.prevContactType, c.health, last,
                               c.camera.eye.x, c.camera.eye.y, c.camera.eye.z, c.camera.up.y,
                               c.timeAttack().timerState, tick, rules.restarts, c.modeSlot1,
                               static_cast<int32_t>(c.camera.fov * 1000), 0, 0};
        std::memcpy(s.values, v, sizeof v);
        uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](uint32_t x) { h = (h ^ x) * 1099511628211ULL; };
        for (int i = 0; i < count; ++i) {
            const Block& b = *slots[i].block;
            const float phase = b.pulsePhase;
            uint32_t pulse;
            std::memcpy(&pulse, &phase, sizeof pulse);
            mix(static_cast<uint32_t>(b.moving));
            mix(static_cast<uint32_t>(b.moveCounter));
            mix(static_cast<uint32_t>(b.changeTimer));
            mix(static_cast<uint32_t>(b.changedType));
            mix(pulse);
        }
        s.blocks = h;
        return s;
    }
};

std::string describe(const Snapshot& s) {
    std::string out;
    for (int v : s.values) out += std::to_string(v) + " ";
    return out + "blocks " + std::to_string(s.blocks);
}

// The key changes of a run: at step, key down or up.
using Script = std::vector<vt::ScriptEvent>;

// Runs both walks side by side through the script for steps steps. Returns
// the number of steps compared (stops at the first difference).
int compareRuns(const std::string& level, const Script& script, int steps, int* restartsSeen = nullptr) {
    Run full(false), indexed(true);
    EXPECT_TRUE(full.load(level)) << level;
    EXPECT_TRUE(indexed.load(level)) << level;
    if (::testing::Test::HasFailure()) return 0;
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
        Snapshot a = full.snapshot(), b = indexed.snapshot();
        if (!(a == b)) {
            ADD_FAILURE() << level << ": step " << step << " differs\n  full:    " << describe(a)
                          << "\n  indexed: " << describe(b);
            return step;
        }
    }
    if (restartsSeen) *restartsSeen = full.rules.restarts;
    return steps;
}

// ------------------------------------------------------- the levels

uint32_t lcg(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}
int pick(uint32_t& seed, int lo, int hi) { return lo + static_cast<int>(lcg(seed) % static_cast<uint32_t>(hi - lo + 1)); }

// A long, busy course: a wide lane with low plates on it (several blocks
// under the craft at once), side walls it is pushed by, sliding plates that
// move along z ahead and back, touch movers, touch + link switches that
// change and start blocks further on, Hurt, Heal, Ice, Speed, Slow, Jump and
// Crazy strips, and a few gaps.
std::string writeBusyLevel(const std::string& path, int count, uint32_t seed) {
    std::vector<LevelObject> slots(static_cast<size_t>(count));
    int n = 0;
    auto add = [&](int kind, int x, int y, int z, int sx, int sy, int sz) -> Block* {
        if (n >= count) return nullptr;
        LevelObject& s = slots[static_cast<size_t>(n++)];
        s.kind = kind;
        s.block = new Block(Vec3{x, y, z}, Vec3{sx, sy, sz}, kind, Vec3{1, 1, 1});
        return s.block;
    };
    const int kinds[] = {BlockKind::Plain, BlockKind::Speed, BlockKind::Slow,  BlockKind::Left,
                         BlockKind::Right, BlockKind::Hurt,  BlockKind::Ice,   BlockKind::Crazy,
                         BlockKind::Heal,  BlockKind::Jump,  BlockKind::NoJump};
    for (int j = 0; n < count; ++j) {
        const int z = j * 1500;
        const bool gap = j > 10 && pick(seed, 0, 40) == 0;
        if (!gap) add(pick(seed, 0, 3) == 0 ? kinds[pick(seed, 0, 10)] : BlockKind::Plain, 3000, 0, z, 6000, 500, 1500);
        if (pick(seed, 0, 2) == 0) add(kinds[pick(seed, 0, 10)], pick(seed, -1500, 2500), pick(seed, 5, 60),
                                       z + pick(seed, 0, 1200), pick(seed, 400, 2500), 300, pick(seed, 300, 2000));
        if (pick(seed, 0, 3) == 0) add(BlockKind::Plain, 3800, 1500, z, 800, 2500, 1500);   // wall, +x side
        if (pick(seed, 0, 3) == 0) add(BlockKind::Plain, -3000, 1500, z, 800, 2500, 1500);  // wall, -x side
        if (pick(seed, 0, 5) == 0) {
            // A plate sliding along z, ahead or back, on the lane.
            Block* b = add(BlockKind::Plain, pick(seed, 0, 2500), pick(seed, 10, 40), z, 1500, 300, 1200);
            if (b) {
                b->endX = b->x + pick(seed, -1000, 1000) + 1;
                b->endY = b->y;
                b->endZ = z + pick(seed, -6000, 6000);
                b->flags = BlockFlag::Move | (pick(seed, 1, 3) << BlockFlag::PeriodShift) |
                           (pick(seed, 0, 1) ? BlockFlag::Start : BlockFlag::Touch) |
                           (pick(seed, 0, 4) == 0 ? BlockFlag::MoveOnce : 0);
            }
        }
        if (pick(seed, 0, 7) == 0 && n + 12 < count) {
            // A touch switch on the lane whose chain reaches a few slots on.
            Block* b = add(BlockKind::Plain, 2000, 20, z + 300, 2000, 300, 600);
            if (b) {
                int target = n + pick(seed, 1, 10);
                b->flags = BlockFlag::Touch | BlockFlag::Link | (target << BlockFlag::LinkIndexShift);
            }
        }
    }
    // Switch targets: some change, some link on.
    uint32_t s2 = seed;
    for (int i = 0; i < count; ++i) {
        Block& b = *slots[static_cast<size_t>(i)].block;
        if (BlockFlag::has(b.flags, BlockFlag::Link)) continue;
        if (pick(s2, 0, 6) == 0) b.flags |= BlockFlag::ChangeType | (pick(s2, 0, 7) << BlockFlag::ChangeTargetShift);
        if (pick(s2, 0, 12) == 0 && i + 3 < count)
            b.flags |= BlockFlag::Link | ((i + pick(s2, 1, 3)) << BlockFlag::LinkIndexShift);
    }
    LevelView view(slots.data(), count);
    sortLevelByZ(view);
    MedalTimes medals;
    EXPECT_TRUE(writeLevelFile(path.c_str(), view, medals));
    return path;
}

// Random keys: Forward held most of the time, steering, jumps, braking.
Script randomKeys(uint32_t seed, int steps) {
    Script script;
    const int keys[] = {settings[SetForward2], settings[SetBackward2], settings[SetLeft2], settings[SetRight2],
                        settings[SetJump2]};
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

TEST_F(WalkEquivalence, LongBusyLevelsDrivenByRandomKeys) {
    const struct {
        int blocks;
        uint32_t seed;
    } cases[] = {{600, 1}, {2000, 2}, {2000, 3}, {4000, 4}, {8000, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << " blocks, seed " << c.seed);
        const std::string path = "busy-" + std::to_string(c.seed) + ".slv";
        writeBusyLevel(path, c.blocks, c.seed * 7919u);
        int restarts = 0;
        const int steps = 6000;
        EXPECT_EQ(compareRuns(path, randomKeys(c.seed, steps), steps, &restarts), steps);
        // The runs went through deaths and restarts too.
        EXPECT_GT(restarts, 0);
    }
}
