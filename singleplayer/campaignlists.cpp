/*
 * Moves the selection up, leaves a list and draws its heading, working on the caller's variables
 * and the global settings.
 */
#include "singleplayer/campaignlists.h"

#include <SDL/SDL.h>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/settings.h"
#include "engine/sound.h"

void listUp(int32_t& selected, int32_t& listTop) {
    if (selected <= 0) return;
    playSound(-1, SndSelect);
    --selected;
    // With both at 4, the selection becomes 3 and the top follows to 3.
    if (listTop > selected) --listTop;
}

void leaveList(int screen) {
    SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_ShowCursor(SDL_DISABLE);
    switchScreen(screen);
}

void drawCampaignHeading(double left, double bottom, double right, double top) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    drawTitleBand(int(left * W), int(bottom * H), int(right * W), int(top * H), 0.27f, 0.4f, 1, 1, 0);
}
