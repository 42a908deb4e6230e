// Ghost recording and replay of the time attack, and the ghost file ".gho".
// GL-free, part of the simulation library; the ghost of the selected map is
// saved by saveGhost (singleplayer/records.h).
#pragma once
#include <cstddef>
#include <cstdint>

// One craft position.
struct GhostSample {
    int32_t x, y, z;
};

const int GhostStartCapacity = 250;
const int GhostCapacityStep = 750;
const int GhostMaxCapacity = 7750;
const int GhostSampleSteps = 6;

extern GhostSample* ghostRecording;
extern int32_t ghostCapacity;
extern int32_t ghostIndex;
extern int32_t ghostStepCount;
extern GhostSample* ghostSamples;
extern int32_t ghostCount;
extern bool ghostLoaded;
extern GhostSample ghostPos;
extern GhostSample ghostPrevPos;

// The ghost file of a level: its file name with every ".slv" made ".gho"
// (maps/jump.slv has maps/jump.gho, maps/zz.slv~ maps/zz.gho~, maps/a.b.slv
// maps/a.b.gho), and so that this stays one ghost to one name, a ".gho" that
// the name already holds is written "#gho" and a '#' "##" (maps/a.gho.slv
// has maps/a#gho.gho). No ghost holds ".slv": no list shows it as a level.
// False (and an empty result) when the file name holds no ".slv" or the
// result does not fit.
bool ghostPathFor(const char* levelPath, char* out, size_t outSize);

// Loads the ghost of the level at levelPath into ghostSamples: the one held
// for it in memory (holdGhostFor), else its ghost file.
void loadGhost(const char* levelPath);
// Writes the current recording as the ghost file of the level at levelPath,
// whole or not at all (saveWhole), and forgets a ghost held for it; nothing
// without a recording. False when nothing was written.
bool saveGhostFor(const char* levelPath);

// A ghost that could not be saved with its record: holdGhostFor keeps the
// current recording in memory as the ghost of the level at levelPath, which
// loadGhost then plays in place of its file; writeHeldGhost writes it as the
// level's ghost file and forgets it (true when written; false when nothing
// was held or the write failed); dropHeldGhost forgets it unwritten, and
// dropHeldGhosts every one.
void holdGhostFor(const char* levelPath);
bool writeHeldGhost(const char* levelPath);
void dropHeldGhost(const char* levelPath);
void dropHeldGhosts();

// A fresh recording of GhostStartCapacity samples (the run's restart).
void restartGhostRecording();
// Frees the loaded samples and the recording.
void freeGhostBuffers();

// The ghost rules of one step of the time attack: the step counter at the top
// of every step, the start of the run, and after the move the playback and
// recording (running) or the ghost at its first sample (not running).
void ghostStepBegin();
void ghostRunStarted();
void ghostAfterMove(bool running, bool startStep, int32_t x, int32_t y, int32_t z);

// The playback position between two samples at t (0..1).
GhostSample interpolateGhost(GhostSample s0, GhostSample s1, double t);
