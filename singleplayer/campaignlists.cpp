#include "singleplayer/campaignlists.h"

#include <SDL/SDL.h>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/textures.h"

void listUp(int32_t& selected, int32_t& listTop) {
    if (selected <= 0) return;
    playSound(-1, SndSelect);
    --selected;
    if (listTop > selected) --listTop;
}

void leaveList(int screen) {
    SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_ShowCursor(SDL_DISABLE);
    switchScreen(screen);
}

namespace {
void arrowColour(bool lit) {
    if (lit) glColor3f(1, 1, 0);
    else glColor3f(0.2f, 0.2f, 0.2f);
}
}  // namespace

void drawScrollArrows(const ScrollArrowPlace& p, bool downLit, bool upLit) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    bindTexture(TexGui);
    beginWindow2D();
    const int x0 = int(p.left * W), x1 = int(p.right * W);
    glBegin(GL_QUADS);
    arrowColour(downLit);
    guiArrowVertices(x0, int(p.downBottom * H), x1, int(p.downTop * H), GuiArrow::Down);
    arrowColour(upLit);
    guiArrowVertices(x0, int(p.upBottom * H), x1, int(p.upTop * H), GuiArrow::Up);
    glEnd();
    endWindow2D();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
}

void drawCampaignHeading(double left, double bottom, double right, double top) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    drawTitleBand(int(left * W), int(bottom * H), int(right * W), int(top * H), 0.27f, 0.4f, 1, 1, 0);
}
