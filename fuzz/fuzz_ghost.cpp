// Fuzz target of the ghost file reader: any ghost file is either used whole
// or not at all, its replay stays inside the samples, and a recording of it
// saved and read back gives the same samples.
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "common.h"
#include "engine/bytes.h"
#include "singleplayer/ghost.h"

namespace {
const char* const LevelPath = "maps/g.slv";
const char* const GhostPath = "maps/g.gho";
// The replay is cut after this many samples, which still lets the recording
// outgrow its first buffer.
const int ReplaySamples = 1100;

int32_t little32(const uint8_t* p) { return static_cast<int32_t>(getLe32(p)); }

bool sameSample(const GhostSample& a, const GhostSample& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool between(int32_t v, int32_t a, int32_t b) { return (v >= a && v <= b) || (v >= b && v <= a); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterPrivateDir();
    mkdir("maps", 0755);
    fuzz::writeInput("maps/g.slv", reinterpret_cast<const uint8_t*>("level"), 5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput(GhostPath, data, size);
    loadGhost(LevelPath);

    // Used whole (a count of at least one sample that the file holds) or not at all.
    int32_t count = size >= 4 ? little32(data) : 0;
    bool usable = count >= 1 && static_cast<size_t>(count) <= (size - 4) / 12;
    fuzz::check(ghostLoaded == usable, "a ghost file used against its count and size");
    if (!ghostLoaded) {
        freeGhostBuffers();
        return 0;
    }
    fuzz::check(ghostCount == count && ghostSamples != nullptr, "the loaded count differs from the file");
    std::vector<GhostSample> file(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + 4 + 12 * static_cast<size_t>(i);
        file[i] = {little32(p), little32(p + 4), little32(p + 8)};
        fuzz::check(sameSample(ghostSamples[i], file[i]), "a loaded sample differs from the file");
    }

    // A run that follows the ghost's own path: the replay and the recording
    // of the time attack's steps, waiting first and then running.
    restartGhostRecording();
    ghostStepBegin();
    ghostAfterMove(false, false, 0, 0, 0);
    fuzz::check(sameSample(ghostPos, file[0]) && sameSample(ghostPrevPos, file[0]),
                "the waiting ghost is not at sample 0");
    int32_t replayed = count < ReplaySamples ? count : ReplaySamples;
    int steps = 6 * (replayed - 1);
    for (int step = 0; step <= steps; ++step) {
        ghostStepBegin();
        if (step == 0) ghostRunStarted();
        int32_t k = step / 6;
        ghostAfterMove(true, step == 0, file[k].x, file[k].y, file[k].z);
        // The ghost always stands between two neighbouring samples of the file.
        bool inside = false;
        for (int32_t j = (k > 0 ? k - 1 : 0); j <= k && j + 1 < count && !inside; ++j)
            inside = between(ghostPos.x, file[j].x, file[j + 1].x) && between(ghostPos.y, file[j].y, file[j + 1].y) &&
                     between(ghostPos.z, file[j].z, file[j + 1].z);
        if (count == 1) inside = sameSample(ghostPos, file[0]);
        fuzz::check(inside, "the replayed ghost left the path of its samples");
    }
    fuzz::check(ghostIndex == replayed - 1, "the recording did not keep one sample every sixth step");

    // Saved and read back: the samples of the run.
    saveGhostFor(LevelPath);
    std::string saved = fuzz::readWhole(GhostPath);
    fuzz::check(saved.size() == 4 + 12 * static_cast<size_t>(replayed), "the saved ghost has the wrong size");
    loadGhost(LevelPath);
    fuzz::check(ghostLoaded && ghostCount == replayed, "the saved ghost does not load");
    for (int32_t i = 0; i < replayed; ++i)
        fuzz::check(sameSample(ghostSamples[i], file[i]), "a saved sample reads back differently");
    freeGhostBuffers();
    return 0;
}
