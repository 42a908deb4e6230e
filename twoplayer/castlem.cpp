#include "twoplayer/castlem.h"

#include "engine/settings.h"
#include "twoplayer/modeselm.h"
#include "twoplayer/multiplayer_ini.h"

CastleM::CastleM() {}

CastleM::~CastleM() { releaseLevel(); }

void CastleM::readMultiplayerIni() {
    MultiplayerSettings s;
    multiplayerSettingsInForce(s);
    castleLives = s.castleLives;
    powerups = s.powerups;
    gravity = s.castleGravity;
}

void CastleM::enter() {
    readMultiplayerIni();
    castleOfB = castleOfA = itemAngle = farthestIndex = 0;
    const ModeSelM* selection = dynamic_cast<const ModeSelM*>(screens[ScreenModeSelM]);
    const char* map = selection ? selection->selectedCastleMap() : nullptr;
    if (loadMap(map) != 0) {
        // Without a level there is no start to stand on: no match.
        switchScreen(ScreenModeSelM);
        return;
    }
    for (Craft* c : {&craftA, &craftB}) {
        c->camera.fov = 35;
        CastleSlots s = c->castle();
        s.deaths = 0;
        s.powerupsUsed = 0;
        s.bumpCooldown = 0;
        s.heldPowerup = PowerupNone;
        s.activePowerup = PowerupNone;
        s.shieldTimer = 0;
        s.startState = 0;
        s.castleHealth = castleLives;
        c->mine = {0, 0, 0};
    }
    itemAngle = 0;
    findCastles(modeLevel.view(), castleOfA, castleOfB);
    resetCraft(craftA, 1);
    resetCraft(craftB, -1);
}

void CastleM::update(int ms) {
    if (!hasLevel()) return;
    stepCraft(craftA, ms);
    stepCraft(craftB, ms);
    // A castle down in these steps: the match stands still from here.
    if (matchOver()) return;
    // Once a game step, after both crafts' steps, and never while the
    // console holds the match: at every frame rate as often.
    if (!clocks.betweenStep(ms)) return;
    testMines();
    bumpCrafts();
    pushEffect();
    setCastleFieldOfView(craftA, false, twoPlayerViewRequest(craftA));
    setCastleFieldOfView(craftB, false, twoPlayerViewRequest(craftB));
}

void setCastleFieldOfView(Craft& craft, bool force, float fov) {
    updateFieldOfView(craft, force, fov, castleViewShape(craft.side));
}

void CastleM::backFromConsole() { takeKeyboardForBoth(craftA, craftB); }

int CastleM::handleEvent(SDL_Event event, SDL_keysym key) {
    const int sym = key.sym;
    if (event.type == SDL_KEYDOWN) {
        // The first match acts.
        if (sym == SDLK_ESCAPE) switchScreen(ScreenModeSelM);
        else if (sym == settings[SetReset1]) resetCraft(craftA, craftA.side);
        else if (sym == settings[SetReset2]) resetCraft(craftB, craftB.side);
        else if (sym == settings[SetUse1]) usePowerup(craftA);
        else if (sym == settings[SetUse2]) usePowerup(craftB);
        else openConsoleOnKey(event, key);
    }
    passKeyToBoth(event, sym, craftA, craftB);
    return 0;
}
