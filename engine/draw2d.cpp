#include "engine/draw2d.h"

#include "engine/gamestate.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "engine/video.h"

GLuint puffListBase = 0;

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

void drawTitleBand(int left, int bottom, int right, int top, float vTop, float vBottom, float r, float g, float b) {
    drawTitlePiece(left, bottom, right, top, 0, 1, vTop, vBottom, r, g, b);
}

void drawTitlePiece(int left, int bottom, int right, int top, float uLeft, float uRight, float vTop, float vBottom,
                    float r, float g, float b) {
    glColor3f(r, g, b);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, titleTexture);
    beginWindow2D();
    glBegin(GL_QUADS);
    quadVertices(left, bottom, right, top, uLeft, uRight, vTop, vBottom);
    glEnd();
    endWindow2D();
    glColor3f(1, 1, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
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

void drawBackground(int texture, int middleHalf) {
    if (wireframe) setWireframeDrawing(false);
    bindTexture(texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    beginWindow2D();
    const int width = settings[SetWidth];
    const int height = settings[SetHeight];
    const float m = static_cast<float>(middleHalf) * 0.25f;
    glBegin(GL_QUADS);
    quadVertices(0, 0, width, height, 0.0f, 0.999f, m, 1.0f - m);
    glEnd();
    endWindow2D();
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
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    bindTexture(TexPowerups);
    beginWindow2D();
    const int column = icon % 4;
    const int row = icon / 4;
    const float uLeft = 0.25f * static_cast<float>(column);
    const float uRight = 0.25f * static_cast<float>(column + 1);
    const float vTop = 0.5f * static_cast<float>(row);
    const float vBottom = 0.5f * static_cast<float>(row) + 0.5f;
    const int right = static_cast<int>(x + 0.04 * settings[SetWidth]);
    const int bottom = static_cast<int>(top - 0.075 * settings[SetHeight]);
    glBegin(GL_QUADS);
    glTexCoord2f(uRight, vBottom);
    glVertex2i(right, bottom);
    glTexCoord2f(uRight, vTop);
    glVertex2i(right, top);
    glTexCoord2f(uLeft, vTop);
    glVertex2i(x, top);
    glTexCoord2f(uLeft, vBottom);
    glVertex2i(x, bottom);
    glEnd();
    glColor3f(1, 1, 1);
    endWindow2D();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

void drawFrame(int x, int top, int width, int height, float r, float g, float b) {
    const int right = x + width;
    const int bottom = top - height;
    glColor3f(r, g, b);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    bindTexture(TexGui);
    beginWindow2D();
    glBegin(GL_QUADS);
    // Corners 16 x 16, top and bottom pieces 16 high, sides 7 wide. The right
    // and bottom pieces mirror the left and top ones through the repeat wrap.
    quadVertices(x, top - 16, x + 16, top, 0.0f, 0.25f, 0.0f, 1.0f);                      // top-left corner
    quadVertices(x + 16, top - 16, right - 16, top, 0.51f, 0.74f, 0.0f, 1.0f);            // top edge
    quadVertices(right - 16, top - 16, right, top, -0.75f, -1.0f, 0.0f, 1.0f);            // top-right corner
    quadVertices(right - 7, bottom + 16, right, top - 16, 0.34f, 0.25f, 0.0f, 1.0f);      // right edge
    quadVertices(x, bottom + 16, x + 7, top - 16, 0.25f, 0.34f, 0.0f, 1.0f);              // left edge
    quadVertices(right - 16, bottom, right, bottom + 16, -0.75f, -1.0f, 0.0f, -1.0f);     // bottom-right corner
    quadVertices(x + 16, bottom, right - 16, bottom + 16, 0.51f, 0.74f, 0.0f, -1.0f);     // bottom edge
    quadVertices(x, bottom, x + 16, bottom + 16, 0.0f, 0.25f, 0.0f, -1.0f);               // bottom-left corner
    glEnd();
    glColor3f(1, 1, 1);
    endWindow2D();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glColor3f(1, 1, 1);
}
