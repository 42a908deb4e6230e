// Sound effects: the sound table and playing a sound on a channel.
#pragma once
#include <SDL/SDL_mixer.h>

#include "engine/soundids.h"

extern Mix_Chunk* soundTable[SoundCount];
extern const char* const soundFiles[SoundCount];

int initSound();
Mix_Chunk* loadSound(const char* path);
void playSound(int channel, int sound);
