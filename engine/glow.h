// The glow post-process and the frame drawing.
#pragma once
#include "engine/gl.h"

extern bool shadersActive;
extern bool glowPass;
extern int savedScreenWidth;
extern int savedScreenHeight;

extern GLuint glowFramebuffer;
extern GLuint glowDepthBuffer;
extern GLuint glowTextureA;
extern GLuint glowTextureB;
extern GLhandleARB blurhProgram;
extern GLhandleARB blurvProgram;
extern GLhandleARB filterProgram;
// Uniform locations of the three programs.
extern GLint blurhBlurredLocation;
extern GLint blurhPixsizeLocation;
extern GLint blurvBlurredLocation;
extern GLint blurvPixsizeLocation;
extern GLint filterTexLocation;
// The composite's one-quad program (0 when the GL refused it) and its uniforms.
extern GLhandleARB compositeProgram;
extern GLint compositeGlowLocation;
extern GLint compositeBloomLocation;
// The grey in which the composite adds the glow.
const float GlowComposite = 0.44f;

// The extensions the glow needs, in the order they are tested.
const int GlowExtensionCount = 6;
extern const char* const glowExtensions[GlowExtensionCount];

// Entry points, fetched at run time, named like the entry points.
extern PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT;
extern PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT;
extern PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT;
extern PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT;
extern PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT;
extern PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT;
extern PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT;
extern PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT;
extern PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT;
extern PFNGLUNIFORM1IARBPROC glUniform1iARB;
extern PFNGLUNIFORM1FARBPROC glUniform1fARB;
extern PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB;
extern PFNGLSHADERSOURCEARBPROC glShaderSourceARB;
extern PFNGLCOMPILESHADERARBPROC glCompileShaderARB;
extern PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB;
extern PFNGLATTACHOBJECTARBPROC glAttachObjectARB;
extern PFNGLLINKPROGRAMARBPROC glLinkProgramARB;
extern PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB;
extern PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB;
extern PFNGLDELETEOBJECTARBPROC glDeleteObjectARB;
extern PFNGLGETPROGRAMIVPROC glGetProgramiv;
extern PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog;
extern PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT;

int loadExtensions();
int createGlowTargets();
bool checkFramebuffer();
char* readTextFile(const char* path);
void loadGlowShaders();
void blurGlowTargets();
// Deletes the glow objects (shut-down, when shadersActive).
void releaseGlow();
void renderFrame();

// Where a frame's time goes: when set (by the benchmark), called after each
// pass of a frame with the pass's name; null in the game.
extern void (*framePassDone)(const char* pass);
inline void passDone(const char* pass) {
    if (framePassDone) framePassDone(pass);
}
