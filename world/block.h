// Blocks, level slots and the block flags.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/counts.h"

// A point, size or repeat count in integer world units, passed by value.
struct Vec3 {
    int x;
    int y;
    int z;
};

// The kind of a level slot. Kinds 1..8 are the ones a switched change can
// turn a block into (the change target plus one).
namespace BlockKind {
enum : int {
    Plain = 0,
    Speed = 1,
    Slow = 2,
    Left = 3,
    Right = 4,
    Hurt = 5,
    Ice = 6,
    Crazy = 7,
    Heal = 8,
    Jump = 9,
    Goal = 10,
    NoJump = 11
};
const int Count = 12;
inline bool valid(int kind) { return kind >= 0 && kind < Count; }
}  // namespace BlockKind

// The side and top textures of each kind, as texture table indices.
struct KindTextures {
    int sideTexture;
    int topTexture;
};
extern const KindTextures blockKindTextures[BlockKind::Count];

// The textures of a kind; a kind outside 0..11 gets the Plain row.
inline const KindTextures& kindTextures(int kind) {
    return blockKindTextures[BlockKind::valid(kind) ? kind : BlockKind::Plain];
}

// A texture index that may index the texture table (0..37).
inline bool validTextureIndex(int index) { return index >= 0 && index < TextureCount; }

// The bits of a block's flags. Bit 31 makes the stored value negative, so
// the fields are always decoded through unsigned shifts.
namespace BlockFlag {
const int MoveOnce = 0x1;
const int ChangeType = 0x2;
const int Move = 0x4;
const int Link = 0x8;
const int Touch = 0x10;
const int Start = 0x20;
const int PeriodMask = 0x7C0;
const int PeriodShift = 6;
const int LinkIndexMask = 0xFFF800;
const int LinkIndexShift = 11;
const int ChangeTargetMask = 0x7000000;
const int ChangeTargetShift = 24;
const int Launcher = 0x8000000;
const int Checkpoint = 0x10000000;
const int RivalTrigger = 0x20000000;
const int BonusTrigger = 0x40000000;
const int PowerupItem = static_cast<int>(0x80000000u);

const int MaxPeriod = 31;
const int MaxLinkIndex = 8191;
const int MaxChangeTarget = 7;

inline bool has(int flags, int bit) { return (static_cast<unsigned>(flags) & static_cast<unsigned>(bit)) != 0; }

// Move period 0..31.
inline int period(int flags) { return static_cast<int>((static_cast<unsigned>(flags) >> PeriodShift) & 31u); }
// Slot index 0..8191 of the linked block.
inline int linkIndex(int flags) { return static_cast<int>((static_cast<unsigned>(flags) >> LinkIndexShift) & 8191u); }
// Change target 0..7 (the changed kind is the target plus one).
inline int changeTarget(int flags) {
    return static_cast<int>((static_cast<unsigned>(flags) >> ChangeTargetShift) & 7u);
}

inline int withField(int flags, int mask, int shift, int value) {
    unsigned f = static_cast<unsigned>(flags) & ~static_cast<unsigned>(mask);
    f |= (static_cast<unsigned>(value) << shift) & static_cast<unsigned>(mask);
    return static_cast<int>(f);
}
// The flags with only the period bits replaced (the value is masked to 0..31).
inline int setPeriod(int flags, int value) { return withField(flags, PeriodMask, PeriodShift, value); }
// The flags with only the link index bits replaced (masked to 0..8191).
inline int setLinkIndex(int flags, int value) { return withField(flags, LinkIndexMask, LinkIndexShift, value); }
// The flags with only the change target bits replaced (masked to 0..7).
inline int setChangeTarget(int flags, int value) {
    return withField(flags, ChangeTargetMask, ChangeTargetShift, value);
}
}  // namespace BlockFlag

// The extrusion direction of stencil shadow volumes; callers pass (0, -1, 0).
struct ShadowDir {
    float x;
    float y;
    float z;
};
// How far shadow volumes reach along it.
const int ShadowLength = 100000;

// The step counter of the running game mode: animation frames are picked from
// it. The modes reset and advance it.
extern int animationTick;

// The one step of the Hurt pulse: back to 0 above 2, else the step added in
// double precision and stored as float.
inline float pulseAfterStep(float pulsePhase, double pulseStep) {
    if (pulsePhase > 2.0f) return 0.0f;
    return static_cast<float>(static_cast<double>(pulsePhase) + pulseStep);
}

// The world steps of a mode's level (world/modelevel.h). The movers and Hurt
// blocks of the level follow it: the world step only counts, and a block's
// mover counter, motion and pulse are brought to the count when they are
// read or written. Shared by the mode level and its blocks, and freed when
// the last of them lets go of it.
struct WorldClock {
    uint32_t steps = 0;
    int holders = 0;
    // The pulse step of the steps counted (set by the first world step, and
    // again whenever a world step takes another), and the pulse from 0 over
    // one cycle with it: pulseCycle[i] is the pulse i steps after a reset.
    // Empty when the pulse does not return to 0 within MaxPulseCycle steps:
    // the pulse is then followed step by step.
    bool pulseStepSet = false;
    double pulseStep = 0.0;
    std::vector<float> pulseCycle;

    static const int MaxPulseCycle = 4096;
    // The pulse step of the steps that follow (the cycle is made anew). The
    // caller has brought every Hurt block that follows the clock to its
    // count first.
    void usePulseStep(double step);
};
WorldClock* holdClock(WorldClock* clock);
void releaseClock(WorldClock* clock);

// Where a block's stepped fields (moving, moveCounter, pulsePhase) stand:
// their stored values are those of step `at` of the clock. A copy of the
// block follows the same clock.
struct BlockSteps {
    WorldClock* clock = nullptr;  // null: the stored values are current
    uint32_t at = 0;
    bool mover = false;   // moving and moveCounter follow the clock
    bool pulse = false;   // pulsePhase follows the clock
    int pulseIndex = -1;  // pulsePhase is clock->pulseCycle[pulseIndex] (-1: not known)

    BlockSteps() = default;
    BlockSteps(const BlockSteps& other) : BlockSteps() { *this = other; }
    BlockSteps& operator=(const BlockSteps& other);
    ~BlockSteps() { releaseClock(clock); }
};

struct Block;
enum class SteppedField { Moving, PulsePhase, MoveCounter };

// A run-time field of a block that the world step advances. It reads and
// writes like the plain value: a read gives the value at the current step of
// the block's level, a write sets it at that step. It lives only inside its
// block, so it cannot be copied apart from it.
template <typename T, SteppedField Field>
class Stepped {
public:
    operator T() const;
    Stepped& operator=(T value);
    Stepped& operator+=(T delta) { return *this = static_cast<T>(*this) + delta; }
    Stepped& operator-=(T delta) { return *this = static_cast<T>(*this) - delta; }
    // Its address would give the stored value without the catch up.
    void operator&() const = delete;

private:
    friend struct Block;
    explicit Stepped(T value) : value_(value) {}
    Stepped(const Stepped&) = default;
    Stepped& operator=(const Stepped&) = default;
    const Block& block() const;

    mutable T value_;
};

// An axis-aligned box of a level: spans x - sizeX .. x, y - sizeY .. y and
// z .. z + sizeZ. Fields x .. flags are stored in level files, the rest exist
// only at run time.
struct Block {
    int x;
    int y;
    int z;
    int sizeX;
    int sizeY;
    int sizeZ;
    int tilesX;
    int tilesY;
    int tilesZ;
    int sideTexture;
    int topTexture;
    int endX;                                   // mover: second x; marker block: the marker's x
    int endY;                                   // mover: second y; marker block: the marker's z
    int endZ;                                   // mover: second z; some markers: difficulty 0..2
    int flags;                                  // BlockFlag bits
    int changedType;                            // the kind the block acts as while its change is on
    int changeTimer;                            // > 0 while the change is on
    int movePeriod;                             // 0: not a mover; else one way takes movePeriod x 50 steps
    Stepped<int, SteppedField::Moving> moving;  // 0 stopped, -1 running, 1 running after a landing
    Stepped<float, SteppedField::PulsePhase> pulsePhase;
    Stepped<int, SteppedField::MoveCounter> moveCounter;  // 0 .. movePeriod x 500
    // The bookkeeping of the three fields above (ModeLevel::set attaches the
    // block to its level's clock).
    mutable BlockSteps stepState;

    // The textures come from the kind's row (the kind itself stays in the
    // slot); moving is -1, every other run-time and mover field 0.
    Block(Vec3 position, Vec3 size, int kind, Vec3 tiles);

    // Draws the block at the level of detail chosen from Details and distance
    // (how far the block lies ahead of the viewer). simple: no rounded level
    // and no pulse tint. Leaves the current colour as it found it. Without
    // bindTextures it binds none of its textures (for drawing with texturing
    // off, where they show nothing).
    void draw(bool simple, int distance, bool bindTextures = true) const;

    // The shadow volume over the block's top rectangle, extruded
    // ShadowLength along direction, closed and wound outward.
    void drawShadowVolume(const ShadowDir* direction) const;
    // The two z-fail stencil passes over the volume. The caller has switched
    // colour and depth writes off, the stencil test and a polygon offset on.
    // Leaves back faces culled.
    void drawShadow(const ShadowDir* direction) const;

    // Brings moving, moveCounter and pulsePhase to the current step of the
    // block's level (reading or writing any of them does it first). Call it
    // before changing movePeriod or the MoveOnce flag of a block in play:
    // the steps since its fields were last brought up are counted with the
    // period and flag as they are when they are brought up.
    void catchUp() const {
        if (stepState.clock && stepState.at != stepState.clock->steps) catchUpSteps();
    }
    // Lets the block follow clock from its current state (null: no clock,
    // the fields then keep their values until written). mover: its counter
    // and motion follow; pulse: its pulse follows.
    void follow(WorldClock* clock, bool mover, bool pulse);

private:
    void catchUpSteps() const;
};

// Stepped reaches its block through its place in it.
static_assert(std::is_standard_layout<Block>::value, "Block must keep a standard layout");

template <typename T, SteppedField Field>
inline const Block& Stepped<T, Field>::block() const {
    const std::size_t offset = Field == SteppedField::Moving       ? offsetof(Block, moving)
                               : Field == SteppedField::PulsePhase ? offsetof(Block, pulsePhase)
                                                                   : offsetof(Block, moveCounter);
    return *reinterpret_cast<const Block*>(reinterpret_cast<const char*>(this) - offset);
}

template <typename T, SteppedField Field>
inline Stepped<T, Field>::operator T() const {
    block().catchUp();
    return value_;
}

template <typename T, SteppedField Field>
inline Stepped<T, Field>& Stepped<T, Field>::operator=(T value) {
    const Block& b = block();
    b.catchUp();
    value_ = value;
    if (Field == SteppedField::PulsePhase) b.stepState.pulseIndex = -1;
    return *this;
}

// A level slot: its kind and the block it owns.
struct LevelObject {
    int kind = 0;
    int itemTimer = 0;
    Block* block = nullptr;

    LevelObject() = default;
    ~LevelObject();
    LevelObject(const LevelObject&) = delete;
    LevelObject& operator=(const LevelObject&) = delete;
};

// Exchanges two slots' contents (kind, item timer and block).
void swapSlots(LevelObject& a, LevelObject& b);

// The current position of a (moving) block.
Vec3 moverPosition(const Block& block);
// The position the block has at another mover counter.
Vec3 moverPositionAt(const Block& block, int moveCounter);
// How far, at most, a mover's position can lie beyond the span between its
// two places along an axis: the interpolation runs in single precision.
inline long long moverRoundingMargin(long long span) { return ((span < 0 ? -span : span) >> 22) + 2; }
// The mover set-up that game modes apply to each block after reading it.
void setUpMover(Block& block);

// Drawing helpers, exposed for the drawing code's users and tests.
enum BlockDetail { DetailPlain = 0, DetailBevelled = 1, DetailRounded = 2 };
// The level of detail for a Details setting, a distance ahead and simple.
int blockDetailLevel(int details, int distance, bool simple);
// The texture table indices a block is drawn with (its own, or those of its
// changed kind while its change is on), always within 0..37.
KindTextures blockDrawTextures(const Block& block);
// The green and blue of the pulse tint for a pulse phase: |phase - 1| + 0.45.
float hurtPulseShade(float pulsePhase);
