// Route planning and steering of the computer crafts. The numbers are world
// units and steps; positions come from level files, so the sums and
// products are taken in 64 bits.
#include "singleplayer/rival_route.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/settings.h"
#include "engine/utility.h"
#include "singleplayer/opponents.h"
#include "singleplayer/timeattack.h"
#include "world/craftstep.h"

// Plans a route over the level's slots for a computer craft and turns it into virtual key presses.
// steerOpponent runs after the craft's own step: it reads the keys that step used, releases them,
// then sets those for the next step. On reaching a different slot it calls planRoute, which picks
// a target and the slot after it with canReach and gathers the obstacles on both stretches. The
// plan and the reaches are globals, one set for whichever craft is steered, and they keep their
// values between calls. Later rules may override keys that earlier ones pressed.
LevelObject* routeTarget = nullptr;
// Like the target and the obstacles, this points into the level's slots and owns nothing. usable()
// reads through these pointers, so they must not outlive the level.
LevelObject* routeNext = nullptr;
LevelObject* nearObstacles[ObstacleEntries] = {};
LevelObject* farObstacles[ObstacleEntries] = {};
// The reaches are offsets from the craft's place, not positions: this one along z, the next two
// along x. Outside step 4 of steerOpponent they keep their last values, and step 5 still reads
// jumpReach.
int32_t jumpReach = 0;
int32_t steerReachLeft = 0;
int32_t steerReachRight = 0;

namespace {
using Wide = long long;

// A slot's block as the route sees it: its stored place.
struct Span {
    Wide x, minX, y, z, farZ, sizeY, sizeZ;
    int kind;
};
// Reads through the block pointer, so usable() has to hold for the slot first. The block's x is
// its +x edge and its y its top, hence minX is x less sizeX.
Span span(const LevelObject& s) {
    const Block& b = *s.block;
    return {b.x, Wide(b.x) - b.sizeX, b.y, b.z, Wide(b.z) + b.sizeZ, b.sizeY, b.sizeZ, s.kind};
}

bool usable(const LevelObject* s) { return s && s->block; }

// Whether a jump from slot k lands on a slot after it (not a dead end).
bool leadsOn(const LevelView& level, int k) {
    const LevelObject* from = level.slot(k);
    if (!usable(from)) return false;
    // Only later slots count, so the last slot of a level never leads on.
    for (int j = k + 1; j < level.count(); ++j) {
        const LevelObject* to = level.slot(j);
        if (usable(to) && canReach(*from, *to)) return true;
    }
    return false;
}

// The slots after index that a jump from it reaches, in slot order.
std::vector<int> reachableAfter(const LevelView& level, int index) {
    std::vector<int> list;
    const LevelObject* from = level.slot(index);
    if (!usable(from)) return list;
    for (int k = index + 1; k < level.count(); ++k) {
        const LevelObject* to = level.slot(k);
        if (usable(to) && canReach(*from, *to)) list.push_back(k);
    }
    return list;
}

// The first candidate that begins at, or within 5 before, the end of the
// slot; else the last one.
int firstFrom(const LevelView& level, const std::vector<int>& list, Wide farZ) {
    for (int k : list)
        if (Wide(level.slot(k)->block->z) + 5 >= farZ) return k;
    // The list must not be empty; planRoute tests that before both of its calls.
    return list.back();
}

// Fills entries with the slots strictly between from and to that stand up
// in the way of from's top.
void findObstacles(const LevelView& level, int from, int to, LevelObject* entries[ObstacleEntries]) {
    const Span a = span(*level.slot(from));
    int n = 0;
    for (int i = from + 1; i < to && n < ObstacleEntries; ++i) {
        // Only the entries found are written, so the caller clears the array first. The found ones
        // then stand at the front without gaps.
        LevelObject* s = level.slot(i);
        if (!usable(s)) continue;
        const Span c = span(*s);
        // In the way means a top above from's top and an underside at most 749 over it. With
        // from's top at 1000, an underside at 1749 counts and one at 1750 does not. The widths
        // must overlap by more than a shared edge.
        if (c.y > a.y && a.y >= c.y - c.sizeY - 749 && c.x > a.minX && a.x > c.minX) entries[n++] = s;
    }
}

int indexOf(const LevelView& level, const LevelObject* slot) {
    for (int i = 0; i < level.count(); ++i)
        if (level.slot(i) == slot) return i;
    return -1;
}

// The craft's virtual keys (key set 1); codes outside 0..322 are never held.
struct VirtualKeys {
    Craft& craft;
    CraftKeys set;
    // Reads the craft's keys as they stand now, so a rule sees what earlier rules of the same call
    // have pressed or released.
    bool held(int code) const { return craft.keyHeld(code); }
    void press(int code) { craft.setKey(code, true); }
    void release(int code) { craft.setKey(code, false); }
    // The left key steers toward +x and the right key toward -x. The opposite key is released so
    // that the last rule to steer decides.
    void steerPlus() {
        press(set.left);
        release(set.right);
    }
    void steerMinus() {
        press(set.right);
        release(set.left);
    }
};

// The bounds may come in either order. Equal bounds hold nothing, so a player without sideways
// speed never meets the tests of step 5.
bool strictlyBetween(Wide v, Wide a, Wide b) { return (a < v && v < b) || (b < v && v < a); }
}  // namespace

void clearObstacles() {
    for (int i = 0; i < ObstacleEntries; ++i) nearObstacles[i] = farObstacles[i] = nullptr;
}

// The higher the target, the fewer steps in the air before landing on it. In each row the second
// number is 450 times the first and the third is 30 less the first: a rise of 500 gives 26 steps,
// 11700 and 4.
JumpRise jumpRise(long long rise) {
    if (rise >= 980) return {15, 6750, 15};
    if (rise >= 740) return {22, 9900, 8};
    if (rise >= 480) return {26, 11700, 4};
    if (rise >= 240) return {28, 12600, 2};
    if (rise >= -239) return {30, 13500, 0};
    return {32, 14400, -2};
}

int sideStep(const LevelObject& slot) {
    // Sideways distance per step of flight: a jump from a push block counts 60 more than the 95
    // that a steering key gives.
    return slot.kind == BlockKind::Left || slot.kind == BlockKind::Right ? 155 : 95;
}

bool canReach(const LevelObject& from, const LevelObject& to) {
    const Span a = span(from), b = span(to);
    // For two plain slots at equal height this allows 30 steps: the target must begin less than
    // 13500 past the far end and lie less than 30 * 95 = 2850 to either side. Nothing here asks
    // whether it lies ahead; the callers in this file pass only later slots.
    const JumpRise r = jumpRise(b.y - a.y);
    const Wide side = Wide(r.airSteps) * sideStep(from);
    return b.z < a.farZ + r.zReach && b.x > a.minX - side && b.minX < a.x + side &&
           b.y + b.sizeY - 1099 <= a.y + a.sizeY;
}

bool targetNeedsJump(const LevelView& level, int index) {
    const LevelObject* from = level.slot(index);
    if (!usable(from) || !usable(routeTarget)) return false;
    const Span a = span(*from), t = span(*routeTarget);
    // A gap of up to 249 is crossed without a jump: with the far end at 5000, a target at 5249
    // needs none and one at 5250 does. A sideways gap or a higher top also asks for a jump.
    return a.farZ + 249 < t.z || a.x < t.minX || t.x < a.minX || t.y > a.y;
}

void planRoute(const Craft& craft, int prevIndex, const LevelView& level) {
    const int index = blockIndexOf(craft);
    // A plan lasts as long as the craft stays on the slot. The bound of count - 2 guarantees that
    // index + 1 and index + 2 exist for the fallback below.
    if (index == prevIndex || index < 0 || index >= level.count() - 2 || !usable(level.slot(index))) return;
    const Span a = span(*level.slot(index));

    // The candidates, without dead ends; the next slot of the previous plan
    // is remembered while it stays among them.
    std::vector<int> candidates = reachableAfter(level, index);
    bool remembered = false;
    for (int k : candidates)
        if (level.slot(k) == routeNext) remembered = true;
    for (size_t i = 0; i < candidates.size();) {
        if (leadsOn(level, candidates[i])) {
            ++i;
            continue;
        }
        // The remembered slot turned out to be a dead end, so it may not become the target.
        if (level.slot(candidates[i]) == routeNext) remembered = false;
        candidates.erase(candidates.begin() + static_cast<long>(i));
    }

    int target, next;
    if (candidates.empty()) {
        // With no way on, the route simply follows slot order. These slots may have no block, so
        // users of the plan test usable() again.
        target = index + 1;
        next = index + 2;
    } else {
        // The slot planned as next becomes the target while it is still a candidate, which keeps
        // the route from switching at each landing. indexOf finds it, because it was just seen in
        // the list.
        target = remembered ? indexOf(level, routeNext) : firstFrom(level, candidates, a.farZ);
        // Where the target leads: dead ends dropped while more than one is left.
        std::vector<int> after = reachableAfter(level, target);
        for (size_t i = 0; i < after.size();) {
            // After an erase the following entry moves into place i, so i advances only when
            // nothing was removed. The last entry left stays even if it is a dead end.
            if (after.size() > 1 && !leadsOn(level, after[i])) after.erase(after.begin() + static_cast<long>(i));
            else ++i;
        }
        // The target is never a dead end, so after holds a slot; the one
        // after the target stands in should the level change under it.
        next = after.empty() ? (target + 1 < level.count() ? target + 1 : target)
                             : firstFrom(level, after, span(*level.slot(target)).farZ);
    }
    routeTarget = level.slot(target);
    routeNext = level.slot(next);

    // Must come before the two searches: they write only what they find, and old entries would
    // otherwise remain behind the new ones.
    clearObstacles();
    findObstacles(level, index, target, nearObstacles);
    if (usable(routeTarget)) findObstacles(level, target, next, farObstacles);
}

void steerOpponent(Craft& craft, int prevIndex, const Craft& player, const LevelView& level) {
    VirtualKeys k{craft, craftKeySet(settings, 1)};
    const int index = blockIndexOf(craft);
    const LevelObject* onSlot = index >= 0 ? level.slot(index) : nullptr;
    const bool onBlock = usable(onSlot);
    // The zero span only fills the place: each use of a below stands behind onBlock.
    const Span a = onBlock ? span(*onSlot) : Span{0, 0, 0, 0, 0, 0, 0, 0};
    const Wide x = craft.x, y = craft.y, z = craft.z, f = craft.f_speed, s = craft.s_speed, v = craft.v_speed;
    const Wide px = player.x, py = player.y, pz = player.z, pf = player.f_speed, ps = player.s_speed;
    ComputerSlots c = craft.computer();
    const Wide d = c.difficulty;

    // 1. The sideways speed without this step's own steering.
    Wide drift = 0;
    // Has to run before step 2 releases the keys, as it needs those of the step just made. With s
    // at 95 and left held, drift is 0; what remains is the push of the block or older speed. In
    // the air it stays 0.
    if (v == 0) {
        drift = s;
        if (s != 0) {
            if (k.held(k.set.left)) drift -= 95;
            else if (k.held(k.set.right)) drift += 95;
        }
    }

    // 2. Every key released; a fresh ram's steering key lasts while the
    // craft keeps clear of the block's faces.
    for (int code = 0; code < KeyStateCount; ++code) {
        if (code == k.set.left || code == k.set.right) {
            // At difficulty 0 a ram sets the countdown to 150, and updateRival lowers it before
            // each call, so the key is kept from 149 down to 121. Within 300 of an edge only the
            // key that leads away from it survives.
            const bool keep = onBlock && c.countdown >= 121 - 50 * d && !(x - 300 <= a.minX && !k.held(k.set.left)) &&
                              !(x + 300 >= a.x && !k.held(k.set.right));
            if (keep) continue;
        }
        craft.keys[code] = 0;
    }

    // 3. Level with the player.
    if (rivalActive) {
        // Between the two limits neither key is pressed, so the craft coasts instead of switching
        // each step. Far ahead of a player at speed 300, it brakes from 245 up, speeds up below
        // 210 and coasts between. Within 200 of the player this step presses nothing.
        if (z > pz + 2500) {
            if (f >= pf - 55) k.press(k.set.backward);
            else if (f < pf - 90) k.press(k.set.forward);
        } else if (z > pz + 200) {
            if (f >= pf - 35) k.press(k.set.backward);
            else if (f < pf - 50) k.press(k.set.forward);
        } else if (z < pz - 2500) {
            if (f <= pf + 55) k.press(k.set.forward);
            else if (f > pf + 90) k.press(k.set.backward);
        } else if (z < pz - 200) {
            if (f <= pf + 35) k.press(k.set.forward);
            else if (f > pf + 50) k.press(k.set.backward);
        }
    } else if (bonusActive) {
        if (z > pz + 2500) {
            if (f >= pf - 15) k.press(k.set.backward);
            else if (f < pf - 19) k.press(k.set.forward);
        } else if (z > pz + 200) {
            if (f >= pf - 5) k.press(k.set.backward);
            else k.press(k.set.forward);
        } else if (z < pz - 2500) {
            if (f <= pf + 15) k.press(k.set.forward);
            else if (f > pf + 20) k.press(k.set.backward);
        } else if (z < pz - 200) {
            if (f > pf + 5) k.press(k.set.backward);
            else k.press(k.set.forward);
        }
    }

    // 4. The route rules, on a slot with two more after it.
    if (onBlock && index < level.count() - 2) {
        planRoute(craft, prevIndex, level);
        if (usable(routeTarget) && usable(routeNext)) {
            const Span t = span(*routeTarget), n = span(*routeNext);
            // 4.2 The reaches.
            Wide gain = 0;
            // Allows for speed still to be won or lost: at f 300 with forward held and a level
            // target, the reach is 30 * (4 + 300) = 9120. This depends on the keys from step 3, so
            // the order matters.
            if (k.held(k.set.forward) && f <= 449 && v == 0) gain = 4;
            else if (k.held(k.set.backward) && f >= -99 && v == 0) gain = -3;
            const Wide air = jumpRise(t.y - a.y).airSteps;
            jumpReach = narrow(air * (gain + f));
            steerReachLeft = narrow(air * (drift + 95));
            steerReachRight = narrow(air * (drift - 95));
            const bool inRange = z + jumpReach + 200 >= t.z;
            const bool needsJump = targetNeedsJump(level, index);

            // 4.3 The speed for the jump.
            if (a.farZ + jumpReach < t.z) k.press(k.set.forward);
            else if (a.farZ + jumpReach > t.farZ || (t.z + jumpReach + 500 > n.farZ && n.z - t.farZ > 500))
                k.press(k.set.backward);

            // 4.4 Sideways toward the target.
            auto checkPlus = [&] {
                // Steers only if a whole flight with the key held still ends more than 180 inside
                // the target's +x edge, so the craft is not carried over it.
                if (x + steerReachLeft + 180 < t.x) k.steerPlus();
            };
            auto checkMinus = [&] {
                if (t.minX < x + steerReachRight + 180) k.steerMinus();
            };
            if (x < t.minX) {
                // With a drift of -95 or less the key's 95 cannot move the craft toward +x, so it
                // is not pressed.
                if (drift >= -94) {
                    if (x + 120 < a.x) {
                        if (inRange && needsJump) checkPlus();
                        else k.steerPlus();
                    } else if (inRange) {
                        checkPlus();
                    }
                }
            } else if (x <= t.x && x < n.minX) {
                // Already within the target's width while the next slot lies wholly toward +x: the
                // craft leans that way early, but keeps 120 from the target's edge and 130 from
                // its own slot's.
                if (x + 120 < t.x && x + 130 < a.x) {
                    if (!inRange) k.steerPlus();
                    else if (needsJump) checkPlus();
                } else if (inRange && needsJump) {
                    checkPlus();
                }
            } else if (x <= t.x && n.x < x) {
                if (t.minX < x - 120 && a.minX < x - 130) {
                    if (!inRange) k.steerMinus();
                    else if (needsJump) checkMinus();
                } else if (inRange && needsJump) {
                    checkMinus();
                }
            } else if (x > t.x) {
                if (drift <= 94) {
                    if (a.minX < x - 120) {
                        if (inRange && needsJump) checkMinus();
                        else k.steerMinus();
                    } else if (inRange) {
                        checkMinus();
                    }
                }
            }

            // 4.5 Against the drift of push and ice blocks.
            if ((a.kind == BlockKind::Left || a.kind == BlockKind::Right || a.kind == BlockKind::Ice) &&
                (!inRange || (a.farZ + 10 < t.z && !needsJump))) {
                // Counters the slide unless the craft steers that way itself and has more than 319
                // left to the edge.
                if (s < 0 && !(k.held(k.set.right) && a.minX < x - 319)) k.steerPlus();
                if (s > 0 && !(k.held(k.set.left) && x + 319 < a.x)) k.steerMinus();
            }

            // 4.6 The jump. The obstacle tests divide by f: standing still
            // (f 0), no obstacle blocks a jump.
            auto blocked = [&](bool plus) {
                if (f == 0) return false;
                for (LevelObject* o : nearObstacles) {
                    if (!usable(o)) continue;
                    const Span b = span(*o);
                    if (!(b.z <= z + 219 && b.farZ >= z - 219 && b.y - a.y > 1000)) continue;
                    // The sideways way made at 95 a step until the obstacle is passed, as a
                    // negative number. With z 5000, its far end at 5780 and f 200 it is -1000 * 95
                    // / 200 = -475, so steering toward +x needs its near face at least 675 beyond
                    // x.
                    const Wide lead = (z - b.farZ - 220) * 95 / f;
                    if (plus ? lead + b.minX - x - 200 < 0 : x + lead - b.x - 200 < 0) return true;
                }
                return false;
            };
            if (v != 0 || !needsJump) {
                if ((x + 199 < t.minX || t.x < x - 199) && (z + 99 >= a.farZ || z + jumpReach + 599 >= t.farZ))
                    k.press(k.set.jump);
            } else {
                std::strcpy(debugMessage, "JUUUUUMP !!!");
                auto jump = [&](const char* message) {
                    k.press(k.set.jump);
                    std::strcpy(debugMessage, message);
                };
                // Here the target almost touches the slot and lies beneath the craft's path, so
                // running off the end needs no last-moment jump.
                const bool close = t.z - a.farZ <= 200 && x - t.x <= 300 && t.minX - x <= 300;
                // The edge cases come before the range test below: once past the edge, waiting for
                // a better moment would mean falling. The first match decides.
                if ((k.held(k.set.right) || s < 0) && (a.minX - t.x > 200 || t.z - a.farZ > 200) && x + 20 < a.minX) {
                    jump("JUMP 1");
                } else if ((k.held(k.set.left) || s > 0) && (t.minX - a.x > 200 || t.z - a.farZ > 200) &&
                           x - 20 > a.x) {
                    jump("JUMP 2");
                } else if (!close && a.farZ < z + f) {
                    // The next step would carry the craft past the slot's end: at z 4800 with f
                    // 250 and the end at 5000, it jumps now.
                    jump("JUMP 3");
                } else if (z + jumpReach + 200 < t.z) {
                    k.release(k.set.jump);
                } else if (k.held(k.set.left)) {
                    if (t.minX < x + steerReachLeft + 180 && x + steerReachLeft - 180 < t.x && !blocked(true))
                        jump("JUMP 4");
                } else if (k.held(k.set.right)) {
                    if (x + steerReachRight - 180 < t.x && t.minX < x + steerReachRight + 180 && !blocked(false))
                        jump("JUMP 5");
                } else if (x + 199 < t.minX || t.x < x - 199) {
                    // Presses no key: a jump straight ahead would come down beside the target.
                    std::strcpy(debugMessage, "JUMP 7");
                } else {
                    jump("JUMP 6");
                }
            }

            // 4.7 A Hurt block: off it at once.
            if (a.kind == BlockKind::Hurt && !needsJump) {
                k.press(k.set.jump);
                k.release(k.set.left);
                k.release(k.set.right);
            }

            // 4.8 The first near obstacle in the way (none while standing
            // still: its tests divide by f).
            for (LevelObject* o : nearObstacles) {
                // The array is filled from the front, so the first empty entry ends the search.
                if (!usable(o) || f == 0) break;
                const Span b = span(*o);
                if (!(b.x >= x - 249 && b.minX <= x + 249 && b.z > z)) continue;
                // How far the craft can steer aside before it meets the front: 4000 away at f 200
                // gives 1900. If that clears neither side and the top is at most 1000 above the
                // slot's, the craft jumps over instead of going round.
                const Wide p = (b.z - z) * 95 / f;
                if (a.y >= b.y - 1000 && p <= b.x - x && p <= x - b.minX) {
                    if (z + (30 - climbPenalty(a.y - b.y)) * f + 200 >= b.z) k.press(k.set.jump);
                    break;
                }
                const Wide q = (2 * a.z - b.sizeZ - b.z) * 95 / f;
                const bool passPlus = b.x + 200 - q < t.x && a.x - b.x > 499;
                const bool passMinus = t.minX < b.minX + q - 200 && b.minX - a.minX > 499;
                auto tryPlus = [&] {
                    if (!passPlus) return false;
                    // Returns true even when the slot's edge is too near to press the key: the
                    // side is chosen, and the other one must not be tried as well.
                    if (x + 200 < a.x) k.steerPlus();
                    return true;
                };
                auto tryMinus = [&] {
                    if (!passMinus) return false;
                    if (a.minX < x - 200) k.steerMinus();
                    return true;
                };
                // The side with the shorter way out is tried first.
                if (b.x - x < x - b.minX) {
                    if (!tryPlus()) tryMinus();
                } else {
                    if (!tryMinus()) tryPlus();
                }
                const Wide r = (b.z - z - 200) * 95 / f;
                // Neither side is cleared in time, with a margin of 200. For an obstacle from
                // -1000 to 1000, x 0, f 200 and 2200 to its front, r is 950, and 750 is still
                // inside.
                if (x + r - 200 < b.x && b.minX < x - r + 200) {
                    k.press(k.set.forward);
                    k.press(k.set.backward);
                }
                // Takes back a jump pressed by the rules above, since this obstacle is to be
                // passed at the side. Only the first one in the way is handled.
                k.release(k.set.jump);
                break;
            }

            // 4.9 The far obstacles that stand high over the target.
            for (LevelObject* o : farObstacles) {
                if (!usable(o) || f == 0) break;
                const Span b = span(*o);
                // There is no break after a match, so with several such obstacles the last one to
                // steer decides the direction.
                if (!(b.x >= x - 249 && b.minX <= x + 249 && b.z - t.z <= 4999 && b.y - t.y > 1000)) continue;
                const Wide q = (2 * t.z - b.sizeZ - b.z) * 95 / f;
                const bool nearerPlus = b.x - x < x - b.minX;
                auto steerAway = [&](bool minus) {
                    if (minus) {
                        if (a.minX < x - 200) k.steerMinus();
                    } else if (x + 200 < a.x) {
                        k.steerPlus();
                    }
                };
                if (b.x + 200 - q < n.x) steerAway(!nearerPlus);
                else if (n.minX < b.minX + q - 200) steerAway(x - b.minX < b.x - x);
                if (b.z < t.z + 700 * f + 500) {
                    k.press(k.set.forward);
                    k.press(k.set.backward);
                }
            }
        }
    }

    // 5. The player alongside: ram, or keep out of the player's way.
    if (k.held(k.set.left) || k.held(k.set.right)) return;
    if (!(std::llabs(z - pz) <= 99 && onBlock && usable(routeTarget) && std::llabs(px - x) <= 1999 &&
          std::llabs(py - y) <= 149))
        return;
    const Span t = span(*routeTarget);
    // Leaves room for play: the target joins the slot without a jump, or is still more than 1700
    // beyond the jump's reach.
    const bool easy =
        (a.farZ + 499 >= t.z && a.x >= t.minX && t.x >= a.minX && t.y <= a.y) || t.z > z + jumpReach + 1700;
    if (easy) {
        // Jumps when the player would cross the craft's x within five steps: from 1000 at speed 95
        // the player gets to 1475, so a craft at 1300 jumps.
        if (strictlyBetween(x, px, px + 5 * ps)) k.press(k.set.jump);
        if (c.countdown <= 0) {
            k.press(x <= px ? k.set.left : k.set.right);
            // The pause before the next ram, 150 at difficulty 0 and 100 at 1; its first part also
            // keeps the steering key held in step 2.
            c.countdown = narrow(150 - 50 * d);
        }
    } else if (strictlyBetween(x, px, px + 7 * ps)) {
        // Steers against the player's motion: with the player at 1000 and speed -95, a craft at
        // 600 lies between 335 and 1000 and presses left, toward +x. No countdown limits this.
        k.press(x < px ? k.set.left : k.set.right);
    }
}
