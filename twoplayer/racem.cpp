#include "twoplayer/racem.h"

#include <cstdio>

#include "engine/settings.h"
#include "engine/soundids.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/multiplayer_ini.h"
#include "world/modepieces.h"

namespace {
// A longest run shorter than any run, so that the first booked run replaces it.
const int32_t NoRunYet = -99999999;
}  // namespace

void RaceM::Rules::restart(Craft& craft) { mode_.resetCraft(craft, craft.side); }

RaceM::RaceM() {}

RaceM::~RaceM() { releaseLevel(); }

void RaceM::releaseLevel() {
    // Nothing may point into the freed slots.
    craftA.forgetContacts();
    craftB.forgetContacts();
    freeLevel(levelObjects, objectCount);
    modeLevel.set(LevelView(levelObjects, objectCount));
}

int RaceM::loadMap(const char* name) {
    releaseLevel();
    char path[64];
    int written = std::snprintf(path, sizeof path, "maps/%s", name ? name : "");
    if (!name || written < 0 || static_cast<size_t>(written) >= sizeof path) return -1;
    LevelObject* slots = nullptr;
    int count = 0;
    MedalTimes medals;
    if (readLevelFile(path, &slots, &count, &medals) != LevelReadOk) return -1;
    levelObjects = slots;
    objectCount = count;
    modeLevel.set(LevelView(levelObjects, objectCount));
    return 0;
}

void RaceM::readMultiplayerIni() {
    MultiplayerSettings s;
    multiplayerSettingsInForce(s);
    raceLives = s.raceLives;
    gravity = s.raceGravity;
}

void RaceM::enter() {
    craftA.camera.fov = 35;
    craftB.camera.fov = 35;
    readMultiplayerIni();
    const ModeSelM* selection = dynamic_cast<const ModeSelM*>(screens[ScreenModeSelM]);
    const char* map = selection ? selection->selectedRaceMap() : nullptr;
    if (loadMap(map) != 0) {
        // Without a level there is no start to stand on: no race.
        switchScreen(ScreenModeSelM);
        return;
    }
    for (Craft* c : {&craftA, &craftB}) {
        RaceSlots s = c->race();
        s.points = 0;
        s.totalDistance = 0;
        s.lives = raceLives;
        s.bumpCooldown = 0;
        s.longestRun = NoRunYet;
        s.startState = 0;
    }
    resetCraft(craftA, 1);
    resetCraft(craftB, 2);
}

void RaceM::resetCraft(Craft& craft, int side) {
    restartCraft(craft, side);
    placeAtStart(craft, modeLevel.view(), side == 1 ? -250 : 250);
    // The numbers of the field of view; the drawing sets the projection.
    updateFieldOfView(craft, true, speedFieldOfView(craft.f_speed), raceViewShape());
    resetFollowCamera(craft, raceViewShape());
}

int32_t RaceM::checkContacts(Craft& craft) { return rulesOf(craft).checkContacts(craft); }

void RaceM::stepCraft(Craft& craft, int ms) {
    RaceRules& rules = rulesOf(craft);
    rules.takeKeysAndGravity(craft.side, gravity);
    raceStep(craft, rules, clocks.forSide(craft.side), ms);
}

void RaceM::update(int ms) {
    if (!hasLevel()) return;
    stepCraft(craftA, ms);
    stepCraft(craftB, ms);
    // Once a game step, after both crafts' steps, and never while the
    // console holds the race: at every frame rate as often.
    if (!clocks.betweenStep(ms)) return;
    bumpCrafts();
    if (raceOver(craftA, craftB)) {
        // The result screen is drawn from the next frame on.
        switchScreen(ScreenRaceEnd);
        return;
    }
    setRaceFieldOfView(craftA, false, twoPlayerViewRequest(craftA));
    setRaceFieldOfView(craftB, false, twoPlayerViewRequest(craftB));
}

void setRaceFieldOfView(Craft& craft, bool force, float fov) { updateFieldOfView(craft, force, fov, raceViewShape()); }

void RaceM::bumpCrafts() {
    if (::bumpCrafts(craftA, craftB)) rulesA.sound(craftA, SndBump, -1);
}

int RaceM::handleEvent(SDL_Event event, SDL_keysym key) {
    const int sym = key.sym;
    if (event.type == SDL_KEYDOWN) {
        if (sym == SDLK_ESCAPE) switchScreen(ScreenModeSelM);
        else if (sym == settings[SetReset1]) resetCraft(craftA, 1);
        else if (sym == settings[SetReset2]) resetCraft(craftB, 2);
    }
    passKeyToBoth(event, sym, craftA, craftB);
    openConsoleOnKey(event, key);
    return 0;
}

void RaceM::backFromConsole() { takeKeyboardForBoth(craftA, craftB); }

RaceStanding RaceM::standing(int player) const {
    const Craft& c = player == 1 ? craftB : craftA;
    RaceStanding s;
    s.points = c.race().points;
    s.totalDistance = c.race().totalDistance;
    s.longestRun = c.race().longestRun;
    return s;
}
