// Every file the game saves, kept as a symbolic link to a file elsewhere (a
// player who keeps the settings with other files): the save writes the file
// the link leads to, whole, and the link stays. A link that leads to no
// file is refused with one line on standard error, and nothing changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "editor/leveled_rules.h"
#include "support/campaign_dir.h"
#include "support/testdir.h"
#include "twoplayer/multiplayer_ini.h"

namespace {

class SavesThroughLinks : public ChosenCampaignTest {
protected:
    void SetUp() override {
        ChosenCampaignTest::SetUp();
        ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
        vt::writeFile("maps/a.slv", "x");
        scanMaps();
        loadRecords();
        restartGhostRecording();
        ghostRecording[0] = {1, 2, 3};
    }
};

struct SavedFile {
    const char* what;
    std::string path;
    std::function<bool()> save;
};

struct Link {
    const char* what;
    std::string make;  // the shell command that makes the path a link
    bool saved;        // it leads to a file (elsewhere/kept), which the save writes
};

std::string linkText(const std::string& path) {
    char text[512];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    return n < 0 ? "(no link)" : std::string(text, static_cast<size_t>(n));
}

// Whether a temporary file of a save lies in the folder.
bool anyTemporaryFile(const std::string& folder) { return vt::run("ls -A '" + folder + "' | grep -q '^~'") == 0; }

}  // namespace

TEST_F(SavesThroughLinks, EverySavedFileWritesWhereItsLinkLeads) {
    const SavedFile files[] = {
        {"the settings", "settings.ini", [] { return saveSettings(); }},
        {"the two-player settings", "multiplayer.ini", [] { return writeMultiplayerIni(MultiplayerSettings()) == 0; }},
        {"the records", "highscore.hsc", [] { return saveRecords(); }},
        {"a ghost", "maps/a.gho", [] { return saveGhostFor("maps/a.slv"); }},
        {"a campaign's progress", "maps/xcamp/single.stat", [&] { return levels.saveStats(); }},
        {"an editor level", "maps/xcamp/lv.slv",
         [] {
             LevelEdState s;
             addEditorBlock(s, BlockKind::Plain, 0, 0);
             return saveEditorLevel(s, "xcamp/lv");
         }},
    };
    const std::string elsewhere = dir + "/elsewhere";
    for (const SavedFile& f : files) {
        SCOPED_TRACE(f.what);
        // What the save writes in a plain file.
        ASSERT_TRUE(f.save());
        const std::string bytes = vt::readFile(f.path);
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(::unlink(f.path.c_str()), 0);
        const std::string q = "'" + f.path + "'";
        const std::string folder = f.path.find('/') == std::string::npos ? "." : f.path.substr(0, f.path.rfind('/'));
        const Link links[] = {
            {"a link that leads nowhere", "ln -s '" + elsewhere + "/none' " + q, false},
            {"a link to a folder", "mkdir elsewhere/folder && ln -s '" + elsewhere + "/folder' " + q, false},
            {"a link to a file elsewhere", "ln -s '" + elsewhere + "/kept' " + q, true},
            {"a link to a link", "ln -s kept elsewhere/hop && ln -s '" + elsewhere + "/hop' " + q, true},
        };
        for (const Link& l : links) {
            SCOPED_TRACE(l.what);
            vt::writeFile("elsewhere/kept", "the old content");
            ASSERT_EQ(vt::run(l.make), 0);
            const std::string link = linkText(f.path);
            testing::internal::CaptureStderr();
            EXPECT_EQ(f.save(), l.saved);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(linkText(f.path), link) << "the link stays";
            if (!l.saved) {
                EXPECT_EQ(said.rfind("Error: " + f.path + " was not saved: it is a link to " + elsewhere + "/", 0), 0u)
                    << said;
                EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
                EXPECT_FALSE(vt::fileExists("elsewhere/none"));
            } else {
                EXPECT_EQ(said, "");
            }
            EXPECT_EQ(vt::readFile("elsewhere/kept"), l.saved ? bytes : "the old content");
            EXPECT_FALSE(anyTemporaryFile(folder));
            EXPECT_FALSE(anyTemporaryFile("elsewhere"));
            ASSERT_EQ(vt::run("rm -rf " + q + " elsewhere/*"), 0);
        }
    }
}
