// Blocks and level slots: the model shared by every mode.
#include "world/block.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "world/markers.h"

const KindTextures blockKindTextures[BlockKind::Count] = {
    {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {6, 6}, {8, 15}, {8, 20}, {8, 21}, {26, 26}, {8, 37}};

int animationTick = 0;

Block::Block(Vec3 position, Vec3 size, int kind, Vec3 tiles)
    : x(position.x), y(position.y), z(position.z),
      sizeX(size.x), sizeY(size.y), sizeZ(size.z),
      tilesX(tiles.x), tilesY(tiles.y), tilesZ(tiles.z),
      sideTexture(kindTextures(kind).sideTexture), topTexture(kindTextures(kind).topTexture),
      endX(0), endY(0), endZ(0), flags(0),
      changedType(0), changeTimer(0), movePeriod(0), moving(-1),
      pulsePhase(0.0f), moveCounter(0) {}

LevelObject::~LevelObject() {
    delete block;
    block = nullptr;
}

void swapSlots(LevelObject& a, LevelObject& b) {
    std::swap(a.kind, b.kind);
    std::swap(a.itemTimer, b.itemTimer);
    std::swap(a.block, b.block);
}

namespace {
// start + the truncation of (end - start) x f, without overflowing on stored
// values that lie far apart; the result is held within the int range.
int moveAxis(int start, int end, float f) {
    float delta = static_cast<float>(static_cast<int64_t>(end) - static_cast<int64_t>(start));
    int64_t step = static_cast<int64_t>(delta * f);
    int64_t position = static_cast<int64_t>(start) + step;
    if (position > INT_MAX) return INT_MAX;
    if (position < INT_MIN) return INT_MIN;
    return static_cast<int>(position);
}
}  // namespace

Vec3 moverPosition(const Block& block) { return moverPositionAt(block, block.moveCounter); }

Vec3 moverPositionAt(const Block& block, int moveCounter) {
    if (block.movePeriod <= 0 || moveCounter == 0) return Vec3{block.x, block.y, block.z};
    float phase = static_cast<float>(moveCounter) / static_cast<float>(block.movePeriod * 50);
    int n = static_cast<int>(phase);
    float f = (n % 2 == 0) ? phase - static_cast<float>(n) : 1.0f - (phase - static_cast<float>(n));
    return Vec3{moveAxis(block.x, block.endX, f), moveAxis(block.y, block.endY, f),
                moveAxis(block.z, block.endZ, f)};
}

void setUpMover(Block& block) {
    if (block.endX != 0 && BlockFlag::has(block.flags, BlockFlag::Move))
        block.movePeriod = BlockFlag::period(block.flags);
    if (!BlockFlag::has(block.flags, BlockFlag::Start)) block.moving = 0;
}

int blockDetailLevel(int details, int distance, bool simple) {
    if (details <= 0 || distance > 50000) return DetailPlain;
    if (details == 1) return DetailBevelled;
    if (distance > 25000 || simple) return DetailBevelled;
    return DetailRounded;
}

KindTextures blockDrawTextures(const Block& block) {
    KindTextures t{block.sideTexture, block.topTexture};
    if (block.changeTimer > 0 && BlockKind::valid(block.changedType)) t = blockKindTextures[block.changedType];
    if (!validTextureIndex(t.sideTexture)) t.sideTexture = blockKindTextures[BlockKind::Plain].sideTexture;
    if (!validTextureIndex(t.topTexture)) t.topTexture = blockKindTextures[BlockKind::Plain].topTexture;
    return t;
}

float hurtPulseShade(float pulsePhase) { return std::fabs(pulsePhase - 1.0f) + 0.45f; }

int gateAngle(int z, int craftZ) {
    int64_t d = static_cast<int64_t>(z) - static_cast<int64_t>(craftZ);
    if (d < -7999 || d > 3999) return 0;
    int64_t a = d * 90 / -4000 + 90;
    return a > 90 ? 90 : static_cast<int>(a);
}
