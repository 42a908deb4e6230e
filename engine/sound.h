// Sound effects and small numeric utilities.
#pragma once
#include <SDL/SDL_mixer.h>

enum SoundIndex {
    SndHeal = 0, SndHurt = 1, SndJump = 2, SndBump = 3, SndMenu = 4, SndSelect = 5,
    SndPlace = 6, SndCheckpoint = 7, SndSlowdown = 8, SndSpeedup = 9, SndExplode = 10,
    SndPowerup = 11, SndPong1 = 12, SndLife = 13, SndPush = 14, SoundCount = 15
};

extern Mix_Chunk* soundTable[SoundCount];
extern const char* const soundFiles[SoundCount];

int initSound();
Mix_Chunk* loadSound(const char* path);
void playSound(int channel, int sound);
int randomExcluding(int lo, int exLo, int exHi, int hi);
double pointDistance(float x1, float y1, float z1, float x2, float y2, float z2);
