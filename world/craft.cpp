#include "world/craft.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/soundids.h"
#include "engine/utility.h"
#include "world/craftstep.h"
#include "world/level.h"

void Craft::releaseKeys() { std::memset(keys, 0, sizeof keys); }

void Craft::takeKeyboard(const uint8_t* held, int count) {
    for (int code = 0; code < KeyStateCount; ++code) keys[code] = held && code < count && held[code] ? 1 : 0;
}

void Craft::forgetContacts() {
    lastBlock = nullptr;
    touchedNow.clear();
    touchedBefore.clear();
}

namespace {
bool bySlot(const TouchRecord& a, const TouchRecord& b) { return std::less<const LevelObject*>()(a.slot, b.slot); }
}  // namespace

void Craft::beginContactScan() {
    // After a restart (no block touched since) the touches before it belong
    // to another place.
    if (lastBlock == nullptr) touchedNow.clear();
    touchedBefore.swap(touchedNow);
    touchedNow.clear();
    // By slot, each once (on top when any touch of it was), for the lookups
    // of this scan.
    std::sort(touchedBefore.begin(), touchedBefore.end(), bySlot);
    size_t kept = 0;
    for (size_t i = 0; i < touchedBefore.size(); ++i) {
        if (kept > 0 && touchedBefore[kept - 1].slot == touchedBefore[i].slot) {
            touchedBefore[kept - 1].onTop = touchedBefore[kept - 1].onTop || touchedBefore[i].onTop;
        } else {
            touchedBefore[kept++] = touchedBefore[i];
        }
    }
    touchedBefore.resize(kept);
}

bool Craft::touchedInPreviousScan(const LevelObject* slot, bool onTopOnly) const {
    auto it = std::lower_bound(touchedBefore.begin(), touchedBefore.end(), TouchRecord{slot, false}, bySlot);
    return it != touchedBefore.end() && it->slot == slot && (!onTopOnly || it->onTop);
}

void Craft::recordTouch(const LevelObject* slot, bool onTop) { touchedNow.push_back({slot, onTop}); }

void Craft::pickUp(LevelObject& slot, CraftRules& rules) {
    const Block& b = *slot.block;
    if (modeSlot1 != 0 || b.endX == 0 || !BlockFlag::has(b.flags, BlockFlag::PowerupItem) || slot.itemTimer > 0) return;
    // The pick-up point lies 350 above the stored top, also for a mover.
    float py = static_cast<float>(static_cast<long long>(b.y) + 350);
    double d = pointDistance(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                             static_cast<float>(b.endX), py, static_cast<float>(b.endY));
    if (!(d < 500.0)) return;
    rules.sound(*this, SndPowerup, 1);
    modeSlot1 = rules.source.random() % 6 + 1;
    slot.itemTimer = 2500;
}

namespace {
// Positions and sizes come from level files: compare in 64 bits so that no
// value of a file can overflow.
using Wide = long long;
}  // namespace

BlockContact Craft::collideBlock(LevelObject* slot, CraftRules& rules) {
    if (!slot || !slot->block) return BlockContact::None;
    Block& b = *slot->block;
    const Wide cz = z, cx = x, cy = y;

    // 1. The block's position now and one step earlier.
    Vec3 cur, prev;
    if (b.movePeriod != 0 && b.moveCounter != 0) {
        cur = moverPosition(b);
        if (Wide(cur.z) > cz + 155) return BlockContact::None;
        prev = b.moving != 0 ? moverPositionAt(b, b.moveCounter - 1) : cur;
    } else {
        cur = prev = Vec3{b.x, b.y, b.z};
        if (Wide(b.z) > cz + 155) return side > 0 ? BlockContact::Beyond : BlockContact::None;
    }

    // 2. Reach along z: the block's depth widened by 155 at both ends.
    if (Wide(cur.z) + b.sizeZ < cz - 155) return BlockContact::None;

    // 3. The vertical class.
    const Wide t1 = cur.y, t0 = prev.y, bottom = t1 - b.sizeY, py = prevY;
    enum { Top, Side, Free } cls;
    bool bands = false;
    if (b.movePeriod != 0) {
        if (t0 <= cy - 150) {
            if (t1 >= cy - 150 || t0 == cy - 150) cls = Top;
            else bands = true;
        } else {
            if (t1 < cy - 149 || py - 149 > t1) cls = Top;
            else bands = true;
        }
    } else {
        if (t1 >= cy - 149 && py - 149 > t1) cls = Top;
        else bands = true;
    }
    if (bands) {
        if (cy - 190 <= t1 && t1 < cy - 109) cls = Top;
        else if (t1 >= cy - 139 && bottom <= cy + 129) cls = Side;
        else cls = Free;
    }

    const Wide dx = Wide(cur.x) - prev.x, dz = Wide(cur.z) - prev.z;
    const Wide right = Wide(cur.x) - b.sizeX;  // the -x face

    if (cls == Top) {
        if (cur.x < cx - 155 || right > cx + 155) return BlockContact::None;
        // Snap to the hover height, then ride along with the block.
        Wide d = cy - (t1 + 150);
        camera.eye.y = narrow(camera.eye.y - d);
        y = narrow(t1 + 150);
        x = narrow(cx + dx);
        z = narrow(cz + dz);
        camera.eye.x = narrow(camera.eye.x + dx);
        camera.eye.z = narrow(camera.eye.z + dz);
        // A stopped touch block starts when the craft comes onto it, not
        // while it stands on it since the step before.
        if (b.moving == 0 && BlockFlag::has(b.flags, BlockFlag::Touch) && !touchedInPreviousScan(slot, true)) {
            b.moving = 1;
            b.moveCounter = 0;
        }
        recordTouch(slot, true);
        pickUp(*slot, rules);
        return BlockContact::OnTop;
    }

    if (cls == Side) {
        if (cur.x < cx - 197 || right > cx + 197) return BlockContact::None;
        const Wide px = prevX;
        Wide nx;
        BlockContact result;
        if (px > Wide(cur.x) + 194 || px > Wide(prev.x) + 194) {
            nx = Wide(cur.x) + 195;
            result = BlockContact::PushedPlusX;
        } else if (px < right - 194 || px < Wide(prev.x) - b.sizeX - 194) {
            nx = right - 195;
            result = BlockContact::PushedMinusX;
        } else {
            return BlockContact::Crash;
        }
        s_speed = 0;
        nx += dx;
        camera.eye.x = narrow(camera.eye.x + (nx - cx));
        camera.eye.z = narrow(camera.eye.z + dz);
        x = narrow(nx);
        z = narrow(cz + dz);
        recordTouch(slot, false);
        return result;
    }

    if (cur.x < cx - 155 || right > cx + 155) return BlockContact::None;
    if (t1 <= cy) pickUp(*slot, rules);
    return BlockContact::Clear;
}
