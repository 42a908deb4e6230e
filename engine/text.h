// Bitmap-font text.
#pragma once
#include "engine/gl.h"

extern GLuint fontTexture;
int loadFontTexture();
void drawText(int x, int y, const char* text, float scale, float r, float g, float b);
// drawText's glyph at scale 1: its width (truncated to whole pixels) and the
// advance from one glyph to the next, as fractions of the window width.
const double TextGlyphWidth = 0.0195;
const double TextAdvance = 0.0146;
void drawText3D(int eyeZ, int x, int y, int z, const char* text, float r, float g, float b, float scale);

// The glyph cell of a character (signed 8-bit), as texture coordinates.
struct GlyphCell {
    float uLeft, uRight, vTop, vBottom;
};
GlyphCell glyphCell(char c);
