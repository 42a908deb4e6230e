// The shipped campaigns: their folders and levels follow the naming rules,
// are the builder's output of tools/maps/, use checkpoints, every block kind
// and every opponent, and each level is driven by its input script to the
// goal.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/text.h"
#include "gl/level_runs.h"
#include "gl/plan_run.h"
#include "gl/test_timeattack_script.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "support/testdir.h"
#include "world/level.h"

namespace {
using vt::MapSource;
// The campaigns as the game loads them, with .slv levels; MapSource holds the text descriptions
// they are built from. The path ends in a slash, so a folder name is appended directly.
const std::string ShippedMaps = std::string(VANTREL_DATA_DIR) + "/maps/";

// Names only, without the path and without "." and "..". readdir gives no fixed order, so the
// names are sorted: two folders can then be compared list against list, and levels come in the
// order of their numbers. A folder that can't be opened gives an empty list.
std::vector<std::string> listNames(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The campaign folders of tools/maps/.
std::vector<std::string> campaignSources() {
    std::vector<std::string> folders;
    for (const std::string& n : listNames(MapSource)) {
        struct stat st;
        // The name alone doesn't prove a folder, so a plain file with a fitting name is left out
        // here. st is filled in only when stat succeeds, which is why that is tested before
        // S_ISDIR.
        if (isCampaignFolder(n.c_str()) && stat((MapSource + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            folders.push_back(n);
    }
    return folders;
}

// The level names of a campaign, from its descriptions.
std::vector<std::string> levelsOf(const std::string& folder) {
    // Turns "s-01-abc.txt" into "s-01-abc.slv", the name the built level has. The "s-" prefix
    // keeps description.txt out, and the length test comes before size() - 4, which would wrap
    // around for a shorter name and make compare throw.
    std::vector<std::string> levels;
    for (const std::string& n : listNames(MapSource + folder))
        if (n.compare(0, 2, "s-") == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0)
            levels.push_back(n.substr(0, n.size() - 4) + ".slv");
    return levels;
}

// Cuts the last four characters whatever they are, so it fits only names from levelsOf():
// "s-01-abc.slv" gives "s-01-abc", to which ".keys" or ".plan" is added.
std::string stem(const std::string& level) { return level.substr(0, level.size() - 4); }

// Owns the slots that readLevelFile() fills in and frees them at the end of the scope, also when a
// failing ASSERT leaves the test early. Don't copy one: both copies would free the same slots.
struct LoadedLevel {
    LevelObject* slots = nullptr;
    int count = 0;
    ~LoadedLevel() { freeLevel(slots, count); }
};

// The flag alone is not enough: a block whose endX is 0 doesn't count as a checkpoint even if
// flagged.
bool isCheckpoint(const Block& b) { return b.endX != 0 && BlockFlag::has(b.flags, BlockFlag::Checkpoint); }

}  // namespace

TEST(ShippedCampaigns, FollowTheNamingRules) {
    const std::vector<std::string> folders = campaignSources();
    // Stops here when the sources aren't found; the loops below would otherwise have nothing to
    // check.
    ASSERT_GE(folders.size(), 3u);
    bool fivePlus = false, twelvePlus = false;
    for (const std::string& f : folders) {
        SCOPED_TRACE(f);
        EXPECT_LE(f.size(), static_cast<size_t>(CampaignFolderChars));
        const std::vector<std::string> levels = levelsOf(f);
        EXPECT_FALSE(levels.empty());
        for (const std::string& l : levels) {
            EXPECT_TRUE(isCampaignLevel(l.c_str())) << l;
            EXPECT_LE(l.size(), static_cast<size_t>(CampaignLevelNameChars)) << l;
        }
        EXPECT_TRUE(vt::fileExists(MapSource + f + "/description.txt")) << "the list would show the defaults";
        // Both flags can come from the same campaign: one with twelve levels sets the two of them.
        if (levels.size() >= 5) fivePlus = true;
        if (levels.size() >= 12) twelvePlus = true;
        // Every level has its script and its plan.
        for (const std::string& l : levels) {
            EXPECT_TRUE(vt::fileExists(MapSource + f + "/" + stem(l) + ".keys")) << l;
            EXPECT_TRUE(vt::fileExists(MapSource + f + "/" + stem(l) + ".plan")) << l;
        }
    }
    EXPECT_TRUE(fivePlus);
    EXPECT_TRUE(twelvePlus);
}

TEST(ShippedCampaigns, LevelNamesFitTheLevelListColumn) {
    // The level list writes a name from LevelNameColumn on, and a skipped
    // row has "SKIPPED" at SkippedColumn: the name's last glyph must end
    // before that, at every window width.
    for (int width : {640, 800, 1024, 1280, 1920}) {
        // Columns and glyph width are cut to whole pixels, while the advance stays fractional, so
        // that its fractions add up over a long name.
        const int start = int(LevelNameColumn * width), limit = int(SkippedColumn * width);
        const int glyph = int(TextGlyphWidth * width);
        const float advance = float(TextAdvance * width);
        for (const std::string& f : campaignSources()) {
            for (const std::string& l : levelsOf(f)) {
                // The last glyph starts one advance fewer than there are characters: a name of 12
                // ends at start + 11 advances + one glyph width.
                const float end = float(start) + float(l.size() - 1) * advance + float(glyph);
                EXPECT_LE(end, float(limit)) << f << "/" << l << " runs into \"SKIPPED\" at width " << width;
            }
        }
    }
}

TEST_F(DataDirTest, ShippedCampaignDescriptionsReadAsWritten) {
    SinglePlCSel list;
    scanCampaigns(&list);
    std::set<std::string> seen;
    for (int i = 0; i < list.campaignCount; ++i) {
        char fields[6][CampaignEntrySize];
        // Field 0 is the folder, 2 the number of levels, 3 the date and 5 the description. Fields
        // 1 to 5 still carry their line break.
        splitEntry(list.campaignEntries[i], fields, 6);
        SCOPED_TRACE(fields[0]);
        seen.insert(fields[0]);
        ASSERT_TRUE(vt::fileExists(std::string("maps/") + fields[0] + "/description.txt"));
        // Every value fits its read: each ends in its line break, nothing moved.
        for (int k = 1; k < 6; ++k) {
            const size_t n = std::strlen(fields[k]);
            // More than one character means there is text before the line break; it also keeps the
            // n - 1 below in range.
            ASSERT_GT(n, 1u) << k;
            EXPECT_EQ(fields[k][n - 1], '\n') << k;
        }
        // atoi stops at the line break, so the field needs no trimming. The number written by hand
        // must follow when a level is added or removed.
        EXPECT_EQ(std::atoi(fields[2]), static_cast<int>(levelsOf(fields[0]).size()));
        // The date, YYYY-MM-DD, is not in the future.
        const std::string date(fields[3], std::strlen(fields[3]) - 1);
        char today[16];
        const std::time_t now = std::time(nullptr);
        std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
        EXPECT_EQ(date.size(), 10u) << date;
        // Dates in this form sort as text in the order of time, as long as both have the full ten
        // characters checked above.
        EXPECT_LE(date, std::string(today));
        // The list draws the description in lines of 57 characters: each
        // line ends between two words.
        const std::string about = fields[5];
        // A description of 130 characters is checked at 57 and 114. At 57 either character 56, the
        // last of the line, or character 57, the first of the next, must be a space.
        for (size_t cut = 57; cut < about.size(); cut += 57)
            EXPECT_TRUE(about[cut - 1] == ' ' || about[cut] == ' ') << "a word is cut at character " << cut;
    }
    // The loop above checks only what the scan listed; this finds a source campaign that is
    // missing from the list.
    for (const std::string& f : campaignSources()) EXPECT_EQ(seen.count(f), 1u) << f;
}

TEST(ShippedCampaigns, AreBuiltFromTheirSources) {
    std::string folder = "/tmp/vantrel-campaign-check-XXXXXX";
    // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
    // buffer.
    ASSERT_NE(mkdtemp(&folder[0]), nullptr);
    ASSERT_EQ(vt::run("python3 '" + std::string(VANTREL_SOURCE_DIR) + "/tools/build_campaigns.py' '" + MapSource +
                      "' '" + folder + "' > /dev/null"),
              0);
    for (const std::string& f : campaignSources()) {
        SCOPED_TRACE(f);
        std::vector<std::string> built = listNames(folder + "/" + f);
        std::vector<std::string> shipped = listNames(ShippedMaps + f);
        // Also catches a shipped file that the builder no longer makes, which the loop over the
        // built names would pass by.
        EXPECT_EQ(built, shipped);
        for (const std::string& n : built)
            EXPECT_EQ(vt::readFile(folder + "/" + f + "/" + n), vt::readFile(ShippedMaps + f + "/" + n))
                << n << " is stale";
    }
    vt::run("rm -rf '" + folder + "'");
}

TEST(ShippedCampaigns, UseCheckpointsAndEveryBlockKind) {
    for (const std::string& f : campaignSources()) {
        SCOPED_TRACE(f);
        // Collected over all levels of one campaign: a single level may lack a kind, but the
        // campaign as a whole may not.
        std::set<int> kinds;
        for (const std::string& l : levelsOf(f)) {
            SCOPED_TRACE(l);
            LoadedLevel level;
            MedalTimes medals;
            ASSERT_EQ(readLevelFile((ShippedMaps + f + "/" + l).c_str(), &level.slots, &level.count, &medals),
                      LevelReadOk);
            int checkpoints = 0, goals = 0;
            for (int i = 0; i < level.count; ++i) {
                const Block& b = *level.slots[i].block;
                // Taken before the checkpoint test, whose continue would skip the other blocks.
                kinds.insert(level.slots[i].kind);
                if (level.slots[i].kind == BlockKind::Goal) ++goals;
                if (!isCheckpoint(b)) continue;
                ++checkpoints;
                // The craft comes back on the block itself, at the gate, with
                // room ahead to get going again.
                EXPECT_GE(b.endY, b.z) << "checkpoint " << checkpoints;
                // endY is a place along z here. On a block from z 10000 with sizeZ 6000 it may lie
                // from 10000 to 12000.
                EXPECT_LE(b.endY + 4000, b.z + b.sizeZ) << "checkpoint " << checkpoints;
                EXPECT_EQ(b.movePeriod, 0) << "checkpoint " << checkpoints;
            }
            EXPECT_GE(checkpoints, 1);
            EXPECT_GE(goals, 1);
        }
        EXPECT_EQ(kinds.size(), static_cast<size_t>(BlockKind::Count)) << "not every block kind is used";
    }
}

// Every campaign brings in each opponent (the rival, the bonus craft and
// the ball game) in at least one of its levels, each with a difficulty the
// game knows and each launcher's paddle on its own court.
TEST(ShippedCampaigns, BringInEveryOpponent) {
    for (const std::string& f : campaignSources()) {
        SCOPED_TRACE(f);
        // These count levels, not blocks: three launchers in one level add one.
        int rivals = 0, bonuses = 0, launchers = 0;
        for (const std::string& l : levelsOf(f)) {
            SCOPED_TRACE(l);
            LoadedLevel level;
            MedalTimes medals;
            ASSERT_EQ(readLevelFile((ShippedMaps + f + "/" + l).c_str(), &level.slots, &level.count, &medals),
                      LevelReadOk);
            bool rival = false, bonus = false, launcher = false;
            for (int i = 0; i < level.count; ++i) {
                const Block& b = *level.slots[i].block;
                if (b.endX == 0) continue;
                const bool marker = BlockFlag::has(b.flags, BlockFlag::Launcher) ||
                                    BlockFlag::has(b.flags, BlockFlag::RivalTrigger) ||
                                    BlockFlag::has(b.flags, BlockFlag::BonusTrigger);
                if (!marker) continue;
                EXPECT_GE(b.endZ, 0) << "slot " << i;
                EXPECT_LE(b.endZ, 2) << "slot " << i;
                if (BlockFlag::has(b.flags, BlockFlag::Launcher)) {
                    launcher = true;
                    // The court lies on the launcher: its paddle inside its faces
                    // and near its far end.
                    EXPECT_LT(b.endX, b.x) << "slot " << i;
                    // A block reaches from x down to x - sizeX: with x 1000 and sizeX 2000, endX
                    // must lie between -1000 and 1000, both excluded.
                    EXPECT_GT(b.endX, b.x - b.sizeX) << "slot " << i;
                    EXPECT_LE(b.endY, b.z + b.sizeZ) << "slot " << i;
                    // The far half of the block: with z 5000 and sizeZ 8000, endY lies from 9000
                    // to 13000.
                    EXPECT_GE(b.endY, b.z + b.sizeZ / 2) << "slot " << i;
                } else if (BlockFlag::has(b.flags, BlockFlag::BonusTrigger)) {
                    bonus = true;
                } else {
                    // The marker test above leaves only the rival trigger here. A block with
                    // several of the flags counts once, as launcher first, then bonus.
                    rival = true;
                }
            }
            rivals += rival ? 1 : 0;
            bonuses += bonus ? 1 : 0;
            launchers += launcher ? 1 : 0;
        }
        EXPECT_GE(rivals, 1);
        EXPECT_GE(bonuses, 1);
        EXPECT_GE(launchers, 1);
    }
}

TEST_F(CampaignRun, EveryScriptReachesTheGoal) {
    const char* only = std::getenv("VANTREL_MAP");
    for (const std::string& f : campaignSources()) {
        for (const std::string& l : levelsOf(f)) {
            // VANTREL_MAP can be any part of "folder/level.slv", so a folder name runs a whole
            // campaign and a level's name just that level.
            if (only && (f + "/" + l).find(only) == std::string::npos) continue;
            SCOPED_TRACE(f + "/" + l);
            std::vector<vt::ScriptEvent> script;
            std::string error;
            ASSERT_TRUE(vt::readScript(MapSource + f + "/" + stem(l) + ".keys", script, &error)) << error;
            ASSERT_TRUE(start(f, l));
            int deaths = 0;
            const std::string shots = std::getenv("VANTREL_SHOTS") ? "campaign-" + f + "-" + stem(l) : "";
            const int steps = vt::playScript(script, planScreen(), 30000, &deaths, shots);
            ASSERT_GT(steps, 0) << "the goal was not reached";
            EXPECT_EQ(deaths, 0);
            // Every gate passed on the way, and the finish with every life
            // stored in the level list.
            LoadedLevel level;
            MedalTimes medals;
            // Read afresh from the shipped file, so the expected number of gates doesn't depend on
            // the run.
            ASSERT_EQ(readLevelFile((ShippedMaps + f + "/" + l).c_str(), &level.slots, &level.count, &medals),
                      LevelReadOk);
            int gates = 0;
            for (int i = 0; i < level.count; ++i) gates += isCheckpoint(*level.slots[i].block) ? 1 : 0;
            EXPECT_EQ(checkpointsPassed, gates);
            const CampaignLevel& stored = campaignLevels[list->selected];
            // Makes sure that the record checked below belongs to the level just played.
            EXPECT_EQ(stored.name, l);
            // Five lives at the start plus those picked up: with two caught, seven must be stored.
            EXPECT_EQ(stored.livesLeft, 5 + livesCaught);
            EXPECT_GT(stored.recordTimeMs, 0u);
            // A step counts for at most 22 ms, so a run of 1000 steps can't have a record above
            // 22000 ms.
            EXPECT_LE(stored.recordTimeMs, static_cast<uint32_t>(22 * steps));
            std::printf("%s/%s: %d steps, %u ms, %d of %d gates, %d lives caught\n", f.c_str(), l.c_str(), steps,
                        stored.recordTimeMs, checkpointsPassed, gates, livesCaught);
        }
    }
}
