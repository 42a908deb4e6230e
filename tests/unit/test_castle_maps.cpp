// The shipped castle maps: built from their descriptions, with castles at
// both ends, movers, switches and power-ups, and played: both players drive
// the map's plan at once, each from its own castle into the other's, at the
// lightest, the default and the heaviest gravity, without a death.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "support/events.h"
#include "support/plan_driver.h"
#include "support/testdir.h"
#include "twoplayer/castlem.h"
#include "twoplayer/modeselm.h"

namespace {

const std::string MapSource = std::string(VANTREL_SOURCE_DIR) + "/tools/maps/";

struct Selection : ModeSelM {
    void enter() override {}
};

std::string iniWithGravity(int gravity) {
    return "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = " + std::to_string(gravity) +
           "\n\n[RACE]\nlives = 3\ngravity = 8\n\n";
}

class ShippedCastleMaps : public DataDirTest {
protected:
    vt::StandInScreens standIns;
    Selection selection;
    CastleM castle;
    void SetUp() override {
        DataDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
        screens[ScreenModeSelM] = &selection;
        screens[ScreenCastleM] = &castle;
        selection.scanCastleMaps();
        vt::writeFile(MultiplayerIniFile, iniWithGravity(8));
    }
    bool start(int map) {
        selection.cursor = map;
        currentScreen = &castle;
        castle.enter();
        return castle.hasLevel();
    }
    std::string name(int map) const { return selection.castleMaps[map]; }
    std::string stem(int map) const { return name(map).substr(0, name(map).size() - 4); }
    void send(int set, bool down, const std::string& word) { press(castle, set, down, word); }
    static void press(CastleM& mode, int set, bool down, const std::string& word) {
        SDL_Event e = vt::keyEvent(down, vt::planKey(set, word));
        mode.handleEvent(e, e.key.keysym);
    }
};

// craftB as it sees the map: turned back about the map's middle, so that its
// plan reads like craftA's.
Craft seenFromItsCastle(const Craft& b, const CastleM& castle) {
    const Block& start = *castle.levelObjects[0]->block;
    const Block& far = *castle.levelObjects[castle.farthestIndex]->block;
    const long long m = start.x - start.sizeX / 2;
    const long long ends = static_cast<long long>(start.z) + far.z + far.sizeZ;
    Craft c;
    c.x = static_cast<int>(2 * m - b.x);
    c.z = static_cast<int>(ends - b.z);
    c.f_speed = b.f_speed;
    return c;
}

TEST_F(ShippedCastleMaps, AreBuiltFromTheirDescriptions) {
    ASSERT_GE(selection.castleMapCount, 3);
    std::string folder = "/tmp/vantrel-castle-check-XXXXXX";
    ASSERT_NE(mkdtemp(&folder[0]), nullptr);
    ASSERT_EQ(vt::run("cp '" + MapSource + "'ca-*.txt '" + folder + "/' && python3 '" +
                      std::string(VANTREL_SOURCE_DIR) + "/tools/levelbuilder.py' --dir '" + folder + "' > /dev/null"),
              0);
    for (int i = 0; i < selection.castleMapCount; ++i) {
        const std::string built = vt::readFile(folder + "/" + name(i));
        EXPECT_FALSE(built.empty()) << name(i) << " has no description";
        EXPECT_EQ(built, vt::readFile("maps/" + name(i))) << name(i) << " is stale";
    }
    vt::run("rm -rf '" + folder + "'");
}

TEST_F(ShippedCastleMaps, HaveTheirCastlesAtTheEndsMoversSwitchesAndPowerups) {
    for (int i = 0; i < selection.castleMapCount; ++i) {
        SCOPED_TRACE(name(i));
        ASSERT_TRUE(start(i));
        const int last = castle.slotCount() - 1;
        // Each player starts on its own castle, and the enemy castle's health
        // stands over the other end.
        EXPECT_EQ(castle.castleOfA, 0);
        EXPECT_EQ(castle.castleOfB, last);
        EXPECT_EQ(castle.farthestIndex, last);
        int movers = 0, switches = 0, items = 0;
        for (int k = 0; k < castle.objectCount; ++k) {
            const Block& b = *castle.levelObjects[k]->block;
            movers += b.movePeriod != 0 ? 1 : 0;
            switches += BlockFlag::has(b.flags, BlockFlag::Touch) && BlockFlag::has(b.flags, BlockFlag::Link) ? 1 : 0;
            items += b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::PowerupItem) ? 1 : 0;
        }
        EXPECT_GE(movers, 2);
        EXPECT_GE(switches, 1);
        EXPECT_GE(items, 3);
    }
}

TEST_F(ShippedCastleMaps, BothPlayersDriveIntoTheEnemyCastleAtEveryGravity) {
    const char* only = std::getenv("VANTREL_MAP");
    const bool trace = std::getenv("VANTREL_TRACE") != nullptr;
    for (int gravity : {5, 8, 10}) {
        vt::writeFile(MultiplayerIniFile, iniWithGravity(gravity));
        for (int i = 0; i < selection.castleMapCount; ++i) {
            if (only && name(i).find(only) == std::string::npos) continue;
            SCOPED_TRACE(name(i) + " at gravity " + std::to_string(gravity));
            std::vector<vt::PlanAction> plan;
            std::string error;
            ASSERT_TRUE(vt::readPlan(MapSource + stem(i) + ".plan", plan, nullptr, &error)) << error;
            ASSERT_TRUE(start(i));
            ASSERT_EQ(castle.gravity, gravity);
            Craft& a = castle.craftA;
            Craft& b = castle.craftB;
            vt::PlanDriver player2(plan, [this](int, bool down, const std::string& w) { send(1, down, w); });
            vt::PlanDriver player1(plan, [this](int, bool down, const std::string& w) { send(2, down, w); });
            int step = 0;
            for (; step < 4000; ++step) {
                const bool aDone = b.castle().castleHealth < 5, bDone = a.castle().castleHealth < 5;
                if (!aDone) player2.beforeUpdate(step, a);
                if (!bDone) player1.beforeUpdate(step, seenFromItsCastle(b, castle));
                castle.update(22);
                if (trace)
                    std::printf("%4d A z %6d x %5d y %5d f %3d c %2d hp %3d | B z %6d x %5d y %5d f %3d c %2d hp %3d\n",
                                step, a.z, a.x, a.y, a.f_speed, a.contactType, a.health, b.z, b.x, b.y, b.f_speed,
                                b.contactType, b.health);
                if (a.castle().deaths > 0 || b.castle().deaths > 0) break;
                if (b.castle().castleHealth < 5 && a.castle().castleHealth < 5) break;
            }
            EXPECT_EQ(a.castle().deaths, 0) << "Player 2 died by step " << step;
            EXPECT_EQ(b.castle().deaths, 0) << "Player 1 died by step " << step;
            EXPECT_EQ(b.castle().castleHealth, 4) << "Player 2 did not reach Player 1's castle";
            EXPECT_EQ(a.castle().castleHealth, 4) << "Player 1 did not reach Player 2's castle";
        }
    }
}

// What a step of a match leaves that the two walks could differ in: both
// crafts, their power-ups and castles, and every slot's mover, change and
// item state.
std::vector<long long> matchState(const CastleM& m) {
    std::vector<long long> v;
    for (const Craft* c : {&m.craftA, &m.craftB}) {
        const ConstCastleSlots s = c->castle();
        v.insert(v.end(), {c->x, c->y, c->z, c->f_speed, c->s_speed, c->v_speed, c->contactType, c->prevContactType,
                           c->health, s.heldPowerup, s.activePowerup, s.shieldTimer, s.pushTimer, s.deaths,
                           s.castleHealth, s.powerupsUsed, c->mine.x, c->mine.y, c->mine.z});
    }
    v.push_back(m.itemAngle);
    for (int i = 0; i < m.slotCount(); ++i) {
        const Block& b = *m.levelObjects[i]->block;
        v.insert(v.end(), {b.moving, b.moveCounter, b.changeTimer, b.changedType, m.levelObjects[i]->itemTimer});
    }
    return v;
}

TEST_F(ShippedCastleMaps, TheIndexedScansGoAsScansOfTheWholeMap) {
    // The same match twice, once with walks over every slot, each player
    // driving its plan into the other castle and using what it picks up:
    // both crafts and the whole world must be the same after every step.
    int used = 0;  // power-ups used in all matches
    for (int i = 0; i < selection.castleMapCount; ++i) {
        SCOPED_TRACE(name(i));
        CastleM whole;
        std::vector<vt::PlanAction> plan;
        ASSERT_TRUE(vt::readPlan(MapSource + stem(i) + ".plan", plan));
        ASSERT_TRUE(start(i));
        screens[ScreenCastleM] = &whole;
        whole.enter();
        screens[ScreenCastleM] = &castle;
        whole.modeLevel.set(LevelView(whole.levelObjects, whole.slotCount()), false);
        CastleM* runs[2] = {&castle, &whole};
        vt::PlanDriver drivers[4] = {{plan, [&](int, bool down, const std::string& w) { press(castle, 1, down, w); }},
                                     {plan, [&](int, bool down, const std::string& w) { press(castle, 2, down, w); }},
                                     {plan, [&](int, bool down, const std::string& w) { press(whole, 1, down, w); }},
                                     {plan, [&](int, bool down, const std::string& w) { press(whole, 2, down, w); }}};
        int step = 0;
        for (; step < 4000; ++step) {
            for (int r = 0; r < 2; ++r) {
                CastleM& run = *runs[r];
                // Both runs draw the same power-ups.
                std::srand(static_cast<unsigned>(step) + 1);
                drivers[2 * r].beforeUpdate(step, run.craftA);
                drivers[2 * r + 1].beforeUpdate(step, seenFromItsCastle(run.craftB, run));
                // Every held power-up is used a while after it was taken.
                if (step % 40 == 20) {
                    for (int set : {SetUse1, SetUse2}) {
                        SDL_Event e = vt::keyEvent(true, settings[set]);
                        run.handleEvent(e, e.key.keysym);
                        e = vt::keyEvent(false, settings[set]);
                        run.handleEvent(e, e.key.keysym);
                    }
                }
                run.update(22);
            }
            ASSERT_EQ(matchState(castle), matchState(whole)) << "differs at step " << step;
            if (castle.craftA.castle().castleHealth < 5 && castle.craftB.castle().castleHealth < 5) break;
        }
        // Both players went into the enemy castle.
        EXPECT_LT(step, 4000);
        used += castle.craftA.castle().powerupsUsed + castle.craftB.castle().powerupsUsed;
    }
    EXPECT_GT(used, 0);
}

TEST_F(ShippedCastleMaps, TheFirstMapLeadsStraightFromCastleToCastle) {
    // The end-to-end run: Player 2 holds Forward and nothing else, Player 1
    // waits in its castle.
    ASSERT_TRUE(start(0));
    send(1, true, "forward");
    int step = 0;
    for (; step < 2000 && castle.craftB.castle().castleHealth == 5; ++step) {
        castle.update(22);
        ASSERT_EQ(castle.craftA.castle().deaths, 0) << "at z " << castle.craftA.z;
    }
    EXPECT_EQ(castle.craftB.castle().castleHealth, 4);
    EXPECT_EQ(castle.craftB.castle().deaths, 0);
}

}  // namespace
