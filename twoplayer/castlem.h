// The castle attack (screen 8): two players at one keyboard attack each
// other's castle on a split screen. A castle map file holds one half of the
// map; the other half is its copy turned by 180 degrees, so both players
// find the same course in their own direction of travel. craftA starts at
// the near end and drives toward +z, craftB at the far end toward -z. A
// craft that reaches the enemy castle lowers its health by one and starts
// again; the match ends when a castle's health reaches 0, and the result
// screen names the winner. Power-up items give shields, pushes, mines, air
// jumps and block changers.
//
// The screen is in castlem.cpp, its rules (the map, the step's hooks, the
// power-ups, and the mines, the bump and the push that the update applies
// once a step) in castlem_rules.cpp, its drawing in castlem_draw.cpp.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"
#include "twoplayer/castlem_rules.h"
#include "twoplayer/splitscreen.h"
#include "world/craft.h"
#include "world/level.h"
#include "world/modelevel.h"

class CastleM : public Gamestate {
public:
    // The whole map: the read half and its turned copy, 2 x objectCount
    // pointers to slots sorted by z.
    LevelObject** levelObjects = nullptr;
    int32_t objectCount = 0;    // slots of the half read from the file
    int32_t castleOfB = 0;      // craftB's castle, the one craftA attacks
    int32_t castleOfA = 0;      // craftA's castle, the one craftB attacks
    int32_t itemAngle = 0;      // 0..359: the turn of the item stars
    int32_t farthestIndex = 0;  // the block farthest along z: craftB's start
    int32_t gravity = 8;        // multiplayer.ini line 4
    int32_t castleLives = 5;    // multiplayer.ini line 2
    uint8_t powerups = 1;       // multiplayer.ini line 3: items on or off
    Craft craftA;               // side +1, key set 1, the lower half, "Player 2"
    Craft craftB;               // side -1, key set 2, the upper half, "Player 1"
    // The level as both crafts' rules and the drawing see it: set after
    // every load, sort and free.
    ModeLevel modeLevel;

    // The castle attack's hooks on the common craft step, one object per
    // craft: motion scaled by side, walls by side, the castle's gravity,
    // no jump refused for its speed, the shared world with its item and
    // change timers, the block power-ups in the contact scan, the shield
    // against hurt blocks, the castle hit, and a death counted and restarted.
    class Rules : public CraftRules {
    public:
        Rules(CastleM& mode, Craft& other);
        // The keys of key set 1 for side +1, else of key set 2, and the
        // match's gravity.
        void takeKeys(int side);

        // Every sound of the craft plays (through sounds).
        void sound(Craft& craft, int sound, int channel) override;
        TwoPlayerSounds sounds;
        void advanceWorldHook(Craft& craft) override;
        void fallDeath(Craft& craft) override;
        void beforeContacts(Craft& craft) override;
        int checkContacts(Craft& craft) override;
        void onTop(Craft& craft, LevelObject& slot, int index) override;
        int crash(Craft& craft) override;
        bool keepsSideSpeed(const Craft& craft) override;
        HookResult hurtBlock(Craft& craft) override;
        HookResult hurtDeath(Craft& craft) override;
        HookResult goal(Craft& craft) override;
        void timerStart(Craft& craft) override;

    private:
        CastleM& mode_;
        Craft& other_;
    };
    Rules rulesA{*this, craftB};
    Rules rulesB{*this, craftA};
    // Each craft's step accumulator (side +1 the first, the other the second).
    TwoCraftClocks clocks;

    CastleM();
    ~CastleM() override;
    CastleM(const CastleM&) = delete;
    CastleM& operator=(const CastleM&) = delete;

    // multiplayer.ini, the map selected in the mode selection, its castles,
    // both crafts and the match. A map that can't be loaded, or holds no
    // block, is not played: the mode selection comes back.
    void enter() override;
    // Escape: the mode selection; the Reset keys: that craft back on its
    // start; the Use keys: that craft's power-up; Tab or backquote: the
    // console. Every key to both crafts' key states.
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    // Both halves (castlem_draw.cpp). It changes nothing of the match: it
    // runs twice a frame with the glow, and under the open console.
    void draw() override;
    // One step call for each craft, craftA first; then, while no castle is
    // down, once a game step (by the clock of the rules between the crafts),
    // the mines, the bump, the push and both crafts' field of view.
    void update(int ms) override;
    // Back from the console: both crafts' keys as the keyboard holds them.
    void backFromConsole() override;

    // Lines 2, 3 and 4 of multiplayer.ini into castleLives, powerups and
    // gravity.
    void readMultiplayerIni();
    // The map "maps/<name>": its half, the turned copy, sorted by z, and
    // farthestIndex. 0, or -1 when it can't be read, holds no block, is too
    // large or would reach beyond the coordinate limit. The previous level is
    // freed first either way.
    int loadMap(const char* name);
    // The craft on its start without touching its castle, deaths, power-ups,
    // shield, bump cooldown, mine or start state: health 100, at rest, no
    // push, its keys released, the camera behind it.
    void resetCraft(Craft& craft, int side);
    // The castle attack's contact scan for a craft.
    int32_t checkContacts(Craft& craft);
    // One step call of a craft (its accumulator, its timers, its rules).
    void stepCraft(Craft& craft, int ms);
    // The Use key of a craft: its held power-up used (the push sound for a
    // shield or a push).
    void usePowerup(Craft& craft);
    // The mine test, four times: craftA against craftA's mine and craftB's,
    // then craftB against both. A hit counts a death and restarts the
    // craft; the mine stays.
    void testMines();
    // The crafts' bump, with its sound.
    void bumpCrafts();
    // The push effect of a running push.
    void pushEffect();
    // The castle hit of a craft standing on a goal block.
    void castleHit(Craft& craft);
    // A death: counted, the explode sound, the craft on its start.
    void die(Craft& craft);
    // The debug overlay: both crafts' speeds, height and health, and fps.
    void drawDebugInfo();

    bool hasLevel() const { return levelObjects != nullptr && objectCount > 0; }
    // A castle's health has reached 0: the result screen has been shown.
    bool matchOver() const { return craftA.castle().castleHealth <= 0 || craftB.castle().castleHealth <= 0; }
    // The level's slots: 2 x objectCount.
    int slotCount() const { return hasLevel() ? 2 * objectCount : 0; }
    Rules& rulesOf(Craft& craft) { return &craft == &craftA ? rulesA : rulesB; }

private:
    void releaseLevel();
    void drawHalf(ScreenHalf half, Craft& view, Craft& other);
    void drawBlocksAndItems(const Craft& view);
    void drawMines();
    void drawShields(const Craft& view, const Craft& other);
    void drawCastleHealth(const Craft& view);
    void drawHud(const Craft& view);
};

// The field of view of a castle craft and its camera's distance: a request
// above 170 changes nothing; narrowing takes at most 1.5 degrees per call
// unless forced; the eye stands behind the craft along its side. The drawing
// sets each half's projection from it.
void setCastleFieldOfView(Craft& craft, bool force, float fov);
