#include "twoplayer/raceend.h"

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "twoplayer/racem.h"

RaceEnd::RaceEnd() {}
RaceEnd::~RaceEnd() {}
void RaceEnd::enter() {}
void RaceEnd::update(int) {}

int RaceEnd::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    if (key.sym == SDLK_RETURN) switchScreen(ScreenRaceM);
    else if (key.sym == SDLK_ESCAPE) switchScreen(ScreenModeSelM);
    return 0;
}

void RaceEnd::drawResult(const RaceStanding& player1, const RaceStanding& player2) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    const RaceResultText text = raceResultText(player1, player2);
    glDisable(GL_LIGHTING);
    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace4, 0);
    glColor3f(1, 1, 1);
    drawText(int(0.17 * W), int(0.872 * H), text.winner, 1.3f, 1, 0, 0);
    const double rows[RaceResultText::LineCount] = {0.65, 0.6, 0.55, 0.4, 0.35, 0.3};
    for (int i = 0; i < RaceResultText::LineCount; ++i)
        drawText(int(0.2 * W), int(rows[i] * H), text.lines[i], 1.0f, 1, 1, 1);
    drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), 1, 0, 0);
    glEnable(GL_LIGHTING);
}

void RaceEnd::draw() {
    const RaceM* race = dynamic_cast<const RaceM*>(screens[ScreenRaceM]);
    if (race) drawResult(race->standing(1), race->standing(2));
    else drawResult(RaceStanding(), RaceStanding());
}
