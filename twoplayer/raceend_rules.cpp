/*
 * Ranks two standings and words the six result lines; the ranking compares raw world units, and
 * only the printed distances are cut to meters.
 */
#include <cstdio>

#include "twoplayer/raceend.h"

int raceWinner(const RaceStanding& player1, const RaceStanding& player2) {
    if (player2.points > player1.points) return 2;
    // At equal points, 1200 against 1400 units both print as 2 meters, yet 1400 wins.
    if (player2.points == player1.points && player2.totalDistance >= player1.totalDistance) return 2;
    return 1;
}

int32_t raceMeters(int32_t units) { return units / 500; }

RaceResultText raceResultText(const RaceStanding& player1, const RaceStanding& player2) {
    RaceResultText t;
    t.setWinner(raceWinner(player1, player2));
    const RaceStanding* players[2] = {&player1, &player2};
    for (int p = 0; p < 2; ++p) {
        char(*l)[RaceResultText::LineSize] = t.lines + 3 * p;
        std::snprintf(l[0], RaceResultText::LineSize, "Player %d earned %d points", p + 1, players[p]->points);
        // The first player's distance line ends with a blank, the second's not.
        std::snprintf(l[1], RaceResultText::LineSize, "and drove a total distance of %d meters.%s",
                      raceMeters(players[p]->totalDistance), p == 0 ? " " : "");
        std::snprintf(l[2], RaceResultText::LineSize, "Longest run was %d meters.", raceMeters(players[p]->longestRun));
    }
    return t;
}
