// Video and GL set-up: from nothing to a window with every shared resource.
#include "engine/video.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/options.h"
#include "engine/roundtables.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/textures.h"

GLuint titleTexture = 0;

// Needs a current GL context, so initVideo calls it after SDL_SetVideoMode. What it sets stays
// with that context: the projection, depth test, culling and two lights.
void initGl(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Both sides are cast first, since integer division would turn 800 by 600 into 1 instead of
    // about 1.33.
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Geometry nearer than 150.5 or farther than 120000 units is clipped. A near plane close to 0
    // would waste most of the precision of a 16-bit depth buffer.
    gluPerspective(40.0, aspect, 150.5, 120000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat position0[] = {-1.5f, 1, 1, 1};
    const GLfloat position1[] = {1.5f, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    // GL transforms a light position by the modelview matrix current at this call, so the identity
    // loaded above fixes both lights relative to the eye.
    glLightfv(GL_LIGHT0, GL_POSITION, position0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    glLightfv(GL_LIGHT1, GL_POSITION, position1);
    glLightfv(GL_LIGHT1, GL_AMBIENT, white);
    glEnable(GL_LIGHT1);
    glEnable(GL_NORMALIZE);
}

int loadTitleTexture() { return loadImageTexture("gfx/titles.png", &titleTexture); }

namespace {
// A style whose images fail must not make every later start fatal: fall back
// to the first style before giving up.
int loadStartupTextures() {
    if (loadTextures() == 0) return 0;
    if (settings[SetStyle] != 0) {
        // The fallback is written to the shared settings, so later readers see style 0 too. A
        // failure with style 0 already chosen is not retried.
        settings[SetStyle] = 0;
        return loadTextures();
    }
    return -1;
}
}  // namespace

int initVideo() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::printf("Could not initialize SDL: %s\n", SDL_GetError());
        std::fflush(stdout);
        return -1;
    }
    // GL attributes take effect when the window is created, so they must be set before
    // SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 8);
    SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_ShowCursor(SDL_DISABLE);

    int count = 0;
    char** styles = listStyles(&count);
    freeStyles(styles, count);
    styleCount = count;

    // Comes before the window because its size and mode, the sound switch and the style are read
    // from settings below. The screens table must already hold the Options screen.
    static_cast<Options*>(screens[ScreenOptions])->loadSettings();

    Uint32 flags = settings[SetWindowed] ? SDL_OPENGL : (SDL_OPENGL | SDL_FULLSCREEN);
    if (!SDL_SetVideoMode(settings[SetWidth], settings[SetHeight], 16, flags)) {
        std::printf("Could not set OpenGL Video Mode: %s\n", SDL_GetError());
        std::fflush(stdout);
        SDL_Quit();
        return -1;
    }
    SDL_WM_SetCaption("Vantrel 1.16b", nullptr);
    std::srand(SDL_GetTicks());

    if (settings[SetSounds] != 0 && initSound() == -1) {
        SDL_Quit();
        return -1;
    }

    initGl(settings[SetWidth], settings[SetHeight]);

    auto fail = [](const char* message) {
        std::fputs(message, stdout);
        std::fflush(stdout);
        SDL_Quit();
        return -1;
    };
    if (loadStartupTextures() == -1) return fail("Textures not found.\n");
    buildPuffLists();
    if (loadTitleTexture() == -1) return fail("Titles-texture not found.\n");
    if (loadFontTexture() == -1) return fail("Font-texture not found.\n");
    buildRoundGeometry();

    // The glow is optional: neither failure here stops the start, and initVideo still returns 0.
    if (loadExtensions() == -1) {
        std::fputs("Could not load extensions. Shaders are deactivated.\n", stdout);
    } else if (createGlowTargets() == -1) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        std::fputs("Could not create rendertargets. Shaders are deactivated.\n", stdout);
        shadersActive = false;
    } else {
        loadGlowShaders();
        // Framebuffer 0 is the window, so drawing after set-up reaches the screen and not a glow
        // target.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    std::fflush(stdout);
    return 0;
}
