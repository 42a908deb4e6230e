// Start-up, the frame loop and shut-down.
#include "engine/console.h"
#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/roundtables.h"
#include "engine/textures.h"
#include "engine/video.h"

int runGame(void (*createScreens)()) {
    // SDL's tick count starts at SDL_Init, inside initVideo; read before it,
    // it holds no usable time. Counting from tick 0 makes the first frame's
    // elapsed time cover the whole start-up.
    Uint32 previous = 0;
    createScreens();
    screens[ScreenConsole]->enter();
    if (initVideo() == -1) return -1;
    switchScreen(ScreenMenu);
    SDL_EnableUNICODE(1);

    FrameCounter counter;
    bool quit = false;
    while (!quit) {
        Uint32 now = SDL_GetTicks();
        Uint32 elapsed = now - previous;
        counter.frame(elapsed);
        renderFrame();
        quit = dispatchEvents();
        currentScreen->update(static_cast<int>(elapsed));
        previous = now;
    }

    shutDownGame();
    return 0;
}

void shutDownGame() {
    deleteScreens();
    releaseTextures();
    releaseBackgroundCopies();
    if (shadersActive) releaseGlow();
    freeRoundGeometry();
    SDL_Quit();
}
