// Video and GL set-up.
#pragma once
#include "engine/gl.h"

extern GLuint titleTexture;
int initVideo();
void initGl(int width, int height);
int loadTitleTexture();
