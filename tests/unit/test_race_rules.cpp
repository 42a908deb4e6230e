// The race's rules: the bump, the end, the farthest point, the display's
// numbers and the booking of a run.
#include <gtest/gtest.h>

#include "twoplayer/racem_rules.h"

namespace {

// The eye stands 7 off the craft in x, so a bump that set the eye to the craft's x instead of
// moving it by the same amount would fail the test.
Craft craftAt(int x, int y, int z, int fSpeed) {
    Craft c;
    c.x = x;
    c.y = y;
    c.z = z;
    c.f_speed = fSpeed;
    c.camera.eye = {x + 7, y + 1500, z - 5000};
    return c;
}

TEST(RaceBump, TheTableOfPositionsAndSpeeds) {
    struct Row {
        const char* what;
        int ax, ay, az, af, bx, by, bz, bf;
        bool bumped;
        int axAfter, afAfter, bxAfter, bfAfter;
    };
    // A bump needs less than 440 between the crafts along both x and z. Each is then pushed (440 -
    // gap) / 2 + 1 along x, and the slower one gains half the difference in speed. In the first
    // row the gap is 300, so each moves 140 / 2 + 1 = 71, and the speed of 100 becomes 100 + 300 /
    // 2 = 250. The faster one keeps its speed.
    const Row rows[] = {
        {"300 apart, 400 and 100", 0, 150, 1000, 400, 300, 150, 1000, 100, true, -71, 400, 371, 250},
        {"the other way round", 300, 150, 1000, 100, 0, 150, 1000, 400, true, 371, 250, -71, 400},
        {"equal x: a goes toward -x", 50, 150, 1000, 10, 50, 150, 1000, 11, true, -171, 10, 271, 11},
        {"439 apart", 0, 0, 0, 0, 439, 0, 0, 0, true, -1, 0, 440, 0},
        {"440 apart: nothing", 0, 0, 0, 5, 440, 0, 0, 100, false, 0, 5, 440, 100},
        {"apart along z only", 0, 0, 0, 200, 0, 0, 440, 100, false, 0, 200, 0, 100},
        {"near along z, apart in x", 0, 0, 0, 300, 100, 0, 300, -100, true, -171, 300, 271, 100},
        {"backward speeds", 0, 0, 0, -100, 10, 0, 0, -31, true, -216, -66, 226, -31},
        {"odd difference truncated", 0, 0, 0, 0, 1, 0, 0, 3, true, -220, 1, 221, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Craft a = craftAt(r.ax, r.ay, r.az, r.af);
        Craft b = craftAt(r.bx, r.by, r.bz, r.bf);
        EXPECT_EQ(bumpCrafts(a, b), r.bumped);
        EXPECT_EQ(a.x, r.axAfter);
        EXPECT_EQ(b.x, r.bxAfter);
        EXPECT_EQ(a.f_speed, r.afAfter);
        EXPECT_EQ(b.f_speed, r.bfAfter);
        // Each eye moved with its craft; nothing else changed.
        EXPECT_EQ(a.camera.eye.x, a.x + 7);
        EXPECT_EQ(b.camera.eye.x, b.x + 7);
        EXPECT_EQ(a.y, r.ay);
        EXPECT_EQ(b.z, r.bz);
        if (r.bumped) {
            // The halving drops a remainder, hence two possible results: a gap of 300 ends at 300
            // + 2 * 71 = 442, a gap of 439 at 439 + 2 * 1 = 441. Both lie beyond the limit of 440.
            int apart = b.x > a.x ? b.x - a.x : a.x - b.x;
            EXPECT_TRUE(apart == 441 || apart == 442) << apart;
            // A second test in the same frame finds them apart.
            EXPECT_FALSE(bumpCrafts(a, b));
        }
    }
}

TEST(RaceBump, LeavesTheOtherSpeedsAndLivesAlone) {
    Craft a = craftAt(0, 0, 0, 0), b = craftAt(100, 0, 0, 0);
    a.s_speed = 30;
    a.v_speed = -12;
    // A craft without lives can still be bumped, and the bump must not change its count.
    b.race().lives = 0;
    ASSERT_TRUE(bumpCrafts(a, b));
    EXPECT_EQ(a.s_speed, 30);
    EXPECT_EQ(a.v_speed, -12);
    EXPECT_EQ(b.race().lives, 0);
}

TEST(RaceOver, OnlyWhenNeitherCraftHasALife) {
    // The third number is the expected answer, 1 for over. The negative rows show that a count
    // below zero means no life left, just as zero does.
    const int lives[][3] = {{1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 1}, {-3, -2, 1}};
    for (const auto& l : lives) {
        Craft a, b;
        a.race().lives = l[0];
        b.race().lives = l[1];
        EXPECT_EQ(raceOver(a, b), l[2] != 0) << l[0] << " " << l[1];
    }
}

TEST(RaceDisplay, DistanceSpareLivesAndTheFarthestPoint) {
    // The booked distance and the current run are added before the division: (12000 + 2600) / 500
    // = 29.2, shown as 29. Dividing each part first would lose more, 24 + 5 happening to agree
    // here.
    Craft c = craftAt(0, 0, 1000 + 2600, 0);
    c.race().totalDistance = 12000;
    EXPECT_EQ(raceHudDistance(c, 1000), 29);
    c.z = 1000 - 1000;
    c.race().totalDistance = 0;
    EXPECT_EQ(raceHudDistance(c, 1000), -2);  // truncated toward zero

    // The life in play is not a spare one, so 3 lives show 2, and the result stops at 0 for counts
    // of zero or less.
    const int spare[][2] = {{3, 2}, {1, 0}, {0, 0}, {-2, 0}, {10, 9}};
    for (const auto& s : spare) {
        c.race().lives = s[0];
        EXPECT_EQ(spareLives(c), s[1]) << s[0];
    }

    Craft a = craftAt(0, 0, 500, 0), b = craftAt(0, 0, 700, 0);
    // This value stands for no run booked yet. It must lie below any real run, as otherwise it
    // would win over the crafts' present positions.
    a.race().longestRun = -99999999;
    b.race().longestRun = -99999999;
    EXPECT_EQ(farthestReach(a, b, 0), 700);
    a.race().longestRun = 40000;  // a died 40000 beyond the start and restarted
    EXPECT_EQ(farthestReach(a, b, 0), 40000);
    b.z = 50000;
    EXPECT_EQ(farthestReach(a, b, 0), 50000);
}

TEST(RaceBooking, AddsTheRunAndKeepsTheLongest) {
    Craft c;
    c.race().longestRun = -99999999;
    // A run is z minus the start, here 1500 - 1000 = 500.
    c.z = 500 + 1000;  // a run that ended at once
    bookRun(c, 1000);
    EXPECT_EQ(c.race().totalDistance, 500);
    EXPECT_EQ(c.race().longestRun, 500);
    c.z = 31000;
    bookRun(c, 1000);
    EXPECT_EQ(c.race().totalDistance, 30500);
    EXPECT_EQ(c.race().longestRun, 30000);
    // The run is -1000 - 1000 = -2000, so the total falls from 30500 to 28500 while the longest
    // run stays.
    c.z = -1000;  // went backwards from the start
    bookRun(c, 1000);
    EXPECT_EQ(c.race().totalDistance, 28500);
    EXPECT_EQ(c.race().longestRun, 30000);
    c.race().totalDistance = 2147480000;  // a very long race stays within 32 bits
    // The plain sum would be 2147580000, above the largest int, so the total has to stop at that
    // limit instead of overflowing.
    c.z = 100000;
    bookRun(c, 0);
    EXPECT_EQ(c.race().totalDistance, 2147483647);
}

}  // namespace

namespace {

TEST(RaceFieldOfView, NarrowsSlowlyWidensAtOnceAndPlacesTheEye) {
    struct Row {
        float before;
        bool force;
        float request;
        bool taken;
        float after;
    };
    const Row rows[] = {
        {91.25f, false, 89.0f, true, 89.75f},                                         // narrowing: at most 1.5 per call
        {91.25f, false, 90.0f, true, 90.0f},  {91.25f, false, 100.0f, true, 100.0f},  // widening at once
        {91.25f, true, 35.0f, true, 35.0f},                                           // forced
        {35.0f, false, 35.0f, true, 35.0f},   {60.0f, false, 170.5f, false, 60.0f},   // above 170: nothing
        {60.0f, true, 171.0f, false, 60.0f},  {36.0f, false, 170.0f, true, 170.0f},
    };
    for (const Row& r : rows) {
        Craft c;
        c.x = 100;
        c.y = 650;
        c.z = 20000;
        c.camera.fov = r.before;
        // Marker values: z must still be 9 after a refused request, and x must stay 7 even after
        // an accepted one.
        c.camera.eye = {7, 8, 9};
        EXPECT_EQ(updateFieldOfView(c, r.force, r.request, raceViewShape()), r.taken) << r.request;
        EXPECT_FLOAT_EQ(c.camera.fov, r.after) << r.request;
        if (!r.taken) {
            EXPECT_EQ(c.camera.eye.z, 9);
            continue;
        }
        // Each degree above 35 moves the eye 45 forward and 6 down, truncated after the
        // multiplication. At 89.75 d is 54.75, which gives z = 15000 + 2463 = 17463 and y = 2150 -
        // 328 = 1822.
        const float d = r.after - 35.0f;
        EXPECT_EQ(c.camera.eye.z, 20000 - 5000 + static_cast<int>(d * 45)) << r.request;
        EXPECT_EQ(c.camera.eye.y, 650 + 1500 - static_cast<int>(d * 6)) << r.request;
        EXPECT_EQ(c.camera.eye.x, 7);
    }
}

}  // namespace
