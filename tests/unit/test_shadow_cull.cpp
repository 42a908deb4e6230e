// Which surfaces come near a block's shadow volume: the drawn boxes of
// blocks (with their rounded pieces and halos), movers where they stand now,
// the craft, and the polygon offset's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/level.h"
#include "world/modelevel.h"
#include "world/shadowcull.h"

namespace {

struct Spec {
    int kind, x, y, z, sizeX, sizeY, sizeZ;
    Vec3 end = {0, 0, 0};
    int period = 0;
    int moveCounter = 0;
};

// A level of the given blocks (ascending z), indexed as a mode sets it.
class Level {
public:
    explicit Level(const std::vector<Spec>& specs) : slots_(specs.size()) {
        for (size_t i = 0; i < specs.size(); ++i) {
            const Spec& s = specs[i];
            slots_[i].kind = s.kind;
            Block* b = new Block(Vec3{s.x, s.y, s.z}, Vec3{s.sizeX, s.sizeY, s.sizeZ}, s.kind, Vec3{1, 1, 1});
            b->endX = s.end.x;
            b->endY = s.end.y;
            b->endZ = s.end.z;
            b->movePeriod = s.period;
            b->moveCounter = s.moveCounter;
            slots_[i].block = b;
        }
        level.set(LevelView(slots_.data(), static_cast<int>(slots_.size())));
    }
    ModeLevel level;

private:
    std::vector<LevelObject> slots_;
};

// The reach of a depth buffer of 24 bits seen from far above the course.
OffsetReach reachFrom(double x, double y, double z) { return OffsetReach{{x, y, z}, 50.5, 24, 100}; }

std::vector<WorldBox> nearOf(const Level& l, int slot, const OffsetReach& offset, bool halos = false,
                             const std::vector<WorldBox>& extra = {}) {
    std::vector<WorldBox> nearby;
    const Block& b = *l.level.view().block(slot);
    surfacesNearVolume(l.level, slot, shadowVolumeBox(b, 2000), offset, halos, true, extra, nearby);
    return nearby;
}

bool holds(const WorldBox& outer, const WorldBox& inner) {
    for (int a = 0; a < 3; ++a)
        if (inner.lo[a] < outer.lo[a] || inner.hi[a] > outer.hi[a]) return false;
    return true;
}

}  // namespace

TEST(ShadowCull, DrawnBoxesHoldWhatTheBlockDrawingReaches) {
    struct Case {
        const char* what;
        Spec spec;
        bool halos;
        WorldBox expected;
    };
    const Case cases[] = {
        // Rounded and bevelled pieces 50 out in x and z, 10 more for rounding.
        {"plain", {BlockKind::Plain, 1000, 0, 5000, 2000, 500, 3000}, true, {{-1060, -510, 4940}, {1060, 10, 8060}}},
        // A halo grows the box by 100 and is bevelled again.
        {"hurt with halos",
         {BlockKind::Hurt, 1000, 0, 5000, 2000, 500, 3000},
         true,
         {{-1160, -610, 4840}, {1160, 110, 8160}}},
        {"hurt without halos",
         {BlockKind::Hurt, 1000, 0, 5000, 2000, 500, 3000},
         false,
         {{-1060, -510, 4940}, {1060, 10, 8060}}},
        {"ice with halos", {BlockKind::Ice, 0, 0, 0, 1000, 1000, 1000}, true, {{-1160, -1110, -160}, {160, 110, 1160}}},
        // Thinner than the pieces' reach: they stand up to 100 beyond.
        {"thin plate", {BlockKind::Plain, 0, 0, 0, 1000, 40, 1000}, false, {{-1160, -200, -160}, {160, 160, 1160}}},
        // A negative size turns the box over.
        {"negative width",
         {BlockKind::Plain, 0, 0, 0, -1000, 500, 1000},
         false,
         {{-160, -660, -160}, {1160, 160, 1160}}},
        // A mover 50 steps along a way of 50 stands at its end.
        {"mover at its end",
         {BlockKind::Plain, 0, 0, 0, 1000, 500, 1000, {0, 2000, 0}, 1, 50},
         false,
         {{-1060, 1490, -60}, {60, 2010, 1060}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level l({c.spec});
        const WorldBox box = drawnBlockBox(l.level.view()[0], c.halos);
        for (int a = 0; a < 3; ++a) {
            EXPECT_DOUBLE_EQ(c.expected.lo[a], box.lo[a]) << "axis " << a;
            EXPECT_DOUBLE_EQ(c.expected.hi[a], box.hi[a]) << "axis " << a;
        }
    }
}

TEST(ShadowCull, TheCraftsBoxHoldsItsModelAtEveryVerticalSpeed) {
    Craft craft;
    craft.x = 100;
    craft.y = 200;
    craft.z = 300;
    for (int speed : {0, -400, 3000}) {
        craft.v_speed = speed;
        const WorldBox box = drawnCraftBox(craft);
        const double h = speed / 2;
        // The body's rings, the flames 670 behind, the marker 1400 above.
        const double body = std::max({std::fabs(150 - h), std::fabs(200 - h), std::fabs(140 - h)});
        EXPECT_LE(box.lo[0], 100 - std::max(body, 670.0));
        EXPECT_GE(box.hi[2], 300 + std::max(body, 670.0));
        EXPECT_LE(box.lo[1], 200 - 150);
        EXPECT_GE(box.hi[1], 200 + 1400);
    }
}

TEST(ShadowCull, OnlyWhatComesNearAVolumeIsNearIt) {
    // A lane: three blocks end to end, a lane beside it 1000 away, a pillar
    // far to the side.
    Level l({{BlockKind::Plain, 1000, 0, 0, 2000, 500, 4000},
             {BlockKind::Plain, -2000, 0, 0, 2000, 500, 12000},
             {BlockKind::Hurt, 9000, 600, 1000, 800, 1100, 800},
             {BlockKind::Plain, 1000, 0, 4000, 2000, 500, 4000},
             {BlockKind::Plain, 1000, 0, 8000, 2000, 500, 4000}});
    const OffsetReach close = reachFrom(0, 2000, -3000);
    // The middle lane block: its neighbours' rounded ends reach 60 into its
    // column, nothing else comes near.
    std::vector<WorldBox> nearby = nearOf(l, 3, close);
    ASSERT_EQ(2u, nearby.size());
    const WorldBox volume = shadowVolumeBox(*l.level.view().block(3), 2000);
    for (const WorldBox& box : nearby) {
        EXPECT_TRUE(holds(volume.grown(close.forBox(volume)), box));
        EXPECT_LT(box.hi[2] - box.lo[2], 200) << "only the neighbour's end";
    }
    // The pillar far to the side: nothing near it.
    EXPECT_TRUE(nearOf(l, 2, close).empty());
    // The craft standing on the lane comes near the block beneath it.
    Craft craft;
    craft.x = 0;
    craft.y = 150;
    craft.z = 6000;
    nearby = nearOf(l, 3, close, false, {drawnCraftBox(craft)});
    EXPECT_EQ(3u, nearby.size());
}

TEST(ShadowCull, MoversCountWhereTheyStandNow) {
    // A block far from the lane whose motion brings it under a lane block
    // (into its volume): from far ahead reaching back, from far behind
    // reaching forward, and the first one again at rest.
    struct Case {
        const char* what;
        Spec mover;
        bool nearby;
    };
    const Case cases[] = {
        {"reaching back, arrived",
         {BlockKind::Plain, 1000, -1000, 60000, 2000, 300, 2000, {1000, -1000, 10000}, 1, 50},
         true},
        {"reaching back, at rest",
         {BlockKind::Plain, 1000, -1000, 60000, 2000, 300, 2000, {1000, -1000, 10000}, 1, 0},
         false},
        {"reaching forward, arrived",
         {BlockKind::Plain, 1000, -1000, -40000, 2000, 300, 2000, {1000, -1000, 10000}, 1, 50},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Spec> specs;
        if (c.mover.z < 0) specs.push_back(c.mover);
        for (int z = 0; z < 30000; z += 2000) specs.push_back({BlockKind::Plain, 1000, 0, z, 2000, 500, 2000});
        if (c.mover.z > 0) specs.push_back(c.mover);
        Level l(specs);
        // The lane block at z 10000, seen from well above.
        const int lane = c.mover.z < 0 ? 6 : 5;
        ASSERT_EQ(10000, l.level.view().block(lane)->z);
        const OffsetReach reach = reachFrom(0, 20000, 0);
        bool found = false;
        for (const WorldBox& box : nearOf(l, lane, reach))
            if (box.lo[1] < -1000) found = true;
        EXPECT_EQ(c.nearby, found);
    }
}

TEST(ShadowCull, ABlockReachingBackFromFarAheadIsNear) {
    // Stored 40000 ahead with a negative length that reaches back into the
    // volume.
    Level l(
        {{BlockKind::Plain, 1000, 0, 0, 2000, 500, 2000}, {BlockKind::Plain, 1000, -200, 40000, 2000, 300, -39500}});
    EXPECT_EQ(1u, nearOf(l, 0, reachFrom(0, 5000, -3000)).size());
}

TEST(ShadowCull, TheOffsetsReachGrowsWithTheDistance) {
    // A surface 100 beside the volume's column (the second block's drawn box
    // starts 60 beyond its own): near while the eye is far enough for the
    // offset to reach 100, not near from close by.
    Level l({{BlockKind::Plain, 1000, 0, 0, 2000, 500, 2000}, {BlockKind::Plain, -1160, -1500, 0, 1000, 500, 2000}});
    EXPECT_TRUE(nearOf(l, 0, reachFrom(0, 3000, -3000)).empty());
    EXPECT_EQ(1u, nearOf(l, 0, reachFrom(0, 60000, -60000)).size());
    EXPECT_LT(polygonOffsetReach(3000, 50.5, 24, 100), polygonOffsetReach(60000, 50.5, 24, 100));
    // Without a depth buffer nothing can be told: everything is near.
    EXPECT_GT(polygonOffsetReach(10, 50.5, 0, 100), 1e100);
}

TEST(ShadowCull, ABlocksOwnSurfacesCountUnlessTheEyeIsAboveOrInsideIt) {
    // Seen from below or beside, the block's own faces may lie in its volume
    // (its bottom) or just beyond it: they count as near it.
    Level l({{BlockKind::Plain, 1000, 1000, 0, 2000, 500, 2000}});
    const Block& b = *l.level.view().block(0);
    struct Case {
        const char* where;
        double eye[3];
        bool lit;
    };
    const Case cases[] = {
        {"above", {0, 1002, -5000}, true},
        {"inside", {0, 800, 1000}, true},
        {"below", {0, -3000, 1000}, false},
        {"beside, level with it", {0, 800, -5000}, false},
        {"on its top's plane", {0, 1000, -5000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.lit, ownSurfacesLit(b, c.eye));
        std::vector<WorldBox> nearby;
        surfacesNearVolume(l.level, 0, shadowVolumeBox(b, 2000), reachFrom(c.eye[0], c.eye[1], c.eye[2]), false,
                           ownSurfacesLit(b, c.eye), {}, nearby);
        EXPECT_EQ(c.lit ? 0u : 1u, nearby.size());
    }
}
