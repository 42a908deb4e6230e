/*
 * Copies the two crafts' end-of-match numbers into plain standings, so that the text and the
 * winner are worked out without touching a craft.
 */
#include "twoplayer/castlemend.h"

#include "twoplayer/castlem.h"

void CastleMEnd::drawResult(const CastleStanding& player1, const CastleStanding& player2) {
    const double rows[CastleResultText::LineCount] = {0.65, 0.6, 0.4, 0.35};
    drawResultScreen(castleResultText(player1, player2), rows, 1, 1, 0);
}

namespace {
CastleStanding standingOf(const Craft& craft) {
    CastleStanding s;
    s.castleHealth = craft.castle().castleHealth;
    s.deaths = craft.castle().deaths;
    s.powerupsUsed = craft.castle().powerupsUsed;
    return s;
}
}  // namespace

void CastleMEnd::draw() {
    const CastleM* castle = dynamic_cast<const CastleM*>(screens[ScreenCastleM]);
    // craftB goes first because it is Player 1. Without a castle screen both standings are zero.
    if (castle) drawResult(standingOf(castle->craftB), standingOf(castle->craftA));
    else drawResult(CastleStanding(), CastleStanding());
}
