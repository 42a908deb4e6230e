// 2D and effect helpers shared by the screens.
#pragma once
#include <cstdint>
#include "engine/gl.h"
#include "engine/smokepuff.h"

extern GLuint puffListBase;

// Draw every frame the plain way: without the shortcuts that give the same
// picture faster (the composite in one pass over the glowing tiles, the
// cached background, shadow volumes only where they can shade, the rounded
// pieces in one call). Off in the game; the tests compare both ways.
extern bool plainDrawing;
// Only the rounded pieces of blocks drawn the plain way, each with its
// matrix, the other shortcuts kept: the pictures are then the plain ones
// exactly (the drawing tests compare with it).
extern bool piecesByMatrix;

float minFloat(float a, float b);
// The background over the window: the texture's picture (its middle half
// with middleHalf 1), tinted by the current colour. Drawn once and copied
// while nothing it depends on changes.
void drawBackground(int texture, int middleHalf);
// Deletes the kept copies of the background (before the GL context goes).
void releaseBackgroundCopies();
// Before a frame's passes, while the driver has nothing else to do: copies
// the window's kept background (as the last frame left it) into the window,
// so that the window pass's first drawBackground of that same background
// needs no copy. The frame calls backgroundAheadDone() when the window's
// colour is cleared or its pass has drawn.
void copyBackgroundAhead();
void backgroundAheadDone();
void buildPuffLists();
void drawPuff(SmokePuff puff);
void drawIcon(int x, int top, int icon);
void drawFrame(int x, int top, int width, int height, float r, float g, float b);

// The window's size, or 0 x 0 without one.
void windowSize(int& width, int& height);

// Pushes both matrices and loads an orthographic projection of the window
// (y = 0 at the bottom edge) with an identity model-view; endWindow2D pops them.
void beginWindow2D();
void endWindow2D();
// The same for a width x height target; also ended by endWindow2D.
void beginOrtho2D(int width, int height);

// Quads of the bound texture added over the window (the gui image, the
// icons, the title): blending on, lighting and depth test off, the window's
// projection (beginWindow2D), then glBegin(GL_QUADS). endWindowQuads ends
// them: glEnd, the projection back, depth test and lighting on, blending off
// and the colour white.
void beginWindowQuads();
void endWindowQuads();

// Wireframe drawing on (lines, untextured, no face culling) or off (filled,
// textured, back faces culled).
void setWireframeDrawing(bool lines);

// The four corners of an axis-aligned quad with their texture coordinates,
// counter-clockwise as seen: bottom left, bottom right, top right, top left
// (inside glBegin(GL_QUADS)). u runs left to right, v top to bottom.
void quadVertices(int left, int bottom, int right, int top, float uLeft, float uRight, float vTop, float vBottom);

// The arrow of the gui image (u 0.40..0.47, v 0.1 at its tip .. 0.7) over a
// window rectangle, its tip toward the given side (inside glBegin(GL_QUADS)).
enum class GuiArrow { Up, Down, Left, Right };
void guiArrowVertices(int left, int bottom, int right, int top, GuiArrow tip);

// The window rectangles of a list's two scroll arrows, as fractions of the
// window.
struct ScrollArrowPlace {
    double left, right;
    double downBottom, downTop;
    double upBottom, upTop;
};
// The down and up arrows of the "gui" image, in the colour (r, g, b) when
// lit, else dark grey (inside glBegin(GL_QUADS), the gui image bound).
void scrollArrowVertices(const ScrollArrowPlace& place, bool downLit, bool upLit, float r, float g, float b);
// The same with the gui image bound, blended, over the window. Leaves depth
// test and lighting on, blending off and the colour white.
void drawScrollArrows(const ScrollArrowPlace& place, bool downLit, bool upLit, float r, float g, float b);

// One horizontal band (v from vTop to vBottom, the whole width) of the title
// image over the window rectangle, tinted (r, g, b) and added to the picture.
// Leaves depth test and lighting on, blending off and the colour white.
void drawTitleBand(int left, int bottom, int right, int top, float vTop, float vBottom, float r, float g, float b);
// The same for a piece of the band, u from uLeft to uRight.
void drawTitlePiece(int left, int bottom, int right, int top, float uLeft, float uRight, float vTop, float vBottom,
                    float r, float g, float b);
