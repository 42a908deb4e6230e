// The race's result screen (screen 11): the winner and both players' points,
// total distance and longest run, taken from the race (screen 10).
#pragma once
#include <cstdint>

#include "twoplayer/resultscreen.h"

// What a player finished the race with, in world units.
struct RaceStanding {
    int32_t points = 0;
    int32_t totalDistance = 0;
    int32_t longestRun = 0;
};

// 1 when "Player 1" (the second craft, key set 2) wins, 2 for "Player 2"
// (the first craft, key set 1): more points win, equal points go to the
// greater total distance, and a complete tie goes to Player 2.
int raceWinner(const RaceStanding& player1, const RaceStanding& player2);
// World units as meters of 500, truncated toward zero.
int32_t raceMeters(int32_t units);

// The result screen's text: the winner line and the three lines of each
// player, Player 1 first.
using RaceResultText = ResultText<6, 80>;
RaceResultText raceResultText(const RaceStanding& player1, const RaceStanding& player2);

// Return: a new race on the same map; Escape: the mode selection. No
// console.
class RaceEnd : public ResultScreen<ScreenRaceM> {
public:
    // The result of the race that screen 10 holds.
    void draw() override;

    // The picture for these standings.
    void drawResult(const RaceStanding& player1, const RaceStanding& player2);
};
