// Sound effects.
#include "engine/sound.h"

#include <SDL/SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/savefile.h"
#include "engine/settings.h"

// Decodes the sound effects at start-up and plays them by index. initSound opens the mixer, has
// loadSound decode each path in soundFiles and stores the chunk in soundTable under the same
// index, so it must run before playSound can be heard. Playing an entry that is still null does
// nothing.
Mix_Chunk* soundTable[SoundCount];

// Paths stand in SoundIndex order: entry 7, the checkpoint sound, is what SndCheckpoint plays.
const char* const soundFiles[SoundCount] = {
    "sounds/heal.wav",    "sounds/hurt.wav",    "sounds/jump.wav",       "sounds/bump.wav",     "sounds/menu.wav",
    "sounds/select.wav",  "sounds/place.wav",   "sounds/checkpoint.wav", "sounds/slowdown.wav", "sounds/speedup.wav",
    "sounds/explode.wav", "sounds/powerup.wav", "sounds/pong1.wav",      "sounds/life.wav",     "sounds/push.wav",
};

Mix_Chunk* loadSound(const char* path) {
    // Read as every file the game reads: a FIFO or a device in the sound's
    // place is not waited on, and fails the start-up as a missing sound does.
    std::vector<char> bytes;
    SDL_RWops* file = nullptr;
    if (readWholeFile(path, "rb", bytes) && bytes.size() <= static_cast<size_t>(INT_MAX))
        file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close file even when decoding fails. The chunk holds its own samples,
    // so bytes may go on return.
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    // SDL is shut down here, so initSound only has to report the failure.
    if (!chunk) SDL_Quit();
    return chunk;
}

int initSound() {
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) != 0) {
        std::fprintf(stderr, "Could not initialize sound: %s\n", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    static const int order[SoundCount] = {SndExplode, SndJump,  SndMenu,    SndBump,       SndSelect,
                                          SndHurt,    SndHeal,  SndSpeedup, SndSlowdown,   SndPowerup,
                                          SndPush,    SndPlace, SndPong1,   SndCheckpoint, SndLife};
    for (int index : order) {
        soundTable[index] = loadSound(soundFiles[index]);
        if (!soundTable[index]) {
            std::fputs("One or more sound files not found.\n", stderr);
            return -1;
        }
    }
    return 0;
}

void playSound(int channel, int sound) {
    if (settings[SetSounds] == 0) return;
    // A named channel that is still busy keeps its sound and the new one is dropped; -1 skips this
    // test and takes a free channel.
    if (channel != -1 && Mix_Playing(channel)) return;
    if (sound < 0 || sound >= SoundCount) return;
    if (!soundTable[sound]) return;
    Mix_PlayChannelTimed(channel, soundTable[sound], 0, -1);
}
