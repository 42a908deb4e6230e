// Blocks, level slots and the block flags.
#pragma once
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
inline int changeTarget(int flags) { return static_cast<int>((static_cast<unsigned>(flags) >> ChangeTargetShift) & 7u); }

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
inline int setChangeTarget(int flags, int value) { return withField(flags, ChangeTargetMask, ChangeTargetShift, value); }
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
    int endX;        // mover: second x; marker block: the marker's x
    int endY;        // mover: second y; marker block: the marker's z
    int endZ;        // mover: second z; some markers: difficulty 0..2
    int flags;       // BlockFlag bits
    int changedType; // the kind the block acts as while its change is on
    int changeTimer; // > 0 while the change is on
    int movePeriod;  // 0: not a mover; else one way takes movePeriod x 50 steps
    int moving;      // 0 stopped, -1 running, 1 running after a landing
    float pulsePhase;
    int moveCounter; // 0 .. movePeriod x 500

    // The textures come from the kind's row (the kind itself stays in the
    // slot); moving is -1, every other run-time and mover field 0.
    Block(Vec3 position, Vec3 size, int kind, Vec3 tiles);

    // Draws the block at the level of detail chosen from Details and distance
    // (how far the block lies ahead of the viewer). simple: no rounded level
    // and no pulse tint. Leaves the current colour as it found it.
    void draw(bool simple, int distance) const;

    // The shadow volume over the block's top rectangle, extruded
    // ShadowLength along direction, closed and wound outward.
    void drawShadowVolume(const ShadowDir* direction) const;
    // The two z-fail stencil passes over the volume. The caller has switched
    // colour and depth writes off, the stencil test and a polygon offset on.
    // Leaves back faces culled.
    void drawShadow(const ShadowDir* direction) const;
};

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
