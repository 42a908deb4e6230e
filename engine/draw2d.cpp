#include "engine/draw2d.h"

#include <SDL/SDL.h>

#include <cstring>

#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "engine/video.h"

GLuint puffListBase = 0;
bool plainDrawing = false;
bool piecesByMatrix = false;

float minFloat(float a, float b) { return a < b ? a : b; }

void beginOrtho2D(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void beginWindow2D() { beginOrtho2D(settings[SetWidth], settings[SetHeight]); }

void beginWindowQuads() {
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    beginWindow2D();
    glBegin(GL_QUADS);
}

void endWindowQuads() {
    glEnd();
    endWindow2D();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
}

void endWindow2D() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void quadVertices(int left, int bottom, int right, int top, float uLeft, float uRight, float vTop, float vBottom) {
    glTexCoord2f(uLeft, vBottom);
    glVertex2i(left, bottom);
    glTexCoord2f(uRight, vBottom);
    glVertex2i(right, bottom);
    glTexCoord2f(uRight, vTop);
    glVertex2i(right, top);
    glTexCoord2f(uLeft, vTop);
    glVertex2i(left, top);
}

void guiArrowVertices(int left, int bottom, int right, int top, GuiArrow tip) {
    const float u0 = 0.40f, u1 = 0.47f, point = 0.1f, tail = 0.7f;
    switch (tip) {
    case GuiArrow::Down: quadVertices(left, bottom, right, top, u0, u1, tail, point); break;
    case GuiArrow::Up: quadVertices(left, bottom, right, top, u0, u1, point, tail); break;
    case GuiArrow::Right:
    case GuiArrow::Left: {
        // Turned a quarter: v runs along x, the tip at the right or left edge.
        const float vLeft = tip == GuiArrow::Right ? tail : point;
        const float vRight = tip == GuiArrow::Right ? point : tail;
        glTexCoord2f(u0, vLeft);
        glVertex2i(left, bottom);
        glTexCoord2f(u0, vRight);
        glVertex2i(right, bottom);
        glTexCoord2f(u1, vRight);
        glVertex2i(right, top);
        glTexCoord2f(u1, vLeft);
        glVertex2i(left, top);
        break;
    }
    }
}

void scrollArrowVertices(const ScrollArrowPlace& p, bool downLit, bool upLit, float r, float g, float b) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    const int x0 = int(p.left * W), x1 = int(p.right * W);
    auto colour = [=](bool lit) {
        if (lit) glColor3f(r, g, b);
        else glColor3f(0.2f, 0.2f, 0.2f);
    };
    colour(downLit);
    guiArrowVertices(x0, int(p.downBottom * H), x1, int(p.downTop * H), GuiArrow::Down);
    colour(upLit);
    guiArrowVertices(x0, int(p.upBottom * H), x1, int(p.upTop * H), GuiArrow::Up);
}

void drawScrollArrows(const ScrollArrowPlace& place, bool downLit, bool upLit, float r, float g, float b) {
    bindTexture(TexGui);
    beginWindowQuads();
    scrollArrowVertices(place, downLit, upLit, r, g, b);
    endWindowQuads();
}

void drawTitleBand(int left, int bottom, int right, int top, float vTop, float vBottom, float r, float g, float b) {
    drawTitlePiece(left, bottom, right, top, 0, 1, vTop, vBottom, r, g, b);
}

void drawTitlePiece(int left, int bottom, int right, int top, float uLeft, float uRight, float vTop, float vBottom,
                    float r, float g, float b) {
    glColor3f(r, g, b);
    glBindTexture(GL_TEXTURE_2D, titleTexture);
    beginWindowQuads();
    quadVertices(left, bottom, right, top, uLeft, uRight, vTop, vBottom);
    endWindowQuads();
}

void setWireframeDrawing(bool lines) {
    glPolygonMode(GL_FRONT_AND_BACK, lines ? GL_LINE : GL_FILL);
    if (lines) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_CULL_FACE);
    }
}

namespace {
// The background quad over the window (or the viewport it is drawn in).
void backgroundQuad(int middleHalf) {
    beginWindow2D();
    const int width = settings[SetWidth];
    const int height = settings[SetHeight];
    const float m = static_cast<float>(middleHalf) * 0.25f;
    glBegin(GL_QUADS);
    quadVertices(0, 0, width, height, 0.0f, 0.999f, m, 1.0f - m);
    glEnd();
    endWindow2D();
}

// The background drawn once into a framebuffer of its own and copied from
// there while nothing it depends on changes: the texture (and the table's
// generation), the middle half, the tint, the window size and the viewport's
// size. One copy for the window and one for the glow target, whose sizes
// differ. A copy needs the framebuffer entry points and the blit.
//
// The window's copy is also kept upside down, in the window's byte order:
// the window's rows run from the top in memory, so a blit from there that
// turns the picture back over is a plain copy of rows for a software driver,
// where a blit of the upright copy is drawn pixel by pixel.
struct CachedBackground {
    GLuint framebuffer = 0, texture = 0;
    GLuint flippedFramebuffer = 0, flippedTexture = 0;  // the window's copy only
    int width = 0, height = 0;                          // of the copy (the viewport)
    GLuint source = 0;
    unsigned generation = 0;
    int middleHalf = -1;
    int windowWidth = 0, windowHeight = 0;
    GLfloat tint[4] = {0, 0, 0, 0};
    bool valid = false;
};
CachedBackground cachedBackgrounds[2];
PFNGLBLITFRAMEBUFFEREXTPROC blitFramebuffer = nullptr;
bool blitLooked = false;
// The window's colour already holds the window's copy: copied there before
// the frame's passes, and untouched since.
bool windowHoldsCopy = false;

bool canCopyBackgrounds() {
    if (!blitLooked) {
        blitLooked = true;
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (extensions && std::strstr(extensions, "GL_EXT_framebuffer_blit"))
            blitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFEREXTPROC>(getGLProcAddress("glBlitFramebufferEXT"));
    }
    return blitFramebuffer && glBindFramebufferEXT && glGenFramebuffersEXT && glFramebufferTexture2DEXT &&
           glCheckFramebufferStatusEXT && glDeleteFramebuffersEXT;
}

void dropCopy(CachedBackground& c) {
    if (c.framebuffer) glDeleteFramebuffersEXT(1, &c.framebuffer);
    if (c.texture) glDeleteTextures(1, &c.texture);
    if (c.flippedFramebuffer) glDeleteFramebuffersEXT(1, &c.flippedFramebuffer);
    if (c.flippedTexture) glDeleteTextures(1, &c.flippedTexture);
    c = CachedBackground();
}

// A colour target of the given size with its framebuffer (left bound); false
// when the framebuffer is not complete.
bool makeTarget(GLuint& framebuffer, GLuint& texture, int width, int height, GLint internalFormat, GLenum format) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}

// Makes the copy's framebuffers of the given size (with the upside-down one
// for the window); false when the GL can't.
bool sizeCopy(CachedBackground& c, int width, int height, bool forWindow) {
    if (c.framebuffer && c.width == width && c.height == height && (c.flippedFramebuffer != 0) == forWindow)
        return true;
    dropCopy(c);
    bool complete = makeTarget(c.framebuffer, c.texture, width, height, GL_RGBA8, GL_RGBA);
    // An unsized format given as BGRA bytes: the window's order of bytes.
    if (complete && forWindow)
        complete = makeTarget(c.flippedFramebuffer, c.flippedTexture, width, height, GL_RGBA, GL_BGRA);
    c.width = width;
    c.height = height;
    return complete;
}

// The window's copy into the window, from its upside-down picture; the
// blit turns it back over. Leaves the window bound for reading.
void copyIntoWindow(const CachedBackground& c) {
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, c.flippedFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    blitFramebuffer(0, c.height, c.width, 0, 0, 0, c.width, c.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
}

// Copies the background into the viewport from its kept picture, drawing
// that first when it is missing or out of date. False when it can't: the
// caller then draws the quad itself.
bool copyBackground(int middleHalf) {
    // The copy made before the passes stands for the first background drawn
    // into the window, and only for that one.
    bool held = false;
    if (windowHoldsCopy) {
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &target);
        held = target == 0;
        if (held) windowHoldsCopy = false;
    }
    // The quad replaces what is below it only with blending off; a viewport
    // away from the corner would place the quad's pixels differently.
    if (plainDrawing || wireframe || glIsEnabled(GL_BLEND) || !canCopyBackgrounds()) return false;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] <= 0 || viewport[3] <= 0) return false;
    GLint bound = 0, source = 0, drawBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    // Only into the window or the glow target, and only a viewport that
    // lies inside it: the copy is as large as the viewport.
    int targetWidth = 0, targetHeight = 0;
    if (bound == 0) {
        windowSize(targetWidth, targetHeight);
    } else if (static_cast<GLuint>(bound) == glowFramebuffer) {
        targetWidth = bloomWidth;
        targetHeight = bloomHeight;
    }
    if (viewport[2] > targetWidth || viewport[3] > targetHeight) return false;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &source);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    GLfloat tint[4];
    glGetFloatv(GL_CURRENT_COLOR, tint);
    const bool forWindow = bound == 0;
    CachedBackground& c = cachedBackgrounds[forWindow ? 0 : 1];
    const bool same = c.valid && c.source == static_cast<GLuint>(source) && c.generation == textureGeneration &&
                      c.middleHalf == middleHalf && c.width == viewport[2] && c.height == viewport[3] &&
                      c.windowWidth == settings[SetWidth] && c.windowHeight == settings[SetHeight] &&
                      std::memcmp(c.tint, tint, sizeof tint) == 0;
    if (!same) {
        c.valid = false;
        if (!sizeCopy(c, viewport[2], viewport[3], forWindow)) {
            dropCopy(c);
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(source));
            return false;
        }
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, c.framebuffer);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(source));
        backgroundQuad(middleHalf);
        if (forWindow) {
            // Turned over with nearest sampling at the same size: texel
            // for texel.
            glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, c.framebuffer);
            glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
            glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, c.flippedFramebuffer);
            glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
            blitFramebuffer(0, 0, c.width, c.height, 0, c.height, c.width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        c.valid = true;
        c.source = static_cast<GLuint>(source);
        c.generation = textureGeneration;
        c.middleHalf = middleHalf;
        c.windowWidth = settings[SetWidth];
        c.windowHeight = settings[SetHeight];
        std::memcpy(c.tint, tint, sizeof tint);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
        glDrawBuffer(static_cast<GLenum>(drawBuffer));
    }
    if (forWindow) {
        // Copied before the frame's passes: the window holds it already.
        if (!(same && held)) copyIntoWindow(c);
        return true;
    }
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, c.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    blitFramebuffer(0, 0, c.width, c.height, 0, 0, c.width, c.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
    return true;
}
}  // namespace

void copyBackgroundAhead() {
    windowHoldsCopy = false;
    const CachedBackground& c = cachedBackgrounds[0];
    if (plainDrawing || !c.valid || !c.flippedFramebuffer || c.windowWidth != settings[SetWidth] ||
        c.windowHeight != settings[SetHeight])
        return;
    // A scissor would keep part of the copy out.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    if (bound != 0 || glIsEnabled(GL_SCISSOR_TEST)) return;
    copyIntoWindow(c);
    windowHoldsCopy = true;
}

void backgroundAheadDone() { windowHoldsCopy = false; }

void windowSize(int& width, int& height) {
    const SDL_Surface* window = SDL_GetVideoSurface();
    width = window ? window->w : 0;
    height = window ? window->h : 0;
}

void releaseBackgroundCopies() {
    for (CachedBackground& c : cachedBackgrounds)
        if (c.framebuffer || c.texture) dropCopy(c);
    blitLooked = false;
    blitFramebuffer = nullptr;
}

void drawBackground(int texture, int middleHalf) {
    if (wireframe) setWireframeDrawing(false);
    bindTexture(texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (!copyBackground(middleHalf)) backgroundQuad(middleHalf);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    if (wireframe) setWireframeDrawing(true);
}

void buildPuffLists() {
    // The five frames of the efx01 strip; u bounds 0, 0.2 ... 1.
    static const float bounds[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    puffListBase = glGenLists(5);
    for (int i = 0; i < 5; ++i) {
        glNewList(puffListBase + i, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(bounds[i], 0);
        glVertex2i(0, 0);
        glTexCoord2f(bounds[i], 1);
        glVertex2i(0, -190);
        glTexCoord2f(bounds[i + 1], 1);
        glVertex2i(-190, -190);
        glTexCoord2f(bounds[i + 1], 0);
        glVertex2i(-190, 0);
        glEnd();
        glEndList();
    }
}

void drawPuff(SmokePuff puff) {
    glColor3f(puff.r, puff.g, puff.b);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    bindTexture(TexEfx01);
    glPushMatrix();
    glTranslatef(static_cast<float>(puff.x), static_cast<float>(puff.y), static_cast<float>(puff.z));
    glScalef(puff.scaleX, puff.scaleY, puff.scaleZ);
    glListBase(puffListBase);
    const GLubyte frame = static_cast<GLubyte>(puff.frame);
    glCallLists(1, GL_UNSIGNED_BYTE, &frame);
    glPopMatrix();
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void drawIcon(int x, int top, int icon) {
    const int column = icon % 4;
    const int row = icon / 4;
    const float uLeft = 0.25f * static_cast<float>(column);
    const float uRight = 0.25f * static_cast<float>(column + 1);
    const float vTop = 0.5f * static_cast<float>(row);
    const float vBottom = 0.5f * static_cast<float>(row) + 0.5f;
    const int right = static_cast<int>(x + 0.04 * settings[SetWidth]);
    const int bottom = static_cast<int>(top - 0.075 * settings[SetHeight]);
    bindTexture(TexPowerups);
    beginWindowQuads();
    glTexCoord2f(uRight, vBottom);
    glVertex2i(right, bottom);
    glTexCoord2f(uRight, vTop);
    glVertex2i(right, top);
    glTexCoord2f(uLeft, vTop);
    glVertex2i(x, top);
    glTexCoord2f(uLeft, vBottom);
    glVertex2i(x, bottom);
    endWindowQuads();
}

void drawFrame(int x, int top, int width, int height, float r, float g, float b) {
    const int right = x + width;
    const int bottom = top - height;
    glColor3f(r, g, b);
    bindTexture(TexGui);
    beginWindowQuads();
    // Corners 16 x 16, top and bottom pieces 16 high, sides 7 wide. The right
    // and bottom pieces mirror the left and top ones through the repeat wrap.
    quadVertices(x, top - 16, x + 16, top, 0.0f, 0.25f, 0.0f, 1.0f);                   // top-left corner
    quadVertices(x + 16, top - 16, right - 16, top, 0.51f, 0.74f, 0.0f, 1.0f);         // top edge
    quadVertices(right - 16, top - 16, right, top, -0.75f, -1.0f, 0.0f, 1.0f);         // top-right corner
    quadVertices(right - 7, bottom + 16, right, top - 16, 0.34f, 0.25f, 0.0f, 1.0f);   // right edge
    quadVertices(x, bottom + 16, x + 7, top - 16, 0.25f, 0.34f, 0.0f, 1.0f);           // left edge
    quadVertices(right - 16, bottom, right, bottom + 16, -0.75f, -1.0f, 0.0f, -1.0f);  // bottom-right corner
    quadVertices(x + 16, bottom, right - 16, bottom + 16, 0.51f, 0.74f, 0.0f, -1.0f);  // bottom edge
    quadVertices(x, bottom, x + 16, bottom + 16, 0.0f, 0.25f, 0.0f, -1.0f);            // bottom-left corner
    endWindowQuads();
}
