/*
 * Pulls both standings from the race screen at draw time, so that screen must keep its scores;
 * when the cast fails, two all-zero standings are drawn.
 */
#include "twoplayer/raceend.h"

#include "twoplayer/racem.h"

void RaceEnd::drawResult(const RaceStanding& player1, const RaceStanding& player2) {
    const double rows[RaceResultText::LineCount] = {0.65, 0.6, 0.55, 0.4, 0.35, 0.3};
    drawResultScreen(raceResultText(player1, player2), rows, 1, 0, 0);
}

void RaceEnd::draw() {
    const RaceM* race = dynamic_cast<const RaceM*>(screens[ScreenRaceM]);
    if (race) drawResult(race->standing(1), race->standing(2));
    else drawResult(RaceStanding(), RaceStanding());
}
