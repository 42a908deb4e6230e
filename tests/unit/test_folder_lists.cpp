// Campaign folders in the two lists that show them, the campaign list and the
// editor's file dialog: a folder whose name the list can't hold is left out
// with one line on standard error, one that fits opens as it should.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/leveled_rules.h"
#include "singleplayer/singleplcsel.h"
#include "support/testdir.h"

namespace {
class FolderLists : public EmptyDirTest {};

void makeFolder(const std::string& path) { ::mkdir(path.c_str(), 0755); }

std::string notListed(const std::string& name, int longest) {
    return "Error: maps/" + name + " is not listed: its name is longer than " + std::to_string(longest) +
           " characters.\n";
}
}  // namespace

TEST_F(FolderLists, AFolderNameLongerThanItsListIsLeftOut) {
    // Each name used once: a list says what it leaves out once a run.
    struct Case {
        std::string folder;
        bool inCampaigns;  // the campaign list holds 16 characters
        bool inEditor;     // the editor's list 31
    } cases[] = {
        {std::string(12, 'a') + "camp", true, true},
        {std::string(13, 'b') + "camp", false, true},
        {std::string(27, 'c') + "camp", false, true},
        {std::string(28, 'd') + "camp", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.folder.size()) + " characters");
        vt::run("rm -rf maps");
        makeFolder("maps");
        makeFolder("maps/" + c.folder);
        vt::writeFile("maps/" + c.folder + "/description.txt", "Name:\nLong Way\n");
        vt::writeFile("maps/" + c.folder + "/s-1.slv", "");

        // The campaign list: the folder with its own description, or nothing.
        SinglePlCSel list;
        testing::internal::CaptureStderr();
        const int count = scanCampaigns(&list);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.inCampaigns ? "" : notListed(c.folder, 16));
        ASSERT_EQ(count, c.inCampaigns ? 1 : 0);
        if (c.inCampaigns) {
            char fields[2][CampaignEntrySize];
            splitEntry(list.campaignEntries[0], fields, 2);
            EXPECT_EQ(std::string(fields[0]), c.folder);
            EXPECT_STREQ(fields[1], "Long Way\n");
        }

        // The editor: the folder, entered by Return, lists its level.
        LevelEdState s;
        testing::internal::CaptureStderr();
        scanEditorFolder(s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.inEditor ? "" : notListed(c.folder, 31));
        if (!c.inEditor) {
            EXPECT_EQ(s.folderCount, 0);
            continue;
        }
        ASSERT_EQ(s.folderList, std::vector<std::string>{c.folder});
        s.mode = EditorMode::LoadDialog;
        editorKeyDown(s, 13);
        EXPECT_EQ(std::string(s.currentFolder), c.folder);
        EXPECT_EQ(s.folderList, (std::vector<std::string>{"..", "s-1.slv"}));
    }
}
