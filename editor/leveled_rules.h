// The level editor's state and the rules it follows, without any drawing:
// the camera (leveled_camera.cpp), placing, sizing, moving and deleting
// blocks (leveled_tools.cpp), the dialogs and their flags
// (leveled_dialogs.cpp), the folder listing and the level files
// (leveled_files.cpp), and the keys of every mode (leveled_rules.cpp). The
// screen (leveled.cpp) feeds these with the keys and with the world points
// that its picking found; the drawing (leveled_draw.cpp) reads the state.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "world/camera.h"
#include "world/level.h"

// Which dialog, if any, is open.
namespace EditorMode {
enum : int {
    Edit = 0,                // nothing: the world view takes mouse and keys
    SaveDialog = 1,          // file dialog for saving, leads to MedalTimes
    LoadDialog = 2,          // file dialog for loading
    BonusDifficulty = 3,     // difficulty of a bonus-craft trigger just placed
    RivalDifficulty = 4,     // difficulty of a rival trigger just placed
    LauncherDifficulty = 5,  // difficulty of a ball launcher just placed
    TriggerDialog = 6,       // trigger and action of the selected block
    MedalTimes = 7           // medal times, then the file is written
};
inline bool isDifficulty(int mode) { return mode >= BonusDifficulty && mode <= LauncherDifficulty; }
}  // namespace EditorMode

// The tools: 0..11 add blocks of that kind; the items go on a block.
namespace EditorTool {
const int ToolCheckpoint = 12;
const int ToolLauncher = 13;
const int ToolBonus = 14;
const int ToolRival = 15;
const int ToolPowerup = 20;
inline bool isItem(int tool) { return tool >= ToolCheckpoint; }
}  // namespace EditorTool

// The layout of the editor's camera.
namespace EditorView {
const int TopEyeHeight = 48000;  // the top view's eye above the look point
const int FrontEyeX = -56000;    // the front view's eye, looking along +x
const int PlaceGrid = 300;       // blocks are placed and moved on this grid
const int SizeGrid = 600;        // and sized on this one
const int HeightGrid = 250;      // the front view sets heights on this one
const int SmallestSize = 605;    // a size below one grid step
// Points under the cursor are kept within this, so that every block the
// editor makes stays inside what the level reader accepts.
const int PointLimit = 1 << 28;
}  // namespace EditorView

// The longest file name a listing keeps (the editor's own list, the map
// list's names read back) and the longest full path the files may have.
const int EditorNameLength = 31;
const int EditorPathLength = 63;

// Milliseconds toward the next pan step, for the whole program.
extern int panAccumulator;
// The file name was typed or edited rather than picked from the list.
extern bool fileNameTyped;

// Everything the editor keeps. The screen LevelEd derives from it.
struct LevelEdState {
    // The change-type names, index i naming kind i + 1.
    static const char* const typeNames[8];

    char fileName[EditorNameLength + 1] = "";
    std::vector<std::string> folderList;  // the last folder scan, sorted
    int folderCount = 0;
    int listTop = 0;         // first row shown (six are shown)
    int listSelection = -1;  // -1: none yet
    bool ctrlHeld = false;
    int difficulty = 0;  // 0 Easy, 1 Medium, 2 Hard
    int periodInput = 0;
    bool frontView = false;
    Camera camera;  // its target is lookPoint
    Vec3 lookPoint = {0, 0, 0};
    int tool = 0;
    int objectCount = 0;
    int selected = -1;
    LevelObject** levelObjects = nullptr;  // one slot allocated per pointer
    bool mouseHeld = false;
    bool blockGrabbed = false;
    int grabOffsetX = 0;
    int grabOffsetY = 0;
    int grabOffsetZ = 0;
    bool panUp = false;
    bool panDown = false;
    bool panRight = false;
    bool panLeft = false;
    int mode = EditorMode::Edit;
    char currentFolder[EditorNameLength + 1] = "";
    MedalTimes medals;    // 0: unset
    int medalRow = 0;     // 0 bronze, 1 silver, 2 gold
    int digitCursor = 0;  // 0..5
    int triggeredBy = 0;  // 0 Start, 1 Touch
    int action = 0;       // 0 None, 1 Move, 2 Change Type
    int trigger = 0;      // 0 None, 2 Other
    int dialogRow = 0;
    int dialogColumn = 0;  // 0 Triggered by, 1 Action, 2 Trigger
    int changeTypeTarget = -1;
    int otherBlock = -1;
    bool moveOnce = false;
    // The press that is held added the selected block: dragging sizes it.
    bool sizingNewBlock = false;

    LevelEdState() { camera.target = CameraTarget::of(lookPoint); }
    ~LevelEdState() { releaseLevel(); }
    LevelEdState(const LevelEdState&) = delete;
    LevelEdState& operator=(const LevelEdState&) = delete;

    LevelView level() const { return LevelView(levelObjects, objectCount); }
    // The block of slot i, or null.
    Block* block(int i) const { return level().block(i); }
    Block* selectedBlock() const { return block(selected); }
    // Frees every slot with its block and the slot array.
    void releaseLevel();
};

// What a key or a press asks the screen to do besides changing the state.
struct EditorOutcome {
    int sounds = 0;            // times to play the select sound
    bool leaveEditor = false;  // Escape in Edit: back to the title menu
    bool newLevel = false;     // the new-level button: the screen's enter
};

// --- Camera

// The camera for the current view, at its default distance; the look point
// stays.
void resetEditorCamera(LevelEdState& s);
// The view button: toggles the view and keeps the look point.
void toggleEditorView(LevelEdState& s);
// The middle button: looks straight along the view axis again from the
// default distance, at the point in front of the eye.
void reAimEditorCamera(LevelEdState& s);
// The wheel: in is true for wheel up.
void zoomEditorCamera(LevelEdState& s, bool in);
// The pan step of one frame of ms milliseconds.
void panEditorCamera(LevelEdState& s, int ms);

// --- The folder and the level

// Starts an empty level in the top view with every dialog reset, and scans
// the folder (the file dialog keeps its folder, name and rows).
void resetEditor(LevelEdState& s);
// The names of a listing of currentFolder's folder that the file dialog
// shows: level files (".slv" anywhere) and campaign folders (no '.', "camp"
// in the name, cut to 31 characters), with ".." first in a campaign, sorted
// by signed bytes. A level whose name is longer than 31 characters, or whose
// path would be longer than 63, is left out (with a line on standard error).
std::vector<std::string> editorFolderNames(const std::vector<std::string>& entries, const char* currentFolder);
// The folder the file dialog lists: "maps/", or "maps/" + currentFolder + "/"
// in a campaign.
std::string editorListedFolder(const char* currentFolder);
// Rebuilds folderList from "maps/" or the campaign folder being browsed.
void scanEditorFolder(LevelEdState& s);
// "maps/" + path, with ".slv" appended when it has none, in the one spelling
// of pathSpelling ("/a" gives maps/a.slv). False (out empty) when the name
// after the last '/' is empty or "maps/" + path is longer than 63
// characters: such a path is neither written nor read.
bool editorFullPath(const char* path, char* out, size_t size);
// The path the file dialog names: currentFolder + "/" + fileName.
std::string editorDialogPath(const LevelEdState& s);
// Sorts the level by z (links renumbered; selected keeps its number) and
// writes it with its medal times, whole or not at all, then rescans the
// folder. Nothing happens for an empty level or a refused path, nor (with a
// line on standard error) for a level of more than MaxLevelBlocks or one
// whose links the file could not hold after the sort; true when a file was
// written.
bool saveEditorLevel(LevelEdState& s, const char* path);
// Replaces the level by the file's, with its medal times (0 without the
// header), in file order and without the movers' set-up; the camera goes back
// to the top view over the origin and nothing is selected. A file that is
// missing or that the reader refuses changes nothing. True when loaded.
bool loadEditorLevel(LevelEdState& s, const char* path);

// --- Blocks

// A coordinate of a point under the cursor, rounded down to a whole unit
// and kept within EditorView::PointLimit.
int editorPointCoordinate(double v);
// The multiples of grid at or below v, at or above v, and nearest to v (a
// value halfway between two goes up); v within EditorView::PointLimit.
int gridLineAtOrBelow(int v, int grid);
int gridLineAtOrAbove(int v, int grid);
int nearestGridLine(int v, int grid);
// A size dragged over delta units: whole steps of 600, and 605 for anything
// below one step (a negative drag included).
int sizeFromDrag(int delta);
// Appends a block of the given kind at the point (x, z), top at y 0, 600 x
// 500 x 600, with its corner (x, z) on the placing grid so that the block
// covers the point: x at or above it (the block reaches 600 toward -x), z at
// or below it (600 toward +z). It becomes selected. Returns its slot.
int addEditorBlock(LevelEdState& s, int kind, int x, int z);
// Sizes a block toward the point (x, z): it grows toward -x and +z only.
void sizeEditorBlock(Block& b, int x, int z);
// Deletes the selected slot (nothing when none is): links to it are
// dropped, links beyond it move down by one, and the last slot becomes
// selected.
void deleteSelectedSlot(LevelEdState& s);
// Whether some slot's linkIndex bits hold index (Link not looked at); slot
// 0 never counts as triggered.
bool slotIsTriggered(const LevelView& level, int index);
// "Other: " with every slot whose linkIndex bits hold index, joined by ",",
// until the text is longer than 29 characters; returns how many were found.
// Index 0 lists none.
std::string triggeredByText(const LevelView& level, int index, int* found);

// --- Mouse

// The window strips: a press in them picks tools and buttons, not the world.
bool inRightStrip(int mx, int width);
bool inItemStrip(const LevelEdState& s, int mx, int width);
// A left press in the right strip at my (window height H).
EditorOutcome pressRightStrip(LevelEdState& s, int my, int height);
// A left press in the item strip of the top view.
EditorOutcome pressItemStrip(LevelEdState& s, int my, int height);
// A left press in the world of the top view. hit is the slot picked (-1:
// none); (x, z) is the point under the cursor: on the hit block's top face,
// or on the plane y = 0 when nothing was hit.
void pressTopView(LevelEdState& s, int hit, int x, int z);
// A left press in the world of the front view; y is the height of the point
// under the cursor in the plane of the corner (x, y, z) of the block hit, or
// of the selected block when none was hit.
void pressFrontView(LevelEdState& s, int hit, int y);
// Mouse motion with the point under the cursor in the plane of the selected
// block's corner (x, y, z); only while a press in the world is held. A
// grabbed block, and in the front view the selected one, follows the point
// it was pressed at (or, in the front view, the cursor's height) to the
// nearest grid position: it stays in place until the cursor has moved half
// a grid step.
void dragEditorSelection(LevelEdState& s, double ux, double uy, double uz);
// The left button released (any mode): a press on a mover opens its
// trigger dialog.
void releaseEditorButton(LevelEdState& s);

// --- Keys

// A key press in any mode.
EditorOutcome editorKeyDown(LevelEdState& s, int sym);
// A key release (the pan keys and Ctrl, in any mode).
void editorKeyUp(LevelEdState& s, int sym);
// The medal time v with the digit at cursor 0..5 (tens of minutes ..
// hundredths) replaced by k.
int setMedalDigit(int v, int cursor, int k);
// Orders the times so that gold <= silver <= bronze (an unset 0 is fastest).
void orderMedalTimes(MedalTimes& m);
// Opens the trigger dialog for the selected slot from its flags (the e key).
void openTriggerDialog(LevelEdState& s);
// The flags that Return in the trigger dialog gives the selected block.
int triggerDialogFlags(const LevelEdState& s);

// --- Texts of the drawing

// "%02d: %02d: %02d" of minutes, seconds and hundredths.
std::string medalTimeText(int ms);
// Whether the selected slot's number shows red: it has flags, or others
// link to it.
bool selectedNumberMarked(const LevelEdState& s);
