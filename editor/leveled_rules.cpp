#include "editor/leveled_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/gamestate.h"
#include "engine/platform.h"
#include "singleplayer/records.h"

int panAccumulator = 0;
bool fileNameTyped = false;

const char* const LevelEdState::typeNames[8] = {"SPEED", "SLOW ", "LEFT ", "RIGHT", "HURT ", "ICE  ", "CRAZY", "HEAL "};

void LevelEdState::releaseLevel() {
    freeLevelPointers(levelObjects, objectCount);
    objectCount = 0;
}

namespace {

// Key symbols the editor reads.
const int KeyBackspace = 8;
const int KeyReturn = 13;
const int KeyEscape = 27;
const int KeyDelete = 127;
const int KeyUp = 273;
const int KeyDown = 274;
const int KeyRight = 275;
const int KeyLeft = 276;
const int KeyRightCtrl = 305;
const int KeyLeftCtrl = 306;

bool isUpKey(int sym) { return sym == 'w' || sym == KeyUp; }
bool isDownKey(int sym) { return sym == 's' || sym == KeyDown; }
bool isRightKey(int sym) { return sym == 'd' || sym == KeyRight; }
bool isLeftKey(int sym) { return sym == 'a' || sym == KeyLeft; }
bool isDigitKey(int sym) { return sym >= '0' && sym <= '9'; }
bool isCtrlKey(int sym) { return sym == KeyRightCtrl || sym == KeyLeftCtrl; }

bool inCampaign(const char* folder) { return std::strstr(folder, "camp") != nullptr; }

void copyName(char* out, const std::string& name) { std::snprintf(out, EditorNameLength + 1, "%s", name.c_str()); }

// A layout division by a row height that a tiny window rounds to 0.
int rowHeight(double fraction, int height) { return std::max(1, static_cast<int>(fraction * height)); }

// The block becomes a mover whose second position is where it stands.
void makeMover(Block& b) {
    b.flags |= BlockFlag::Move;
    b.endX = b.x;
    b.endY = b.y;
    b.endZ = b.z;
}

void closeTriggerDialog(LevelEdState& s) {
    s.mode = EditorMode::Edit;
    s.triggeredBy = s.action = s.trigger = s.dialogRow = s.dialogColumn = s.periodInput = 0;
    s.changeTypeTarget = -1;
    s.otherBlock = -1;
}

// The trigger dialog as a release on a mover opens it.
void openMoverDialog(LevelEdState& s, const Block& b) {
    s.mode = EditorMode::TriggerDialog;
    s.periodInput = BlockFlag::period(b.flags);
    s.moveOnce = BlockFlag::has(b.flags, BlockFlag::MoveOnce);
    s.triggeredBy = BlockFlag::has(b.flags, BlockFlag::Start) ? 0 : BlockFlag::has(b.flags, BlockFlag::Touch) ? 1 : 0;
    s.action = 1;
    if (BlockFlag::has(b.flags, BlockFlag::Link)) {
        s.trigger = 2;
        s.otherBlock = BlockFlag::linkIndex(b.flags);
    }
    s.dialogColumn = 0;
    s.dialogRow = s.triggeredBy;
}

bool isMover(const Block* b) { return b && BlockFlag::has(b->flags, BlockFlag::Move); }

// --- Keys by mode

EditorOutcome editKey(LevelEdState& s, int sym) {
    EditorOutcome out;
    Block* b = s.selectedBlock();
    if (sym == 'e') {
        if (b) openTriggerDialog(s);
    } else if (sym == KeyEscape) {
        s.releaseLevel();
        s.tool = 0;
        s.selected = -1;
        out.leaveEditor = true;
    } else if (sym == '+' || sym == 'm') {
        if (b) {
            b->sizeY += 500;
            b->tilesY += 1;
        }
    } else if (sym == '-' || sym == 'n') {
        if (b && b->sizeY > 500) {
            b->sizeY -= 500;
            b->tilesY -= 1;
        }
    } else if (sym == KeyDelete) {
        deleteSelectedSlot(s);
    } else if (isUpKey(sym)) {
        s.panUp = true;
    } else if (isDownKey(sym)) {
        s.panDown = true;
    } else if (isRightKey(sym)) {
        s.panRight = true;
    } else if (isLeftKey(sym)) {
        s.panLeft = true;
    } else if (isCtrlKey(sym)) {
        s.ctrlHeld = true;
    }
    return out;
}

void enterFolder(LevelEdState& s, const char* folder) {
    copyName(s.currentFolder, folder);
    s.listTop = 0;
    s.listSelection = -1;
    scanEditorFolder(s);
}

void pickRow(LevelEdState& s) {
    copyName(s.fileName, s.folderList[static_cast<size_t>(s.listSelection)]);
    fileNameTyped = false;
}

// Whether c may be added to the typed name: no folder separator, and room
// for the name (with the ".slv" it gets when it lacks one) in a listing.
bool mayType(const char* name, int c) {
    if (c == '/' || c == '\\') return false;
    std::string next = std::string(name) + static_cast<char>(c);
    size_t length = next.size();
    if (next.find(".slv") == std::string::npos) length += 4;
    return length <= static_cast<size_t>(EditorNameLength);
}

void fileDialogReturn(LevelEdState& s) {
    if (s.fileName[0] == 0) return;  // an empty name names nothing
    if (!std::strchr(s.fileName, '.') && !fileNameTyped) {
        char folder[EditorNameLength + 1];
        copyName(folder, s.fileName);
        enterFolder(s, folder);
        return;
    }
    if (std::strstr(s.fileName, "..")) {
        enterFolder(s, "");
        return;
    }
    const std::string path = editorDialogPath(s);
    if (s.mode == EditorMode::SaveDialog) {
        // A name whose file could not be written or opened again keeps the
        // dialog open.
        char full[EditorPathLength + 1];
        if (!editorFullPath(path.c_str(), full, sizeof full)) return;
        s.mode = EditorMode::MedalTimes;
        s.digitCursor = 0;
    } else {
        loadEditorLevel(s, path.c_str());
        s.mode = EditorMode::Edit;
    }
}

EditorOutcome fileDialogKey(LevelEdState& s, int sym) {
    EditorOutcome out;
    const size_t length = std::strlen(s.fileName);
    if (sym == KeyReturn) {
        fileDialogReturn(s);
    } else if (sym == KeyBackspace) {
        if (length > 0) s.fileName[length - 1] = 0;
        fileNameTyped = true;
    } else if (sym == KeyUp || sym == KeyDown) {
        out.sounds = 1;
        if (s.folderCount < 1) return out;  // nothing to pick
        if (sym == KeyUp) {
            if (s.listSelection > 0) {
                --s.listSelection;
                if (s.listSelection < s.listTop) --s.listTop;
            } else {
                s.listSelection = s.folderCount - 1;
                s.listTop = s.folderCount - 1 > 4 ? s.folderCount - 6 : 0;
            }
        } else {
            if (s.listSelection < s.folderCount - 1) {
                ++s.listSelection;
                if (s.listSelection > s.listTop + 5) ++s.listTop;
            } else {
                s.listSelection = 0;
                s.listTop = 0;
            }
        }
        pickRow(s);
    } else if (sym >= 32 && sym <= 125) {
        if (mayType(s.fileName, sym)) {
            s.fileName[length] = static_cast<char>(sym);
            s.fileName[length + 1] = 0;
            fileNameTyped = true;
        }
    } else if (sym == KeyEscape) {
        s.mode = EditorMode::Edit;
    }
    return out;
}

int& medalOfRow(LevelEdState& s) {
    if (s.medalRow == 2) return s.medals.goldMs;
    if (s.medalRow == 1) return s.medals.silverMs;
    return s.medals.bronzeMs;
}

void medalKey(LevelEdState& s, int sym) {
    if (sym == KeyEscape) {
        s.mode = EditorMode::Edit;
    } else if (sym == KeyReturn) {
        orderMedalTimes(s.medals);
        saveEditorLevel(s, editorDialogPath(s).c_str());
        s.mode = EditorMode::Edit;
    } else if (sym == KeyUp) {
        s.medalRow = (s.medalRow + 2) % 3;
        s.digitCursor = 0;
    } else if (sym == KeyDown) {
        s.medalRow = (s.medalRow + 1) % 3;
        s.digitCursor = 0;
    } else if (isDigitKey(sym)) {
        int& v = medalOfRow(s);
        v = setMedalDigit(v, s.digitCursor, sym - '0');
        s.digitCursor = (s.digitCursor + 1) % 6;
    }
}

void difficultyKey(LevelEdState& s, int sym) {
    if (sym == KeyReturn) {
        if (Block* b = s.selectedBlock()) b->endZ = s.difficulty;
        s.mode = EditorMode::Edit;
    } else if (sym == KeyDown) {
        s.difficulty = s.difficulty >= 2 ? 0 : s.difficulty + 1;
    } else if (sym == KeyUp) {
        s.difficulty = s.difficulty <= 0 ? 2 : s.difficulty - 1;
    }
}

void triggerVertical(LevelEdState& s, int sym, bool mover) {
    if (s.dialogColumn == 0) {
        s.dialogRow = 1 - s.dialogRow;
        s.triggeredBy = s.dialogRow;
    } else if (s.dialogColumn == 1) {
        if (mover) {
            s.action = 1;
            s.moveOnce = !s.moveOnce;
        } else if (s.dialogRow == 2) {
            if (isUpKey(sym)) {
                s.dialogRow = 0;
                s.action = 0;
            } else {
                s.changeTypeTarget = (s.changeTypeTarget + 1) % 8;
            }
        } else {
            s.dialogRow = 2;
            s.action = 2;
        }
    } else {
        s.dialogRow = s.dialogRow != 2 ? 2 : 0;
        s.trigger = s.dialogRow;
    }
}

void triggerDigit(LevelEdState& s, int digit) {
    if (s.dialogColumn == 1 && s.dialogRow == 1) {
        if (s.periodInput == 0) {
            s.periodInput = digit;
        } else if (s.periodInput * 10 + digit <= BlockFlag::MaxPeriod) {
            s.periodInput = s.periodInput * 10 + digit;
        }
    } else if (s.dialogColumn == 2 && s.dialogRow == 2) {
        if (s.otherBlock == -1) {
            if (digit < s.objectCount) s.otherBlock = digit;
        } else {
            int next = s.otherBlock * 10 + digit;
            if (next < s.objectCount && next <= BlockFlag::MaxLinkIndex) s.otherBlock = next;
        }
    }
}

void triggerKey(LevelEdState& s, int sym) {
    Block* b = s.selectedBlock();
    if (isUpKey(sym) || isDownKey(sym)) {
        triggerVertical(s, sym, isMover(b));
    } else if (isRightKey(sym)) {
        if (s.dialogColumn == 0) {
            s.dialogColumn = 1;
            s.dialogRow = s.action;
        } else if (s.dialogColumn == 1) {
            s.dialogColumn = 2;
            s.dialogRow = s.trigger;
        }
    } else if (isLeftKey(sym)) {
        if (s.dialogColumn == 1) {
            s.dialogColumn = 0;
            s.dialogRow = s.triggeredBy;
        } else if (s.dialogColumn == 2) {
            s.dialogColumn = 1;
            s.dialogRow = s.action;
        }
    } else if (isDigitKey(sym)) {
        triggerDigit(s, sym - '0');
    } else if (sym == KeyBackspace) {
        if (s.dialogColumn == 1 && s.dialogRow == 1) s.periodInput /= 10;
        if (s.dialogColumn == 2 && s.dialogRow == 2) s.otherBlock /= 10;
    } else if (sym == KeyReturn) {
        if (b) b->flags = triggerDialogFlags(s);
        closeTriggerDialog(s);
    } else if (sym == KeyEscape) {
        // A mover made with Ctrl and not given a period yet is undone.
        if (b && s.periodInput == 0 && isMover(b)) b->flags = 0;
        closeTriggerDialog(s);
        s.moveOnce = false;
    }
}

}  // namespace

// --- Camera

void resetEditorCamera(LevelEdState& s) {
    if (s.frontView) {
        s.camera.eye = {EditorView::FrontEyeX, 0, 0};
        s.camera.up = {0, 1, 0};
    } else {
        s.camera.eye = {0, EditorView::TopEyeHeight, 0};
        s.camera.up = {0, 0, 1};
    }
    s.camera.target = CameraTarget::of(s.lookPoint);
    s.camera.lookOffset = {0, 0, 0};
}

void toggleEditorView(LevelEdState& s) {
    s.frontView = !s.frontView;
    resetEditorCamera(s);
    if (s.frontView) {
        s.camera.eye = {EditorView::FrontEyeX, s.lookPoint.y, s.lookPoint.z};
    } else {
        s.camera.eye = {s.lookPoint.x, EditorView::TopEyeHeight, s.lookPoint.z};
    }
}

void reAimEditorCamera(LevelEdState& s) {
    if (s.frontView) {
        s.camera.eye.x = EditorView::FrontEyeX;
        s.lookPoint.y = s.camera.eye.y;
        s.lookPoint.z = s.camera.eye.z;
    } else {
        s.camera.eye.y = EditorView::TopEyeHeight;
        s.lookPoint.x = s.camera.eye.x;
        s.lookPoint.z = s.camera.eye.z;
    }
}

void zoomEditorCamera(LevelEdState& s, bool in) {
    Vec3& eye = s.camera.eye;
    if (!s.frontView) {
        if (in && eye.y > 12000) eye.y -= 1500;
        if (!in && eye.y <= 119999) eye.y += 1500;
        return;
    }
    // In the front view the limits follow slot 0's centre line.
    long long centre = 0;
    if (const Block* b0 = s.block(0)) centre = static_cast<long long>(b0->x) - b0->sizeX / 2;
    if (in && eye.x < centre - 16000) eye.x += 1500;
    if (!in && eye.x >= centre - 119999) eye.x -= 1500;
}

void panEditorCamera(LevelEdState& s, int ms) {
    if (!beginStep(panAccumulator, ms, EditorStep)) return;
    if (s.mode == EditorMode::Edit) {
        Vec3& eye = s.camera.eye;
        Vec3& look = s.lookPoint;
        auto move = [&](int Vec3::*axis, int by) {
            eye.*axis += by;
            look.*axis += by;
        };
        if (s.frontView) {
            if (s.panUp) move(&Vec3::y, 1500);
            if (s.panDown) move(&Vec3::y, -1500);
            if (s.panRight) move(&Vec3::z, 1500);
            if (s.panLeft) move(&Vec3::z, -1500);
        } else {
            if (s.panUp) move(&Vec3::z, 2000);
            if (s.panDown) move(&Vec3::z, -2000);
            if (s.panRight) move(&Vec3::x, -2000);
            if (s.panLeft) move(&Vec3::x, 2000);
        }
    }
    endStep(panAccumulator, EditorStep);
}

// --- The folder and the level

void resetEditor(LevelEdState& s) {
    s.lookPoint = {0, 0, 0};
    s.frontView = false;
    resetEditorCamera(s);
    s.medals = MedalTimes();
    s.medalRow = 0;
    s.digitCursor = 0;
    s.tool = 0;
    s.releaseLevel();
    s.selected = -1;
    s.mouseHeld = s.blockGrabbed = s.sizingNewBlock = false;
    s.grabOffsetX = s.grabOffsetY = s.grabOffsetZ = 0;
    s.ctrlHeld = false;
    s.panUp = s.panDown = s.panRight = s.panLeft = false;
    closeTriggerDialog(s);
    s.moveOnce = false;
    scanEditorFolder(s);
}

std::vector<std::string> editorFolderNames(const std::vector<std::string>& entries, bool campaign) {
    std::vector<std::string> names;
    if (campaign) names.push_back("..");
    for (const std::string& entry : entries) {
        const bool level = entry.find(".slv") != std::string::npos;
        const bool folder = entry.find('.') == std::string::npos && entry.find("camp") != std::string::npos;
        if (level || folder) names.push_back(entry.substr(0, EditorNameLength));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return mapNameBefore(a.c_str(), b.c_str()); });
    return names;
}

void scanEditorFolder(LevelEdState& s) {
    const bool campaign = inCampaign(s.currentFolder);
    const std::string folder = campaign ? std::string("maps/") + s.currentFolder + "/" : std::string("maps/");
    std::vector<std::string> entries;
    listDirectory(folder.c_str(), entries);  // a folder that can't be read lists nothing
    s.folderList = editorFolderNames(entries, campaign);
    s.folderCount = static_cast<int>(s.folderList.size());
    if (s.listSelection >= s.folderCount) {
        // The kept row is gone: back to the first.
        s.listSelection = 0;
        s.listTop = 0;
        if (s.folderCount > 0) pickRow(s);
    } else if (s.listSelection == -1) {
        s.listSelection = 0;
        if (s.folderCount > 0) pickRow(s);
    }
}

bool editorFullPath(const char* path, char* out, size_t size) {
    if (size > 0) out[0] = 0;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (name[0] == 0) return false;
    std::string full = std::string("maps/") + path;
    if (full.find(".slv") == std::string::npos) full += ".slv";
    if (full.size() > static_cast<size_t>(EditorPathLength) || full.size() + 1 > size) return false;
    std::memcpy(out, full.c_str(), full.size() + 1);
    return true;
}

std::string editorDialogPath(const LevelEdState& s) { return std::string(s.currentFolder) + "/" + s.fileName; }

bool saveEditorLevel(LevelEdState& s, const char* path) {
    if (s.objectCount < 1) return false;
    char full[EditorPathLength + 1];
    if (!editorFullPath(path, full, sizeof full)) return false;
    sortLevelByZ(s.level());
    if (!writeLevelFile(full, s.level(), s.medals)) return false;
    scanEditorFolder(s);
    return true;
}

bool loadEditorLevel(LevelEdState& s, const char* path) {
    char full[EditorPathLength + 1];
    if (!editorFullPath(path, full, sizeof full)) return false;
    LevelObject** slots = nullptr;
    int count = 0;
    MedalTimes medals;
    LevelReadOptions options;
    options.forPlay = false;
    if (readLevelFile(full, &slots, &count, &medals, options) != LevelReadOk) return false;
    s.releaseLevel();
    s.levelObjects = slots;
    s.objectCount = count;
    s.medals = medals;
    s.frontView = false;
    s.lookPoint = {0, 0, 0};
    resetEditorCamera(s);
    s.selected = -1;
    return true;
}

// --- Blocks

int editorPointCoordinate(double v) {
    const double limit = EditorView::PointLimit;
    if (!(v > -limit)) return -EditorView::PointLimit;  // NaN too
    if (v > limit) return EditorView::PointLimit;
    return static_cast<int>(v);
}

int sizeFromDrag(int delta) {
    const int size = delta / EditorView::SizeGrid * EditorView::SizeGrid;
    return size < EditorView::SizeGrid ? EditorView::SmallestSize : size;
}

int addEditorBlock(LevelEdState& s, int kind, int x, int z) {
    LevelObject** grown = new LevelObject*[static_cast<size_t>(s.objectCount) + 1];
    for (int i = 0; i < s.objectCount; ++i) grown[i] = s.levelObjects[i];
    delete[] s.levelObjects;
    s.levelObjects = grown;
    LevelObject* slot = new LevelObject;
    slot->kind = kind;
    slot->block = new Block(Vec3{snapTowardZero(x, EditorView::PlaceGrid), 0, snapTowardZero(z, EditorView::PlaceGrid)},
                            Vec3{600, 500, 600}, kind, Vec3{1, 1, 1});
    grown[s.objectCount] = slot;
    s.selected = s.objectCount;
    ++s.objectCount;
    return s.selected;
}

void sizeEditorBlock(Block& b, int x, int z) {
    b.tilesY = 1;
    b.sizeX = sizeFromDrag(b.x - x);
    b.sizeZ = sizeFromDrag(z - b.z);
    b.tilesX = b.sizeX / EditorView::SizeGrid;
    b.tilesZ = b.sizeZ / EditorView::SizeGrid;
}

void deleteSelectedSlot(LevelEdState& s) {
    const int gone = s.selected;
    if (gone < 0 || gone >= s.objectCount) return;
    LevelObject** kept = s.objectCount > 1 ? new LevelObject*[static_cast<size_t>(s.objectCount) - 1] : nullptr;
    int n = 0;
    for (int i = 0; i < s.objectCount; ++i)
        if (i != gone) kept[n++] = s.levelObjects[i];
    for (int i = 0; i < n; ++i) {
        Block* b = kept[i] ? kept[i]->block : nullptr;
        if (!b || !BlockFlag::has(b->flags, BlockFlag::Link)) continue;
        const int link = BlockFlag::linkIndex(b->flags);
        if (link > gone) {
            b->flags = BlockFlag::setLinkIndex(b->flags, link - 1);
        } else if (link == gone) {
            b->flags = BlockFlag::setLinkIndex(b->flags & ~BlockFlag::Link, 0);
        }
    }
    delete s.levelObjects[gone];
    delete[] s.levelObjects;
    s.levelObjects = kept;
    s.objectCount = n;
    s.selected = n - 1;
}

bool slotIsTriggered(const LevelView& level, int index) {
    if (index == 0) return false;
    for (int i = 0; i < level.count(); ++i) {
        const Block* b = level.block(i);
        if (b && BlockFlag::linkIndex(b->flags) == index) return true;
    }
    return false;
}

std::string triggeredByText(const LevelView& level, int index, int* found) {
    std::string text = "Other: ";
    int n = 0;
    if (index != 0) {
        for (int i = 0; i < level.count() && text.size() <= 29; ++i) {
            const Block* b = level.block(i);
            if (!b || BlockFlag::linkIndex(b->flags) != index) continue;
            if (n > 0) text += ",";
            text += std::to_string(i);
            ++n;
        }
    }
    if (found) *found = n;
    return text;
}

// --- Mouse

bool inRightStrip(int mx, int width) { return mx > 0.9375 * width; }

bool inItemStrip(const LevelEdState& s, int mx, int width) { return !s.frontView && mx < 0.068 * width; }

EditorOutcome pressRightStrip(LevelEdState& s, int my, int height) {
    EditorOutcome out;
    const double H = height;
    if (!s.frontView) {
        // The kind palette takes every press in the strip.
        ++out.sounds;
        const int t = (my - static_cast<int>(0.261 * H)) / rowHeight(0.0586, height);
        s.tool = std::min(std::max(t, 0), BlockKind::Count - 1);
    }
    if (!(my < 0.25 * H)) return out;
    if (my < 0.086 * H) {
        ++out.sounds;
        toggleEditorView(s);
    } else if (my > 0.086 * H && my <= 0.13 * H) {
        out.newLevel = true;
    } else if (my > 0.13 * H && my <= 0.19 * H) {
        ++out.sounds;
        s.mode = EditorMode::SaveDialog;
    } else if (my > 0.19 * H) {
        ++out.sounds;
        s.mode = EditorMode::LoadDialog;
    }
    return out;
}

EditorOutcome pressItemStrip(LevelEdState& s, int my, int height) {
    EditorOutcome out;
    const double H = height;
    if (my < 0.255 * H) {
        ++out.sounds;
        const int t = (my - static_cast<int>(0.03 * H)) / rowHeight(0.0586, height) + EditorTool::ToolCheckpoint;
        if (t >= EditorTool::ToolCheckpoint && t <= EditorTool::ToolRival) s.tool = t;
    } else if (my > 0.28 * H && my < 0.32 * H) {
        s.tool = EditorTool::ToolPowerup;
    }
    return out;
}

void pressTopView(LevelEdState& s, int hit, int x, int z) {
    using namespace EditorTool;
    s.mouseHeld = true;
    s.sizingNewBlock = false;
    Block* b = s.block(hit);
    if (!b) {
        if (isItem(s.tool)) {
            s.tool = 0;
        } else {
            addEditorBlock(s, s.tool, x, z);
            s.sizingNewBlock = true;
        }
        return;
    }
    s.grabOffsetX = b->x - x;
    s.grabOffsetZ = b->z - z;
    if (!isItem(s.tool)) {
        s.blockGrabbed = true;
        s.selected = hit;
        if (s.ctrlHeld) makeMover(*b);
        return;
    }
    b->endX = x;
    b->endY = z;
    int mode = EditorMode::Edit;
    switch (s.tool) {
    case ToolCheckpoint: b->flags |= BlockFlag::Checkpoint; break;
    case ToolLauncher:
        b->flags |= BlockFlag::Launcher;
        mode = EditorMode::LauncherDifficulty;
        break;
    case ToolBonus:
        b->flags |= BlockFlag::BonusTrigger;
        mode = EditorMode::BonusDifficulty;
        break;
    case ToolRival:
        b->flags |= BlockFlag::RivalTrigger;
        mode = EditorMode::RivalDifficulty;
        break;
    default: b->flags |= BlockFlag::PowerupItem; break;
    }
    if (mode != EditorMode::Edit) {
        s.difficulty = 0;
        s.selected = hit;
        s.mode = mode;
    }
    s.tool = 0;
}

void pressFrontView(LevelEdState& s, int hit) {
    s.mouseHeld = true;
    s.sizingNewBlock = false;
    Block* b = s.block(hit);
    if (!b) return;
    s.blockGrabbed = true;
    s.selected = hit;
    if (s.ctrlHeld) makeMover(*b);
}

void dragEditorSelection(LevelEdState& s, double ux, double uy, double uz) {
    if (s.mode != EditorMode::Edit || !s.mouseHeld) return;
    Block* b = s.selectedBlock();
    if (!b) return;
    if (s.frontView) {
        b->y = snapTowardZero(editorPointCoordinate(uy), EditorView::HeightGrid);
    } else if (s.blockGrabbed) {
        b->x = snapTowardZero(editorPointCoordinate(s.grabOffsetX + ux), EditorView::PlaceGrid);
        b->z = snapTowardZero(editorPointCoordinate(s.grabOffsetZ + uz), EditorView::PlaceGrid);
    } else if (s.sizingNewBlock) {
        sizeEditorBlock(*b, editorPointCoordinate(ux), editorPointCoordinate(uz));
    }
}

void releaseEditorButton(LevelEdState& s) {
    s.mouseHeld = false;
    s.sizingNewBlock = false;
    const Block* b = s.selectedBlock();
    if (b && b->endX != 0 && isMover(b) && s.blockGrabbed) openMoverDialog(s, *b);
    s.blockGrabbed = false;
}

// --- Keys

EditorOutcome editorKeyDown(LevelEdState& s, int sym) {
    switch (s.mode) {
    case EditorMode::Edit: return editKey(s, sym);
    case EditorMode::SaveDialog:
    case EditorMode::LoadDialog: return fileDialogKey(s, sym);
    case EditorMode::MedalTimes: medalKey(s, sym); break;
    case EditorMode::TriggerDialog: triggerKey(s, sym); break;
    default:
        if (EditorMode::isDifficulty(s.mode)) difficultyKey(s, sym);
        break;
    }
    return EditorOutcome();
}

void editorKeyUp(LevelEdState& s, int sym) {
    if (isUpKey(sym)) s.panUp = false;
    if (isDownKey(sym)) s.panDown = false;
    if (isRightKey(sym)) s.panRight = false;
    if (isLeftKey(sym)) s.panLeft = false;
    if (isCtrlKey(sym)) s.ctrlHeld = false;
}

int setMedalDigit(int v, int cursor, int k) {
    switch (cursor) {
    case 0: return v % 600000 + k * 600000;
    case 1: return v % 60000 + (v / 600000) * 600000 + k * 60000;
    case 2: return v % 10000 + (v / 60000) * 60000 + k * 10000;
    case 3: return v % 1000 + (v / 10000) * 10000 + k * 1000;
    case 4: return v % 100 + (v / 1000) * 1000 + k * 100;
    case 5: return v % 10 + (v / 100) * 100 + k * 10;
    default: return v;
    }
}

void orderMedalTimes(MedalTimes& m) {
    if (m.bronzeMs < m.goldMs) std::swap(m.goldMs, m.bronzeMs);
    if (m.silverMs < m.goldMs) std::swap(m.goldMs, m.silverMs);
    if (m.bronzeMs < m.silverMs) std::swap(m.silverMs, m.bronzeMs);
}

void openTriggerDialog(LevelEdState& s) {
    const Block* b = s.selectedBlock();
    if (!b) return;
    using namespace BlockFlag;
    const int f = b->flags;
    s.mode = EditorMode::TriggerDialog;
    s.triggeredBy = has(f, Touch) && !has(f, Start) ? 1 : 0;
    s.action = has(f, ChangeType) ? 2 : has(f, Move) ? 1 : 0;
    s.trigger = has(f, Link) ? 2 : 0;
    s.periodInput = period(f);
    s.changeTypeTarget = has(f, ChangeType) ? changeTarget(f) : -1;
    s.otherBlock = has(f, Link) ? linkIndex(f) : -1;
    s.moveOnce = has(f, MoveOnce);
    s.dialogColumn = 0;
    s.dialogRow = s.triggeredBy;
}

int triggerDialogFlags(const LevelEdState& s) {
    using namespace BlockFlag;
    int flags = 0;
    // The block's own link no longer counts: its flags start again from 0.
    bool triggered = false;
    if (s.selected != 0) {
        for (int i = 0; i < s.objectCount && !triggered; ++i) {
            const Block* b = s.block(i);
            triggered = i != s.selected && b && linkIndex(b->flags) == s.selected;
        }
    }
    if (!triggered) flags |= s.triggeredBy == 0 ? Start : Touch;
    if (s.action == 1) {
        flags |= Move;
        flags = setPeriod(flags, std::max(1, s.periodInput));
        if (s.moveOnce) flags |= MoveOnce;
    } else if (s.action == 2 && s.changeTypeTarget >= 0) {
        flags = setChangeTarget(flags | ChangeType, s.changeTypeTarget);
    }
    if (s.trigger == 2 && s.otherBlock >= 0) flags = setLinkIndex(flags | Link, s.otherBlock);
    return flags;
}

// --- Texts of the drawing

std::string medalTimeText(int ms) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d: %02d: %02d", ms / 60000, (ms % 60000) / 1000, (ms % 1000) / 10);
    return text;
}

bool selectedNumberMarked(const LevelEdState& s) {
    const Block* b = s.selectedBlock();
    return (b && b->flags != 0) || slotIsTriggered(s.level(), s.selected);
}
