#include "twoplayer/castlemend.h"

#include "twoplayer/castlem.h"
#include "twoplayer/resultscreen.h"

CastleMEnd::CastleMEnd() {}
CastleMEnd::~CastleMEnd() {}
void CastleMEnd::enter() {}
void CastleMEnd::update(int) {}

int CastleMEnd::handleEvent(SDL_Event event, SDL_keysym key) {
    resultScreenKey(event, key, ScreenCastleM);
    return 0;
}

void CastleMEnd::drawResult(const CastleStanding& player1, const CastleStanding& player2) {
    const CastleResultText text = castleResultText(player1, player2);
    const double rows[CastleResultText::LineCount] = {0.65, 0.6, 0.4, 0.35};
    ResultLine lines[CastleResultText::LineCount];
    for (int i = 0; i < CastleResultText::LineCount; ++i) lines[i] = {text.lines[i], rows[i]};
    drawResultScreen(text.winner, lines, CastleResultText::LineCount, 1, 1, 0);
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
    if (castle) drawResult(standingOf(castle->craftB), standingOf(castle->craftA));
    else drawResult(CastleStanding(), CastleStanding());
}
