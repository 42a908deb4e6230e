// The start of every shipped two-player map: both players hold Forward and
// nothing else for three seconds, and both are still in the game: nobody has
// fallen, crashed or burnt up, and a craft in the air then comes down on a
// block without losing a life. A map that asks for more at once (a jump, or
// steering onto a lane) says so in its description with a line "At once:
// <what>", and its plan does that before the point where Forward alone goes
// wrong.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "support/events.h"
#include "support/plan_driver.h"
#include "support/testdir.h"
#include "twoplayer/castlem.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/racem.h"

namespace {

const std::string MapSource = std::string(VANTREL_SOURCE_DIR) + "/tools/maps/";

// What each shipped two-player map asks for in its first seconds: nothing
// (Forward alone keeps both players going), "jump" or "steer".
struct StartCase {
    const char* map;
    const char* atOnce;
};
const StartCase ShippedMaps[] = {
    {"ca-bridges.slv", ""},      {"ca-coals.slv", ""},         {"ca-ferries.slv", ""},
    {"ra-ferries.slv", "steer"}, {"ra-sky-jumps.slv", "jump"}, {"ra-switchyard.slv", "steer"},
    {"ra-twin-lanes.slv", ""},
};

const int HoldMs = 3000;
// A craft still in the air after HoldMs is followed this much longer: a fall
// ends in a death well within it at every gravity.
const int LandingMs = 3000;

// How one craft fared with Forward held.
struct Fate {
    bool kept = true;      // no life lost by the time it stood on a block after HoldMs
    bool decided = false;  // it stood on a block after HoldMs, or lost a life
    int travelled = 0;     // the farthest along its own direction during the hold
    // The first step that left the ground or cost a life, and the craft's z
    // before it as the map's plan counts z; -1 when none did.
    int troubleStep = -1;
    int troubleZ = 0;
};

struct Selection : ModeSelM {
    void enter() override {}
};

class TwoPlayerStarts : public DataDirTest {
protected:
    vt::StandInScreens standIns;
    Selection selection;
    RaceM race;
    CastleM castle;

    void SetUp() override {
        DataDirTest::SetUp();
        setDefaultSettings();
        settings[SetSounds] = 0;
        screens[ScreenModeSelM] = &selection;
        screens[ScreenRaceM] = &race;
        screens[ScreenCastleM] = &castle;
        selection.scanRaceMaps();
        selection.scanCastleMaps();
    }

    static void writeGravity(int gravity) {
        const std::string g = std::to_string(gravity);
        vt::writeFile(MultiplayerIniFile, "[CASTLE-ATTACK]\nlives = 5\npowerups = 1\ngravity = " + g +
                                              "\n\n[RACE]\nlives = 3\ngravity = " + g + "\n\n");
    }
    static int indexOf(char** names, int count, const std::string& name) {
        for (int i = 0; i < count; ++i)
            if (name == names[i]) return i;
        return -1;
    }
    static void holdForward(Gamestate& mode) {
        for (int set : {1, 2}) {
            SDL_Event e = vt::keyEvent(true, vt::planKey(set, "forward"));
            mode.handleEvent(e, e.key.keysym);
        }
    }

    // Steps a mode with Forward held for both crafts; lost(i) tells whether
    // craft i has lost a life, planZ(i) its z as the plan counts it.
    template <typename Step, typename Lost, typename PlanZ>
    static void drive(Craft* crafts[2], Step step, Lost lost, PlanZ planZ, Fate fates[2]) {
        const int startZ[2] = {planZ(0), planZ(1)};
        int stepNo = 0;
        for (int ms = 0; ms < HoldMs + LandingMs; ms += 22, ++stepNo) {
            const int before[2] = {planZ(0), planZ(1)};
            step();
            for (int i = 0; i < 2; ++i) {
                Fate& f = fates[i];
                const bool down = lost(i);
                if (f.troubleStep < 0 && (down || crafts[i]->contactType == -1)) {
                    f.troubleStep = stepNo;
                    f.troubleZ = before[i];
                }
                if (ms < HoldMs) f.travelled = std::max(f.travelled, planZ(i) - startZ[i]);
                if (f.decided) continue;
                if (down) f.kept = false;
                f.decided = down || (ms + 22 >= HoldMs && crafts[i]->contactType != -1);
            }
            if (fates[0].decided && fates[1].decided) break;
        }
    }

    // Both players of a race map hold Forward; 0 is Player 2 (craftA).
    void driveRace(const std::string& map, Fate fates[2]) {
        selection.cursor = indexOf(selection.raceMaps, selection.raceMapCount, map);
        ASSERT_GE(selection.cursor, 0) << map << " is not in the race list";
        currentScreen = &race;
        race.enter();
        ASSERT_TRUE(race.hasLevel());
        holdForward(race);
        Craft* crafts[2] = {&race.craftA, &race.craftB};
        const int lives = race.raceLives;
        drive(
            crafts, [this] { race.update(22); }, [&](int i) { return crafts[i]->race().lives < lives; },
            [&](int i) { return crafts[i]->z; }, fates);
    }

    // Both players of a castle map hold Forward, each from its own castle;
    // craftB's z is counted back from the far end, as its plan sees it.
    void driveCastle(const std::string& map, Fate fates[2]) {
        selection.cursor = indexOf(selection.castleMaps, selection.castleMapCount, map);
        ASSERT_GE(selection.cursor, 0) << map << " is not in the castle list";
        currentScreen = &castle;
        castle.enter();
        ASSERT_TRUE(castle.hasLevel());
        holdForward(castle);
        Craft* crafts[2] = {&castle.craftA, &castle.craftB};
        const Block& near = *castle.levelObjects[0]->block;
        const Block& far = *castle.levelObjects[castle.farthestIndex]->block;
        const int ends = near.z + far.z + far.sizeZ;
        drive(
            crafts, [this] { castle.update(22); }, [&](int i) { return crafts[i]->castle().deaths > 0; },
            [&](int i) { return i == 0 ? crafts[i]->z : ends - crafts[i]->z; }, fates);
    }
};

// The description's comment lines of a map.
std::vector<std::string> descriptionComments(const std::string& stem) {
    std::vector<std::string> lines;
    const std::string text = vt::readFile(MapSource + stem + ".txt");
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text[at] == '#') lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

bool doesWhatTheMapAsks(const vt::PlanAction& a, const std::string& atOnce) {
    if (atOnce == "jump") return a.what == "jump";
    return a.what == "steer" || a.what == "keep";
}

TEST_F(TwoPlayerStarts, TheTableNamesEveryShippedMap) {
    std::set<std::string> shipped, listed;
    for (int i = 0; i < selection.raceMapCount; ++i) shipped.insert(selection.raceMaps[i]);
    for (int i = 0; i < selection.castleMapCount; ++i) shipped.insert(selection.castleMaps[i]);
    for (const StartCase& c : ShippedMaps) listed.insert(c.map);
    EXPECT_EQ(shipped, listed);
}

TEST_F(TwoPlayerStarts, ForwardAloneKeepsBothPlayersGoingOrTheMapSaysWhatToDo) {
    for (int gravity : {5, 8, 10}) {
        writeGravity(gravity);
        for (const StartCase& c : ShippedMaps) {
            const std::string map = c.map, atOnce = c.atOnce;
            const std::string stem = map.substr(0, map.size() - 4);
            SCOPED_TRACE(map + " at gravity " + std::to_string(gravity));
            Fate fates[2];
            if (map.rfind("ca-", 0) == 0) driveCastle(map, fates);
            else driveRace(map, fates);
            if (HasFatalFailure()) return;
            const char* who[2] = {"Player 2", "Player 1"};
            for (int i = 0; i < 2; ++i) EXPECT_GE(fates[i].travelled, 20000) << who[i] << " hardly moved";
            if (atOnce.empty()) {
                for (int i = 0; i < 2; ++i)
                    EXPECT_TRUE(fates[i].kept)
                        << who[i] << " is out of the game; its trouble began at z " << fates[i].troubleZ;
                continue;
            }
            // The map asks for something at once: it must be so, the
            // description must say it, and the plan must do it in time.
            EXPECT_FALSE(fates[0].kept && fates[1].kept) << "Forward alone is enough: nothing is asked at once";
            const std::vector<std::string> comments = descriptionComments(stem);
            EXPECT_TRUE(std::any_of(comments.begin(), comments.end(),
                                    [&](const std::string& l) { return l.rfind("# At once: " + atOnce, 0) == 0; }))
                << "the description does not say \"At once: " << atOnce << "\"";
            std::vector<vt::PlanAction> plan;
            std::string error;
            ASSERT_TRUE(vt::readPlan(MapSource + stem + ".plan", plan, nullptr, &error)) << error;
            const auto first = std::find_if(plan.begin(), plan.end(),
                                            [&](const vt::PlanAction& a) { return doesWhatTheMapAsks(a, atOnce); });
            ASSERT_NE(first, plan.end()) << "the plan does not " << atOnce;
            for (int i = 0; i < 2; ++i) {
                const Fate& f = fates[i];
                if (f.troubleStep < 0) continue;
                // A plan action waits for a step or for a z.
                EXPECT_LT(first->at, first->byStep ? f.troubleStep : f.troubleZ)
                    << "the plan's " << first->what << " comes too late";
            }
        }
    }
}

}  // namespace
