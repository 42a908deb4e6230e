// The game's sounds, by their index in the sound table.
#pragma once

enum SoundIndex {
    SndHeal = 0,
    SndHurt = 1,
    SndJump = 2,
    SndBump = 3,
    SndMenu = 4,
    SndSelect = 5,
    SndPlace = 6,
    SndCheckpoint = 7,
    SndSlowdown = 8,
    SndSpeedup = 9,
    SndExplode = 10,
    SndPowerup = 11,
    SndPong1 = 12,
    SndLife = 13,
    SndPush = 14,
    SoundCount = 15
};
