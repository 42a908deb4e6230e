#include "engine/glow.h"

#include "engine/gamestate.h"
#include "engine/settings.h"

bool shadersActive = false;
bool glowPass = false;
int savedScreenWidth = 0;
int savedScreenHeight = 0;

GLuint glowFramebuffer = 0;
GLuint glowDepthBuffer = 0;
GLuint glowTextureA = 0;
GLuint glowTextureB = 0;
GLhandleARB blurhProgram = 0;
GLhandleARB blurvProgram = 0;
GLhandleARB filterProgram = 0;

PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT = nullptr;
PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT = nullptr;
PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT = nullptr;
PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT = nullptr;
PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT = nullptr;
PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT = nullptr;
PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT = nullptr;
PFNGLUNIFORM1IARBPROC glUniform1iARB = nullptr;
PFNGLUNIFORM1FARBPROC glUniform1fARB = nullptr;
PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB = nullptr;
PFNGLSHADERSOURCEARBPROC glShaderSourceARB = nullptr;
PFNGLCOMPILESHADERARBPROC glCompileShaderARB = nullptr;
PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB = nullptr;
PFNGLATTACHOBJECTARBPROC glAttachObjectARB = nullptr;
PFNGLLINKPROGRAMARBPROC glLinkProgramARB = nullptr;
PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB = nullptr;
PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB = nullptr;
PFNGLDELETEOBJECTARBPROC glDeleteObjectARB = nullptr;
PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT = nullptr;

// Placeholder until the glow is built: it reports failure, so the game runs
// without glow and never calls a missing entry point.
int loadExtensions() {
    shadersActive = false;
    return -1;
}
int createGlowTargets() { return -1; }
bool checkFramebuffer() { return false; }
char* readTextFile(const char*) { return nullptr; }
void loadGlowShaders() {}
void blurGlowTargets() {}
void releaseGlow() {}

void renderFrame() {
    glBlendFunc(GL_ONE, GL_ONE);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glViewport(0, 0, settings[SetWidth], settings[SetHeight]);
    glowPass = false;
    glDisable(GL_BLEND);
    currentScreen->draw();
    SDL_GL_SwapBuffers();
}
