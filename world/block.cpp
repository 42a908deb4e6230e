// Blocks and level slots: the model shared by every mode.
#include "world/block.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/utility.h"
#include "world/markers.h"

const KindTextures blockKindTextures[BlockKind::Count] = {{8, 0}, {8, 1},  {8, 2},  {8, 3},  {8, 4},   {8, 5},
                                                          {6, 6}, {8, 15}, {8, 20}, {8, 21}, {26, 26}, {8, 37}};

int animationTick = 0;

Block::Block(Vec3 position, Vec3 size, int kind, Vec3 tiles)
    : x(position.x),
      y(position.y),
      z(position.z),
      sizeX(size.x),
      sizeY(size.y),
      sizeZ(size.z),
      tilesX(tiles.x),
      tilesY(tiles.y),
      tilesZ(tiles.z),
      sideTexture(kindTextures(kind).sideTexture),
      topTexture(kindTextures(kind).topTexture),
      endX(0),
      endY(0),
      endZ(0),
      flags(0),
      changedType(0),
      changeTimer(0),
      movePeriod(0),
      moving(-1),
      pulsePhase(0.0f),
      moveCounter(0) {}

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
    return narrow(static_cast<int64_t>(start) + step);
}
}  // namespace

Vec3 moverPosition(const Block& block) { return moverPositionAt(block, block.moveCounter); }

Vec3 moverPositionAt(const Block& block, int moveCounter) {
    if (block.movePeriod <= 0 || moveCounter == 0) return Vec3{block.x, block.y, block.z};
    float phase = static_cast<float>(moveCounter) / static_cast<float>(block.movePeriod * 50);
    int n = static_cast<int>(phase);
    float f = (n % 2 == 0) ? phase - static_cast<float>(n) : 1.0f - (phase - static_cast<float>(n));
    return Vec3{moveAxis(block.x, block.endX, f), moveAxis(block.y, block.endY, f), moveAxis(block.z, block.endZ, f)};
}

WorldClock* holdClock(WorldClock* clock) {
    if (clock) clock->holders += 1;
    return clock;
}

void releaseClock(WorldClock* clock) {
    if (clock && --clock->holders == 0) delete clock;
}

BlockSteps& BlockSteps::operator=(const BlockSteps& other) {
    WorldClock* held = holdClock(other.clock);
    releaseClock(clock);
    clock = held;
    at = other.at;
    mover = other.mover;
    pulse = other.pulse;
    pulseIndex = other.pulseIndex;
    return *this;
}

void WorldClock::usePulseStep(double step) {
    pulseStepSet = true;
    pulseStep = step;
    pulseCycle.clear();
    std::vector<float> cycle(1, 0.0f);
    float phase = 0.0f;
    while (static_cast<int>(cycle.size()) <= MaxPulseCycle) {
        // The step after one above 2 is the reset to 0: the cycle closes.
        if (phase > 2.0f) {
            pulseCycle.swap(cycle);
            return;
        }
        phase = pulseAfterStep(phase, step);
        cycle.push_back(phase);
    }
}

void Block::follow(WorldClock* clock, bool mover, bool pulse) {
    catchUp();
    if (!clock || (!mover && !pulse)) {
        stepState = BlockSteps();
        return;
    }
    BlockSteps s;
    s.clock = holdClock(clock);
    s.at = clock->steps;
    s.mover = mover;
    s.pulse = pulse;
    stepState = s;
}

namespace {
bool sameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// steps world steps of a mover at once, as the world step takes them one by
// one: while it moves, the counter counts up to full = period x 500 and
// starts again at 0 in the step after; a MoveOnce mover stops (moving 0) in
// the step that takes its counter across a multiple of way = period x 50
// (the step that changes the parity of counter / way), and counts that step
// too; a stopped mover only drops a counter of full or more to 0.
void advanceMoverBy(int& moving, int& counter, int period, bool once, uint32_t steps) {
    const int64_t full = static_cast<int64_t>(period) * 500;
    const int64_t way = static_cast<int64_t>(period) * 50;
    int64_t c = counter;
    int64_t k = steps;
    while (k > 0) {
        if (moving == 0) {
            if (c >= full) c = 0;
            break;
        }
        if (c >= full) {
            c = 0;
            k -= 1;
            continue;
        }
        if (once) {
            // The counter from which the next step stops the mover. The
            // divisions truncate toward zero, as the world step's do: below 0
            // the parity changes on leaving a multiple of way, from 0 up on
            // reaching one.
            int64_t last;
            if (c >= 0) last = (c / way + 1) * way - 1;
            else if (-c >= way) last = -((-c) / way) * way;
            else last = way - 1;
            const int64_t toStop = last - c + 1;
            if (k < toStop) {
                c += k;
                break;
            }
            c = last + 1;
            moving = 0;
            k -= toStop;
            continue;
        }
        const int64_t toFull = full - c;
        if (k <= toFull) {
            c += k;
            break;
        }
        // Up to full, the step back to 0, then round the cycle 0 .. full.
        k -= toFull + 1;
        c = k % (full + 1);
        break;
    }
    counter = static_cast<int>(c);
}

// steps pulse steps of the clock: round the clock's cycle once the phase is
// on it, else one by one (a phase that a write put off the cycle, or a pulse
// step without a cycle) until it reaches it or stops changing.
void advancePulseBy(float& phase, int& index, const WorldClock& clock, uint32_t steps) {
    const std::vector<float>& cycle = clock.pulseCycle;
    uint64_t k = steps;
    if (index < 0 && !cycle.empty() && sameBits(phase, 0.0f)) index = 0;
    while (k > 0 && index < 0) {
        const float next = pulseAfterStep(phase, clock.pulseStep);
        if (sameBits(next, phase)) return;  // it stays
        phase = next;
        k -= 1;
        if (!cycle.empty() && sameBits(phase, 0.0f)) index = 0;
    }
    if (index < 0 || k == 0) return;
    index = static_cast<int>((static_cast<uint64_t>(index) + k) % cycle.size());
    phase = cycle[static_cast<size_t>(index)];
}
}  // namespace

void Block::catchUpSteps() const {
    BlockSteps& s = stepState;
    const uint32_t elapsed = s.clock->steps - s.at;
    s.at = s.clock->steps;
    if (s.mover && movePeriod >= 1 && movePeriod <= BlockFlag::MaxPeriod)
        advanceMoverBy(moving.value_, moveCounter.value_, movePeriod, BlockFlag::has(flags, BlockFlag::MoveOnce),
                       elapsed);
    if (s.pulse) advancePulseBy(pulsePhase.value_, s.pulseIndex, *s.clock, elapsed);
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
