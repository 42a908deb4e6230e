// The movers and Hurt blocks of an indexed level follow the level's clock
// instead of being visited by every world step. Read or written at any step,
// they must hold what the world step over every block (the level without an
// index) leaves, bit for bit: counters, motion, MoveOnce stops and pulses,
// also from states that only a write can make.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/test_source.h"
#include "world/craftstep.h"
#include "world/modelevel.h"
#include "world/modepieces.h"

namespace {

// What the world step changes in a block.
struct StepState {
    int moving, counter;
    uint32_t pulse;
    bool operator==(const StepState& o) const { return moving == o.moving && counter == o.counter && pulse == o.pulse; }
};
StepState stateOf(const Block& b) {
    const float phase = b.pulsePhase;
    uint32_t bits;
    std::memcpy(&bits, &phase, sizeof bits);
    return {b.moving, b.moveCounter, bits};
}
std::string describe(const StepState& s) {
    float phase;
    std::memcpy(&phase, &s.pulse, sizeof phase);
    return "moving " + std::to_string(s.moving) + " counter " + std::to_string(s.counter) + " pulse " +
           std::to_string(phase);
}

// The same blocks twice: once in a level without an index, whose world step
// visits every block, and once in an indexed one, whose blocks follow its
// clock. A test reads the followed blocks only when it compares them.
class TwoLevels {
public:
    explicit TwoLevels(int count) : count_(count), plain_(new LevelObject[count]), followed_(new LevelObject[count]) {}
    ~TwoLevels() {
        int plainCount = count_, followedCount = count_;
        freeLevel(plain_, plainCount);
        freeLevel(followed_, followedCount);
    }

    // Slot i: kind and a block made by make, in both levels.
    template <typename Make>
    void put(int i, int kind, Make make) {
        for (LevelObject* slots : {plain_, followed_}) {
            slots[i].kind = kind;
            slots[i].block = new Block(Vec3{1000, 0, 1000 * i}, Vec3{1000, 500, 900}, kind, Vec3{1, 1, 1});
            make(*slots[i].block);
        }
    }
    void start() {
        plainLevel.set(LevelView(plain_, count_), false);
        followedLevel.set(LevelView(followed_, count_));
    }
    void steps(int n, double pulseStep = 0.015) {
        const WorldStep step{pulseStep, false};
        for (int s = 0; s < n; ++s) {
            advanceWorld(plainLevel, step);
            advanceWorld(followedLevel, step);
        }
    }
    // Does the same to slot i's block of both levels.
    template <typename Change>
    void change(int i, Change fn) {
        fn(*plain_[i].block);
        fn(*followed_[i].block);
    }
    // Every slot of both levels the same; false at the first that is not.
    bool same(const std::string& when) const {
        for (int i = 0; i < count_; ++i) {
            const StepState a = stateOf(*plain_[i].block), b = stateOf(*followed_[i].block);
            if (!(a == b)) {
                ADD_FAILURE() << when << ", slot " << i << "\n  every block: " << describe(a)
                              << "\n  followed:    " << describe(b);
                return false;
            }
        }
        return true;
    }
    const LevelView plainView() const { return LevelView(plain_, count_); }
    const LevelView followedView() const { return LevelView(followed_, count_); }
    Block& followedBlock(int i) { return *followed_[i].block; }

    ModeLevel plainLevel;
    ModeLevel followedLevel;

private:
    int count_;
    LevelObject* plain_;
    LevelObject* followed_;
};

// Steps between the comparisons: around the ways, cycles and stops of short
// and long periods, and long stretches without a read.
const int Gaps[] = {1, 1, 2, 47, 3, 50, 1, 99, 100, 101, 449, 500, 501, 999, 1500, 4999, 15500, 15501, 31000, 77777};

}  // namespace

TEST(WorldClock, MoverStatesReadAfterAnyNumberOfSteps) {
    struct Mover {
        const char* what;
        int period;
        bool once;
        int moving, counter;
    };
    const Mover movers[] = {
        {"from the start", 1, false, -1, 0},
        {"started by a landing, half way back", 2, false, 1, 150},
        {"the longest period", 31, false, -1, 0},
        {"the longest period, one before the wrap", 31, false, -1, 15499},
        {"at the wrap", 1, false, -1, 500},
        {"beyond a full cycle", 1, false, -1, 700},
        {"stopped beyond a full cycle", 1, false, 0, 700},
        {"stopped just below a full cycle", 1, false, 0, 499},
        {"a counter below 0", 1, false, -1, -75},
        {"the largest counter", 1, false, -1, INT_MAX},
        {"stopped at its rest", 7, false, 0, 0},
        {"MoveOnce from the start", 1, true, -1, 0},
        {"MoveOnce one before its stop", 3, true, -1, 149},
        {"MoveOnce at a stop, started again", 3, true, 1, 150},
        {"MoveOnce on its last way", 1, true, -1, 449},
        {"MoveOnce one before the wrap", 1, true, -1, 499},
        {"MoveOnce at the wrap", 1, true, -1, 500},
        {"MoveOnce below 0", 1, true, -1, -75},
        {"MoveOnce at a multiple below 0", 1, true, -1, -100},
        {"MoveOnce just below 0", 2, true, -1, -1},
        {"MoveOnce at the smallest counter", 1, true, -1, INT_MIN},
        {"MoveOnce with another running value", 2, true, 5, 30},
        // Periods no level file holds: the world step takes them one by one.
        {"a period beyond 31", 40, false, -1, 0},
        {"MoveOnce with a period beyond 31", 40, true, -1, 1999},
    };
    const int n = static_cast<int>(sizeof movers / sizeof movers[0]);
    TwoLevels levels(n);
    for (int i = 0; i < n; ++i) {
        const Mover& m = movers[i];
        levels.put(i, BlockKind::Plain, [&m](Block& b) {
            b.endX = 3000;
            b.endZ = b.z + 5000;
            b.movePeriod = m.period;
            b.flags = BlockFlag::Move | (m.once ? BlockFlag::MoveOnce : 0);
            b.moving = m.moving;
            b.moveCounter = m.counter;
        });
    }
    levels.start();
    int step = 0;
    for (int gap : Gaps) {
        levels.steps(gap);
        step += gap;
        if (!levels.same("after " + std::to_string(step) + " steps")) break;
    }
}

TEST(WorldClock, SwitchesLandingsAndRestartsAtAnyStep) {
    // Slot 0 is a switch whose chain toggles the motion of slots 1 to 4
    // (MoveOnce and plain movers, one with a change); the others are
    // started by a landing, stopped and put back by a restart and by the
    // world's start, between steps that nothing reads.
    TwoLevels levels(7);
    levels.put(0, BlockKind::Plain, [](Block& b) { b.flags = BlockFlag::Touch | BlockFlag::Link | (1 << 11); });
    for (int i = 1; i <= 6; ++i) {
        levels.put(i, i == 3 ? BlockKind::Hurt : BlockKind::Plain, [i](Block& b) {
            b.endX = 3000;
            b.endY = 500 * i;
            b.flags = BlockFlag::Move | (i % 2 ? BlockFlag::MoveOnce : BlockFlag::Start) | BlockFlag::setPeriod(0, i) |
                      (i < 4 ? BlockFlag::Link | ((i + 1) << 11) : 0) | (i == 2 ? BlockFlag::ChangeType : 0) |
                      (i >= 5 ? BlockFlag::Touch : 0);
            setUpMover(b);
        });
    }
    levels.start();
    vt::TestSource source;
    CraftRules plainRules(levels.plainLevel, source), followedRules(levels.followedLevel, source);
    Craft craft;
    auto fire = [&] {
        fireSwitchChain(plainRules, craft, *levels.plainView().block(0));
        fireSwitchChain(followedRules, craft, *levels.followedView().block(0));
    };
    // As a landing on a stopped touch block starts it.
    auto land = [&](int i) {
        levels.change(i, [](Block& b) {
            if (b.moving == 0) {
                b.moving = 1;
                b.moveCounter = 0;
            }
        });
    };
    struct Event {
        int gap;
        const char* what;
    };
    const Event events[] = {{30, "chain"},  {20, "land 5"},  {50, "chain"},  {1, "chain"},    {173, "land 6"},
                            {499, "chain"}, {2, "restart"},  {77, "chain"},  {301, "land 5"}, {1000, "start"},
                            {149, "chain"}, {3001, "chain"}, {5, "restart"}, {12345, "chain"}};
    int step = 0;
    for (const Event& e : events) {
        levels.steps(e.gap);
        step += e.gap;
        const std::string what = e.what;
        if (what == "chain") fire();
        else if (what == "land 5") land(5);
        else if (what == "land 6") land(6);
        else if (what == "restart") {
            restoreBlocksForRestart(levels.plainView());
            restoreBlocksForRestart(levels.followedView());
        } else {
            startWorld(levels.plainLevel);
            startWorld(levels.followedLevel);
        }
        levels.steps(e.gap / 2);
        step += e.gap / 2;
        if (!levels.same(what + " at step " + std::to_string(step))) break;
    }
}

TEST(WorldClock, PulsesForEveryStepSizeAndStartingPhase) {
    struct Pulse {
        const char* what;
        double step;
        float phase;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Pulse pulses[] = {
        {"the single-player step", 0.015, 0.0f},
        {"the two-player step", 0.007, 0.0f},
        {"a step that ends a cycle on 2 exactly", 0.5, 0.0f},
        {"above 2: reset next", 0.015, 2.001f},
        {"minus 0", 0.015, -0.0f},
        {"off the cycle", 0.015, 1.0f},
        {"huge", 0.015, 1e30f},
        {"so far below 0 that the step leaves it", 0.015, -1e30f},
        {"not a number", 0.015, nan},
        {"a step too small to come round within the cycle limit", 1e-5, 0.0f},
        {"a step below 0", -0.01, 0.5f},
    };
    for (const Pulse& p : pulses) {
        SCOPED_TRACE(p.what);
        TwoLevels levels(2);
        levels.put(0, BlockKind::Hurt, [&p](Block& b) { b.pulsePhase = p.phase; });
        // A Hurt mover: both follow the clock.
        levels.put(1, BlockKind::Hurt, [&p](Block& b) {
            b.pulsePhase = p.phase;
            b.endX = 1;
            b.movePeriod = 1;
        });
        levels.start();
        int step = 0;
        for (int gap : Gaps) {
            levels.steps(gap, p.step);
            step += gap;
            if (!levels.same("after " + std::to_string(step) + " steps")) break;
        }
    }
}

TEST(WorldClock, PulseStepChangesAndWritesCountFromTheirStep) {
    TwoLevels levels(3);
    for (int i = 0; i < 3; ++i) levels.put(i, BlockKind::Hurt, [](Block&) {});
    levels.start();
    struct Leg {
        int steps;
        double pulseStep;
        int written;  // slot whose phase is written after the leg, or -1
        float phase;
    };
    const Leg legs[] = {{500, 0.015, -1, 0},    {333, 0.007, 1, 1.25f}, {1, 0.007, -1, 0},
                        {1000, 0.015, 2, 3.0f}, {7, 0.5, -1, 0},        {4000, 0.015, 0, 0.0f}};
    int step = 0;
    for (const Leg& leg : legs) {
        levels.steps(leg.steps, leg.pulseStep);
        step += leg.steps;
        if (leg.written >= 0) {
            const float phase = leg.phase;
            levels.change(leg.written, [phase](Block& b) { b.pulsePhase = phase; });
        }
        // Only slot 0 is read between the legs: the others stay behind.
        levels.steps(13, leg.pulseStep);
        step += 13;
        const float a = levels.plainView().block(0)->pulsePhase, b = levels.followedBlock(0).pulsePhase;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "slot 0 at step " << step;
    }
    levels.same("at the end");
}

TEST(WorldClock, BlocksKeepTheirStateWhenTheLevelIsSetAgainOrGone) {
    auto mover = [](Block& b) {
        b.endX = 2000;
        b.movePeriod = 2;
        b.flags = BlockFlag::Move | BlockFlag::Start;
    };
    TwoLevels levels(2);
    levels.put(0, BlockKind::Hurt, mover);
    levels.put(1, BlockKind::Plain, mover);
    levels.start();
    levels.steps(123);
    // Set again (a sort, a reload of the same slots): they go on.
    levels.followedLevel.set(levels.followedView());
    levels.steps(456);
    ASSERT_TRUE(levels.same("after the level was set again"));

    // A copy taken behind the clock, as the halo drawing takes one, reads as
    // the block.
    levels.steps(77);
    const Block copy = levels.followedBlock(0);
    EXPECT_TRUE(stateOf(copy) == stateOf(levels.followedBlock(0)));

    // The level set to another view: no step reaches these blocks any more.
    levels.followedLevel.set(LevelView());
    levels.plainLevel.set(LevelView(), false);
    levels.steps(1000);
    ASSERT_TRUE(levels.same("after the level left them"));

    // A mode level gone before its blocks: they stay where they were.
    int count = 1;
    LevelObject* slots = new LevelObject[count];
    slots[0].kind = BlockKind::Hurt;
    slots[0].block = new Block(Vec3{0, 0, 0}, Vec3{1000, 500, 1000}, BlockKind::Hurt, Vec3{1, 1, 1});
    mover(*slots[0].block);
    StepState before{};
    {
        ModeLevel level;
        level.set(LevelView(slots, count));
        for (int i = 0; i < 300; ++i) advanceWorld(level);
        Block reference = *slots[0].block;
        before = stateOf(reference);
    }
    EXPECT_TRUE(stateOf(*slots[0].block) == before);
    EXPECT_EQ(before.counter, 300);
    freeLevel(slots, count);
}
