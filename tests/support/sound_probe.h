// Which sounds a screen played: the mixer is opened on SDL's dummy driver
// with long fixture sounds, so a sound that was started is still playing
// when the test looks.
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "engine/settings.h"
#include "engine/sound.h"
#include "fixtures/engine/fixture_files.h"
#include "support/testdir.h"

namespace vt {

class SoundProbe {
public:
    // Writes "sounds/" into the working directory and opens the mixer.
    bool open() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        savedSounds_ = settings[SetSounds];
        settings[SetSounds] = 1;
        fixture::makeDir("sounds");
        for (int i = 0; i < SoundCount; ++i) writeFile(soundFiles[i], fixture::wavBytes(3000));
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        open_ = initSound() == 0;
        return open_;
    }
    ~SoundProbe() {
        if (open_) {
            Mix_HaltChannel(-1);
            for (Mix_Chunk*& chunk : soundTable) {
                if (chunk) Mix_FreeChunk(chunk);
                chunk = nullptr;
            }
            Mix_CloseAudio();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        settings[SetSounds] = savedSounds_;
    }
    // How many channels play the sound now.
    int playing(int sound) const {
        int n = 0;
        const int channels = Mix_AllocateChannels(-1);
        for (int c = 0; c < channels; ++c)
            if (Mix_Playing(c) && Mix_GetChunk(c) == soundTable[sound]) ++n;
        return n;
    }
    // Any sound at all.
    int playingAny() const { return Mix_Playing(-1); }
    // Stops everything before the next look.
    void clear() const { Mix_HaltChannel(-1); }

private:
    bool open_ = false;
    int savedSounds_ = 0;
};

}  // namespace vt
