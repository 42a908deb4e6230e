/*
 * Picks the winner from Player 2's castle alone and builds the four text lines from the two
 * standings.
 */
#include <cstdio>

#include "twoplayer/castlemend.h"

int castleWinner(const CastleStanding&, const CastleStanding& player2) { return player2.castleHealth <= 0 ? 1 : 2; }

CastleResultText castleResultText(const CastleStanding& player1, const CastleStanding& player2) {
    CastleResultText t;
    t.setWinner(castleWinner(player1, player2));
    const CastleStanding* players[2] = {&player1, &player2};
    for (int p = 0; p < 2; ++p) {
        char(*l)[CastleResultText::LineSize] = t.lines + 2 * p;
        std::snprintf(l[0], CastleResultText::LineSize, "Player %d died %d times", p + 1, players[p]->deaths);
        std::snprintf(l[1], CastleResultText::LineSize, "and used %d powerups.", players[p]->powerupsUsed);
    }
    return t;
}
