#include "engine/draw2d.h"

GLuint puffListBase = 0;

float minFloat(float a, float b) { return a < b ? a : b; }
// The helpers below are filled in with the 2D and effect helpers.
void drawBackground(int, int) {}
void buildPuffLists() {}
void drawPuff(SmokePuff) {}
void drawIcon(int, int, int) {}
void drawFrame(int, int, int, int, float, float, float) {}
