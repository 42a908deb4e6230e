// Sound loading and playing (dummy audio driver), and the numeric helpers.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/utility.h"
#include "fixtures/engine/fixture_files.h"
#include "support/testdir.h"

namespace {

// Bare names in the order of the sound indices: SetUp turns entry i into the file for index i, and
// the tests use the same index into soundTable and soundFiles.
const char* const files[SoundCount] = {"heal",    "hurt",    "jump",       "bump",     "menu",
                                       "select",  "place",   "checkpoint", "slowdown", "speedup",
                                       "explode", "powerup", "pong1",      "life",     "push"};

// Gives each test an empty directory with a generated WAV file per sound, and SDL audio on the
// dummy driver. SetUp stops short of initSound, so a test can first delete or spoil a file and
// then load. TearDown undoes both halves, also after a load that failed midway.
class SoundTest : public EmptyDirTest {
protected:
    // Tells TearDown to close the mixer. openSound sets it on success; tests that expect initSound
    // to fail set it themselves, because the mixer still has to be closed then.
    bool mixerOpen = false;
    int savedSounds = 0;

    void SetUp() override {
        EmptyDirTest::SetUp();
        // Must come before SDL_Init, which picks the audio driver from the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        savedSounds = settings[SetSounds];
        settings[SetSounds] = 1;
        fixture::makeDir("sounds");
        for (int i = 0; i < SoundCount; ++i) {
            // Health and power-up sounds are long, so their channel stays busy.
            int ms = (i == SndHeal || i == SndHurt || i == SndPowerup || i == SndJump) ? 4000 : 100;
            vt::writeFile(std::string("sounds/") + files[i] + ".wav", fixture::wavBytes(ms));
        }
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override {
        // Playback stops before the chunks are freed, so no channel is left on freed memory. After
        // a failed load SDL is already shut down, and the halt is skipped.
        if (mixerOpen && SDL_WasInit(SDL_INIT_AUDIO)) Mix_HaltChannel(-1);
        // The loop takes references so that the null lands in the table itself: the next test then
        // finds no stale pointers, and the missing-file tests can rely on null for whatever wasn't
        // loaded.
        for (Mix_Chunk*& chunk : soundTable) {
            if (chunk) Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
        if (mixerOpen) Mix_CloseAudio();
        SDL_Quit();
        settings[SetSounds] = savedSounds;
        EmptyDirTest::TearDown();
    }
    void openSound() {
        ASSERT_EQ(initSound(), 0);
        mixerOpen = true;
    }
    // With -1, Mix_Playing returns the number of channels playing, not a yes or no.
    static int playingCount() { return Mix_Playing(-1); }
    // Waits (bounded) until the channel is free.
    static bool waitFree(int channel) {
        // At most 300 waits of 10 ms, about 3 s: ample for a 100 ms sound, but too short for the
        // 4000 ms ones.
        for (int i = 0; i < 300 && Mix_Playing(channel); ++i) SDL_Delay(10);
        return !Mix_Playing(channel);
    }
};

TEST_F(SoundTest, FileNamesFollowTheTable) {
    for (int i = 0; i < SoundCount; ++i)
        EXPECT_EQ(std::string(soundFiles[i]), std::string("sounds/") + files[i] + ".wav") << i;
}

TEST_F(SoundTest, InitOpensStereoAt22050AndLoadsAllFifteen) {
    openSound();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    // -1 only asks for the number of channels and changes nothing.
    EXPECT_EQ(Mix_AllocateChannels(-1), 8);
    for (int i = 0; i < SoundCount; ++i) EXPECT_NE(soundTable[i], nullptr) << files[i];
}

TEST_F(SoundTest, SoundForABusyFixedChannelIsDropped) {
    openSound();
    playSound(1, SndHeal);
    ASSERT_EQ(Mix_Playing(1), 1);
    EXPECT_EQ(Mix_GetChunk(1), soundTable[SndHeal]);
    // The sound on the channel is 4000 ms long, so it can't run out between these calls; the
    // unchanged chunk shows that the second request was dropped.
    playSound(1, SndHurt);  // channel 1 still plays the heal sound
    EXPECT_EQ(Mix_GetChunk(1), soundTable[SndHeal]);
    EXPECT_EQ(playingCount(), 1);
    playSound(1, SndHeal);  // not restarted either: nothing else starts
    EXPECT_EQ(playingCount(), 1);
}

TEST_F(SoundTest, AnyFreeChannelPlaysWhileTheFixedOnesAreBusy) {
    openSound();
    playSound(1, SndHurt);
    playSound(2, SndPowerup);
    ASSERT_EQ(playingCount(), 2);
    playSound(-1, SndJump);
    EXPECT_EQ(playingCount(), 3);
    bool found = false;
    for (int c = 0; c < 8; ++c) {
        // Mix_Playing is checked as well because Mix_GetChunk can still return the last chunk of a
        // channel that has finished.
        if (c != 1 && c != 2 && Mix_Playing(c) && Mix_GetChunk(c) == soundTable[SndJump]) found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(Mix_GetChunk(1), soundTable[SndHurt]);
    EXPECT_EQ(Mix_GetChunk(2), soundTable[SndPowerup]);
}

TEST_F(SoundTest, AFixedChannelPlaysAgainOnceItsSoundHasEnded) {
    openSound();
    playSound(2, SndSpeedup);  // 100 ms
    ASSERT_EQ(Mix_Playing(2), 1);
    // Without this wait the next sound would find channel 2 busy and be dropped.
    ASSERT_TRUE(waitFree(2));
    playSound(2, SndSlowdown);
    EXPECT_EQ(Mix_Playing(2), 1);
    EXPECT_EQ(Mix_GetChunk(2), soundTable[SndSlowdown]);
}

TEST_F(SoundTest, SilentCases) {
    openSound();
    struct Case {
        const char* name;
        int sounds, channel, sound;
    };
    // Valid numbers run from 0 to 14, so 15 and -1 are the nearest ones outside on either side.
    const Case cases[] = {
        {"sounds off, any channel", 0, -1, SndMenu},
        {"sounds off, fixed channel", 0, 1, SndHeal},
        {"number 15", 1, -1, 15},
        {"number -1", 1, -1, -1},
        {"large number on a fixed channel", 1, 1, 1000},
        {"very negative number", 1, 2, -100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings[SetSounds] = c.sounds;
        playSound(c.channel, c.sound);
        EXPECT_EQ(playingCount(), 0);
    }
    settings[SetSounds] = 1;
    Mix_Chunk* kept = soundTable[SndBump];
    soundTable[SndBump] = nullptr;  // a sound that was never loaded
    playSound(-1, SndBump);
    playSound(2, SndBump);
    EXPECT_EQ(playingCount(), 0);
    // Put back so that TearDown frees the chunk.
    soundTable[SndBump] = kept;
}

TEST_F(SoundTest, MissingFileStopsLoadingInTheFixedOrder) {
    // Loading order: explode, jump, menu, ...; without jump nothing after it is tried.
    std::remove("sounds/jump.wav");
    testing::internal::CaptureStderr();
    EXPECT_EQ(initSound(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "One or more sound files not found.\n");
    mixerOpen = true;
    EXPECT_NE(soundTable[SndExplode], nullptr);
    EXPECT_EQ(soundTable[SndJump], nullptr);
    EXPECT_EQ(soundTable[SndMenu], nullptr);
    EXPECT_EQ(soundTable[SndLife], nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "SDL is shut down";
}

TEST_F(SoundTest, MissingLastFileKeepsTheOthers) {
    std::remove("sounds/life.wav");
    testing::internal::CaptureStderr();
    EXPECT_EQ(initSound(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "One or more sound files not found.\n");
    mixerOpen = true;
    // life is last in the loading order, so its absence costs no other sound.
    for (int i = 0; i < SoundCount; ++i) {
        if (i == SndLife) EXPECT_EQ(soundTable[i], nullptr);
        else EXPECT_NE(soundTable[i], nullptr) << files[i];
    }
}

TEST_F(SoundTest, UndecodableFileFails) {
    // The file exists but holds no valid WAV data; the result and message are those of a missing
    // file.
    vt::writeFile("sounds/select.wav", "RIFF, but not really a sound");
    testing::internal::CaptureStderr();
    EXPECT_EQ(initSound(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "One or more sound files not found.\n");
    mixerOpen = true;
    EXPECT_EQ(soundTable[SndSelect], nullptr);
    EXPECT_NE(soundTable[SndBump], nullptr);  // loaded before select
}

TEST(RandomExcluding, StaysInTheRangeAndOutOfTheBand) {
    struct Case {
        int lo, exLo, exHi, hi;
        std::set<int> possible;
    };
    // Both band edges can still be drawn: 0, 2, 5, 7 leaves out only 3 and 4. With equal edges, as
    // in 3, 3, 3, 6, nothing is left out.
    const Case cases[] = {
        {0, 2, 5, 7, {0, 1, 2, 5, 6, 7}},
        {-4, -2, 2, -4 + 8, {-4, -3, -2, 2, 3, 4}},
        {5, 0, 0, 5, {5}},
        {3, 3, 3, 6, {3, 4, 5, 6}},
    };
    srand(12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " " << c.exLo << " " << c.exHi << " " << c.hi);
        std::set<int> seen;
        // 5000 draws over at most six values make it practically impossible to miss one, so the
        // sets can be compared for equality.
        for (int i = 0; i < 5000; ++i) {
            int v = randomExcluding(c.lo, c.exLo, c.exHi, c.hi);
            ASSERT_EQ(c.possible.count(v), 1u) << v;
            seen.insert(v);
        }
        EXPECT_EQ(seen, c.possible);
    }
}

TEST(RandomExcluding, WideRangeReachesBothEnds) {
    srand(777);
    int lowest = 1000, highest = 0;
    std::set<int> seen;
    for (int i = 0; i < 60000; ++i) {
        // The band at 0 lies below the range and excludes nothing: 300 to 900 inclusive gives 601
        // values, each drawn about 100 times on average.
        int v = randomExcluding(300, 0, 0, 900);
        ASSERT_GE(v, 300);
        ASSERT_LE(v, 900);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        seen.insert(v);
    }
    EXPECT_EQ(lowest, 300);
    EXPECT_EQ(highest, 900);
    EXPECT_EQ(seen.size(), 601u);
}

TEST(PointDistance, Euclidean) {
    EXPECT_DOUBLE_EQ(pointDistance(0, 0, 0, 3, 4, 0), 5.0);
    EXPECT_DOUBLE_EQ(pointDistance(1, 2, 3, 1, 2, 3), 0.0);
    // The differences are 2, 4 and 4: the root of 4 + 16 + 16 is 6.
    EXPECT_DOUBLE_EQ(pointDistance(-1, -2, -2, 1, 2, 2), 6.0);
    EXPECT_DOUBLE_EQ(pointDistance(0, 0, 10, 0, 0, -10), 20.0);
    // The distance is about 18209, where neighbouring floats are about 0.002 apart; 0.05 leaves
    // room for single-precision rounding.
    EXPECT_NEAR(pointDistance(1000.5f, -200.25f, 30000, -500, 4000, 12345.5f),
                std::sqrt(1500.5 * 1500.5 + 4200.25 * 4200.25 + 17654.5 * 17654.5), 0.05);
}

}  // namespace
