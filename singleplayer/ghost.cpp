#include "singleplayer/ghost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/savefile.h"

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
void putI32(std::vector<unsigned char>& bytes, int32_t v) {
    unsigned char b[4];
    putLe32(b, static_cast<uint32_t>(v));
    bytes.insert(bytes.end(), b, b + 4);
}
bool getI32(FILE* f, int32_t* v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *v = static_cast<int32_t>(getLe32(b));
    return true;
}
// The samples of a ghost file of size bytes, a new array of *count; null
// when the file is not used: an empty ghost, a negative count or one the
// file cannot hold.
GhostSample* readSamples(FILE* f, long long size, int32_t* count) {
    if (size < 4 || !getI32(f, count) || *count < 1 || *count > (size - 4) / 12) return nullptr;
    GhostSample* samples = new GhostSample[*count];
    for (int32_t i = 0; i < *count; ++i) {
        if (!getI32(f, &samples[i].x) || !getI32(f, &samples[i].y) || !getI32(f, &samples[i].z)) {
            delete[] samples;
            return nullptr;
        }
    }
    return samples;
}
void freeSamples() {
    delete[] ghostSamples;
    ghostSamples = nullptr;
}
}  // namespace

bool ghostPathFor(const char* levelPath, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = 0;
    const std::string path(levelPath);
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.find(".slv", nameStart) == std::string::npos) return false;
    // Read back from the left, the ghost's name gives the level's again: a
    // '#' is either "##" (a '#') or the start of "#gho" (a ".gho"), and a
    // ".gho" was a ".slv". So two names never share a ghost, and no ghost
    // holds ".slv".
    std::string ghost = path.substr(0, nameStart);
    for (size_t at = nameStart; at < path.size();) {
        if (path.compare(at, 4, ".slv") == 0) {
            ghost += ".gho";
            at += 4;
        } else if (path.compare(at, 4, ".gho") == 0) {
            ghost += "#gho";
            at += 4;
        } else {
            if (path[at] == '#') ghost += '#';
            ghost += path[at++];
        }
    }
    if (ghost.size() + 1 > outSize) return false;
    std::memcpy(out, ghost.c_str(), ghost.size() + 1);
    return true;
}

namespace {
// The ghosts held in memory, by the path of their level.
std::map<std::string, std::vector<GhostSample>>& heldGhosts() {
    static std::map<std::string, std::vector<GhostSample>> held;
    return held;
}

// What a save stores of the recording: samples 0 to ghostIndex, but never
// more than the capacity.
std::vector<GhostSample> recordedSamples() {
    int32_t count = ghostIndex + 1;
    if (count > ghostCapacity) count = ghostCapacity;
    if (count < 0) count = 0;
    return std::vector<GhostSample>(ghostRecording, ghostRecording + count);
}

bool writeGhostFile(const char* level, const std::vector<GhostSample>& samples) {
    char path[160];
    if (!ghostPathFor(level, path, sizeof path)) return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(4 + 12 * samples.size());
    putI32(bytes, static_cast<int32_t>(samples.size()));
    for (const GhostSample& g : samples) {
        putI32(bytes, g.x);
        putI32(bytes, g.y);
        putI32(bytes, g.z);
    }
    return saveWhole(path, bytes.data(), bytes.size());
}
}  // namespace

void loadGhost(const char* levelPath) {
    ghostCount = 0;
    ghostIndex = 0;
    ghostLoaded = false;
    freeSamples();
    const auto held = heldGhosts().find(levelPath);
    if (held != heldGhosts().end()) {
        if (held->second.empty()) return;
        ghostSamples = new GhostSample[held->second.size()];
        std::copy(held->second.begin(), held->second.end(), ghostSamples);
        ghostCount = static_cast<int32_t>(held->second.size());
        ghostLoaded = true;
        return;
    }
    char path[160];
    if (!ghostPathFor(levelPath, path, sizeof path)) return;
    FILE* f = openToRead(path, "rb", nullptr);
    if (!f) return;
    const long long size = fileSize(f);
    int32_t count = 0;
    GhostSample* samples = readSamples(f, size, &count);
    if (!closeRead(f, path, size < 0)) {
        delete[] samples;
        return;
    }
    if (!samples) return;
    ghostSamples = samples;
    ghostCount = count;
    ghostLoaded = true;
}

bool saveGhostFor(const char* level) {
    if (!ghostRecording) return false;
    if (!writeGhostFile(level, recordedSamples())) return false;
    heldGhosts().erase(level);  // the file holds the newer ghost
    return true;
}

void holdGhostFor(const char* levelPath) {
    if (ghostRecording) heldGhosts()[levelPath] = recordedSamples();
}

bool writeHeldGhost(const char* levelPath) {
    const auto held = heldGhosts().find(levelPath);
    if (held == heldGhosts().end()) return false;
    const bool written = writeGhostFile(levelPath, held->second);
    heldGhosts().erase(held);
    return written;
}

void dropHeldGhost(const char* levelPath) { heldGhosts().erase(levelPath); }

void dropHeldGhosts() { heldGhosts().clear(); }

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
