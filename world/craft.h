// The craft record: one hovering vehicle with its follow camera, its key
// states and the mode slots whose meaning depends on the owning mode; and its
// collision with a level block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/counts.h"
#include "engine/smokepuff.h"
#include "world/block.h"
#include "world/camera.h"

// The contact type of a step besides the block kinds 0..11.
namespace ContactType {
const int Airborne = -1;
const int WallPlusX = 15;   // a wall on the craft's +x side (its left)
const int WallMinusX = 16;  // a wall on the craft's -x side
}  // namespace ContactType

// The result of Craft::collideBlock.
enum class BlockContact : int32_t {
    None = 0,          // the block is out of reach
    Beyond = -1,       // a block at its stored place starts more than 155 ahead (side > 0)
    OnTop = 1,         // the craft stands on it (snapped to top + 150 and carried)
    Clear = -2,        // within reach but far above or below it
    PushedPlusX = 2,   // pushed out beyond its +x face: contact WallMinusX
    PushedMinusX = 3,  // pushed out beyond its -x face: contact WallPlusX
    Crash = 4          // ran into its front or back: death
};

const int CraftPuffCount = 10;
const int JumpBurstPuff = 9;  // the jump burst (also smoke at very low health)

// A block a craft touched in one contact scan. A switch chain does not fire
// again for a block touched in the step before, and a stopped touch block is
// started only when the craft comes onto its top.
class CraftRules;

struct TouchRecord {
    const LevelObject* slot;
    bool onTop;
};

// The mode slots as each mode names them: views of references into a craft
// (Craft::timeAttack() and the others below). I is the 32-bit slot type, U
// the unsigned one and B the 8-bit flag, const for a const craft.
template <typename I, typename U, typename B>
struct SinglePlayerSlotsOf {
    I& launcherContact;  // campaign: 100 while on a ball-game launcher
    I& checkpoint;       // campaign: last checkpoint passed
    I& lives;            // campaign
    I& specialState;     // campaign: bump cooldown > 0, -10000 ball game, -10 just after
    U& totalMs;
    I& msPart;
    I& seconds;
    I& minutes;
    B& newRecord;   // time attack
    I& timerState;  // 0 waiting, 1 started, 2 running
};
template <typename I>
struct RaceSlotsOf {
    I& longestRun;
    I& bumpCooldown;
    I& totalDistance;
    I& lives;
    I& points;
    I& startState;
};
template <typename I>
struct CastleSlotsOf {
    I& heldPowerup;
    I& activePowerup;
    I& shieldTimer;
    I& bumpCooldown;
    I& pushTimer;
    I& powerupsUsed;
    I& deaths;
    I& castleHealth;
    I& startState;
};
template <typename I>
struct ComputerSlotsOf {
    I& countdown;      // the rival's ram timer
    I& fadeCountdown;  // the bonus craft's fading
    I& difficulty;     // 0..2
};
using SinglePlayerSlots = SinglePlayerSlotsOf<int32_t, uint32_t, uint8_t>;
using ConstSinglePlayerSlots = SinglePlayerSlotsOf<const int32_t, const uint32_t, const uint8_t>;
using RaceSlots = RaceSlotsOf<int32_t>;
using ConstRaceSlots = RaceSlotsOf<const int32_t>;
using CastleSlots = CastleSlotsOf<int32_t>;
using ConstCastleSlots = CastleSlotsOf<const int32_t>;
using ComputerSlots = ComputerSlotsOf<int32_t>;
using ConstComputerSlots = ComputerSlotsOf<const int32_t>;

struct Craft {
    int32_t f_speed = 0;      // forward speed (toward +z)
    int32_t s_speed = 0;      // sideways speed, positive toward +x (the craft's left)
    int32_t v_speed = 0;      // vertical speed, positive up
    int32_t contactType = 0;  // this step's contact (ContactType, or a block kind)
    int32_t x = 0;
    int32_t y = 0;  // top + 150 while standing on a block
    int32_t z = 0;
    int32_t prevX = 0;
    int32_t prevY = 0;
    int32_t prevZ = 0;
    SmokePuff puffs[CraftPuffCount] = {};

    // The fourteen mode slots. Slots 3, 4 and 5 mean the same in every mode;
    // the others are named by the views below.
    int32_t modeSlot1 = 0;  // also filled by the power-up pick-up
    int32_t modeSlot2 = 0;
    int32_t health = 0;
    int32_t side = 0;  // direction of travel (sign) and role
    int32_t prevContactType = 0;
    int32_t modeSlot6 = 0;
    int32_t modeSlot7 = 0;
    int32_t modeSlot8 = 0;
    uint32_t modeSlot9 = 0;
    int32_t modeSlot10 = 0;
    int32_t modeSlot11 = 0;
    int32_t modeSlot12 = 0;
    uint8_t modeSlot13 = 0;
    int32_t modeSlot14 = 0;

    uint8_t keys[KeyStateCount] = {};  // 1 while held
    Camera camera;
    Vec3 mine = {0, 0, 0};             // the castle attack's mine, (0, 0, 0) when none
    LevelObject* lastBlock = nullptr;  // the last block touched; none after a restart

    // Every block the current and the previous contact scan touched (see
    // TouchRecord): this scan's in the order touched, the previous one's by
    // slot, each slot once.
    std::vector<TouchRecord> touchedNow;
    std::vector<TouchRecord> touchedBefore;

    // The mode views of the slots: the time attack and the campaign player
    // (one set of names), the race, the castle attack, the computer crafts.
    SinglePlayerSlots timeAttack() { return singlePlayer(*this); }
    ConstSinglePlayerSlots timeAttack() const { return singlePlayer(*this); }
    SinglePlayerSlots campaign() { return singlePlayer(*this); }
    ConstSinglePlayerSlots campaign() const { return singlePlayer(*this); }
    RaceSlots race() { return raceOf(*this); }
    ConstRaceSlots race() const { return raceOf(*this); }
    CastleSlots castle() { return castleOf(*this); }
    ConstCastleSlots castle() const { return castleOf(*this); }
    ComputerSlots computer() { return computerOf(*this); }
    ConstComputerSlots computer() const { return computerOf(*this); }

    // The craft's position as the camera follows it.
    CameraTarget position() const { return {&x, &y, &z}; }
    Vec3 positionValue() const { return {x, y, z}; }
    Vec3 previousPosition() const { return {prevX, prevY, prevZ}; }

    // Key states, read and written only for codes 0..322; any other code is
    // never held and changes nothing.
    bool keyHeld(int code) const { return code >= 0 && code < KeyStateCount && keys[code] != 0; }
    void setKey(int code, bool down) {
        if (code >= 0 && code < KeyStateCount) keys[code] = down ? 1 : 0;
    }
    void releaseKeys();
    // Every key state from a keyboard's states (count of them, indexed by
    // key code, not 0 while held); codes beyond count are released.
    void takeKeyboard(const uint8_t* held, int count);

    // Forgets the last block touched and the touches of the last scans (a
    // restart of the run).
    void forgetContacts();
    // Starts a contact scan: this scan's touches become the previous ones.
    void beginContactScan();
    // Whether the previous scan touched the slot (on top only when onTop).
    bool touchedInPreviousScan(const LevelObject* slot, bool onTopOnly = false) const;

    // Tests the craft against one level slot; may snap, carry or push the
    // craft (and its camera eye), start a touch mover and pick up an item
    // (its random number from the rules' source, its sound through the
    // rules' sound hook).
    BlockContact collideBlock(LevelObject* slot, CraftRules& rules);

    // The model at the craft's state, and its stencil shadow.
    void draw() const;
    void drawShadowVolume(const ShadowDir* direction) const;
    void drawShadow(const ShadowDir* direction) const;

private:
    template <typename T>
    using SlotType = typename std::remove_reference<T>::type;
    template <typename C>
    static auto singlePlayer(C& c)
        -> SinglePlayerSlotsOf<SlotType<decltype((c.modeSlot1))>, SlotType<decltype((c.modeSlot9))>,
                               SlotType<decltype((c.modeSlot13))>> {
        return {c.modeSlot1,  c.modeSlot2,  c.modeSlot6,  c.modeSlot7,  c.modeSlot9,
                c.modeSlot10, c.modeSlot11, c.modeSlot12, c.modeSlot13, c.modeSlot14};
    }
    template <typename C>
    static auto raceOf(C& c) -> RaceSlotsOf<SlotType<decltype((c.modeSlot1))>> {
        return {c.modeSlot1, c.modeSlot7, c.modeSlot10, c.modeSlot11, c.modeSlot12, c.modeSlot14};
    }
    template <typename C>
    static auto castleOf(C& c) -> CastleSlotsOf<SlotType<decltype((c.modeSlot1))>> {
        return {c.modeSlot1,  c.modeSlot2,  c.modeSlot6,  c.modeSlot7, c.modeSlot8,
                c.modeSlot10, c.modeSlot11, c.modeSlot12, c.modeSlot14};
    }
    template <typename C>
    static auto computerOf(C& c) -> ComputerSlotsOf<SlotType<decltype((c.modeSlot1))>> {
        return {c.modeSlot2, c.modeSlot8, c.modeSlot14};
    }
    void recordTouch(const LevelObject* slot, bool onTop);
    void pickUp(LevelObject& slot, CraftRules& rules);
};
