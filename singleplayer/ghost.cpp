#include "singleplayer/ghost.h"

#include <cstdio>
#include <cstring>

#include "engine/bytes.h"

GhostSample* ghostRecording = nullptr;
int32_t ghostCapacity = 0;
int32_t ghostIndex = 0;
int32_t ghostStepCount = 0;
GhostSample* ghostSamples = nullptr;
int32_t ghostCount = 0;
bool ghostLoaded = false;
GhostSample ghostPos = {0, 0, 0};
GhostSample ghostPrevPos = {0, 0, 0};

namespace {
void putI32(FILE* f, int32_t v) {
    unsigned char b[4];
    putLe32(b, static_cast<uint32_t>(v));
    std::fwrite(b, 1, 4, f);
}
bool getI32(FILE* f, int32_t* v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *v = static_cast<int32_t>(getLe32(b));
    return true;
}
void freeSamples() {
    delete[] ghostSamples;
    ghostSamples = nullptr;
}
}  // namespace

bool ghostPathFor(const char* levelPath, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = 0;
    const char* dot = std::strchr(levelPath, '.');
    if (!dot) return false;
    size_t stem = static_cast<size_t>(dot - levelPath);
    if (stem + 5 > outSize) return false;
    std::memcpy(out, levelPath, stem);
    std::memcpy(out + stem, ".gho", 5);
    return true;
}

void loadGhost(const char* levelPath) {
    ghostCount = 0;
    ghostIndex = 0;
    ghostLoaded = false;
    freeSamples();
    char path[160];
    if (!ghostPathFor(levelPath, path, sizeof path)) return;
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    const long size = fileSize(f);
    int32_t count = 0;
    // An empty ghost, a negative count or one the file cannot hold is not used.
    if (size < 4 || !getI32(f, &count) || count < 1 || count > (size - 4) / 12) {
        std::fclose(f);
        return;
    }
    GhostSample* samples = new GhostSample[count];
    for (int32_t i = 0; i < count; ++i) {
        if (!getI32(f, &samples[i].x) || !getI32(f, &samples[i].y) || !getI32(f, &samples[i].z)) {
            delete[] samples;
            std::fclose(f);
            return;
        }
    }
    std::fclose(f);
    ghostSamples = samples;
    ghostCount = count;
    ghostLoaded = true;
}

void saveGhostFor(const char* level) {
    if (!ghostRecording) return;
    char path[160];
    if (!ghostPathFor(level, path, sizeof path)) return;
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    int32_t count = ghostIndex + 1;
    if (count > ghostCapacity) count = ghostCapacity;
    putI32(f, count);
    for (int32_t i = 0; i < count; ++i) {
        putI32(f, ghostRecording[i].x);
        putI32(f, ghostRecording[i].y);
        putI32(f, ghostRecording[i].z);
    }
    std::fclose(f);
}

void restartGhostRecording() {
    ghostCapacity = GhostStartCapacity;
    ghostIndex = 0;
    delete[] ghostRecording;
    ghostRecording = new GhostSample[GhostStartCapacity];
    std::memset(ghostRecording, 0, sizeof(GhostSample) * GhostStartCapacity);
}

void freeGhostBuffers() {
    freeSamples();
    ghostLoaded = false;
    ghostCount = 0;
    delete[] ghostRecording;
    ghostRecording = nullptr;
    ghostCapacity = 0;
    ghostIndex = 0;
}

void ghostStepBegin() { ++ghostStepCount; }

void ghostRunStarted() { ghostStepCount = 0; }

GhostSample interpolateGhost(GhostSample s0, GhostSample s1, double t) {
    // The difference of two stored samples can exceed the int range; the
    // point between them never does.
    GhostSample p;
    p.x = static_cast<int32_t>(s0.x + static_cast<int64_t>((static_cast<int64_t>(s1.x) - s0.x) * t));
    p.y = static_cast<int32_t>(s0.y + static_cast<int64_t>((static_cast<int64_t>(s1.y) - s0.y) * t));
    p.z = static_cast<int32_t>(s0.z + static_cast<int64_t>((static_cast<int64_t>(s1.z) - s0.z) * t));
    return p;
}

void ghostAfterMove(bool running, bool startStep, int32_t x, int32_t y, int32_t z) {
    if (!running) {
        if (ghostLoaded && ghostSamples && ghostCount > 0) {
            ghostPos = ghostSamples[0];
            ghostPrevPos = ghostSamples[0];
        }
        return;
    }
    // Playback: between sample ghostIndex and the next; the ghost stays at
    // its last sample once the file has run out.
    if (ghostLoaded && ghostSamples && ghostIndex >= 0 && ghostIndex + 1 < ghostCount) {
        ghostPrevPos = ghostPos;
        ghostPos = interpolateGhost(ghostSamples[ghostIndex], ghostSamples[ghostIndex + 1],
                                    static_cast<double>(ghostStepCount) / GhostSampleSteps);
    }
    if (!ghostRecording) return;
    GhostSample here = {x, y, z};
    if (startStep) ghostRecording[0] = here;
    if (ghostStepCount > GhostSampleSteps - 1) {
        ++ghostIndex;
        if (ghostIndex >= ghostCapacity && ghostCapacity + GhostCapacityStep <= GhostMaxCapacity) {
            int32_t grown = ghostCapacity + GhostCapacityStep;
            GhostSample* bigger = new GhostSample[grown];
            std::memset(bigger, 0, sizeof(GhostSample) * static_cast<size_t>(grown));
            std::memcpy(bigger, ghostRecording, sizeof(GhostSample) * static_cast<size_t>(ghostCapacity));
            delete[] ghostRecording;
            ghostRecording = bigger;
            ghostCapacity = grown;
        }
        if (ghostIndex < ghostCapacity) ghostRecording[ghostIndex] = here;
        ghostStepCount = 0;
    }
}
