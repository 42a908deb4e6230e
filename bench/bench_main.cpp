// The game's benchmark: frame time of the real renderFrame on the heaviest
// shipped map in the mode that plays it, the cost of one step of that mode,
// drawing and stepping
// against the level's length, level loading, start-up and peak memory, and
// the frame time of every shipped map in the mode that plays it.
//
// Runs headless (Xvfb, Mesa's software GL). Every figure is the median of
// repeated runs with half the interquartile range as its spread, and a ratio
// against a baseline measured in the same run.
//
//   vantrel_bench [--short | --profile | --startup] [--plain] [--map NAME]
//
// --short runs every measurement once or twice, only to prove that it still
// runs (CI). --profile only starts up, draws a few frames and steps on the
// longest level, for a profiler. --startup measures only the start-up and the
// peak memory (the fresh processes of tables 4 and 5). --map runs tables 1,
// 2 and 6 on the shipped map NAME (of maps/: "02-switchworks.slv",
// "starcamp/s-09-switchyard.slv") instead of the heaviest, so that runs can
// be set side by side.
#include <SDL/SDL.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/lane_level.h"
#include "engine/console.h"
#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "program/screens.h"
#include "singleplayer/ghost.h"
#include "singleplayer/records.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "singleplayer/timeattack.h"
#include "world/level.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Stat {
    double median = 0, spread = 0;  // spread: half the interquartile range
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double pos = p * static_cast<double>(v.size() - 1);
    size_t i = static_cast<size_t>(pos);
    double f = pos - static_cast<double>(i);
    if (i + 1 >= v.size()) return v.back();
    return v[i] * (1 - f) + v[i + 1] * f;
}

Stat stat(const std::vector<double>& v) {
    Stat s;
    s.median = percentile(v, 0.5);
    s.spread = (percentile(v, 0.75) - percentile(v, 0.25)) / 2;
    return s;
}

std::string show(const Stat& s, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f ±%.*f", decimals, s.median, decimals, s.spread);
    return buf;
}

std::string num(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// How much to measure.
struct Plan {
    bool shortMode = false;
    bool startupOnly = false;  // only the fresh-process start-up and memory
    int frameRuns = 7;         // batches of frames per figure
    int framesPerRun = 12;     // frames per batch
    int stepRuns = 9;
    int stepsPerRun = 100;
    int loadRuns = 7;
    int startupRuns = 5;
    std::string frameMap;  // tables 1, 2 and 6 on this shipped map (of maps/) instead of the heaviest
};

// ---------------------------------------------------------------- levels

// The time attack's map with the most blocks (the memory rows play it).
std::string heaviestMap(const std::string& dataDir, int* blocks) {
    std::string best;
    int bestCount = -1;
    std::string dir = dataDir + "/maps";
    std::vector<std::string> names;
    listDirectory(dir.c_str(), names);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!isTimeAttackMap(name.c_str())) continue;
        std::string path = dir + "/" + name;
        LevelObject* slots = nullptr;
        int count = 0;
        MedalTimes medals;
        if (readLevelFile(path.c_str(), &slots, &count, &medals) != LevelReadOk) continue;
        if (count > bestCount) {
            bestCount = count;
            best = path;
        }
        freeLevel(slots, count);
    }
    *blocks = bestCount;
    return best;
}

// A map the game ships, as a path under the working folder, and whether the
// campaign player plays it (else the time attack).
struct ShippedMap {
    std::string path;
    bool campaign;
};

// The time attack's maps and the campaigns' levels, as the map list and the
// campaign lists find them, in name order.
std::vector<ShippedMap> shippedMaps(const std::string& dataDir) {
    std::vector<ShippedMap> maps;
    std::vector<std::string> names;
    listDirectory((dataDir + "/maps").c_str(), names);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (isTimeAttackMap(name.c_str())) maps.push_back({"maps/" + name, false});
        if (!isCampaignFolder(name.c_str())) continue;
        std::vector<std::string> levels;
        if (!listDirectory((dataDir + "/maps/" + name).c_str(), levels)) continue;
        std::sort(levels.begin(), levels.end());
        for (const std::string& level : levels)
            if (isCampaignLevel(level.c_str())) maps.push_back({"maps/" + name + "/" + level, true});
    }
    return maps;
}

// ------------------------------------------------------------- work dir

std::string makeWorkDir(const std::string& dataDir) {
    char pattern[] = "/tmp/vantrel-bench-XXXXXX";
    char* made = mkdtemp(pattern);
    if (!made) return "";
    std::string dir = made;
    for (const char* sub : {"gfx", "sounds", "shaders"})
        if (symlink((dataDir + "/" + sub).c_str(), (dir + "/" + sub).c_str()) != 0) return "";
    mkdir((dir + "/maps").c_str(), 0755);
    // The shipped maps and campaign folders, linked one by one: the
    // benchmark writes its own levels beside them.
    std::vector<std::string> names;
    listDirectory((dataDir + "/maps").c_str(), names);
    for (const std::string& name : names) {
        if (name == "." || name == "..") continue;
        if (symlink((dataDir + "/maps/" + name).c_str(), (dir + "/maps/" + name).c_str()) != 0) return "";
    }
    return dir;
}

void writeSettings() {
    setDefaultSettings();
    settings[SetWidth] = 1024;
    settings[SetHeight] = 768;
    settings[SetWindowed] = 1;
    settings[SetSounds] = 0;
    saveSettings();
}

// ------------------------------------------------------------- the game

TimeAttack* timeAttack() { return static_cast<TimeAttack*>(screens[ScreenTimeAttack]); }

// An empty screen: renderFrame then costs its clear and its swap only.
class EmptyScreen : public Gamestate {
public:
    void enter() override {}
    int handleEvent(SDL_Event, SDL_keysym) override { return 0; }
    void draw() override {}
    void update(int) override {}
};

// Slot indices of static blocks at fractions of a level.
std::vector<int> coursePoints(const LevelObject* slots, int count, const std::vector<double>& fractions) {
    std::vector<int> points;
    for (double f : fractions) {
        int i = static_cast<int>(f * (count - 1));
        while (i > 0 && slots[i].block->movePeriod != 0) --i;
        points.push_back(i);
    }
    return points;
}

// The lane block nearest to a fraction of a generated level (x == 1000).
int lanePoint(TimeAttack& ta, double fraction) {
    int i = static_cast<int>(fraction * (ta.objectCount - 1));
    while (i > 0 && (ta.levelObjects[i].block->x != 1000 || ta.levelObjects[i].block->movePeriod != 0)) --i;
    return i;
}

// Milliseconds per frame of renderFrame, one value per batch.
std::vector<double> measureFrames(const Plan& plan) {
    renderFrame();
    renderFrame();
    glFinish();
    std::vector<double> runs;
    for (int r = 0; r < plan.frameRuns; ++r) {
        Clock::time_point t0 = Clock::now();
        for (int f = 0; f < plan.framesPerRun; ++f) renderFrame();
        glFinish();
        runs.push_back(secondsSince(t0) * 1000.0 / plan.framesPerRun);
    }
    return runs;
}

// The frames of measureFrames, batch by batch the fast way and the plain
// way in turn, so that both meet the same load of the machine. Without the
// fast way (--plain) only the plain batches, as fast.
void measureBothWays(const Plan& plan, std::vector<double>& fast, std::vector<double>& plain) {
    const bool onlyPlain = plainDrawing;
    for (bool way : {true, false}) {
        plainDrawing = way || onlyPlain;
        renderFrame();
        renderFrame();
    }
    glFinish();
    for (int r = 0; r < plan.frameRuns; ++r) {
        for (bool isPlain : {false, true}) {
            if (isPlain && onlyPlain) continue;
            plainDrawing = isPlain || onlyPlain;
            Clock::time_point t0 = Clock::now();
            for (int f = 0; f < plan.framesPerRun; ++f) renderFrame();
            glFinish();
            (isPlain ? plain : fast).push_back(secondsSince(t0) * 1000.0 / plan.framesPerRun);
        }
    }
    plainDrawing = onlyPlain;
}

// Microseconds per step of a mode's update (the common craft step with the
// mode's hooks and clock), Forward held, from where start puts the craft.
template <class Mode, class Start>
std::vector<double> measureModeSteps(Mode& mode, Start start, const Plan& plan) {
    std::vector<double> runs;
    const int forward = settings[SetForward2];
    for (int r = 0; r < plan.stepRuns + 1; ++r) {
        start();
        mode.craft.setKey(forward, true);
        Clock::time_point t0 = Clock::now();
        for (int s = 0; s < plan.stepsPerRun; ++s) {
            mode.stepAccumulator = 0;
            mode.update(22);
        }
        double us = secondsSince(t0) * 1e6 / plan.stepsPerRun;
        if (r > 0) runs.push_back(us);  // the first run warms the caches
    }
    mode.craft.setKey(forward, false);
    return runs;
}

// The time attack's step (with its ghost) from slot's block.
std::vector<double> measureSteps(TimeAttack& ta, int slot, const Plan& plan) {
    return measureModeSteps(
        ta,
        [&ta, slot] {
            placeCraft(ta, slot);
            restartGhostRecording();
        },
        plan);
}

// A shipped map in the mode that plays it: the time attack's maps in the
// time attack, the campaigns' levels in the campaign player.
class PlayedMap {
public:
    PlayedMap(TimeAttack& ta, Single& single) : ta_(ta), single_(single) {}

    // Loads the map into its mode and makes the mode the current screen.
    bool load(const ShippedMap& m) {
        campaign_ = m.campaign;
        if (campaign_) {
            if (single_.loadLevel(m.path.c_str()) != 0) return false;
            single_.enter();
            currentScreen = &single_;
            return true;
        }
        if (ta_.loadLevel(m.path.c_str()) != 0) return false;
        switchScreen(ScreenTimeAttack);
        return true;
    }
    bool campaign() const { return campaign_; }
    const char* modeName() const { return campaign_ ? "campaign player" : "time attack"; }
    int count() const { return campaign_ ? single_.objectCount : ta_.objectCount; }
    const ModeLevel& level() const { return campaign_ ? single_.modeLevel : ta_.modeLevel; }
    // Five points of the course (slots of static blocks), and in a campaign
    // level each launcher's ball game (as -1 - the launcher's slot).
    std::vector<int> points() const {
        std::vector<int> at =
            coursePoints(campaign_ ? single_.levelObjects : ta_.levelObjects, count(), {0.0, 0.25, 0.5, 0.75, 0.95});
        for (int i = 0; campaign_ && i < single_.objectCount; ++i)
            if (BlockFlag::has(single_.levelObjects[i].block->flags, BlockFlag::Launcher)) at.push_back(-1 - i);
        return at;
    }
    // What the points are, for the tables' titles.
    static std::string pointsText(const std::vector<int>& at) {
        const size_t games = static_cast<size_t>(std::count_if(at.begin(), at.end(), [](int p) { return p < 0; }));
        std::string text = "craft at " + std::to_string(at.size() - games) + " points of the course";
        if (games > 0) text += " and " + std::to_string(games) + (games == 1 ? " ball game" : " ball games");
        return text;
    }
    // The craft on a point's block as a restart leaves it there; in a
    // campaign level with its computer craft in play in front of it, or
    // playing the point's ball game.
    void place(int point) {
        if (!campaign_) {
            placeCraft(ta_, point);
        } else if (point < 0) {
            showBallGame(single_, -1 - point);
        } else {
            placeModeCraft(single_, point);
            showComputerCraft(single_);
        }
    }
    // Microseconds per step of the mode's update from a point.
    std::vector<double> steps(int point, const Plan& plan) {
        if (!campaign_) return measureSteps(ta_, point, plan);
        // Without the level list the goal stores no result and leaves the
        // screen as it is, so that a run reaching it goes on stepping.
        Gamestate* list = screens[ScreenSinglePlSel];
        screens[ScreenSinglePlSel] = nullptr;
        std::vector<double> runs = measureModeSteps(
            single_, [this, point] { place(point); }, plan);
        screens[ScreenSinglePlSel] = list;
        currentScreen = &single_;
        return runs;
    }

private:
    TimeAttack& ta_;
    Single& single_;
    bool campaign_ = false;
};

// The frame settings of one row.
struct FrameSetting {
    const char* name;
    int details;
    int shadows;
    bool glow;
};

bool glowAvailable = false;

void applySetting(const FrameSetting& s) {
    settings[SetDetails] = s.details;
    settings[SetShadows] = s.shadows;
    shadersActive = glowAvailable && s.glow;
}

// ----------------------------------------------------------- the report

struct Row {
    std::vector<std::string> cells;
};

void printTable(const char* title, const std::vector<std::string>& head, const std::vector<Row>& rows) {
    std::printf("\n### %s\n\n", title);
    std::string line = "|";
    std::string rule = "|";
    for (const std::string& h : head) {
        line += " " + h + " |";
        rule += "---|";
    }
    std::printf("%s\n%s\n", line.c_str(), rule.c_str());
    for (const Row& r : rows) {
        std::string l = "|";
        for (const std::string& c : r.cells) l += " " + c + " |";
        std::printf("%s\n", l.c_str());
    }
    std::fflush(stdout);
}

std::string vsStep(double ms) {
    // One step runs per update: a frame above 21 ms slows the game itself.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f%% %s", ms / 21.0 * 100.0, ms > 21.0 ? "SLOW" : "ok");
    return buf;
}

// The start-up rows of table 4, from the fresh processes.
std::vector<Row> startupRows(const std::vector<double>& firstMs, const std::vector<double>& initMs,
                             const std::vector<double>& texMs) {
    Stat firstFrame = stat(firstMs);
    std::vector<Row> rows;
    rows.push_back(
        {{"start-up to the first frame (screens, initVideo, first renderFrame)", show(firstFrame, 1), "1.00"}});
    Stat iv = stat(initMs);
    rows.push_back({{"  of it initVideo", show(iv, 1), num(iv.median / firstFrame.median, 3)}});
    Stat tx = stat(texMs);
    rows.push_back(
        {{"  the textures (loadTextures, measured again)", show(tx, 1), num(tx.median / firstFrame.median, 3)}});
    return rows;
}

// Table 5.
void printMemory(const std::vector<double>& startMb, const std::vector<double>& peakMb, const std::string& heavyName) {
    Stat peak = stat(peakMb), start = stat(startMb);
    printTable("5. Peak resident memory of the game (a fresh process)", {"what", "MiB", "x start-up"},
               {{{"after start-up and the first frame", show(start, 1), "1.00"}},
                {{"start-up, then " + heavyName + " at Details 3 + glow + shadows", show(peak, 1),
                  num(peak.median / start.median, 2)}}});
}

// ------------------------------------------------- where the time goes

// Each pass of the frame ends with glFinish (the driver works behind the
// calls) and adds its time to its row; the glow pass's rows are apart.
std::vector<std::pair<std::string, double>> passTimes;
Clock::time_point passStart;

void timePass(const char* pass) {
    glFinish();
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double>(now - passStart).count() * 1000.0;
    passStart = now;
    const std::string name = std::string(glowPass ? "glow pass: " : "window: ") + pass;
    for (auto& row : passTimes)
        if (row.first == name) {
            row.second += ms;
            return;
        }
    passTimes.push_back({name, ms});
}

// The mean milliseconds of each pass over frames at the given points.
std::vector<Row> passBreakdown(PlayedMap& map, const std::vector<int>& points, int frames) {
    passTimes.clear();
    int counted = 0;
    for (int p : points) {
        map.place(p);
        renderFrame();
        for (int f = 0; f < frames; ++f) {
            glFinish();
            framePassDone = timePass;
            passStart = Clock::now();
            renderFrame();
            framePassDone = nullptr;
            ++counted;
        }
    }
    double total = 0;
    for (const auto& row : passTimes) total += row.second;
    std::vector<Row> rows;
    for (const auto& row : passTimes)
        if (row.second / counted >= 0.005)
            rows.push_back({{row.first, num(row.second / counted, 2), num(row.second / total * 100.0, 0) + "%"}});
    rows.push_back({{"whole frame (each pass finished before the next)", num(total / counted, 2), "100%"}});
    return rows;
}

// ------------------------------------------------- start-up in a child

struct StartupResult {
    double initVideoMs = 0;
    double firstFrameMs = 0;  // from before the screens to the first frame swapped
    double texturesMs = 0;    // loadTextures again (what the start-up spends on them)
    double heavyFrameMs = 0;
    long startRssKb = 0;  // peak resident memory after the first frame
};

// In a fresh process: start-up to the first frame; then the heaviest map at
// Details 3 with glow and shadows for a few frames. Peak memory comes from
// the child's resource usage.
bool runStartupChild(const std::string& heavyMap, StartupResult* out, long* peakKb) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        StartupResult r;
        Clock::time_point t0 = Clock::now();
        createScreens();
        screens[ScreenConsole]->enter();
        Clock::time_point v0 = Clock::now();
        if (initVideo() == -1) _exit(2);
        r.initVideoMs = secondsSince(v0) * 1000.0;
        switchScreen(ScreenMenu);
        renderFrame();
        glFinish();
        r.firstFrameMs = secondsSince(t0) * 1000.0;
        struct rusage ru;
        getrusage(RUSAGE_SELF, &ru);
        r.startRssKb = ru.ru_maxrss;
        Clock::time_point x0 = Clock::now();
        loadTextures();
        glFinish();
        r.texturesMs = secondsSince(x0) * 1000.0;
        TimeAttack* ta = timeAttack();
        selectedMap = -1;
        if (ta->loadLevel(heavyMap.c_str()) == 0) {
            switchScreen(ScreenTimeAttack);
            placeCraft(*ta, 0);
            settings[SetDetails] = 3;
            settings[SetShadows] = 1;
            Clock::time_point f0 = Clock::now();
            for (int i = 0; i < 10; ++i) renderFrame();
            glFinish();
            r.heavyFrameMs = secondsSince(f0) * 100.0;
        }
        ssize_t w = write(fds[1], &r, sizeof r);
        (void)w;
        _exit(0);
    }
    close(fds[1]);
    ssize_t got = read(fds[0], out, sizeof *out);
    close(fds[0]);
    int status = 0;
    struct rusage ru;
    wait4(pid, &status, 0, &ru);
    *peakKb = ru.ru_maxrss;
    return got == static_cast<ssize_t>(sizeof *out) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string readCommand(const char* cmd) {
    std::string out;
    FILE* p = popen(cmd, "r");
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The parts a profiler looks at, one function each (valgrind's
// --toggle-collect and --dump-after take them by name).
__attribute__((noinline)) int profiledStartup() {
    createScreens();
    screens[ScreenConsole]->enter();
    if (initVideo() == -1) return -1;
    switchScreen(ScreenMenu);
    renderFrame();
    glFinish();
    return 0;
}

__attribute__((noinline)) void profiledFrames(int frames) {
    for (int i = 0; i < frames; ++i) renderFrame();
    glFinish();
}

__attribute__((noinline)) void profiledSteps(TimeAttack& ta, int slot, const Plan& plan) {
    measureSteps(ta, slot, plan);
}

// For a profiler: start-up, then frames with everything on and steps on the
// longest level, craft near its end. The first frames (shader compiles of
// the driver) are left out of profiledFrames.
int runProfile() {
    if (profiledStartup() != 0) return 1;
    selectedMap = -1;
    TimeAttack& ta = *timeAttack();
    if (ta.loadLevel("maps/gen-8000.slv") != 0) return 1;
    switchScreen(ScreenTimeAttack);
    int slot = lanePoint(ta, 0.9);
    placeCraft(ta, slot);
    settings[SetDetails] = 3;
    settings[SetShadows] = 1;
    for (int i = 0; i < 6; ++i) renderFrame();
    glFinish();
    profiledFrames(6);
    Plan plan;
    plan.stepRuns = 5;
    profiledSteps(ta, slot, plan);
    std::printf("profile run done\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Plan plan;
    bool profile = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--profile") == 0) profile = true;
        // The plain way of drawing, for the same figures without the frame's
        // shortcuts.
        if (std::strcmp(argv[i], "--plain") == 0) plainDrawing = true;
        if (std::strcmp(argv[i], "--startup") == 0) plan.startupOnly = true;
        if (std::strcmp(argv[i], "--map") == 0 && i + 1 < argc) plan.frameMap = argv[++i];
        if (std::strcmp(argv[i], "--short") == 0) {
            plan.shortMode = true;
            plan.frameRuns = 1;
            plan.framesPerRun = 2;
            plan.stepRuns = 1;
            plan.stepsPerRun = 10;
            plan.loadRuns = 1;
            plan.startupRuns = 1;
        }
    }
    const char* dataEnv = std::getenv("VANTREL_DATA");
    const std::string dataDir = dataEnv ? dataEnv : VANTREL_DATA_DIR;

    int memoryBlocks = 0;
    const std::string memorySource = heaviestMap(dataDir, &memoryBlocks);
    if (memorySource.empty()) {
        std::fprintf(stderr, "bench: no map in %s/maps\n", dataDir.c_str());
        return 1;
    }
    const std::string work = makeWorkDir(dataDir);
    if (work.empty() || chdir(work.c_str()) != 0) {
        std::fprintf(stderr, "bench: cannot make a working folder\n");
        return 1;
    }
    // The shipped maps are linked into the working folder, never written.
    const std::string memoryName = memorySource.substr(memorySource.rfind('/') + 1);
    const std::string memoryMap = "maps/" + memoryName;
    const std::vector<ShippedMap> maps = shippedMaps(dataDir);
    writeSettings();
    const int sizes[3] = {1000, 4000, 8000};
    for (int n : sizes) {
        char path[64];
        std::snprintf(path, sizeof path, "maps/gen-%d.slv", n);
        if (!writeLaneLevel(path, n, 0, 2)) {
            std::fprintf(stderr, "bench: cannot write %s\n", path);
            return 1;
        }
    }

    if (profile) return runProfile();

    std::printf("## Benchmark (%s)\n\n", plan.shortMode     ? "short run: the figures mean nothing"
                                         : plan.startupOnly ? "start-up and memory only"
                                                            : "full run");
    std::printf("- date: %s\n", readCommand("date -u '+%Y-%m-%d %H:%M UTC'").c_str());
    std::printf("- machine: %s cores, %s\n", readCommand("nproc").c_str(),
                readCommand("grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'").c_str());
    const char* driverThreads = std::getenv("LP_NUM_THREADS");
    std::printf("- driver threads (LP_NUM_THREADS): %s; load average before the run: %s\n",
                driverThreads ? driverThreads : "the driver's choice",
                readCommand("cut -d' ' -f1-3 /proc/loadavg").c_str());
    std::printf(
        "- window 1024 x 768; Draw-Dist %d, Shadow-Dist %d; tables 1, 2 and 6 on the heaviest shipped map of "
        "table 7 (slowest at Details 3 + glow + shadows) in the mode that plays it, table 5 on the time attack's "
        "map with the most blocks (%s, %d)\n",
        defaultSettings[SetDrawDist], defaultSettings[SetShadowDist], memoryName.c_str(), memoryBlocks);
    if (plainDrawing) std::printf("- drawn the plain way (--plain): without the frame's shortcuts\n");
    std::printf("- every figure: median ±half the interquartile range over repeated runs\n");
    std::fflush(stdout);

    // 4b and 5: start-up and memory, each in a fresh process.
    std::vector<double> initMs, firstMs, texMs, peakMb, startMb;
    for (int r = 0; r < plan.startupRuns; ++r) {
        StartupResult s;
        long peak = 0;
        // An X server that resets when its last client leaves refuses the
        // next one for a moment: try again.
        bool ran = false;
        for (int attempt = 0; attempt < 5 && !ran; ++attempt) {
            ran = runStartupChild(memoryMap, &s, &peak);
            if (!ran) usleep(300000);
        }
        if (!ran) {
            std::fprintf(stderr, "bench: the start-up run failed\n");
            return 1;
        }
        initMs.push_back(s.initVideoMs);
        firstMs.push_back(s.firstFrameMs);
        texMs.push_back(s.texturesMs);
        peakMb.push_back(peak / 1024.0);
        startMb.push_back(s.startRssKb / 1024.0);
    }
    if (plan.startupOnly) {
        printTable("4. Loading (start-up only)", {"what", "ms", "x start-up"}, startupRows(firstMs, initMs, texMs));
        printMemory(startMb, peakMb, memoryName);
        std::system(("rm -rf '" + work + "'").c_str());
        return 0;
    }

    // This process: the window and everything the game sets up.
    createScreens();
    screens[ScreenConsole]->enter();
    if (initVideo() == -1) {
        std::fprintf(stderr, "bench: initVideo failed\n");
        return 1;
    }
    glowAvailable = shadersActive;
    std::printf("- GL: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::fflush(stdout);
    switchScreen(ScreenMenu);
    selectedMap = -1;
    TimeAttack& ta = *timeAttack();

    // 1. The baseline: an empty frame.
    EmptyScreen empty;
    currentScreen = &empty;
    settings[SetDetails] = 0;
    shadersActive = false;
    Stat baseline = stat(measureFrames(plan));
    const double baseMs = baseline.median;

    // 7. Every shipped map in the mode that plays it, at Details 3 with
    // shadows, without and with the glow: the heaviest (slowest with
    // everything on) is the one of tables 1, 2 and 6.
    const FrameSetting surveySettings[2] = {{"", 3, 1, false}, {"", 3, 1, true}};
    Plan surveyPlan = plan;
    if (!plan.shortMode) {
        surveyPlan.frameRuns = 3;
        surveyPlan.framesPerRun = 6;
    }
    Single& single = *static_cast<Single*>(screens[ScreenSingle]);
    PlayedMap played(ta, single);
    std::vector<Row> surveyRows;
    double heaviestMs = -1;
    ShippedMap heavy;
    for (const ShippedMap& m : maps) {
        if (!played.load(m)) {
            std::fprintf(stderr, "bench: cannot load %s\n", m.path.c_str());
            return 1;
        }
        const std::vector<int> at = played.points();
        std::vector<std::string> cells = {m.path.substr(5), m.campaign ? "campaign" : "time attack"};
        double withGlow = 0;
        for (const FrameSetting& fs : surveySettings) {
            if (fs.glow && !glowAvailable) {
                cells.push_back("-");
                cells.push_back("-");
                continue;
            }
            applySetting(fs);
            std::vector<double> all;
            double worst = 0;
            for (int p : at) {
                played.place(p);
                std::vector<double> runs = measureFrames(surveyPlan);
                all.insert(all.end(), runs.begin(), runs.end());
                worst = std::max(worst, stat(runs).median);
            }
            const Stat st = stat(all);
            // Without the glow the heaviest map is the slowest without it.
            if (fs.glow || !glowAvailable) withGlow = st.median;
            cells.push_back(show(st, 2));
            cells.push_back(num(worst, 2));
        }
        const bool chosen = plan.frameMap.empty() ? withGlow > heaviestMs : m.path == "maps/" + plan.frameMap;
        if (chosen) {
            heaviestMs = withGlow;
            heavy = m;
        }
        surveyRows.push_back({cells});
    }
    shadersActive = glowAvailable;
    currentScreen = &empty;
    if (!plan.frameMap.empty() && heaviestMs < 0) {
        std::fprintf(stderr, "bench: no shipped map %s in maps/\n", plan.frameMap.c_str());
        return 2;
    }
    const std::string frameName = heavy.path.substr(5);

    // 1. The heaviest map, in the mode that plays it.
    if (!played.load(heavy)) {
        std::fprintf(stderr, "bench: cannot load %s\n", heavy.path.c_str());
        return 1;
    }
    const int frameBlocks = played.count();
    std::vector<int> points = played.points();
    const FrameSetting frameSettings[] = {
        {"Details 0, shadows off", 0, 0, false},       {"Details 1, shadows off", 1, 0, false},
        {"Details 2, shadows off", 2, 0, false},       {"Details 3, shadows off", 3, 0, false},
        {"Details 0, shadows on", 0, 1, false},        {"Details 1, shadows on", 1, 1, false},
        {"Details 2, shadows on", 2, 1, false},        {"Details 3, shadows on", 3, 1, false},
        {"Details 3 + glow, shadows off", 3, 0, true}, {"Details 3 + glow, shadows on", 3, 1, true},
    };
    std::vector<Row> frameRows;
    frameRows.push_back({{"empty frame (clear + swap): baseline", show(baseline, 2), num(1000.0 / baseMs, 0), "1.00",
                          "-", vsStep(baseMs)}});
    double glowFrameMs = 0;
    for (const FrameSetting& fs : frameSettings) {
        if (fs.glow && !glowAvailable) {
            frameRows.push_back({{fs.name, "glow not available", "", "", "", ""}});
            continue;
        }
        applySetting(fs);
        std::vector<double> all, allPlain;
        double worst = 0, worstPlain = 0;
        for (int p : points) {
            played.place(p);
            std::vector<double> runs, runsPlain;
            measureBothWays(plan, runs, runsPlain);
            all.insert(all.end(), runs.begin(), runs.end());
            allPlain.insert(allPlain.end(), runsPlain.begin(), runsPlain.end());
            worst = std::max(worst, stat(runs).median);
            if (!runsPlain.empty()) worstPlain = std::max(worstPlain, stat(runsPlain).median);
        }
        Stat s = stat(all);
        if (fs.glow && fs.shadows == 0) glowFrameMs = s.median;
        Row row = {
            {fs.name, show(s, 2), num(1000.0 / s.median, 0), num(s.median / baseMs, 2), num(worst, 2), vsStep(worst)}};
        if (!allPlain.empty()) {
            row.cells.push_back(show(stat(allPlain), 2));
            row.cells.push_back(num(worstPlain, 2));
        }
        frameRows.push_back(row);
    }
    shadersActive = glowAvailable;
    std::vector<std::string> frameHead = {"setting",       "ms per frame",   "fps",
                                          "x empty frame", "worst point ms", "worst vs 21 ms step"};
    if (!plainDrawing) {
        frameHead.push_back("the plain way ms");
        frameHead.push_back("the plain way, worst point ms");
        for (Row& r : frameRows)
            while (r.cells.size() < frameHead.size()) r.cells.push_back("-");
    }
    printTable(("1. Frame time of renderFrame, " + std::string(played.modeName()) + " on " + frameName + ", " +
                PlayedMap::pointsText(points))
                   .c_str(),
               frameHead, frameRows);

    // 6. Where a frame's time goes, on the heaviest map.
    if (glowAvailable) {
        applySetting({"", 3, 1, true});
        std::vector<Row> passRows = passBreakdown(played, points, plan.shortMode ? 1 : 10);
        printTable(("6. Where the time of a Details 3 + glow + shadows frame goes, " + frameName + ", " +
                    PlayedMap::pointsText(points))
                       .c_str(),
                   {"pass", "ms", "share"}, passRows);
        shadersActive = glowAvailable;
    }

    // 2. The step on the heaviest map.
    std::vector<Row> stepRows;
    std::vector<double> heavySteps;
    for (int p : points) {
        std::vector<double> runs = played.steps(p, plan);
        heavySteps.insert(heavySteps.end(), runs.begin(), runs.end());
    }
    Stat heavyStep = stat(heavySteps);
    const size_t heavyAdvanced = played.level().index().movers().size() + played.level().index().hurtSlots().size();
    // 2 and 3 on generated levels.
    struct LengthResult {
        int blocks;
        int advanced;  // movers and Hurt blocks: the blocks that follow the level's clock
        const char* where;
        Stat step, frameLight, frameFull, frameWalks;
    };
    std::vector<LengthResult> lengths;
    const FrameSetting light = {"", 0, 0, false};
    const FrameSetting full = {"", 3, 1, true};
    for (int n : sizes) {
        char path[64];
        std::snprintf(path, sizeof path, "maps/gen-%d.slv", n);
        if (ta.loadLevel(path) != 0) return 1;
        switchScreen(ScreenTimeAttack);
        const char* names[2] = {"start", "end"};
        // Near the end: the last lane block with the whole draw distance (and
        // the step's run) still ahead, so the view holds as much as at the
        // start.
        const int lastZ = ta.levelObjects[ta.objectCount - 1].block->z;
        int endSlot = ta.objectCount - 1;
        while (endSlot > 0 &&
               (ta.levelObjects[endSlot].block->z > lastZ - defaultSettings[SetDrawDist] - 60000 ||
                ta.levelObjects[endSlot].block->x != 1000 || ta.levelObjects[endSlot].block->movePeriod != 0))
            --endSlot;
        const int startSlot = lanePoint(ta, 0.02);
        if (n == sizes[0]) {
            // The driver builds its code for a state the first time it meets
            // it: leave that out of the first figures.
            placeCraft(ta, startSlot);
            for (const FrameSetting& fs : {light, full}) {
                applySetting(fs);
                for (int i = 0; i < 8; ++i) renderFrame();
            }
            glFinish();
        }
        for (int k = 0; k < 2; ++k) {
            int slot = k == 0 ? startSlot : endSlot;
            LengthResult r;
            r.blocks = n;
            r.advanced =
                static_cast<int>(ta.modeLevel.index().movers().size() + ta.modeLevel.index().hurtSlots().size());
            r.where = names[k];
            r.step = stat(measureSteps(ta, slot, plan));
            placeCraft(ta, slot);
            applySetting(light);
            r.frameLight = stat(measureFrames(plan));
            applySetting(full);
            r.frameFull = stat(measureFrames(plan));
            // Draw-Dist and Shadow-Dist 1: hardly a block is drawn, but every
            // walk still runs.
            applySetting({"", 0, 1, false});
            settings[SetDrawDist] = 1;
            settings[SetShadowDist] = 1;
            r.frameWalks = stat(measureFrames(plan));
            settings[SetDrawDist] = defaultSettings[SetDrawDist];
            settings[SetShadowDist] = defaultSettings[SetShadowDist];
            lengths.push_back(r);
        }
    }
    shadersActive = glowAvailable;
    const double stepBase = lengths[0].step.median;
    stepRows.push_back({{frameName + " (" + std::string(played.campaign() ? "campaign player, " : "") +
                             std::to_string(frameBlocks) + " blocks), " + PlayedMap::pointsText(points),
                         std::to_string(heavyAdvanced), show(heavyStep, 2), "-",
                         glowFrameMs > 0 ? num(heavyStep.median / (glowFrameMs * 1000.0) * 100.0, 3) + "%" : "-"}});
    for (const LengthResult& r : lengths)
        stepRows.push_back({{std::to_string(r.blocks) + " blocks, craft near the " + r.where,
                             std::to_string(r.advanced), show(r.step, 2), num(r.step.median / stepBase, 2),
                             glowFrameMs > 0 ? num(r.step.median / (glowFrameMs * 1000.0) * 100.0, 3) + "%" : "-"}});
    printTable("2. One step of the mode (update with one step: craft core, hooks, ghost), Forward held",
               {"level", "movers + Hurt blocks", "µs per step", "x 1,000 blocks at the start",
                "of a Details 3 + glow frame on the map"},
               stepRows);

    std::vector<Row> drawRows;
    const double lightBase = lengths[0].frameLight.median, fullBase = lengths[0].frameFull.median;
    for (const LengthResult& r : lengths)
        drawRows.push_back({{std::to_string(r.blocks) + " blocks, craft near the " + r.where, show(r.frameLight, 2),
                             num(r.frameLight.median / lightBase, 2), vsStep(r.frameLight.median), show(r.frameFull, 2),
                             num(r.frameFull.median / fullBase, 2), vsStep(r.frameFull.median), show(r.frameWalks, 3),
                             num(r.frameWalks.median / baseMs, 2)}});
    printTable("3. Frame time against the level's length (same density: a lane, pillars, lifts)",
               {"level", "Details 0 ms", "x 1,000 at start", "vs 21 ms", "Details 3 + glow + shadows ms",
                "x 1,000 at start", "vs 21 ms", "Draw-Dist 1 (the walks alone) ms", "x empty frame"},
               drawRows);

    // 4. Loading.
    Stat firstFrame = stat(firstMs);
    std::vector<Row> loadRows = startupRows(firstMs, initMs, texMs);
    for (int n : sizes) {
        char path[64];
        std::snprintf(path, sizeof path, "maps/gen-%d.slv", n);
        std::vector<double> runs;
        ta.loadLevel(path);
        for (int r = 0; r < plan.loadRuns; ++r) {
            Clock::time_point t0 = Clock::now();
            ta.loadLevel(path);
            runs.push_back(secondsSince(t0) * 1000.0);
        }
        Stat s = stat(runs);
        loadRows.push_back({{"TimeAttack::loadLevel, " + std::to_string(n) + " blocks", show(s, 3),
                             num(s.median / firstFrame.median * 100.0, 3) + "%"}});
    }
    printTable("4. Loading", {"what", "ms", "x start-up"}, loadRows);

    // 5. Memory.
    printMemory(startMb, peakMb, memoryName);

    printTable(
        "7. Every shipped map, craft at 5 points of its course (in a campaign level its computer craft in "
        "play in front of it) and at each ball game",
        {"map", "played in", "Details 3, shadows on ms", "worst point ms", "Details 3 + glow, shadows on ms",
         "worst point ms"},
        surveyRows);

    // The goals.
    std::printf("\n### Goals\n\n");
    if (glowFrameMs > 0)
        std::printf("- logic share of a Details 3 + glow frame: %.3f%% (goal below 2%%)\n",
                    heavyStep.median / (glowFrameMs * 1000.0) * 100.0);
    double stepGrowth = 0, lightGrowth = 0, fullGrowth = 0;
    for (const LengthResult& r : lengths) {
        stepGrowth = std::max(stepGrowth, r.step.median / stepBase);
        lightGrowth = std::max(lightGrowth, r.frameLight.median / lightBase);
        fullGrowth = std::max(fullGrowth, r.frameFull.median / fullBase);
    }
    std::printf("- largest step ratio against 1,000 blocks at the start: %.2f (flat: about 1)\n", stepGrowth);
    std::printf("- largest frame ratios against 1,000 blocks at the start: %.2f (Details 0), %.2f (Details 3)\n",
                lightGrowth, fullGrowth);
    std::printf("- loading 8,000 blocks: %.3f%% of the start-up (goal below 1%%)\n",
                loadRows.back().cells.size() > 2 ? std::atof(loadRows.back().cells[2].c_str()) : 0.0);
    std::fflush(stdout);

    ta.releaseLevel();
    currentScreen = screens[ScreenMenu];
    shutDownGame();
    std::system(("rm -rf '" + work + "'").c_str());
    return 0;
}
