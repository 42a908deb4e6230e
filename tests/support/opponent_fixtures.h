// Small levels built in code for the opponents' tests, and a test base that
// gives the opponents a tick source and a sound hook of its own and clears
// them before and after each test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "engine/settings.h"
#include "singleplayer/opponents.h"
#include "singleplayer/rival_route.h"
#include "support/test_source.h"
#include "support/testdir.h"
#include "world/level.h"
#include "world/modelevel.h"

namespace vt {

// One block: kind, its +x face x, its top y, its near edge z, and its sizes.
struct SlotSpec {
    int kind;
    int x, y, z;
    int sizeX, sizeY, sizeZ;
};

// A level of plain slots in the order given (the tests give them in
// ascending z), with its mode level set.
class SlotLevel {
public:
    SlotLevel(std::initializer_list<SlotSpec> specs) {
        count = static_cast<int>(specs.size());
        slots = new LevelObject[count];
        int i = 0;
        for (const SlotSpec& s : specs) {
            slots[i].kind = s.kind;
            slots[i].block = new Block(Vec3{s.x, s.y, s.z}, Vec3{s.sizeX, s.sizeY, s.sizeZ}, s.kind, Vec3{1, 1, 1});
            ++i;
        }
        level.set(view());
    }
    ~SlotLevel() { freeLevel(slots, count); }
    SlotLevel(const SlotLevel&) = delete;
    SlotLevel& operator=(const SlotLevel&) = delete;

    LevelView view() const { return LevelView(slots, count); }
    Block& block(int i) { return *slots[i].block; }
    LevelObject* slot(int i) { return &slots[i]; }

    LevelObject* slots = nullptr;
    int count = 0;
    ModeLevel level;
};

// The sounds the opponents reported, in order.
class HeardSounds : public OpponentSounds {
public:
    struct Sound {
        int sound, channel;
        bool operator==(const Sound& o) const { return sound == o.sound && channel == o.channel; }
        friend std::ostream& operator<<(std::ostream& out, const Sound& s) {
            return out << "sound " << s.sound << " on channel " << s.channel;
        }
    };
    std::vector<Sound> heard;
    void sound(int sound, int channel) override { heard.push_back({sound, channel}); }
    // How many times the sound was reported.
    int count(int sound) const {
        return static_cast<int>(
            std::count_if(heard.begin(), heard.end(), [sound](const Sound& s) { return s.sound == sound; }));
    }
    void clear() { heard.clear(); }
};

// A fresh working folder, the opponents cleared, the default settings with
// sound off, the opponents' ticks and random numbers from source and their
// sounds into sounds.
class OpponentTest : public EmptyDirTest {
protected:
    TestSource source;
    HeardSounds sounds;
    void SetUp() override {
        EmptyDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
        setOpponentSource(&source);
        setOpponentSounds(&sounds);
        clearOpponents();
    }
    void TearDown() override {
        clearOpponents();
        setOpponentSource(nullptr);
        setOpponentSounds(nullptr);
        EmptyDirTest::TearDown();
    }
    static void clearOpponents() {
        resetOpponents();
        releaseBall();
        rivalBlockIndex = bonusBlockIndex = -1;
        jumpReach = steerReachLeft = steerReachRight = 0;
    }
    // A computer craft key of key set 1 (SetForward1 .. SetJump1).
    static bool held(const Craft& c, int setting) { return c.keyHeld(settings[setting]); }
};

}  // namespace vt
