// The level editor's rules: the camera, the folder list, blocks, the
// dialogs with their flags, and the level files it writes and reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/leveled_rules.h"
#include "support/file_bytes.h"
#include "support/level_writer.h"
#include "support/testdir.h"
#include "support/unreadable_files.h"

namespace {

using namespace BlockFlag;

// These are the numbers editorKeyDown receives for keys that type no character. Typed text is
// limited to 32..125, so Return, Escape and Backspace fall below that range, and Delete and the
// arrows above it. None of them can end up in a file name.
const int KeyReturn = 13, KeyEscape = 27, KeyBackspace = 8, KeyDelete = 127;
const int KeyUp = 273, KeyDown = 274, KeyRight = 275, KeyLeft = 276;

// A block of the given kind placed where the editor would put it, then set
// to the wanted place and flags.
int place(LevelEdState& s, int z, int flags = 0, int x = 0) {
    // The add picks its own position for the block, so x and z are written again below. That lets
    // tests use coordinates off the 300 grid, such as z 100 or 500. The add also leaves the new
    // block selected: HeightKeys and the lift beside a block never set s.selected themselves.
    // Slots fill in call order, so the first place() is slot 0.
    const int i = addEditorBlock(s, BlockKind::Plain, x, z);
    Block& b = *s.block(i);
    b.x = x;
    b.z = z;
    b.flags = flags;
    return i;
}

// Gives a flag word with the Link bit and the slot number together. Tests that need the number
// without the bit call setLinkIndex with other flags instead, because the editor treats the two
// differently when it deletes a block.
int linkTo(int index) { return setLinkIndex(Link, index); }

// Feeds the key presses in order and drops each outcome. A test that checks sounds or leaveEditor
// has to call editorKeyDown itself.
void keys(LevelEdState& s, const std::vector<int>& syms) {
    for (int sym : syms) editorKeyDown(s, sym);
}

// Decodes a level file as little-endian 32-bit words, whatever the byte order of the machine
// running the test. The size is divided by 4 rounding down, so one to three trailing bytes would
// be ignored; tests that care about the exact length compare the byte size instead.
std::vector<int32_t> fileInts(const std::string& bytes) {
    std::vector<int32_t> v(bytes.size() / 4);
    for (size_t i = 0; i < v.size(); ++i) {
        uint32_t u = 0;
        // The cast to unsigned char must come before the widening. Where char is signed, a byte of
        // 0xff would otherwise widen to 0xffffffff and fill the higher bytes. With it, the bytes
        // e8 03 00 00 give 0xe8 + 0x300 = 1000.
        for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * i + k])) << (8 * k);
        v[i] = static_cast<int32_t>(u);
    }
    return v;
}

// The reverse of fileInts: four bytes per value, with negative numbers passing through uint32_t in
// two's complement, so -1 becomes four 0xff bytes.
std::string ints(const std::vector<int32_t>& values) {
    std::string out;
    for (int32_t v : values) out += vt::le32(static_cast<uint32_t>(v));
    return out;
}

// ASSERT_EQ returns from the function it stands in, so a failure here ends this helper and marks
// the test failed, but the calling test runs on. mkdir creates one level at a time, so maps must
// exist before maps/mycamp.
void makeDir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

}  // namespace

// --- Camera

TEST(EditorCamera, PanStepsFollowTheAccumulator) {
    // The rows fix both the threshold and the remainder. A sum of 35 makes no step and 36 does,
    // after which whole 30s are gone from the sum: 36 leaves 6, 40 leaves 10 and 100 leaves 10.
    // Three frames of 36 reach 36, 42 and 48 and leave 6, 12 and 18. A long frame still makes one
    // step, so 100 ms moves 2000 and not 6000.
    struct Case {
        const char* name;
        std::vector<int> frames;
        int mode;
        bool up, down, right;
        std::vector<int> wantZ;  // look point z after each frame
        int wantLeft;            // accumulator at the end
    } cases[] = {
        {"35 ms then 1 ms", {35, 1}, EditorMode::Edit, true, false, false, {0, 2000}, 6},
        {"one 100 ms frame: one step", {100}, EditorMode::Edit, true, false, false, {2000}, 10},
        {"36 ms frames: a step each", {36, 36, 36}, EditorMode::Edit, true, false, false, {2000, 4000, 6000}, 18},
        {"a dialog open: no pan, still reduced", {100}, EditorMode::SaveDialog, true, false, false, {0}, 10},
        {"Up and Down together", {40}, EditorMode::Edit, true, true, false, {0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        resetEditorCamera(s);
        // The accumulator lives outside LevelEdState, so a fresh state does not clear it. Without
        // this line a case would start with the remainder of the one before, and the 35 ms frame
        // could already cause a step.
        panAccumulator = 0;
        s.mode = c.mode;
        s.panUp = c.up;
        s.panDown = c.down;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Each frame is checked on its own, because the total alone would not show in which
            // frame the step came.
            panEditorCamera(s, c.frames[i]);
            EXPECT_EQ(s.lookPoint.z, c.wantZ[i]) << "frame " << i;
            EXPECT_EQ(s.camera.eye.z, c.wantZ[i]) << "the eye moves with the look point";
        }
        EXPECT_EQ(panAccumulator, c.wantLeft);
    }
    // Leaves the shared accumulator at 0 for whichever test runs next in the same process.
    panAccumulator = 0;
}

// In the top view a step is 2000 along x or z, in the front view 1500 along y or z. Right means -x
// seen from above but +z seen from the front, so the signs cannot be carried over from one view to
// the other.
TEST(EditorCamera, PanDirectionsOfBothViews) {
    struct Case {
        bool front;
        // A pointer to member lets each row name the pan flag it sets, so one loop covers the four
        // directions in both views.
        bool LevelEdState::*key;
        Vec3 want;
    } cases[] = {
        {false, &LevelEdState::panUp, {0, 0, 2000}},     {false, &LevelEdState::panDown, {0, 0, -2000}},
        {false, &LevelEdState::panRight, {-2000, 0, 0}}, {false, &LevelEdState::panLeft, {2000, 0, 0}},
        {true, &LevelEdState::panUp, {0, 1500, 0}},      {true, &LevelEdState::panDown, {0, -1500, 0}},
        {true, &LevelEdState::panRight, {0, 0, 1500}},   {true, &LevelEdState::panLeft, {0, 0, -1500}},
    };
    for (const Case& c : cases) {
        LevelEdState s;
        // The view is chosen before the camera reset, and the front rows still want front steps.
        // The reset therefore has to leave frontView as it finds it.
        s.frontView = c.front;
        resetEditorCamera(s);
        s.*c.key = true;
        panAccumulator = 0;
        // 36 ms is the shortest frame that makes a step from an accumulator of 0, so exactly one
        // step is measured. The look point starts at the origin, which makes the wanted position
        // equal to the step.
        panEditorCamera(s, 36);
        EXPECT_EQ(s.lookPoint.x, c.want.x);
        EXPECT_EQ(s.lookPoint.y, c.want.y);
        EXPECT_EQ(s.lookPoint.z, c.want.z);
    }
    panAccumulator = 0;
}

TEST(EditorCamera, ZoomLimits) {
    // Top view from the default height: 1500 per notch, 12000 to 120000.
    LevelEdState s;
    resetEditorCamera(s);
    // From the default 48000 down to 12000 takes (48000 - 12000) / 1500 = 24 notches, so 40 run
    // well into the limit. The way back up takes 72, and 100 are given.
    for (int i = 0; i < 40; ++i) zoomEditorCamera(s, true);
    EXPECT_EQ(s.camera.eye.y, 12000);
    for (int i = 0; i < 100; ++i) zoomEditorCamera(s, false);
    EXPECT_EQ(s.camera.eye.y, 120000);
    // Front view of an empty level: out to -120500, in to -15500.
    toggleEditorView(s);
    EXPECT_EQ(s.camera.eye.x, -56000);
    for (int i = 0; i < 100; ++i) zoomEditorCamera(s, false);
    EXPECT_EQ(s.camera.eye.x, -120500);
    // The front view stops at the first notch that reaches the limit, not at the limit itself.
    // Coming in by 1500 from -120500 the eye passes -17000 and stops at -15500, which fits a limit
    // of 16000 in front of a centre line at 0.
    for (int i = 0; i < 100; ++i) zoomEditorCamera(s, true);
    EXPECT_EQ(s.camera.eye.x, -15500);
    // With a level the front limits follow slot 0's centre line.
    place(s, 0, 0, 20000);
    // Blocks reach from x toward -x, so the centre is 20000 - 2000 / 2 = 19000 and the limit 3000.
    // From -15500, twelve notches give 2500, still short of it, and the thirteenth gives 4000.
    s.block(0)->sizeX = 2000;  // centre at 19000
    for (int i = 0; i < 100; ++i) zoomEditorCamera(s, true);
    EXPECT_EQ(s.camera.eye.x, 4000);  // the first notch at 19000 - 16000 or beyond
}

TEST(EditorCamera, ViewButtonAndReAimKeepTheLookPoint) {
    LevelEdState s;
    resetEditorCamera(s);
    // The look point and the eye get different heights, 700 and 30000, so the checks can tell
    // which of the two each view takes its values from.
    s.lookPoint = {3000, 700, 9000};
    s.camera.eye = {3000, 30000, 9000};
    toggleEditorView(s);
    EXPECT_TRUE(s.frontView);
    EXPECT_EQ(s.camera.eye.x, -56000);
    // The front eye takes its height and z from the look point; its x is the fixed front distance
    // and does not depend on the old eye.
    EXPECT_EQ(s.camera.eye.y, 700);
    EXPECT_EQ(s.camera.eye.z, 9000);
    EXPECT_EQ(s.camera.up.y, 1);
    EXPECT_TRUE(s.camera.target == CameraTarget::of(s.lookPoint));
    toggleEditorView(s);
    EXPECT_EQ(s.camera.eye.x, 3000);
    // Coming back to the top view gives the default height. The 30000 the eye had before is not
    // remembered.
    EXPECT_EQ(s.camera.eye.y, 48000);
    // Looking straight down, the view direction runs along y, so the up vector has to be another
    // axis; an up vector parallel to the view direction gives no usable orientation. The front
    // view can use y.
    EXPECT_EQ(s.camera.up.z, 1);
    // Re-aim: straight down from the default height over the eye's point.
    s.camera.eye = {-4000, 20000, 500};
    // Here the look point follows the eye, the opposite of the view button. It takes the eye's x
    // and z and keeps its own height of 700.
    reAimEditorCamera(s);
    EXPECT_EQ(s.camera.eye.y, 48000);
    EXPECT_EQ(s.lookPoint.x, -4000);
    EXPECT_EQ(s.lookPoint.z, 500);
    EXPECT_EQ(s.lookPoint.y, 700);
}

// --- The folder list

class EditorFolderTest : public EmptyDirTest {};

TEST_F(EditorFolderTest, ListsLevelsAndCampaignFolders) {
    // 27 letters and the four of .slv make 31 characters, the longest level name that is listed.
    // One more letter in front gives the refused name of 32.
    const std::string name31 = std::string(27, 'n') + ".slv";
    const std::string longCampaign = std::string(27, 'c') + "camp";  // 31 characters
    const std::string name26 = std::string(22, 'n') + ".slv";        // maps/ + it + / + 26 = 63
    // The entries stand in the order a directory read might give them. An empty folder means the
    // top of maps/, and said is the exact text wanted on stderr, empty where nothing may be
    // printed. At the top, mycampaign is listed but camp.old and other are not. Names compare as
    // signed bytes, so \xe9 counts as negative and comes before the letters.
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::string folder;
        std::vector<std::string> want;
        std::string said;
    } cases[] = {
        {"a campaign folder", {".", "..", "b.slv", "a.slv", "notes.txt"}, "mycamp", {"..", "a.slv", "b.slv"}, ""},
        {"maps/ with a campaign",
         {"x.slv", "mycampaign", "camp.old", "other", ".", ".."},
         "",
         {"mycampaign", "x.slv"},
         ""},
        {"signed bytes, prefixes first",
         {"b.slv", "B.slv", "a.slv.old", "a.slv", "\xe9.slv"},
         "",
         {"\xe9.slv", "B.slv", "a.slv", "a.slv.old", "b.slv"},
         ""},
        // A name the dialog would cut names no file: left out.
        {"a level name of 32",
         {"n" + name31, name31},
         "",
         {name31},
         "Error: maps/n" + name31 + " is not listed: its name is longer than 31 characters.\n"},
        {"a path of 64",
         {"n" + name26, name26},
         longCampaign,
         {"..", name26},
         "Error: maps/" + longCampaign + "/n" + name26 + " is not listed: its name is longer than 26 characters.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stderr is captured for the quiet rows too, so a message about a name that is properly
        // listed fails the test.
        testing::internal::CaptureStderr();
        EXPECT_EQ(editorFolderNames(c.entries, c.folder.c_str()), c.want);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    }
    // Each listed level opens.
    for (const Case& c : cases) {
        for (const std::string& name : c.want) {
            // Folder rows and ".." hold no .slv and do not name a level, so they are passed over
            // here.
            if (name.find(".slv") == std::string::npos) continue;
            char full[EditorPathLength + 1];
            // The path is joined the way the dialog joins it, folder, slash, name, so at the top
            // of maps/ it starts with a slash. The list and the path check must agree on the
            // length limit, or the dialog would offer a level it cannot open.
            EXPECT_TRUE(editorFullPath((c.folder + "/" + name).c_str(), full, sizeof full)) << name;
        }
    }
}

TEST_F(EditorFolderTest, ScanBrowsesMapsAndOneCampaignLevel) {
    makeDir("maps");
    makeDir("maps/mycamp");
    // Empty files are enough, because the scan goes by names and does not read the contents.
    vt::writeFile("maps/x.slv", "");
    vt::writeFile("maps/mycamp/s-2.slv", "");
    vt::writeFile("maps/mycamp/s-1.slv", "");
    LevelEdState s;
    scanEditorFolder(s);
    EXPECT_EQ(s.folderList, (std::vector<std::string>{"mycamp", "x.slv"}));
    EXPECT_EQ(s.folderCount, 2);
    EXPECT_EQ(s.listSelection, 0);
    // The scan also copies the selected row into the file name, so Return straight after opening a
    // dialog acts on the first row.
    EXPECT_STREQ(s.fileName, "mycamp");

    // Return on the picked folder enters it; ".." comes back.
    s.mode = EditorMode::LoadDialog;
    editorKeyDown(s, KeyReturn);
    EXPECT_EQ(s.mode, EditorMode::LoadDialog);
    EXPECT_STREQ(s.currentFolder, "mycamp");
    // s-2 was created before s-1, so this order shows that the list is sorted and not left in
    // directory order.
    EXPECT_EQ(s.folderList, (std::vector<std::string>{"..", "s-1.slv", "s-2.slv"}));
    EXPECT_STREQ(s.fileName, "..");
    // Entering the folder put the selection on "..", so a second Return without moving the cursor
    // leads back to maps/.
    editorKeyDown(s, KeyReturn);
    EXPECT_STREQ(s.currentFolder, "");
    EXPECT_EQ(s.folderCount, 2);

    // A kept row that no longer exists goes back to the first.
    s.listSelection = 1;
    // Selection and scroll position both stand on the second row, x.slv. Removing that file leaves
    // one row, so both must fall back to 0 instead of pointing past the end of the list.
    s.listTop = 1;
    std::remove("maps/x.slv");
    scanEditorFolder(s);
    EXPECT_EQ(s.listSelection, 0);
    EXPECT_EQ(s.listTop, 0);
    EXPECT_STREQ(s.fileName, "mycamp");

    // No maps/ at all: an empty list, the name kept.
    vt::run("rm -rf maps");
    // A name that no row could have supplied shows that an empty scan leaves the text alone and
    // does not clear it.
    std::strcpy(s.fileName, "kept");
    scanEditorFolder(s);
    EXPECT_EQ(s.folderCount, 0);
    EXPECT_STREQ(s.fileName, "kept");
}

TEST(EditorFileDialog, UpAndDownWrapOverTheRows) {
    // The wanted tops fit a window of six rows that scrolls just far enough to show the selection.
    // With 6 names, Up from row 0 lands on 5 and the top stays 0; with 7 it lands on 6 and the top
    // becomes 1. Moving from row 2 to row 1 with the top at 2 pulls the top back to 1.
    struct Case {
        int names;
        int start, startTop;
        int key;
        int want, wantTop;
    } cases[] = {
        {6, 0, 0, KeyUp, 5, 0},   {7, 0, 0, KeyUp, 6, 1}, {7, 6, 1, KeyDown, 0, 0},
        {8, 5, 0, KeyDown, 6, 1}, {8, 2, 2, KeyUp, 1, 1}, {3, 1, 0, KeyDown, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.names << " names from row " << c.start << " key " << c.key);
        LevelEdState s;
        // Each name carries its row number, so the file name alone shows which row was copied.
        for (int i = 0; i < c.names; ++i) s.folderList.push_back("n" + std::to_string(i) + ".slv");
        s.folderCount = c.names;
        s.listSelection = c.start;
        s.listTop = c.startTop;
        s.mode = EditorMode::SaveDialog;
        // Set beforehand so that the check at the end proves the key cleared it: picking a row
        // replaces a typed name and must also end its typed state. The flag is global, so it has
        // to be set in each round.
        fileNameTyped = true;
        EXPECT_EQ(editorKeyDown(s, c.key).sounds, 1);
        EXPECT_EQ(s.listSelection, c.want);
        EXPECT_EQ(s.listTop, c.wantTop);
        EXPECT_EQ(std::string(s.fileName), "n" + std::to_string(c.want) + ".slv");
        EXPECT_FALSE(fileNameTyped);
    }
}

// With no rows there is nothing to wrap round to. The selection must stay 0 and not become -1, and
// the typed name with its flag must survive, as there is no row to replace it.
TEST(EditorFileDialog, AnEmptyListOnlyPlaysTheSound) {
    LevelEdState s;
    s.mode = EditorMode::LoadDialog;
    s.listSelection = 0;
    std::strcpy(s.fileName, "typed");
    fileNameTyped = true;
    for (int key : {KeyUp, KeyDown}) {
        EXPECT_EQ(editorKeyDown(s, key).sounds, 1);
        EXPECT_EQ(s.listSelection, 0);
        EXPECT_EQ(s.listTop, 0);
        EXPECT_STREQ(s.fileName, "typed");
        EXPECT_TRUE(fileNameTyped);
    }
}

TEST(EditorFileDialog, TypedNames) {
    // The limits work out from 31 characters with the extension. 25 letters take z and 0 to reach
    // 27, which leaves four for .slv, and the 1 is dropped. A name that already holds .slv has 27
    // characters, takes 1 to 4 to reach 31, and the 5 is dropped.
    struct Case {
        const char* name;
        const char* start;
        std::vector<int> keys;
        const char* want;
    } cases[] = {
        {"key symbols arrive lower-case", "", {'m', 'y', '-', 'l', 'v', '1'}, "my-lv1"},
        {"backspace", "abc", {KeyBackspace, KeyBackspace}, "a"},
        {"backspace on nothing", "", {KeyBackspace}, ""},
        {"no folder separators", "a", {'/', '\\', 'b'}, "ab"},
        {"27 characters leave room for .slv",
         "abcdefghijklmnopqrstuvwxy",
         {'z', '0', '1'},
         "abcdefghijklmnopqrstuvwxyz0"},
        {"a name with .slv may take 31",
         "abcdefghijklmnopqrstuvw.slv",
         {'1', '2', '3', '4', '5'},
         "abcdefghijklmnopqrstuvw.slv1234"},
        {"keys outside 32..125 are not typed", "a", {126, 300, 9}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        s.mode = EditorMode::SaveDialog;
        std::strcpy(s.fileName, c.start);
        keys(s, c.keys);
        EXPECT_STREQ(s.fileName, c.want);
        // No key in these rows may close the dialog, including the ones that are refused.
        EXPECT_EQ(s.mode, EditorMode::SaveDialog);
    }
}

TEST(EditorFileDialog, ReturnOnALevelName) {
    // The long row is 5 for maps/, 31 for the folder, 1 for the slash, 26 for the name and 4 for
    // .slv, 67 in all. The dialog stays open so that the name can be shortened.
    struct Case {
        const char* name;
        const char* folder;
        const char* fileName;
        bool typed;
        int wantMode;
    } cases[] = {
        {"a typed name", "", "mylevel", true, EditorMode::MedalTimes},
        {"a picked level", "", "x.slv", false, EditorMode::MedalTimes},
        {"an empty name saves nothing", "", "", true, EditorMode::SaveDialog},
        {"a path over 63 characters stays in the dialog", "campaign-with-a-very-long-name1",
         "a-long-level-name-in-it-xx", true, EditorMode::SaveDialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        s.mode = EditorMode::SaveDialog;
        s.medalRow = 2;
        // Neither value is 0, so the checks can tell a digit cursor that was reset from a medal
        // row that was left alone.
        s.digitCursor = 4;
        std::strcpy(s.currentFolder, c.folder);
        std::strcpy(s.fileName, c.fileName);
        fileNameTyped = c.typed;
        editorKeyDown(s, KeyReturn);
        EXPECT_EQ(s.mode, c.wantMode);
        if (c.wantMode == EditorMode::MedalTimes) {
            EXPECT_EQ(s.digitCursor, 0);
            EXPECT_EQ(s.medalRow, 2) << "the medal row stays where it was";
        }
    }
}

TEST(EditorFileDialog, FullPaths) {
    // A path comes in as folder, slash, name. In the campaign rows 5 + 31 + 1 + 22 + 4 is 63. At
    // the top the name may have 53 characters, since 5 + 1 + 53 + 4 is 63 with the slash counted,
    // although the result itself has 62. The last row would fit as 61 characters without .slv but
    // needs 65 with it.
    struct Case {
        const char* path;
        const char* want;  // null: refused
    } cases[] = {
        // At the top of "maps/" the path is spelled as the lists spell it.
        {"/level1", "maps/level1.slv"},
        {"mycamp/level1", "maps/mycamp/level1.slv"},
        {"/a.slv.old", "maps/a.slv.old"},
        {"/x.slv", "maps/x.slv"},
        {"/", nullptr},
        {"mycamp/", nullptr},
        // 63 characters exactly, and one more.
        {"camp-abcdefghijklmnopqrstuvwxyz/abcdefghijklmnopqrstuv",
         "maps/camp-abcdefghijklmnopqrstuvwxyz/abcdefghijklmnopqrstuv.slv"},
        {"camp-abcdefghijklmnopqrstuvwxyz/abcdefghijklmnopqrstuvw", nullptr},
        // At the top the limit counts the dialog's second slash, as its list does.
        {"/abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyza",
         "maps/abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyza.slv"},
        {"/abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzab", nullptr},
        // Too long for the extension: refused rather than saved without it.
        {"camp-abcdefghijklmnopqrstuvwxyz/abcdefghijklmnopqrstuvwx", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Room for 63 characters and the terminating zero.
        char out[64];
        EXPECT_EQ(editorFullPath(c.path, out, sizeof out), c.want != nullptr);
        // A refused path must leave an empty string behind, not part of a path that a caller could
        // go on to open.
        EXPECT_STREQ(out, c.want ? c.want : "");
    }
}

// --- Blocks

TEST(EditorBlocks, PlacingSnapsToThe300GridUnderThePoint) {
    // The new block covers the point pressed, on both sides of 0: its corner
    // (x, z) is the grid line at or above the point's x (the block reaches
    // toward -x) and at or below its z (it reaches toward +z).
    struct Case {
        int x, z;
        int wantX, wantZ;
    } cases[] = {
        {-450, 1250, -300, 1200},
        {299, -299, 300, -300},
        {-299, 299, 0, 0},
        {600, -601, 600, -900},
        {0, 0, 0, 0},
        {1, -1, 300, -300},
        {-1, 1, 0, 0},
        {-600, 600, -600, 600},
        {-601, 899, -600, 600},
        {5999, -6000, 6000, -6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pressed at " << c.x << ", " << c.z);
        LevelEdState s;
        s.tool = BlockKind::Ice;
        // The -1 means that no block lies under the press, which is what makes the top view place
        // a new one.
        pressTopView(s, -1, c.x, c.z);
        ASSERT_EQ(s.objectCount, 1);
        const Block& b = *s.block(0);
        EXPECT_EQ(b.x, c.wantX);
        EXPECT_EQ(b.y, 0);
        EXPECT_EQ(b.z, c.wantZ);
        // The block owns its high x edge and its low z edge but not the opposite ones. For a press
        // at -450, 1250 it covers x above -900 up to -300, and z from 1200 to just below 1800.
        EXPECT_TRUE(b.x - b.sizeX < c.x && c.x <= b.x && b.z <= c.z && c.z < b.z + b.sizeZ) << "not under the point";
        EXPECT_EQ(b.sizeX, 600);
        EXPECT_EQ(b.sizeY, 500);
        EXPECT_EQ(b.sizeZ, 600);
        EXPECT_EQ(b.tilesX, 1);
        EXPECT_EQ(s.levelObjects[0]->kind, BlockKind::Ice);
        EXPECT_EQ(b.topTexture, blockKindTextures[BlockKind::Ice].topTexture);
        EXPECT_EQ(s.selected, 0);
        EXPECT_TRUE(s.mouseHeld);
        // A held press without a grab is what makes the following drag size the new block. Were
        // blockGrabbed set, the same drag would move it.
        EXPECT_FALSE(s.blockGrabbed);
    }
}

TEST(EditorBlocks, SizingOnThe600Grid) {
    // The corner at 1200, 600 stays put, and each size is the distance from it to the cursor in
    // whole steps of 600. In the last row x gives 1200 + 599 = 1799, two steps, and z gives 1799 -
    // 600 = 1199, one step. With no whole step the size becomes 605 and the tile count 1.
    struct Case {
        int cursorX, cursorZ;
        int wantX, wantZ, tilesX, tilesZ;
    } cases[] = {
        {0, 3000, 1200, 2400, 2, 4},    // 1200 toward -x, 2400 toward +z
        {1000, 800, 605, 605, 1, 1},    // a 200 drag: below one step
        {1300, 500, 605, 605, 1, 1},    // the wrong way: negative sizes become 605
        {-599, 1799, 1200, 600, 2, 1},  // truncated to whole steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursorX << ", " << c.cursorZ);
        // The block starts with three tiles in height, so the 1 wanted at the end shows that
        // sizing sets tilesY as well.
        Block b(Vec3{1200, 0, 600}, Vec3{600, 500, 600}, 0, Vec3{1, 3, 1});
        sizeEditorBlock(b, c.cursorX, c.cursorZ);
        EXPECT_EQ(b.x, 1200);
        EXPECT_EQ(b.z, 600);
        EXPECT_EQ(b.sizeX, c.wantX);
        EXPECT_EQ(b.sizeZ, c.wantZ);
        EXPECT_EQ(b.tilesX, c.tilesX);
        EXPECT_EQ(b.tilesZ, c.tilesZ);
        EXPECT_EQ(b.tilesY, 1);
    }
}

TEST(EditorBlocks, DraggingMovesSizesOrLifts) {
    LevelEdState s;
    pressTopView(s, -1, 3000, 0);  // a new block at 3000, 0: dragging sizes it
    // The sizes are 3000 - 1100 = 1900, cut to 1800, and 1300, cut to 1200. The block now covers x
    // from 1200 to 3000, and the next press has to land inside that.
    dragEditorSelection(s, 1100.0, 0.0, 1300.0);
    EXPECT_EQ(s.block(0)->sizeX, 1800);
    EXPECT_EQ(s.block(0)->sizeZ, 1200);
    releaseEditorButton(s);
    EXPECT_FALSE(s.mouseHeld);

    // Grabbed at 500 right of its +x face: the offset stays while it moves.
    pressTopView(s, 0, 2500, 100);
    EXPECT_TRUE(s.blockGrabbed);
    EXPECT_EQ(s.grabOffsetX, 500);
    EXPECT_EQ(s.grabOffsetZ, -100);
    dragEditorSelection(s, -950.4, 0.0, 2850.9);
    EXPECT_EQ(s.block(0)->x, -600);  // 500 - 950.4 = -450.4: nearer -600 than -300
    EXPECT_EQ(s.block(0)->z, 2700);  // -100 + 2850.9 = 2750.9: nearer 2700 than 3000
    EXPECT_EQ(s.block(0)->sizeX, 1800);
    releaseEditorButton(s);
    // The release ended the drag, so a cursor at the origin must not pull the block there. Cursor
    // moves keep arriving after a release, so the held state has to be tested on each one.
    dragEditorSelection(s, 0.0, 0.0, 0.0);
    EXPECT_EQ(s.block(0)->x, -600) << "nothing moves without a held press";

    // The front view lifts the selected block on the 250 grid, also when the
    // press was beside it: here at the height of its top.
    s.frontView = true;
    // A press of 0 on a top at 0 leaves no offset, so the cursor height is rounded directly: 1370
    // / 250 is 5.48, which gives 5 steps or 1250, and -260 gives -250.
    pressFrontView(s, -1, 0);
    dragEditorSelection(s, 0.0, 1370.0, 0.0);
    EXPECT_EQ(s.block(0)->y, 1250);
    dragEditorSelection(s, 0.0, -260.0, 0.0);
    EXPECT_EQ(s.block(0)->y, -250);
}

TEST(EditorBlocks, AGrabbedBlockStaysUntilTheCursorHasMovedHalfAStep) {
    // A block pressed at a point follows that point to the nearest grid
    // position: 300 in the top view, 250 for the height in the front view.
    // Positions and presses on both sides of 0, drags both ways; a drag of
    // 0.47 is about a pixel at the top view's nearest zoom.
    enum Axis { X, Z, Height };
    // The block keeps its distance to the pressed point, and the sum is rounded once. At x 300,
    // pressed at -318.3 and dragged to -467.3, it would stand at 151 and goes to 300; dragged to
    // -469.3, it would stand at 149 and goes to 0. Truncating instead would already jump a step on
    // a drag of one pixel.
    struct Case {
        const char* what;
        Axis axis;
        int at;              // the block's x, z or top
        double press, drag;  // the point pressed and the point dragged to, on that axis
        int want;
    } cases[] = {
        {"on its part at negative x, a pixel left", X, 300, -318.3, -318.77, 300},
        {"on its part at negative x, a pixel right", X, 300, -318.3, -317.8, 300},
        {"149 left", X, 300, -318.3, -467.3, 300},
        {"151 left", X, 300, -318.3, -469.3, 0},
        {"149 right", X, 300, -318.3, -169.3, 300},
        {"151 right", X, 300, -318.3, -167.3, 600},
        {"a step left", X, 300, -318.3, -618.3, 0},
        {"negative, a pixel left", X, -300, -800.2, -800.67, -300},
        {"negative, 140 right", X, -300, -800.2, -660.2, -300},
        {"negative, 160 right", X, -300, -800.2, -640.2, 0},
        {"negative, 160 left", X, -300, -800.2, -960.2, -600},
        {"at 0, a pixel right", X, 0, -100.1, -99.6, 0},
        {"at 0, a pixel left", X, 0, -100.1, -100.6, 0},
        {"at 0, 140 right", X, 0, -100.1, 39.9, 0},
        {"at 0, 160 right", X, 0, -100.1, 59.9, 300},
        {"at 0, 160 left", X, 0, -100.1, -260.1, -300},
        {"along z, a pixel down", Z, 300, 650.5, 650.03, 300},
        {"along z, 140 down", Z, 300, 650.5, 510.5, 300},
        {"along z, 160 down", Z, 300, 650.5, 490.5, 0},
        {"negative z, 160 up", Z, -600, -300.7, -140.7, -300},
        {"height, a pixel down", Height, 250, -300.4, -300.9, 250},
        {"height, 120 up", Height, 250, -300.4, -180.4, 250},
        {"height, 130 up", Height, 250, -300.4, -170.4, 500},
        {"height, 120 down", Height, 250, -300.4, -420.4, 250},
        {"height, 130 down", Height, 250, -300.4, -430.4, 0},
        {"negative height, 120 up", Height, -500, -800.3, -680.3, -500},
        {"negative height, 130 down", Height, -500, -800.3, -930.3, -750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool besideIt : {false, true}) {
            // In the top view a press beside the block would place a new one, so those rows run
            // once.
            if (besideIt && c.axis != Height) continue;  // only the front view lifts a block pressed beside it
            LevelEdState s;
            const int i = place(s, c.axis == Z ? c.at : 0, 0, c.axis == X ? c.at : 0);
            Block& b = *s.block(i);
            // Sizes of 1200 and 1500 make every press in the table land on the block. At x 300,
            // for example, it reaches down to -900 and so covers -318.3.
            b.sizeX = b.sizeZ = 1200;
            b.sizeY = 1500;
            if (c.axis == Height) b.y = c.at;
            const int before[3] = {b.x, b.y, b.z};
            // A press is stored as a whole number while the drag keeps its fraction, so the
            // conversion is part of what is tested. An error there would show near the half-step
            // limits, on either side of 0.
            const int press = editorPointCoordinate(c.press);
            double ux = 0, uy = 0, uz = 0;
            if (c.axis == Height) {
                s.frontView = true;
                pressFrontView(s, besideIt ? -1 : i, press);
                uy = c.drag;
            } else if (c.axis == X) {
                pressTopView(s, i, press, b.z + 100);
                ux = c.drag;
                // The other axis is dragged to exactly the point that was pressed, so its
                // coordinate must come out unchanged.
                uz = b.z + 100;
            } else {
                pressTopView(s, i, b.x - 100, press);
                ux = b.x - 100;
                uz = c.drag;
            }
            dragEditorSelection(s, ux, uy, uz);
            const int now[3] = {b.x, b.y, b.z};
            const int moved = c.axis == X ? 0 : c.axis == Height ? 1 : 2;
            // The two axes that were not dragged are compared with their earlier values, so a drag
            // that leaks into another coordinate fails too.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(now[k], k == moved ? c.want : before[k]) << "axis " << k;
        }
    }
}

TEST(EditorBlocks, AnItemPressNeverResizesTheBlockSelectedBefore) {
    struct Case {
        const char* name;
        int tool;
        int hit;
    } cases[] = {
        {"power-up placed", EditorTool::ToolPowerup, 1},
        {"checkpoint placed", EditorTool::ToolCheckpoint, 1},
        {"launcher placed", EditorTool::ToolLauncher, 1},
        {"item tool on nothing", EditorTool::ToolBonus, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        pressTopView(s, -1, 0, 0);
        releaseEditorButton(s);
        pressTopView(s, -1, 6000, 0);
        releaseEditorButton(s);
        ASSERT_EQ(s.selected, 1);
        // The selection is put on slot 0 while the press goes to slot 1 or to nothing. If the item
        // press counted as placing a block, the drag that follows would size slot 0.
        s.selected = 0;
        s.tool = c.tool;
        pressTopView(s, c.hit, 5800, 300);
        // A drag this far would give a size in the thousands if it sized either block, so 600 can
        // only mean that it had no effect.
        dragEditorSelection(s, -9000.0, 0.0, 9000.0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(s.block(i)->sizeX, 600) << "slot " << i;
            EXPECT_EQ(s.block(i)->sizeZ, 600) << "slot " << i;
        }
        EXPECT_EQ(s.tool, 0);
        // An item tool pressed on empty ground is used up without adding a block.
        EXPECT_EQ(s.objectCount, 2);
    }
}

TEST(EditorBlocks, ItemsGoOnTheBlockHit) {
    struct Case {
        int tool;
        int flag;
        // The items that open a difficulty dialog also select the block hit, because Return in
        // that dialog writes to the selected block. The other two leave the selection where it
        // was.
        int wantMode;
        int wantSelected;
    } cases[] = {
        {EditorTool::ToolCheckpoint, Checkpoint, EditorMode::Edit, 0},
        {EditorTool::ToolPowerup, PowerupItem, EditorMode::Edit, 0},
        {EditorTool::ToolLauncher, Launcher, EditorMode::LauncherDifficulty, 1},
        {EditorTool::ToolBonus, BonusTrigger, EditorMode::BonusDifficulty, 1},
        {EditorTool::ToolRival, RivalTrigger, EditorMode::RivalDifficulty, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        LevelEdState s;
        place(s, 0);
        // The block already carries Touch, so the check can tell adding a flag from replacing the
        // whole word.
        place(s, 3000, Touch);
        s.selected = 0;
        s.difficulty = 2;
        s.tool = c.tool;
        pressTopView(s, 1, -150, 3300);
        const Block& b = *s.block(1);
        EXPECT_EQ(b.flags, Touch | c.flag) << "added to the flags";
        EXPECT_EQ(b.endX, -150);
        // endY holds the z of the press here, not a height. Items reuse the end fields of the
        // block for their position on it.
        EXPECT_EQ(b.endY, 3300);
        EXPECT_EQ(s.mode, c.wantMode);
        EXPECT_EQ(s.selected, c.wantSelected);
        EXPECT_EQ(s.tool, 0);
        EXPECT_FALSE(s.blockGrabbed);
        // A stale choice of 2 must not carry over into a newly opened dialog, while items without
        // a dialog have no reason to touch it.
        EXPECT_EQ(s.difficulty, c.wantMode != EditorMode::Edit ? 0 : 2);
    }
}

TEST(EditorBlocks, CtrlMakesAMoverAndTheReleaseOpensItsDialog) {
    LevelEdState s;
    place(s, 0, 0, 1200);
    s.block(0)->y = 500;
    s.ctrlHeld = true;
    pressTopView(s, 0, 900, 200);
    const Block& b = *s.block(0);
    EXPECT_TRUE(has(b.flags, Move));
    // Ctrl copies the current position into the end point before any drag, so the block starts
    // with both positions equal and the drag then separates them.
    EXPECT_EQ(b.endX, 1200);
    EXPECT_EQ(b.endY, 500);
    EXPECT_EQ(b.endZ, 0);
    dragEditorSelection(s, 2900.0, 0.0, 4200.0);  // the first position moves, the end stays
    EXPECT_EQ(b.x, 3300);                         // 300 + 2900, to the nearest step
    EXPECT_EQ(b.endX, 1200);
    // The dialog opens on the release and not on the press, since the drag in between still sets
    // where the mover starts.
    releaseEditorButton(s);
    EXPECT_EQ(s.mode, EditorMode::TriggerDialog);
    EXPECT_EQ(s.action, 1);
    EXPECT_EQ(s.dialogColumn, 0);
    EXPECT_FALSE(s.blockGrabbed);

    // Escape undoes a mover that was given no period.
    editorKeyDown(s, KeyEscape);
    EXPECT_EQ(s.mode, EditorMode::Edit);
    // The Move flag was set by the press, before the dialog was answered. Escape has to take it
    // back, or the block would stay a mover without a period.
    EXPECT_EQ(b.flags, 0);
    EXPECT_FALSE(s.moveOnce);

    // The front view picks too, and moves no tool.
    s.frontView = true;
    s.ctrlHeld = false;
    s.tool = EditorTool::ToolCheckpoint;
    pressFrontView(s, 0, 200);
    EXPECT_TRUE(s.blockGrabbed);
    // Pressing in the front view grabs the block but adds no Checkpoint, and the tool stays
    // chosen, unlike an item press in the top view.
    EXPECT_EQ(b.flags, 0);
    EXPECT_EQ(s.tool, EditorTool::ToolCheckpoint);
}

TEST(EditorBlocks, HeightKeys) {
    LevelEdState s;
    place(s, 0);
    keys(s, {'-'});
    EXPECT_EQ(s.block(0)->sizeY, 500) << "a 500 block goes no lower";
    // Plus and m both add 500, so the two of them take 500 to 1500, with one tile for each 500.
    // Minus and n take 500 away.
    keys(s, {'+', 'm'});
    EXPECT_EQ(s.block(0)->sizeY, 1500);
    EXPECT_EQ(s.block(0)->tilesY, 3);
    keys(s, {'n'});
    EXPECT_EQ(s.block(0)->sizeY, 1000);
    EXPECT_EQ(s.block(0)->tilesY, 2);
    EXPECT_EQ(s.block(0)->y, 0) << "the top stays";
}

TEST(EditorBlocks, DeleteRenumbersLinks) {
    LevelEdState s;
    for (int i = 0; i < 5; ++i) place(s, i * 1000);
    // Four cases in one level: slot 0 links to the deleted slot 2, slot 4 links to slot 3 behind
    // it, slot 1 holds the number 2 without the Link bit, and slot 3 has no link. Deleting slot 2
    // must drop the first link and lower the second to 2.
    s.block(0)->flags = linkTo(2) | Start | ChangeType;
    s.block(4)->flags = linkTo(3) | Touch;
    s.block(1)->flags = setLinkIndex(Start, 2);  // link bits without Link: left alone
    // The pointers are kept to show that the later blocks move down a slot as the same objects and
    // are not rebuilt.
    Block* third = s.block(3);
    Block* fifth = s.block(4);
    s.selected = 2;
    editorKeyDown(s, KeyDelete);
    ASSERT_EQ(s.objectCount, 4);
    EXPECT_EQ(s.block(2), third);
    EXPECT_EQ(s.block(3), fifth);
    EXPECT_EQ(fifth->flags, linkTo(2) | Touch);
    EXPECT_EQ(s.block(0)->flags, Start | ChangeType) << "slot 0 loses its link and only its link";
    EXPECT_EQ(s.block(1)->flags, setLinkIndex(Start, 2));
    // Four blocks remain, and the selection lands on the last of them, slot 3.
    EXPECT_EQ(s.selected, 3);

    s.selected = -1;
    // Delete without a selection must change nothing; -1 is no slot to remove.
    editorKeyDown(s, KeyDelete);
    EXPECT_EQ(s.objectCount, 4);
    while (s.objectCount > 0) {
        s.selected = 0;
        editorKeyDown(s, KeyDelete);
    }
    EXPECT_EQ(s.selected, -1);
    // Removing the last block also gives up the slot array, so an empty level has a null
    // levelObjects and code must look at objectCount before using it.
    EXPECT_EQ(s.levelObjects, nullptr);
}

// --- The strips

TEST(EditorStrips, RightStripPresses) {
    const int H = 1000;  // 0.086 H is exactly 86
    // In the top view the palette lies under the buttons, so one press reaches both: 200 sounds
    // twice, changes the tool and opens the load dialog. The front view has the buttons alone, so
    // the tool keeps its 5 there. A press at 999 is held to 11, the last kind.
    struct Case {
        const char* name;
        bool front;
        int my;
        int sounds;
        int wantTool;
        int wantMode;
        bool newLevel;
        bool viewToggled;
    } cases[] = {
        {"load at 0.2 H: palette and button, two sounds", false, 200, 2, 0, EditorMode::LoadDialog, false, false},
        {"view button", false, 40, 2, 0, EditorMode::Edit, false, true},
        {"new level: the palette's sound only", false, 100, 1, 0, EditorMode::Edit, true, false},
        {"exactly 0.086 H does nothing", false, 86, 1, 0, EditorMode::Edit, false, false},
        {"save", false, 150, 2, 0, EditorMode::SaveDialog, false, false},
        {"palette: kind 10", false, 851, 1, 10, EditorMode::Edit, false, false},
        {"palette below the last kind", false, 999, 1, 11, EditorMode::Edit, false, false},
        {"front view: buttons only", true, 200, 1, 5, EditorMode::LoadDialog, false, false},
        {"front view, below the buttons", true, 851, 0, 5, EditorMode::Edit, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        s.frontView = c.front;
        s.tool = 5;
        const EditorOutcome out = pressRightStrip(s, c.my, H);
        EXPECT_EQ(out.sounds, c.sounds);
        EXPECT_EQ(s.tool, c.wantTool);
        EXPECT_EQ(s.mode, c.wantMode);
        EXPECT_EQ(out.newLevel, c.newLevel);
        // Comparing the starting view with the toggle by != works as an exclusive or: the view has
        // to differ from its start exactly where the row expects a toggle.
        EXPECT_EQ(s.frontView, c.front != c.viewToggled);
    }
    // The strip begins just past 960 in a window 1024 wide; 960 itself still belongs to the level.
    EXPECT_TRUE(inRightStrip(961, 1024));
    EXPECT_FALSE(inRightStrip(960, 1024));
}

TEST(EditorStrips, ItemStripPresses) {
    const int H = 768;
    // The strip has gaps: 200 and 250 leave the tool at 3 and play nothing. The power-up at 230 is
    // chosen without a sound, so sounds cannot be used to tell whether a press hit an item.
    struct Case {
        int my;
        int sounds;
        int wantTool;
    } cases[] = {
        {5, 1, EditorTool::ToolCheckpoint}, {40, 1, EditorTool::ToolCheckpoint},
        {110, 1, EditorTool::ToolLauncher}, {150, 1, EditorTool::ToolBonus},
        {190, 1, EditorTool::ToolRival},    {200, 0, 3},
        {230, 0, EditorTool::ToolPowerup},  {250, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.my);
        LevelEdState s;
        s.tool = 3;
        EXPECT_EQ(pressItemStrip(s, c.my, H).sounds, c.sounds);
        EXPECT_EQ(s.tool, c.wantTool);
    }
    LevelEdState s;
    EXPECT_TRUE(inItemStrip(s, 69, 1024));
    s.frontView = true;
    EXPECT_FALSE(inItemStrip(s, 10, 1024)) << "the front view has no item strip";
}

TEST(EditorStrips, TinyWindowsNeverDivideByZero) {
    // Strip positions are worked out as parts of the window height. At so few pixels a part can
    // round down to 0, and dividing by it would crash, so every pixel row of each height is
    // pressed.
    for (int H : {1, 5, 10, 16, 17}) {
        SCOPED_TRACE(H);
        LevelEdState s;
        for (int my = 0; my < H; ++my) {
            pressRightStrip(s, my, H);
            EXPECT_GE(s.tool, 0);
            EXPECT_LE(s.tool, 11);
            // A press on the buttons may have opened a dialog or switched the view. Both are put
            // back so that the item strip, which the front view lacks, is really tried.
            s.mode = EditorMode::Edit;
            s.frontView = false;
            pressItemStrip(s, my, H);
            // ToolPowerup is allowed separately because it need not lie in the run of tool numbers
            // up to 15.
            EXPECT_TRUE(s.tool <= 15 || s.tool == EditorTool::ToolPowerup) << s.tool;
        }
    }
}

// --- Keys in Edit mode

TEST(EditorKeys, EscapeDiscardsTheLevel) {
    LevelEdState s;
    place(s, 0);
    place(s, 1000);
    s.selected = 1;
    s.tool = 7;
    const EditorOutcome out = editorKeyDown(s, KeyEscape);
    // The key handler empties the level itself and only reports that the editor is to be left;
    // acting on that is the caller's part.
    EXPECT_TRUE(out.leaveEditor);
    EXPECT_EQ(s.objectCount, 0);
    EXPECT_EQ(s.levelObjects, nullptr);
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(s.tool, 0);
}

TEST(EditorKeys, PanAndCtrlKeysHoldUntilReleased) {
    LevelEdState s;
    // Each direction has two keys and one flag. W is pressed and the Up arrow released, 306
    // pressed and 305 released, so a release of either key ends the pan or the Ctrl state.
    keys(s, {'w', KeyDown, 'd', KeyLeft, 306});
    EXPECT_TRUE(s.panUp && s.panDown && s.panRight && s.panLeft && s.ctrlHeld);
    // If releases were ignored while a dialog is open, a key let go there would leave the camera
    // panning after the dialog closed.
    s.mode = EditorMode::MedalTimes;  // releases count in every mode
    // The casts are needed because a braced list in a range-for must have a single element type;
    // int constants mixed with char literals would not compile.
    for (int sym : {KeyUp, static_cast<int>('s'), KeyRight, static_cast<int>('a'), 305}) editorKeyUp(s, sym);
    EXPECT_FALSE(s.panUp || s.panDown || s.panRight || s.panLeft || s.ctrlHeld);
}

// --- Medal times and difficulty

TEST(EditorMedals, Digits) {
    // The six digits are tens of minutes, minutes, tens of seconds, seconds, and hundreds and tens
    // of milliseconds. 0,1,3,0,5,0 is 60000 + 30000 + 500 = 90500. Digits over 5 are taken for
    // tens of seconds: 90000 + 9000 + 900 + 90 = 99990. Row 0 is bronze and row 2 gold. Six zeros
    // over 12347 leave the 7, as no digit reaches the units.
    struct Case {
        const char* name;
        int row;
        std::vector<int> keys;
        MedalTimes start;
        MedalTimes want;  // after Return's ordering
    } cases[] = {
        {"0,1,3,0,5,0 in the gold row, alone: moves to bronze",
         2,
         {'0', '1', '3', '0', '5', '0'},
         {0, 0, 0},
         {0, 0, 90500}},
        {"bronze alone stays bronze", 0, {'0', '1', '3', '0', '5', '0'}, {0, 0, 0}, {0, 0, 90500}},
        {"the units of ms are never typed", 1, {'0', '0', '0', '0', '0', '0'}, {0, 12347, 0}, {0, 0, 7}},
        {"a seventh digit starts again at the tens of minutes",
         0,
         {'1', '0', '0', '0', '0', '0', '2'},
         {0, 0, 0},
         {0, 0, 1200000}},
        {"six and more tens of seconds", 0, {'0', '0', '9', '9', '9', '9'}, {0, 0, 0}, {0, 0, 99990}},
        {"ordered on Return", 1, {}, {30000, 10000, 20000}, {10000, 20000, 30000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        s.mode = EditorMode::MedalTimes;
        s.medals = c.start;
        s.medalRow = c.row;
        keys(s, c.keys);
        // The cursor wraps after the sixth digit, so seven keys leave it at 1.
        EXPECT_EQ(s.digitCursor, static_cast<int>(c.keys.size() % 6));
        // Called directly because Return would also save the level. The times are put in rising
        // order, gold first, and an unset 0 sorts lowest; a single time therefore ends up as
        // bronze.
        orderMedalTimes(s.medals);
        EXPECT_EQ(s.medals.goldMs, c.want.goldMs);
        EXPECT_EQ(s.medals.silverMs, c.want.silverMs);
        EXPECT_EQ(s.medals.bronzeMs, c.want.bronzeMs);
    }
    // Position 0 counts tens of minutes, 600000 ms each. It held 0 before, so a 3 adds 1800000 to
    // 90500.
    EXPECT_EQ(setMedalDigit(90500, 0, 3), 1890500);
    // The last pair shows hundredths: 754320 is 12 minutes, 34 seconds and 320 ms, and the units
    // of milliseconds are cut off.
    EXPECT_EQ(medalTimeText(754320), "12: 34: 32");
    EXPECT_EQ(medalTimeText(65000), "01: 05: 00");
}

TEST(EditorMedals, RowsAndEscape) {
    LevelEdState s;
    s.mode = EditorMode::MedalTimes;
    // The 5 goes to the tens of minutes of row 0 and moves the cursor on. Up then wraps from row 0
    // to row 2 and puts the cursor back on the first digit.
    keys(s, {'5', KeyUp});
    EXPECT_EQ(s.medalRow, 2);
    EXPECT_EQ(s.digitCursor, 0);
    keys(s, {KeyDown, KeyDown});
    EXPECT_EQ(s.medalRow, 1);
    editorKeyDown(s, KeyEscape);
    EXPECT_EQ(s.mode, EditorMode::Edit);
    // Escape closes the dialog but does not take back what was typed: 5 times 600000 ms stays in
    // the level's times.
    EXPECT_EQ(s.medals.bronzeMs, 3000000);
}

TEST(EditorDifficulty, ChoiceAndReturnOnly) {
    LevelEdState s;
    place(s, 0, Launcher);
    s.selected = 0;
    s.mode = EditorMode::LauncherDifficulty;
    // The choice runs over 0, 1 and 2 and wraps both ways: Up from 0 gives 2, and Down from 2
    // gives 0 again.
    keys(s, {KeyUp});
    EXPECT_EQ(s.difficulty, 2);
    keys(s, {KeyDown});
    EXPECT_EQ(s.difficulty, 0);
    keys(s, {KeyDown, KeyEscape, 'e', KeyBackspace});
    EXPECT_EQ(s.mode, EditorMode::LauncherDifficulty) << "Escape does not close it";
    EXPECT_EQ(s.difficulty, 1);
    keys(s, {KeyReturn});
    EXPECT_EQ(s.mode, EditorMode::Edit);
    // The difficulty is stored in the block's endZ, the third end field, beside the place that the
    // item press put in endX and endY. The flags are not touched.
    EXPECT_EQ(s.block(0)->endZ, 1);
    EXPECT_EQ(s.block(0)->flags, Launcher);
}

// --- The trigger dialog

TEST(EditorTriggerDialog, OpensFromTheFlags) {
    // Start wins where Touch is set as well, and a type change wins over Move. A link number
    // without the Link bit is shown as no link. The value -1 means nothing chosen for target and
    // other, because 0 is a real type and a real slot.
    struct Case {
        int flags;
        int triggeredBy, action, trigger, period, target, other;
        bool once;
    } cases[] = {
        {0, 0, 0, 0, 0, -1, -1, false},
        {Touch, 1, 0, 0, 0, -1, -1, false},
        {Touch | Start, 0, 0, 0, 0, -1, -1, false},
        {setPeriod(Move | MoveOnce | Touch, 7), 1, 1, 0, 7, -1, -1, true},
        {setChangeTarget(ChangeType | Move, 5), 0, 2, 0, 0, 5, -1, false},
        {setLinkIndex(Link | Start, 4), 0, 0, 2, 0, -1, 4, false},
        {setLinkIndex(Start, 4), 0, 0, 0, 0, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        LevelEdState s;
        place(s, 0, c.flags);
        s.selected = 0;
        keys(s, {'e'});
        EXPECT_EQ(s.mode, EditorMode::TriggerDialog);
        EXPECT_EQ(s.triggeredBy, c.triggeredBy);
        EXPECT_EQ(s.action, c.action);
        EXPECT_EQ(s.trigger, c.trigger);
        EXPECT_EQ(s.periodInput, c.period);
        EXPECT_EQ(s.changeTypeTarget, c.target);
        EXPECT_EQ(s.otherBlock, c.other);
        EXPECT_EQ(s.moveOnce, c.once);
        EXPECT_EQ(s.dialogColumn, 0);
        // The cursor opens on the row of the current setting, so Return without moving keeps it.
        EXPECT_EQ(s.dialogRow, c.triggeredBy);
    }
    LevelEdState none;
    keys(none, {'e'});
    // Without a selected block there are no flags to edit, so the key must not open the dialog.
    EXPECT_EQ(none.mode, EditorMode::Edit);
}

TEST(EditorTriggerDialog, ReturnComposesTheFlags) {
    // The keys walk the columns with d and the rows with s and w. For the change to RIGHT, d
    // enters the action column, the first s picks Change Type, and four more s step through types
    // 0 to 3. A period of 31 is taken while 35 is refused, leaving the 3 typed before it. Flags
    // are composed afresh, so the item marker of a Checkpoint does not survive.
    struct Case {
        const char* name;
        int selected;
        int startFlags;         // the selected block's flags before
        int otherLink;          // slot 5 links to this (-1: nowhere)
        std::vector<int> keys;  // after e (or the release on a mover)
        int want;
    } cases[] = {
        {"Start by default", 1, 0, -1, {}, Start},
        {"Touch", 1, 0, -1, {KeyDown}, Touch},
        {"item markers are dropped", 1, Checkpoint | Touch, -1, {}, Touch},
        {"triggered by slot 5: neither Start nor Touch", 1, 0, 1, {KeyDown}, 0},
        {"slot 0 never counts as triggered", 0, 0, 0, {KeyDown}, Touch},
        {"a change to RIGHT", 1, 0, -1, {'d', 's', 's', 's', 's', 's'}, setChangeTarget(Start | ChangeType, 3)},
        {"change type back to None", 1, 0, -1, {'d', 's', 's', 'w'}, Start},
        {"Change Type with no type chosen stores no change", 1, 0, -1, {'d', 's'}, Start},
        {"a link to slot 3", 1, 0, -1, {'d', 'd', 's', '3'}, setLinkIndex(Start | Link, 3)},
        {"Other with no number stores no link", 1, 0, -1, {'d', 'd', 's'}, Start},
        {"Other backspaced to 0 links to 0", 1, 0, -1, {'d', 'd', 's', KeyBackspace}, setLinkIndex(Start | Link, 0)},
        {"link back to None", 1, linkTo(4), -1, {'d', 'd', 's'}, Start},
        {"mover: period 12, once", 1, Move, -1, {'d', '1', '2', 's'}, setPeriod(Start | Move | MoveOnce, 12)},
        {"mover: no period becomes 1", 1, Move, -1, {'d'}, setPeriod(Start | Move, 1)},
        {"mover: 3 then 5 is refused", 1, Move, -1, {'d', '3', '5'}, setPeriod(Start | Move, 3)},
        {"mover: 3 then 1", 1, Move, -1, {'d', '3', '1'}, setPeriod(Start | Move, 31)},
        {"mover: backspace", 1, setPeriod(Move | Touch, 27), -1, {'d', KeyBackspace}, setPeriod(Touch | Move, 2)},
        {"mover and a link",
         1,
         Move,
         -1,
         {KeyDown, 'd', '4', 'd', 'w', '2'},
         setLinkIndex(setPeriod(Touch | Move | Link, 4), 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        // Six blocks, so that slot 5 can point at the selected one and the link targets 0, 2 and 3
        // exist.
        for (int i = 0; i < 6; ++i) place(s, i * 1000);
        s.block(c.selected)->flags = c.startFlags;
        if (c.otherLink >= 0) s.block(5)->flags = linkTo(c.otherLink);
        s.selected = c.selected;
        keys(s, {'e'});
        keys(s, c.keys);
        keys(s, {KeyReturn});
        EXPECT_EQ(s.block(c.selected)->flags, c.want);
        EXPECT_EQ(s.mode, EditorMode::Edit);
        EXPECT_EQ(s.dialogColumn, 0);
        // The inputs go back to their empty values, or the next block to open the dialog would
        // inherit the period, type or link of this one.
        EXPECT_EQ(s.periodInput, 0);
        EXPECT_EQ(s.changeTypeTarget, -1);
        EXPECT_EQ(s.otherBlock, -1);
    }
}

TEST(EditorTriggerDialog, OtherTakesOnlySlotsThatExist) {
    LevelEdState s;
    for (int i = 0; i < 3; ++i) place(s, i * 1000);
    s.selected = 1;
    keys(s, {'e', 'd', 'd', 's'});
    ASSERT_EQ(s.dialogRow, 2);
    // Each digit is tested against the number of blocks as it is typed. With three blocks 7 is
    // refused and 2 accepted; the 0 would make 20, so 2 stays.
    keys(s, {'7'});
    EXPECT_EQ(s.otherBlock, -1) << "7 is not a slot";
    keys(s, {'2'});
    EXPECT_EQ(s.otherBlock, 2);
    keys(s, {'0'});
    EXPECT_EQ(s.otherBlock, 2) << "20 is not below 3";
    keys(s, {'w'});
    EXPECT_EQ(s.trigger, 0);
    // Two presses lead from the third column to the first, and the third press shows that the
    // cursor stops there and does not wrap.
    keys(s, {'a', 'a', 'a'});
    EXPECT_EQ(s.dialogColumn, 0);
    EXPECT_EQ(s.dialogRow, s.triggeredBy);
}

TEST(EditorTriggerDialog, WhoTriggersTheBlock) {
    LevelEdState s;
    for (int i = 0; i < 14; ++i) place(s, i * 1000);
    s.block(3)->flags = linkTo(1);
    s.block(12)->flags = setLinkIndex(Start, 1);  // the bits alone count
    int found = 0;
    EXPECT_EQ(triggeredByText(s.level(), 1, &found), "Other: 3,12");
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(slotIsTriggered(s.level(), 1));
    // Slot 0 is never reported as triggered. This lookup reads the number bits without the Link
    // bit, and a block without a link has 0 there, so a real link to slot 0 could not be told from
    // none.
    s.block(4)->flags = linkTo(0);
    EXPECT_EQ(triggeredByText(s.level(), 0, &found), "Other: ");
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(slotIsTriggered(s.level(), 0));

    // The list stops once it is longer than 29 characters, and is not cut.
    LevelEdState many;
    for (int i = 0; i < 9000; ++i) many.block(place(many, i))->flags = linkTo(8191);
    many.block(8191)->flags = 0;
    const std::string text = triggeredByText(many.level(), 8191, &found);
    // The length is tested before each number is added. "Other: " with 0 to 10 has 29 characters,
    // not yet over the limit, so 11 is still added and makes 32. The count gives the slots listed,
    // 12, not the thousands that link here.
    EXPECT_EQ(text, "Other: 0,1,2,3,4,5,6,7,8,9,10,11");
    EXPECT_EQ(found, 12);
    for (int i = 0; i < 9000; ++i) many.block(i)->flags = setLinkIndex(0, 8191);
    many.block(0)->flags = many.block(1)->flags = many.block(2)->flags = 0;
    for (int i = 3; i < 1000; ++i) many.block(i)->flags = 0;
    // With the first 1000 slots cleared each number takes five characters with its comma. The text
    // has 26 after 1003, so 1004 still goes in and the list ends at 31.
    EXPECT_EQ(triggeredByText(many.level(), 8191, &found), "Other: 1000,1001,1002,1003,1004");
    EXPECT_EQ(found, 5);
}

// --- Level files

class EditorFileTest : public EmptyDirTest {
protected:
    void SetUp() override {
        // The base set-up comes first because maps is a relative path and has to land in the
        // directory that the base prepares.
        EmptyDirTest::SetUp();
        makeDir("maps");
    }
};

TEST_F(EditorFileTest, SavingSortsByZAndRenumbersLinks) {
    LevelEdState s;
    place(s, 500, linkTo(2));
    place(s, 100);
    place(s, 300, Touch);
    s.medals = {1000, 2000, 3000};
    s.selected = 0;
    Block* z300 = s.block(2);
    ASSERT_TRUE(saveEditorLevel(s, "/zs"));
    const std::vector<int32_t> v = fileInts(vt::readFile("maps/zs.slv"));
    // A file is five header words, then sixteen words per block. Blocks start at words 5, 21 and
    // 37; within a block, word 3 is z and word 15 the flags.
    ASSERT_EQ(v.size(), 5u + 16u * 3u);
    // The header is -1, the gold, silver and bronze times, and the number of blocks.
    EXPECT_EQ(std::vector<int32_t>(v.begin(), v.begin() + 5), (std::vector<int32_t>{-1, 1000, 2000, 3000, 3}));
    EXPECT_EQ(v[5 + 3], 100);
    EXPECT_EQ(v[21 + 3], 300);
    EXPECT_EQ(v[37 + 3], 500);
    EXPECT_EQ(v[37 + 15], linkTo(1)) << "the block at z 500 links to the one at z 300, now slot 1";
    // The editor's own level is in the new order; the selection keeps its number.
    EXPECT_EQ(s.block(1), z300);
    EXPECT_EQ(s.block(2)->flags, linkTo(1));
    // The selected number stays 0, but after the sort it stands for another block: the one at z
    // 100, not the one at z 500 that was selected before.
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(s.block(0)->z, 100);
    // Saving scans the folder again, so the new file shows in the dialogs at once.
    EXPECT_EQ(s.folderList, (std::vector<std::string>{"zs.slv"}));
}

TEST_F(EditorFileTest, TiesMayChangeTheirOrder) {
    LevelEdState s;
    place(s, 300, 0, 1);
    place(s, 300, 0, 2);
    place(s, 100, 0, 3);
    ASSERT_TRUE(saveEditorLevel(s, "/ties"));
    EXPECT_EQ(s.block(0)->x, 3);
    // The two blocks at z 300 come out in reverse, x 2 before x 1. A sort that kept ties in order
    // would give 3, 1, 2 and fail here, so changing the sort changes the files written.
    EXPECT_EQ(s.block(1)->x, 2);
    EXPECT_EQ(s.block(2)->x, 1);
}

TEST_F(EditorFileTest, WhatIsAndIsNotWritten) {
    struct Case {
        const char* name;
        int blocks;
        const char* path;
        const char* file;  // the file written, or null
    } cases[] = {
        {"an empty level writes no file", 0, "/empty", nullptr},
        {"top level", 2, "/level1", "maps/level1.slv"},
        {"a campaign folder", 1, "mycamp/level1", "maps/mycamp/level1.slv"},
        {".slv anywhere: no extension", 1, "/a.slv.old", "maps/a.slv.old"},
        {"an empty name", 1, "/", nullptr},
        {"a folder that does not exist", 1, "nocamp/x", nullptr},
    };
    makeDir("maps/mycamp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEdState s;
        for (int i = 0; i < c.blocks; ++i) place(s, i * 700);
        s.folderCount = -5;  // shows whether the folder was scanned
        EXPECT_EQ(saveEditorLevel(s, c.path), c.file != nullptr);
        if (c.file) {
            // 20 bytes of header and 64 per block, five and sixteen words of four bytes.
            EXPECT_EQ(vt::readFile(c.file).size(), 20u + 64u * c.blocks);
            EXPECT_GE(s.folderCount, 0);
        } else {
            EXPECT_EQ(s.folderCount, -5);
        }
    }
    // Neither refused save may leave a file behind, not even one that is just the extension.
    EXPECT_FALSE(vt::fileExists("maps/empty.slv"));
    EXPECT_FALSE(vt::fileExists("maps/.slv"));
}

TEST_F(EditorFileTest, ALevelWhoseLinksOrSizeTheFileCantHoldIsNotSaved) {
    // 9,000 blocks out of z order: the sort turns the order round, slot k
    // going to 8999 - k. A link to slot 0 would name slot 8999, beyond the
    // link field; one to slot 8191 names 808.
    const int n = 9000;
    LevelEdState s;
    // The z values fall from 900000 in slot 0 to 100 in the last slot, so sorting reverses the
    // whole level. The last slot, the one given the link, becomes the first block in the file.
    for (int i = 0; i < n; ++i) place(s, (n - i) * 100);
    s.block(n - 1)->flags = linkTo(0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveEditorLevel(s, "/far"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: maps/far.slv was not saved: sorted by z, a block would link to slot 8999, and a link names "
              "slots 0 to 8191 only.\n");
    EXPECT_FALSE(vt::fileExists("maps/far.slv"));
    // The links have to be checked before anything is moved. A refusal found halfway through the
    // sort would leave the user with a reordered level and nothing saved.
    EXPECT_EQ(s.block(0)->z, n * 100) << "the level is not sorted either";
    EXPECT_EQ(s.block(n - 1)->flags, linkTo(0));

    s.block(n - 1)->flags = linkTo(8191);
    ASSERT_TRUE(saveEditorLevel(s, "/far"));
    const std::vector<int32_t> v = fileInts(vt::readFile("maps/far.slv"));
    ASSERT_EQ(v.size(), 5u + 16u * n);
    EXPECT_EQ(v[5 + 3], 100);
    // Slot 8191 moves to 8999 - 8191 = 808, which the link field can hold.
    EXPECT_EQ(v[5 + 15], linkTo(808));

    // More blocks than any reader takes: nothing is written or sorted.
    LevelEdState big;
    // The loop includes MaxLevelBlocks itself, so it makes one block more than is allowed, 32769.
    for (int i = 0; i <= MaxLevelBlocks; ++i) place(big, MaxLevelBlocks - i);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveEditorLevel(big, "/big"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: maps/big.slv was not saved: 32769 blocks are more than a level may hold (32768).\n");
    EXPECT_FALSE(vt::fileExists("maps/big.slv"));
    EXPECT_EQ(big.block(0)->z, MaxLevelBlocks);
}

TEST_F(EditorFileTest, ASaveNeverReplacesAMapTheGameCouldNotRead) {
    // The map list reads the map as maps/odd.slv; the editor saves it from
    // the top of "maps/" as "/odd".
    for (const vt::UnreadableFile& c : vt::unreadableFiles("maps/odd.slv", false)) {
        SCOPED_TRACE(c.what);
        // Each case brings a shell command that puts something unreadable at the path; the result
        // is checked because the rest means nothing if the set-up failed.
        ASSERT_EQ(vt::run(c.make), 0);
        LevelObject* slots = nullptr;
        int count = 0;
        MedalTimes medals;
        testing::internal::CaptureStderr();
        // The failed read is what the save relies on: the path is remembered as unreadable, and
        // the save must recognise it although it arrives as "/odd".
        EXPECT_EQ(readLevelFile("maps/odd.slv", &slots, &count, &medals), LevelReadUnreadable);
        LevelEdState s;
        place(s, 0);
        EXPECT_FALSE(saveEditorLevel(s, "/odd"));
        // The captured text covers both calls, so the read has to report the reason and the save
        // its refusal.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), vt::readRefusedAndKept("maps/odd.slv", c.reason));
        EXPECT_TRUE(vt::stillUnreadable("maps/odd.slv"));
        // Found missing, it is forgotten.
        ASSERT_EQ(vt::run("rm -rf maps/odd.slv"), 0);
        // This also clears the memory for the next round, which uses the same path. A path that
        // stayed refused after the file was gone could never be saved again.
        EXPECT_EQ(readLevelFile("maps/odd.slv", &slots, &count, &medals), LevelReadMissing);
    }
}

TEST_F(EditorFileTest, TheMedalDialogWritesTheFile) {
    LevelEdState s;
    place(s, 0);
    std::strcpy(s.fileName, "mine");
    fileNameTyped = true;
    s.mode = EditorMode::SaveDialog;
    keys(s, {KeyReturn});
    ASSERT_EQ(s.mode, EditorMode::MedalTimes);
    // Up moves from the bronze row to gold, and the six digits make 1 minute 30.5 seconds. The
    // last Return orders the times, writes the file and goes back to editing.
    keys(s, {KeyUp, '0', '1', '3', '0', '5', '0', KeyReturn});
    EXPECT_EQ(s.mode, EditorMode::Edit);
    const std::vector<int32_t> v = fileInts(vt::readFile("maps/mine.slv"));
    ASSERT_EQ(v.size(), 21u);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[3], 90500) << "a gold time alone moves to bronze";

    // Escape writes nothing.
    std::strcpy(s.fileName, "not-saved");
    s.mode = EditorMode::SaveDialog;
    // The first Return leads to the medal times, so Escape there has to stop the save that was
    // already under way.
    keys(s, {KeyReturn, '1', KeyEscape});
    EXPECT_EQ(s.mode, EditorMode::Edit);
    EXPECT_FALSE(vt::fileExists("maps/not-saved.slv"));
}

TEST_F(EditorFileTest, LoadingKeepsTheFileAsItIs) {
    using V = std::vector<int32_t>;
    // The sixteen words stand in file order: kind, x, y, z, the three sizes and three tile counts
    // first, the end point in words 12 to 14 and the flags last. The mover's z of 5000 comes
    // before the plain block's 900, so a load that sorted would be noticed.
    const V mover{4, 1200, 0, 5000, 600, 500, 600, 1, 1, 1, 8, 4, 3000, 0, 0, setPeriod(Move | Touch, 2)};
    const V plain{0, 0, 0, 900, 600, 500, 600, 1, 1, 1, 8, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        // A first word of -1 announces the medal times, with the block count after them. Any other
        // first word here is the count itself, and the times are then 0.
        V head;
        MedalTimes want;
    } cases[] = {
        {"header", {-1, 65000, 70000, 80000, 2}, {65000, 70000, 80000}},
        {"count first: no medal times", {2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V all = c.head;
        all.insert(all.end(), mover.begin(), mover.end());
        all.insert(all.end(), plain.begin(), plain.end());
        vt::writeFile("maps/in.slv", ints(all));
        LevelEdState s;
        // A block, a selection, the front view, a moved camera and other times are set beforehand,
        // so each check below shows that loading replaced something.
        place(s, 0);
        s.selected = 0;
        s.frontView = true;
        s.lookPoint = {1, 2, 3};
        s.camera.eye = {-9000, 5, 5};
        s.medals = {1, 2, 3};
        ASSERT_TRUE(loadEditorLevel(s, "/in"));
        ASSERT_EQ(s.objectCount, 2);
        EXPECT_EQ(s.levelObjects[0]->kind, 4);
        EXPECT_EQ(s.block(0)->endX, 3000);
        // The flags hold Move with a period of 2, yet the running fields stay unset. The editor
        // shows the block at its first position and keeps the period in the flags, where saving
        // finds it.
        EXPECT_EQ(s.block(0)->movePeriod, 0) << "no mover set-up in the editor";
        EXPECT_EQ(s.block(0)->moving, -1);
        EXPECT_EQ(s.block(1)->z, 900) << "file order, not sorted";
        EXPECT_EQ(s.medals.goldMs, c.want.goldMs);
        EXPECT_EQ(s.medals.silverMs, c.want.silverMs);
        EXPECT_EQ(s.medals.bronzeMs, c.want.bronzeMs);
        EXPECT_EQ(s.selected, -1);
        EXPECT_FALSE(s.frontView);
        EXPECT_EQ(s.lookPoint.x, 0);
        EXPECT_EQ(s.camera.eye.y, 48000);
        EXPECT_EQ(s.camera.up.z, 1);
        s.mode = EditorMode::MedalTimes;
        EXPECT_EQ(medalTimeText(s.medals.goldMs), c.want.goldMs ? "01: 05: 00" : "00: 00: 00");
    }
}

TEST_F(EditorFileTest, ARejectedFileChangesNothing) {
    const std::string cases[] = {
        "",                                                                     // empty
        ints({-1, 1, 2, 3, -4}),                                                // negative count
        ints({-1, 1, 2, 3, 5, 0, 0, 0}),                                        // too short for its count
        ints({1, 0, 1 << 30, 0, 0, 600, 500, 600, 1, 1, 1, 8, 0, 0, 0, 0, 0}),  // beyond the coordinate limit
        vt::laneLevelBytes(MaxLevelBlocks + 1),                                 // more blocks than a level holds
    };
    for (const std::string& bytes : cases) {
        vt::writeFile("maps/bad.slv", bytes);
        LevelEdState s;
        // The pointer is kept to show that the old block itself is still there, not a new one with
        // the same values.
        Block* kept = s.block(place(s, 0));
        s.selected = 0;
        s.frontView = true;
        s.lookPoint = {1, 2, 3};
        s.medals = {4, 5, 6};
        // A file that is rejected and one that does not exist must both leave the level, the
        // selection, the view and the times alone, so the new level has to be read completely
        // before the old one is dropped.
        for (const char* path : {"/bad.slv", "/missing"}) {
            EXPECT_FALSE(loadEditorLevel(s, path));
            EXPECT_EQ(s.objectCount, 1);
            EXPECT_EQ(s.block(0), kept);
            EXPECT_EQ(s.selected, 0);
            EXPECT_TRUE(s.frontView);
            EXPECT_EQ(s.lookPoint.z, 3);
            EXPECT_EQ(s.medals.bronzeMs, 6);
        }
    }
    // The load dialog closes anyway.
    LevelEdState s;
    // Loading through the dialog gives Edit mode even when the file is refused, so the mode says
    // nothing about success.
    std::strcpy(s.fileName, "bad.slv");
    s.mode = EditorMode::LoadDialog;
    keys(s, {KeyReturn});
    EXPECT_EQ(s.mode, EditorMode::Edit);
}

TEST_F(EditorFileTest, AShippedLevelSavesToTheSameBytes) {
    // The data directory is a macro that expands to a string literal, which the compiler joins
    // with the path after it.
    const std::string shipped = vt::readFile(VANTREL_DATA_DIR "/maps/09-gauntlet.slv");
    ASSERT_FALSE(shipped.empty());
    vt::writeFile("maps/copy.slv", shipped);
    LevelEdState s;
    std::strcpy(s.fileName, "copy.slv");
    fileNameTyped = false;
    s.mode = EditorMode::LoadDialog;
    keys(s, {KeyReturn});
    ASSERT_EQ(s.objectCount, 18);
    std::strcpy(s.fileName, "again.slv");
    s.mode = EditorMode::SaveDialog;
    // The first Return accepts the name and the second accepts the medal times as loaded. Saving
    // sorts blocks and times, so equal bytes also require that the shipped level is already in an
    // order the sort leaves unchanged.
    keys(s, {KeyReturn, KeyReturn});
    EXPECT_EQ(vt::readFile("maps/again.slv"), shipped);
}

TEST_F(EditorFileTest, NewLevelStartsEmptyAndKeepsTheDialog) {
    vt::writeFile("maps/a.slv", "");
    vt::writeFile("maps/b.slv", "");
    LevelEdState s;
    resetEditor(s);
    // On a fresh state the reset also scans the folder, so the first row is already in the file
    // name.
    EXPECT_STREQ(s.fileName, "a.slv");
    place(s, 0);
    s.selected = 0;
    // The second row and its name are chosen while both files exist, so the scan inside the reset
    // finds the row still valid and keeps it. If the row were gone, the selection would go back to
    // the first.
    s.listSelection = 1;
    std::strcpy(s.fileName, "b.slv");
    s.medals = {1, 2, 3};
    s.frontView = true;
    s.tool = 4;
    s.mode = EditorMode::TriggerDialog;
    s.changeTypeTarget = 3;
    resetEditor(s);
    EXPECT_EQ(s.objectCount, 0);
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(s.medals.goldMs, 0);
    EXPECT_FALSE(s.frontView);
    EXPECT_EQ(s.tool, 0);
    EXPECT_EQ(s.mode, EditorMode::Edit);
    // Values half entered in a dialog are cleared with the level, since they could name a type or
    // slot chosen for a block that is gone.
    EXPECT_EQ(s.changeTypeTarget, -1);
    EXPECT_EQ(s.listSelection, 1);
    EXPECT_STREQ(s.fileName, "b.slv");
}
