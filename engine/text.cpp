// Text from the bitmap font: a 16 x 8 grid of glyph cells from code 32.
#include "engine/text.h"

#include <SDL/SDL.h>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/textures.h"

// Draws strings as one textured quad per character, cut from the font image that loadFontTexture
// must have uploaded first. drawText works in window coordinates and drawText3D in the scene; both
// skip the glow pass, size glyphs from the window settings and step along the string by
// translating the current matrix.
GLuint fontTexture = 0;

int loadFontTexture() { return loadImageTexture("gfx/font1.png", &fontTexture); }

GlyphCell glyphCell(char c) {
    // For 'A', code 65, k is 33: column 1, row 2, so uLeft is 0.0625 and vTop 0.253. The signed
    // cast gives the same k whether or not the platform's char is signed.
    int k = static_cast<int>(static_cast<signed char>(c)) - 32;
    int column = k % 16;
    int row = k / 16;
    GlyphCell cell;
    cell.uLeft = column * 0.0625f;
    cell.uRight = column * 0.0625f + 0.0625f;
    // The 0.003 inset keeps linear filtering from mixing in the glyph rows above and below.
    cell.vTop = row * 0.125f + 0.003f;
    cell.vBottom = row * 0.125f + 0.125f - 0.003f;
    return cell;
}

namespace {
// In wireframe mode text is still drawn filled and textured.
void solidForText(bool on) {
    if (!wireframe) return;
    glPolygonMode(GL_FRONT_AND_BACK, on ? GL_FILL : GL_LINE);
    if (on) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void glyphQuad(const GlyphCell& cell, int w, int h) {
    glBegin(GL_QUADS);
    glTexCoord2f(cell.uLeft, cell.vTop);
    glVertex3i(0, 0, 0);
    glTexCoord2f(cell.uLeft, cell.vBottom);
    glVertex3i(0, h, 0);
    glTexCoord2f(cell.uRight, cell.vBottom);
    glVertex3i(w, h, 0);
    glTexCoord2f(cell.uRight, cell.vTop);
    glVertex3i(w, 0, 0);
    glEnd();
}
}  // namespace

void drawText(int x, int y, const char* text, float scale, float r, float g, float b) {
    if (glowPass) return;
    solidForText(true);
    const int width = settings[SetWidth];
    const int height = settings[SetHeight];
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(r, g, b);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    beginWindow2D();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
    // Scaling after the move leaves x and y unscaled, while glyph size and advance both follow
    // scale.
    glScalef(scale, scale, scale);
    // At width 800, w is 15 and advance 11.68, so neighbouring cells overlap a little.
    const int w = static_cast<int>(TextGlyphWidth * width);
    const int h = static_cast<int>(-0.026 * height);
    const float advance = static_cast<float>(TextAdvance * width);
    for (const char* p = text; p && *p; ++p) {
        glyphQuad(glyphCell(*p), w, h);
        glTranslatef(advance, 0, 0);
    }
    endWindow2D();
    // These are fixed values, not the caller's earlier state: depth test and lighting end up on,
    // blending off.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    solidForText(false);
}

void drawText3D(int eyeZ, int x, int y, int z, const char* text, float r, float g, float b, float scale) {
    if (glowPass) return;
    solidForText(true);
    const int width = settings[SetWidth];
    const int height = settings[SetHeight];
    glColor3f(r, g, b);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    // With w and advance negative, text runs toward -x, which reads rightward for an eye at lower
    // z. For an eye at higher z the half turn makes it run toward +x instead.
    if (z < eyeZ) glRotatef(180, 0, 1, 0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glScalef(scale, scale, scale);
    const int w = static_cast<int>(-0.156 * width);
    const int h = static_cast<int>(-0.208 * height);
    const float advance = static_cast<float>(-0.137 * width);
    for (const char* p = text; p && *p; ++p) {
        glyphQuad(glyphCell(*p), w, h);
        glTranslatef(advance, 0, 0);
    }
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    solidForText(false);
}
