/*
 * Moves a craft by one fixed step and advances the level around it. runCraftStep sets the order:
 * world, fall test, contact scan, airborne or ground rules, then the move, so a speed changed by a
 * rule acts in the same step. The scan reduces the touched slots to one contact number, and a
 * negative one means airborne. CraftRules supplies values and hooks, while the Craft carries
 * contactType, prevContactType and lastBlock from step to step. Switch chains write the same block
 * fields that the world step advances.
 */
#include "world/craftstep.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/settings.h"
#include "engine/soundids.h"
#include "engine/utility.h"

// The settings must hold a set's five keys in a row, in the order read here, with right before
// left. Any set other than 1 reads the second row.
CraftKeys craftKeySet(const int* settings, int set) {
    const int base = set == 1 ? SetForward1 : SetForward2;
    CraftKeys k;
    k.forward = settings[base + 0];
    k.backward = settings[base + 1];
    k.right = settings[base + 2];
    k.left = settings[base + 3];
    k.jump = settings[base + 4];
    return k;
}

namespace {
void pulse(Block& b, double pulseStep) { b.pulsePhase = pulseAfterStep(b.pulsePhase, pulseStep); }

// moveCounter climbs to movePeriod * 500 and then starts over. A stopped mover keeps its count
// unless it is full. movePeriod must not be 0, since way is a divisor.
void advanceMover(Block& b) {
    const int full = b.movePeriod * 500;
    if (b.moving != 0) {
        if (b.moveCounter < full) {
            if (BlockFlag::has(b.flags, BlockFlag::MoveOnce)) {
                const int way = b.movePeriod * 50;
                // Stops the block on reaching a multiple of way. With movePeriod 2, way is 100: at
                // 99 the quotients are 1 and 0, so moving is cleared, yet the count still goes to
                // 100. The next start then runs on to 200.
                if (((b.moveCounter + 1) / way) % 2 != (b.moveCounter / way) % 2) b.moving = 0;
            }
            b.moveCounter += 1;
        } else {
            b.moveCounter = 0;
        }
    } else if (b.moveCounter >= full) {
        b.moveCounter = 0;
    }
}

// Every slot of the level, each block's fields advanced in place.
void advanceEveryBlock(const LevelView& level, const WorldStep& step) {
    animationTick += 1;
    const int count = level.count();
    for (int i = 0; i < count; ++i) {
        LevelObject* slot = level.slot(i);
        if (!slot || !slot->block) continue;
        Block& b = *slot->block;
        if (slot->kind == BlockKind::Hurt) pulse(b, step.pulseStep);
        if (b.movePeriod != 0) advanceMover(b);
        else if (b.moveCounter >= 0) b.moveCounter = 0;
        if (step.countDownTimers) {
            if (slot->itemTimer > 0) slot->itemTimer -= 1;
            if (b.changeTimer > 0) b.changeTimer -= 1;
        }
    }
}
}  // namespace

void advanceWorld(const LevelView& level, const WorldStep& step) { advanceEveryBlock(level, step); }

void advanceWorld(const ModeLevel& level, const WorldStep& step) {
    level.check();
    const LevelView& view = level.view();
    if (!level.clock()) {
        advanceEveryBlock(view, step);
        return;
    }
    // The movers and Hurt blocks follow the clock.
    animationTick += 1;
    // The pulse step goes to the level's clock instead of to each Hurt block, and just the movers
    // listed by steppedMovers are advanced singly.
    level.countStep(step.pulseStep);
    for (int i : level.steppedMovers())
        if (Block* b = view.block(i)) advanceMover(*b);
    if (!step.countDownTimers) return;
    const int count = view.count();
    for (int i = 0; i < count; ++i) {
        LevelObject* slot = view.slot(i);
        if (!slot || !slot->block) continue;
        Block& b = *slot->block;
        if (b.movePeriod == 0 && b.moveCounter >= 0) b.moveCounter = 0;
        if (slot->itemTimer > 0) slot->itemTimer -= 1;
        if (b.changeTimer > 0) b.changeTimer -= 1;
    }
}

namespace {
// Switches one block of a chain: its motion toggles, and with ChangeType its
// change.
void switchBlock(Block& t) {
    t.moving = t.moving == 0 ? -1 : 0;
    if (BlockFlag::has(t.flags, BlockFlag::ChangeType)) {
        if (t.changeTimer == 0) {
            // So large a timer holds the change for 99999999 countdown steps unless a second
            // switch clears it. While it is above 0, the contact scan reports changedType instead
            // of the slot's kind.
            t.changeTimer = 99999999;
            t.changedType = BlockFlag::changeTarget(t.flags) + 1;
        } else {
            t.changeTimer = 0;
        }
    }
}

}  // namespace

void fireSwitchChain(CraftRules& rules, Craft& craft, const Block& touched) {
    rules.sound(craft, SndPlace, -1);
    const LevelView& level = rules.level.view();
    // Links may form a loop, so switched blocks are remembered. If A links to B and B back to A,
    // touching A switches B, then A, and the walk ends when B comes up again.
    std::vector<const Block*> switched;
    int i = BlockFlag::linkIndex(touched.flags);
    while (level.contains(i)) {
        Block* t = level.block(i);
        if (!t || std::find(switched.begin(), switched.end(), t) != switched.end()) break;
        switchBlock(*t);
        switched.push_back(t);
        if (!BlockFlag::has(t->flags, BlockFlag::Link)) break;
        i = BlockFlag::linkIndex(t->flags);
    }
}

void jumpBurst(Craft& craft, StepSource& source) {
    SmokePuff& p = craft.puffs[JumpBurstPuff];
    // The sum is unsigned, so a wrap of the tick count is well defined before it is stored as
    // int32_t.
    p.expiry = static_cast<int32_t>(source.ticks() + static_cast<uint32_t>(source.randomExcluding(300, 0, 0, 900)));
    p.frame = 0;
    p.x = craft.x + 200;
    p.y = craft.y + 100;
    p.z = craft.z;
    p.r = 0.75f;
    p.g = 0.75f;
    p.b = 1.0f;
    p.scaleX = static_cast<float>(source.randomExcluding(0, 0, 0, 7)) / 10.0f + 2.5f;
    p.scaleY = static_cast<float>(source.randomExcluding(0, 0, 0, 7)) / 10.0f + 2.5f;
}

int moverBackReach(const LevelView& level) {
    long long reach = 0;
    const int count = level.count();
    for (int i = 0; i < count; ++i) {
        const Block* b = level.block(i);
        // Stopped movers count too, because a switch chain can start them later. A block stored at
        // z 5000 with endZ 3800 adds 1200 plus its rounding margin.
        if (!b || b->movePeriod == 0) continue;
        // Only a mover whose end lies behind its stored place reaches back,
        // and then by as much as its rounding may add.
        const long long back = static_cast<long long>(b->z) - b->endZ;
        if (back > 0) reach = std::max(reach, back + moverRoundingMargin(back));
    }
    return static_cast<int>(std::min(reach, 0x7fffffffLL));
}

// Runs on each step whose contact is Hurt: 100 health lasts 33 such steps, and the 34th brings it
// to -2.
HookResult CraftRules::hurtBlock(Craft& craft) {
    sound(craft, SndHurt, 1);
    craft.health -= 3;
    if (craft.health <= 0) return hurtDeath(craft);
    return HookResult::Continue;
}

namespace {
// The contact scan: each slot in level order through Craft::collideBlock,
// from the first slot that can reach the craft (the level's index).
// Returns the contact of the last slot stood on or pushed by (-1 airborne).
// Fires a Touch + Link block's chain on a new contact and keeps lastBlock.
int scanContacts(Craft& craft, CraftRules& rules) {
    craft.beginContactScan();
    int result = ContactType::Airborne;
    bool touched = false;
    rules.level.check();
    const LevelView& level = rules.level.view();
    const int count = level.count();
    // The slots before the first one that can reach the craft give None.
    const int first = rules.level.index().firstScanSlot(craft.z);
    for (int i = first; i < count; ++i) {
        LevelObject* slot = level.slot(i);
        if (!slot || !slot->block) continue;
        const BlockContact r = craft.collideBlock(slot, rules);
        Block& b = *slot->block;
        switch (r) {
        case BlockContact::Beyond:
            // A block at its stored place beyond the look-ahead stops the
            // scan, unless a later mover may still reach back under the
            // craft. Judged from where the craft is now: a mover may have
            // carried it during this scan.
            if (b.z > static_cast<long long>(craft.z) + 155 + rules.level.moverReach()) return result;
            continue;
        case BlockContact::None: continue;
        case BlockContact::Clear: rules.onClear(craft, *slot, i); continue;
        case BlockContact::OnTop:
            rules.onTop(craft, *slot, i);
            // Read after onTop, so a change the hook makes to the block already counts. A later
            // touched slot overwrites the result.
            result = b.changeTimer > 0 ? b.changedType : slot->kind;
            break;
        case BlockContact::PushedPlusX:
            result = ContactType::WallMinusX;
            // A push costs 3 of v_speed once per scan, and nothing when an earlier slot was
            // already touched.
            if (!touched) craft.v_speed -= 3;
            break;
        case BlockContact::PushedMinusX:
            result = ContactType::WallPlusX;
            if (!touched) craft.v_speed -= 3;
            break;
        case BlockContact::Crash: return rules.crash(craft);
        }
        // A chain fires on a new contact only: not on the block last touched,
        // nor on one touched in the step before (a craft straddling two blocks).
        if (slot != craft.lastBlock && !craft.touchedInPreviousScan(slot) && BlockFlag::has(b.flags, BlockFlag::Link) &&
            BlockFlag::has(b.flags, BlockFlag::Touch))
            fireSwitchChain(rules, craft, b);
        craft.lastBlock = slot;
        touched = true;
    }
    return result;
}

void airborneRules(Craft& c, CraftRules& r) {
    c.v_speed -= r.gravity;
    if (!r.airControl) return;
    const bool lock = r.accelerationLocked(c);
    if (c.keyHeld(r.keys.forward) && c.f_speed <= 449 && !lock) {
        c.f_speed += 3;
        r.fieldOfViewRequest(c);
    }
    if (c.keyHeld(r.keys.backward) && c.f_speed >= -99 && !lock) {
        c.f_speed -= 2;
        r.fieldOfViewRequest(c);
    }
    // Left and Right do not steer in the air; they limit drift the other way. With Left held, a
    // kick's -95 becomes -85.
    if (c.keyHeld(r.keys.left) && c.s_speed < -85) c.s_speed = -85;
    if (c.keyHeld(r.keys.right) && c.s_speed > 85) c.s_speed = 85;
}

void playerIce(Craft& c, CraftRules& r, bool lock) {
    // Takes back 3 of the 4 that groundRules has just added. The limit is tested on the new speed:
    // 446 has become 450 by now, so it keeps the full 4.
    if (c.keyHeld(r.keys.forward) && c.f_speed <= 449 && !lock) c.f_speed -= 3;
    if (c.keyHeld(r.keys.backward) && c.f_speed >= -99 && !lock) c.f_speed += 2;
    // At f_speed 275, q is 5. Left from s_speed 0 gives 5 and then 15 more, so 20; from -50 it
    // gives -45 and then -37. Above 99 the key pulls back by 7 instead.
    const int q = std::abs(c.f_speed / 55);
    if (c.keyHeld(r.keys.left) && c.s_speed >= -179) {
        if (c.s_speed > 99) {
            c.s_speed -= 7;
        } else {
            c.s_speed += q;
            c.s_speed += c.s_speed > 0 ? 15 : 8;
        }
    }
    if (c.keyHeld(r.keys.right) && c.s_speed <= 179) {
        if (c.s_speed < -99) {
            c.s_speed += 7;
        } else {
            c.s_speed -= q;
            c.s_speed -= c.s_speed < 0 ? 15 : 8;
        }
    }
}

void flatIce(Craft& c, CraftRules& r, bool lock) {
    if (c.keyHeld(r.keys.forward) && c.f_speed <= 449 && !lock) c.f_speed -= 3;
    if (c.keyHeld(r.keys.backward) && c.f_speed >= -99 && !lock) c.f_speed += 2;
    // Above 99 the key adds nothing, and unlike playerIce it takes nothing back: from 0 the slide
    // grows 8, 23, 38 and so on to 98, then stays at 113.
    if (c.keyHeld(r.keys.left) && c.s_speed >= -179 && c.s_speed <= 99) c.s_speed += c.s_speed > 0 ? 15 : 8;
    if (c.keyHeld(r.keys.right) && c.s_speed >= -99 && c.s_speed <= 179) c.s_speed -= c.s_speed < 0 ? 15 : 8;
}
// Ground rules, block effect and prevContactType; oldContact is the contact
// before this step's scan.
HookResult groundRules(Craft& c, CraftRules& r, int contact, int oldContact) {
    // 1. The ball-game hand-over (campaign).
    r.groundContact(c);
    // 2. Landing.
    if (c.v_speed < 0 && contact != ContactType::WallPlusX && contact != ContactType::WallMinusX) {
        r.sound(c, SndBump, 2);
        c.v_speed = 0;
        // The halving shows where s_speed outlives step 3, on ice or when keepsSideSpeed holds:
        // -80 lands as -40.
        if (oldContact < 0) c.s_speed /= 2;
    }
    // 3. The sideways speed lasts one step on the ground.
    const int saved = c.s_speed;
    if (!r.keepsSideSpeed(c)) c.s_speed = 0;
    // 4, 5. Forward and backward.
    const bool lock = r.accelerationLocked(c);
    if (c.keyHeld(r.keys.forward) && c.f_speed <= 449 && !lock) {
        r.sound(c, SndSpeedup, 2);
        c.f_speed += 4;
        r.fieldOfViewRequest(c);
    }
    if (c.keyHeld(r.keys.backward) && c.f_speed >= -99 && !lock) {
        r.sound(c, SndSlowdown, 2);
        c.f_speed -= 3;
        r.fieldOfViewRequest(c);
    }
    // 6, 7. Steering. The walls on the craft's left and right.
    const bool flip = r.sideRelativeWalls && c.side < 0;
    // Left raises s_speed and so heads for +x. When the move is multiplied by a negative side, the
    // same key heads for -x, so the walls trade places.
    const int leftWall = flip ? ContactType::WallMinusX : ContactType::WallPlusX;
    const int rightWall = flip ? ContactType::WallPlusX : ContactType::WallMinusX;
    if (!r.replaceGroundSteering(c, contact) && !r.steeringBlocked(c)) {
        // At f_speed 200, m is 50 and Left adds 90; from 280 on m stays at 70 and the key adds
        // 110.
        const int m = std::min(std::abs(c.f_speed / 4), 70);
        if (c.keyHeld(r.keys.left) && c.s_speed <= 179 && contact != leftWall) {
            if (r.steering == SteeringRule::Flat) {
                c.s_speed += 95;
            } else {
                c.s_speed += m + 40;
                if (c.s_speed < 0) c.s_speed += 4;
            }
        }
        if (c.keyHeld(r.keys.right) && c.s_speed >= -179 && contact != rightWall) {
            if (r.steering == SteeringRule::Flat) {
                c.s_speed -= 95;
            } else {
                c.s_speed -= m + 40;
                if (c.s_speed > 0) c.s_speed -= 4;
            }
        }
    }
    // 8. Wall kick and jump.
    if (c.keyHeld(r.keys.jump)) {
        const int kick = r.sideRelativeWalls ? c.side : 1;
        if (contact == ContactType::WallPlusX) c.s_speed = -95 * kick;
        else if (contact == ContactType::WallMinusX) c.s_speed = 95 * kick;
        // A jump sets v_speed to 125, which blocks another until it has dropped to 99 or less:
        // with gravity 8, after four airborne steps, at 93. The wall kick above happens even when
        // the jump is refused.
        if ((!r.refuseHighJump || c.v_speed <= 99) && contact != BlockKind::NoJump) {
            c.v_speed = 125;
            r.sound(c, SndJump, -1);
            jumpBurst(c, r.source);
            if (r.releaseJumpAfterJump) c.setKey(r.keys.jump, false);
        }
    }
    // 9. The block effect.
    switch (contact) {
    case BlockKind::Speed:
        r.sound(c, SndSpeedup, 2);
        c.f_speed += 5;
        r.fieldOfViewRequest(c);
        break;
    case BlockKind::Slow:
        r.sound(c, SndSlowdown, 2);
        c.f_speed -= 4;
        r.fieldOfViewRequest(c);
        break;
    case BlockKind::Left: c.s_speed += 60; break;
    case BlockKind::Right: c.s_speed -= 60; break;
    case BlockKind::Hurt:
        if (r.hurtBlock(c) == HookResult::EndStep) return HookResult::EndStep;
        break;
    case BlockKind::Ice:
        // Restores the speed cleared in step 3 and drops what the steering added, so ice works on
        // the slide itself.
        c.s_speed = saved;
        if (r.ice == IceRule::Flat) flatIce(c, r, lock);
        else playerIce(c, r, lock);
        break;
    case BlockKind::Crazy:
        // Turns the view on entering, not on each step. Airborne steps leave prevContactType
        // alone, so a flight from one Crazy block to another does not turn it again.
        if (r.crazyTurnsView && c.prevContactType != BlockKind::Crazy) c.camera.up.y = -c.camera.up.y;
        break;
    case BlockKind::Heal:
        if (c.health <= 99) {
            c.health += 2;
            r.sound(c, SndHeal, 1);
        }
        break;
    case BlockKind::Jump:
        r.sound(c, SndJump, -1);
        // Replaces the 125 of a key jump made in this step: f_speed 450 gives 236, and standing
        // still gives 0.
        c.v_speed = static_cast<int>(static_cast<float>(std::abs(c.f_speed)) / 1.9f);
        break;
    case BlockKind::Goal:
        if (r.goal(c) == HookResult::EndStep) return HookResult::EndStep;
        break;
    default: break;
    }
    c.prevContactType = c.contactType;
    return HookResult::Continue;
}

void moveCraft(Craft& c, const CraftRules& r) {
    // Stored before the move, because drawing derives the fin turn and flame length from the
    // difference.
    c.prevX = c.x;
    c.prevY = c.y;
    c.prevZ = c.z;
    const int k = r.scaleMotionBySide ? c.side : 1;
    const int dx = c.s_speed * k, dy = c.v_speed, dz = c.f_speed * k;
    c.x += dx;
    c.y += dy;
    c.z += dz;
    if (r.moveCamera) {
        c.camera.eye.x += dx;
        c.camera.eye.y += dy;
        c.camera.eye.z += dz;
    }
}

}  // namespace

int CraftRules::checkContacts(Craft& craft) { return scanContacts(craft, *this); }

StepEnd runCraftStep(Craft& c, CraftRules& r) {
    r.advanceWorldHook(c);
    // With gravity 8, a fall from rest ends here after 56 airborne steps, at -448; 55 steps give
    // -440, which still passes.
    if (c.v_speed < -440) {
        r.fallDeath(c);
        return StepEnd::Ended;
    }
    r.beforeContacts(c);
    // Saved before the scan overwrites it, since the landing rule asks whether the craft was
    // airborne the step before.
    const int oldContact = c.contactType;
    c.contactType = r.checkContacts(c);
    const int contact = c.contactType;
    if (contact < 0) {
        airborneRules(c, r);
    } else if (groundRules(c, r, contact, oldContact) == HookResult::EndStep) {
        return StepEnd::Ended;
    }
    r.timerStart(c);
    moveCraft(c, r);
    r.afterMove(c);
    return StepEnd::Completed;
}

bool updateFieldOfView(Craft& craft, bool force, float fov, const FieldOfViewShape& shape) {
    if (fov > 170.0f) return false;
    Camera& cam = craft.camera;
    // At 60, a request for 50 gives 58.5, so it takes repeated requests to arrive. A gap below 1.5
    // is closed at once.
    if (!force && static_cast<double>(cam.fov) - 1.5 >= static_cast<double>(fov)) cam.fov -= 1.5f;
    else cam.fov = fov;
    const float d = cam.fov - 35.0f;
    // Uses the field just reached, not the requested one. At 60, d is 25, and the default shape
    // puts the eye 5000 behind and 1650 above the craft. eye.x is untouched here; moveCraft
    // carries it.
    cam.eye.z = craft.z + shape.direction * (static_cast<int>(d * static_cast<float>(shape.closeIn)) - shape.back);
    cam.eye.y = craft.y + shape.up - static_cast<int>(d * 6.0f);
    return true;
}
