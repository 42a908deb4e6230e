// The shipped levels run through the real screens, a step at a time: a
// time-attack map started from the map list (in frames of 7 ms), a campaign
// level from the level list (in frames of 22 ms). Their plans and input scripts lie in tools/maps/ (see
// gl/plan_run.h); the tests play the scripts, tools/plan_scripts.cpp writes
// them from the plans.
#pragma once
#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/gamestate.h"
#include "gl/plan_run.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/levelend.h"
#include "singleplayer/opponents.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "support/events.h"
#include "support/test_source.h"
#include "world/level.h"

namespace vt {
// The readable map descriptions, plans and scripts.
const std::string MapSource = std::string(VANTREL_SOURCE_DIR) + "/tools/maps/";
}  // namespace vt

// The run clock counts frame time, and a step needs more than 21 ms of it: a
// machine that draws its frames in under 21 ms counts 21 ms a step, the least
// any run is timed at. The time-attack runs here are timed so, in frames of
// 7 ms, three to a step.
const int FastFrameMs = 7;

// A map's medal times from the time of its scripted best run on that clock:
// gold 3 % above it, silver 10 % and bronze 35 %, each rounded up to a tenth
// of a second.
inline MedalTimes medalsForBest(int bestMs) {
    auto above = [bestMs](int percent) { return (bestMs * (100 + percent) + 9999) / 10000 * 100; };
    MedalTimes m;
    m.goldMs = above(3);
    m.silverMs = above(10);
    m.bronzeMs = above(35);
    return m;
}

// A run starts from the map list.
class MapRun : public RunScreensTest {
protected:
    void SetUp() override {
        RunScreensTest::SetUp();
        currentScreen = mapSel;
        mapSel->enter();
    }

    // Selects the map by name and starts it as the map list's Return does.
    // Each run from an empty step accumulator, so that its time does not
    // hang on the run before it.
    bool start(const std::string& name) {
        for (int i = 0; i < mapCount; ++i) {
            if (name == mapRecords[i].name) {
                selectedMap = i;
                mode->stepAccumulator = 0;
                SDL_Event e = vt::keyEvent(true, SDLK_RETURN);
                mapSel->handleEvent(e, e.key.keysym);
                return currentScreen == mode;
            }
        }
        return false;
    }

    // One step a call, in frames of FastFrameMs.
    vt::PlanScreen planScreen() {
        vt::PlanScreen s;
        s.craft = [this]() -> const Craft& { return mode->craft; };
        s.deliver = vt::deliverToCurrentScreen;
        s.update = [this]() {
            const int timer = mode->craft.timeAttack().timerState;
            for (bool stepped = false; !stepped;) {
                int accumulator = mode->stepAccumulator;
                stepped = beginStep(accumulator, FastFrameMs);
                currentScreen->update(FastFrameMs);
                if (currentScreen == end) return 1;
            }
            return timer == 2 && mode->craft.timeAttack().timerState == 0 ? -1 : 0;
        };
        return s;
    }

    // Back to the map list, storing nothing for the next map.
    void leaveRun() {
        if (currentScreen == end) {
            mode->craft.timeAttack().newRecord = 0;
            end->takeRun(mode->runResult());
        }
        SDL_Event e = vt::keyEvent(true, SDLK_ESCAPE);
        currentScreen->handleEvent(e, e.key.keysym);
    }
};

// A level run starts as the level list starts it: the campaign chosen on
// the campaign list, the level's row, Return. The opponents' ticks run with
// the steps from 0 at the start of each level, so a script meets them as its
// plan did.
class CampaignRun : public ArtScreensTest {
protected:
    SinglePlCSel* campaigns = nullptr;
    SinglePlSel* list = nullptr;
    Single* mode = nullptr;
    vt::TestSource source;
    int checkpointsPassed = 0;
    int livesCaught = 0;  // from the bonus craft
    void SetUp() override {
        ArtScreensTest::SetUp();
        setOpponentSource(&source);
        screens[ScreenSinglePlCSel] = campaigns = new SinglePlCSel();
        screens[ScreenSinglePlSel] = list = new SinglePlSel();
        screens[ScreenSingle] = mode = new Single();
    }
    void TearDown() override {
        setOpponentSource(nullptr);
        ArtScreensTest::TearDown();
    }
    bool start(const std::string& folder, const std::string& level) {
        campaigns->enter();
        for (int i = 0; i < campaigns->campaignCount; ++i)
            if (std::strncmp(campaigns->campaignEntries[i], (folder + "#").c_str(), folder.size() + 1) == 0)
                campaigns->selected = i;
        currentScreen = campaigns;
        SDL_Event e = vt::keyEvent(true, SDLK_RETURN);
        campaigns->handleEvent(e, e.key.keysym);
        if (currentScreen != list) return false;
        for (int i = 0; i < list->levelCount; ++i)
            if (level == campaignLevels[i].name) list->selected = i;
        list->progress = list->levelCount;  // every row open
        list->handleEvent(e, e.key.keysym);
        checkpointsPassed = 0;
        livesCaught = 0;
        source.now = 0;
        return currentScreen == mode;
    }
    vt::PlanScreen planScreen() {
        vt::PlanScreen s;
        s.craft = [this]() -> const Craft& { return mode->craft; };
        s.deliver = vt::deliverToCurrentScreen;
        s.update = [this]() {
            const int lives = mode->craft.campaign().lives, z = mode->craft.z;
            source.now += 22;
            currentScreen->update(22);
            if (currentScreen != mode) return 1;
            if (mode->craft.campaign().lives > lives) ++livesCaught;
            checkpointsPassed = std::max(checkpointsPassed, int(mode->craft.campaign().checkpoint));
            // A death costs a life after a checkpoint, and before one puts
            // the craft back at the start.
            return mode->craft.campaign().lives < lives || mode->craft.z < z - 1000 ? -1 : 0;
        };
        return s;
    }
};
