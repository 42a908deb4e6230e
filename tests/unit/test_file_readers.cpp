// Every reader of the game's files, with something in the file's place that
// is not a regular file: a FIFO (whose open would wait for a writer for
// ever), a device, a folder, a link to itself. None is waited on or read;
// each counts as unreadable, with one line on standard error, and the reader
// goes on as without the file.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/leveled_rules.h"
#include "engine/glow.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "singleplayer/ghost.h"
#include "singleplayer/records.h"
#include "singleplayer/single.h"
#include "singleplayer/singleplcsel.h"
#include "singleplayer/singleplsel.h"
#include "singleplayer/timeattack.h"
#include "support/campaign_dir.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"
#include "twoplayer/castlem.h"
#include "twoplayer/multiplayer_ini.h"
#include "twoplayer/racem.h"

namespace {

class FileReaders : public ChosenCampaignTest {
protected:
    void SetUp() override {
        ChosenCampaignTest::SetUp();
        settings[SetSounds] = 0;
        ::mkdir("shaders", 0755);
        ::mkdir("sounds", 0755);
    }
};

// One reader: the file it reads, and a call that reads it and tells whether
// the reader went on as it does without the file. readsFirst: it reads
// before it asks for the size, so a read error is its to meet too.
struct Reader {
    const char* what;
    std::string path;
    std::function<bool()> read;
    bool readsFirst = false;
};

}  // namespace

TEST_F(FileReaders, NothingButARegularFileIsReadOrWaitedOn) {
    TimeAttack timeAttack;
    Single campaignPlayer;
    RaceM race;
    CastleM castle;
    LevelEdState editor;
    const Reader readers[] = {
        {"a time-attack map", "maps/00-odd.slv", [&] { return timeAttack.loadLevel("maps/00-odd.slv") == -1; }},
        {"a ghost", "maps/a.gho",
         [] {
             loadGhost("maps/a.slv");
             return !ghostLoaded;
         }},
        {"the records", "highscore.hsc",
         [] {
             vt::writeFile("maps/a.slv", "x");
             scanMaps();
             loadRecords();
             return mapCount == 1 && mapRecords[0].recordTimeMs == NoRecordMs;
         }},
        {"a campaign level", "maps/xcamp/s-odd.slv",
         [&] { return campaignPlayer.loadLevel("maps/xcamp/s-odd.slv") == -1; }},
        {"a campaign's progress", "maps/xcamp/single.stat",
         [&] {
             levels.loadStats();
             return levels.progress == 0;
         }},
        {"a campaign's description", "maps/xcamp/description.txt",
         [&] {
             return scanCampaigns(&campaigns) == 1 &&
                    std::string(campaigns.campaignEntries[0]) == std::string("xcamp") + DefaultCampaignFields;
         },
         true},
        {"a race map", "maps/ra-odd.slv", [&] { return race.loadMap("ra-odd.slv") == -1; }},
        {"a castle map", "maps/ca-odd.slv", [&] { return castle.loadMap("ca-odd.slv") == -1; }},
        {"a map's preview", "maps/ra-odd.png", [] { return loadImage("maps/ra-odd.png") == nullptr; }, true},
        {"the editor's load", "maps/odd.slv",
         [&] { return !loadEditorLevel(editor, "/odd.slv") && editor.objectCount == 0; }},
        {"the settings", "settings.ini", [] { return !readSettingsFile() && settings[SetWidth] == 1024; }, true},
        {"the two-player settings", "multiplayer.ini",
         [] {
             MultiplayerSettings s;
             return !readMultiplayerIni(s) && s.castleLives == 5;
         },
         true},
        // As a missing one: a shader without text (its program then fails to
        // link, and the glow stays on), a sound that ends the start-up.
        {"a shader", "shaders/blurh.frag", [] { return readTextFile("shaders/blurh.frag") == nullptr; }},
        {"a sound", "sounds/jump.wav", [] { return loadSound("sounds/jump.wav") == nullptr; }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.what);
        for (const vt::UnreadableFile& c : vt::unreadableFiles(r.path, r.readsFirst)) {
            SCOPED_TRACE(c.what);
            ASSERT_EQ(vt::run(c.make), 0);
            testing::internal::CaptureStderr();
            EXPECT_TRUE(r.read());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: " + r.path + " can't be read (" + c.reason +
                                                                  ") - it is not used, and no save replaces it.\n");
            EXPECT_TRUE(vt::stillUnreadable(r.path));
            ASSERT_EQ(vt::run("rm -rf '" + r.path + "'"), 0);
            // Found missing, it is forgotten: the next one is said again.
            testing::internal::CaptureStderr();
            r.read();
            testing::internal::GetCapturedStderr();
        }
    }
}
