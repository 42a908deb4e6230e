#include "twoplayer/raceend.h"

#include "twoplayer/racem.h"
#include "twoplayer/resultscreen.h"

RaceEnd::RaceEnd() {}
RaceEnd::~RaceEnd() {}
void RaceEnd::enter() {}
void RaceEnd::update(int) {}

int RaceEnd::handleEvent(SDL_Event event, SDL_keysym key) {
    resultScreenKey(event, key, ScreenRaceM);
    return 0;
}

void RaceEnd::drawResult(const RaceStanding& player1, const RaceStanding& player2) {
    const RaceResultText text = raceResultText(player1, player2);
    const double rows[RaceResultText::LineCount] = {0.65, 0.6, 0.55, 0.4, 0.35, 0.3};
    ResultLine lines[RaceResultText::LineCount];
    for (int i = 0; i < RaceResultText::LineCount; ++i) lines[i] = {text.lines[i], rows[i]};
    drawResultScreen(text.winner, lines, RaceResultText::LineCount, 1, 0, 0);
}

void RaceEnd::draw() {
    const RaceM* race = dynamic_cast<const RaceM*>(screens[ScreenRaceM]);
    if (race) drawResult(race->standing(1), race->standing(2));
    else drawResult(RaceStanding(), RaceStanding());
}
