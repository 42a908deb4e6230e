// The editor's tools: the keys of the world view, and the mouse that places,
// sizes, moves and marks blocks.
#include <algorithm>
#include <cmath>

#include "editor/leveled_internal.h"

using namespace EditorRules;

namespace {

// A layout division by a row height that a tiny window rounds to 0.
int rowHeight(double fraction, int height) { return std::max(1, static_cast<int>(fraction * height)); }

// The block becomes a mover whose second position is where it stands.
void makeMover(Block& b) {
    // Only the flag is added, so the block keeps its other roles. The ctrl presses call this
    // before any drag, so the end point stays put while the drag moves x, y or z away from it.
    b.flags |= BlockFlag::Move;
    b.endX = b.x;
    b.endY = b.y;
    b.endZ = b.z;
}

}  // namespace

// The selected block is null when nothing is selected, so the branches that use it test it first.
// The pan and ctrl branches only raise flags in the state.
EditorOutcome EditorRules::editKey(LevelEdState& s, int sym) {
    EditorOutcome out;
    Block* b = s.selectedBlock();
    if (sym == 'e') {
        if (b) openTriggerDialog(s);
    } else if (sym == KeyEscape) {
        s.releaseLevel();
        s.tool = 0;
        // -1 stands for no selection; deleteSelectedSlot returns at once on it.
        s.selected = -1;
        out.leaveEditor = true;
    } else if (sym == '+' || sym == 'm') {
        if (b) {
            // Height and its tile count change together: a new block of 500 with 1 tile becomes
            // 1000 with 2.
            b->sizeY += 500;
            b->tilesY += 1;
        }
    } else if (sym == '-' || sym == 'n') {
        // A block at 500, the height new blocks get, is not lowered, so its tile count stays at 1.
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

// --- Blocks

int editorPointCoordinate(double v) {
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined. floor rounds -0.5 to -1, where a bare cast would give 0.
    const double limit = EditorView::PointLimit;
    if (!(v > -limit)) return -EditorView::PointLimit;  // NaN too
    if (v > limit) return EditorView::PointLimit;
    return static_cast<int>(std::floor(v));
}

// Divides as double because int division cuts toward zero: with a grid of 100, -50 must give -100,
// not 0.
int gridLineAtOrBelow(int v, int grid) { return static_cast<int>(std::floor(static_cast<double>(v) / grid)) * grid; }

// The counterpart that rounds up: with a grid of 100, 150 gives 200 and -150 gives -100.
int gridLineAtOrAbove(int v, int grid) { return static_cast<int>(std::ceil(static_cast<double>(v) / grid)) * grid; }

// Halfway values go to the higher line: with a grid of 100, 150 gives 200 and -150 gives -100.
int nearestGridLine(int v, int grid) {
    return static_cast<int>(std::floor(static_cast<double>(v) / grid + 0.5)) * grid;
}

// Cuts the drag down to whole grid steps. Less than one step, or a drag the other way (negative),
// gives the smallest size.
int sizeFromDrag(int delta) {
    const int size = delta / EditorView::SizeGrid * EditorView::SizeGrid;
    return size < EditorView::SizeGrid ? EditorView::SmallestSize : size;
}

// The array has no spare room, so each new block needs one that is a slot longer. The slots move
// over as pointers, and only the old array is freed.
int addEditorBlock(LevelEdState& s, int kind, int x, int z) {
    LevelObject** grown = new LevelObject*[static_cast<size_t>(s.objectCount) + 1];
    for (int i = 0; i < s.objectCount; ++i) grown[i] = s.levelObjects[i];
    delete[] s.levelObjects;
    s.levelObjects = grown;
    LevelObject* slot = new LevelObject;
    slot->kind = kind;
    // The block grows toward smaller x and larger z, so x rounds up and z down to keep the pressed
    // point on its side of the corner. With a grid of 100, a press at 150, 150 puts the corner at
    // 200, 100.
    const Vec3 corner = {gridLineAtOrAbove(x, EditorView::PlaceGrid), 0, gridLineAtOrBelow(z, EditorView::PlaceGrid)};
    slot->block = new Block(corner, Vec3{600, 500, 600}, kind, Vec3{1, 1, 1});
    grown[s.objectCount] = slot;
    // The old count is the new slot's index, so it is taken before the count goes up.
    s.selected = s.objectCount;
    ++s.objectCount;
    return s.selected;
}

// The corner stays fixed and the size is measured from it to the cursor, so repeated calls during
// one drag don't build on each other.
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
    // Links are slot numbers, and the slots after the deleted one move down by one. When slot 3
    // goes, a link to 5 becomes 4, a link to 3 is removed along with its flag, and a link to 2
    // stays.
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
    // The last remaining slot becomes selected, or -1 when the level is now empty.
    s.selected = n - 1;
}

bool slotIsTriggered(const LevelView& level, int index) {
    // Removing a link leaves index 0 behind, and the loop doesn't test the Link flag, so 0 can't
    // count as a target.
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
    // Blocks 4 and 12 linking to this slot give "Other: 4,12" and a count of 2. The loop stops
    // once the text is longer than 29 characters, so the count covers only the numbers listed.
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
        // At a height of 1000 the rows are 58 high from 261 down, so a press at 400 gives kind 2.
        // Presses above or below the rows are clamped to the first or last kind.
        const int t = (my - static_cast<int>(0.261 * H)) / rowHeight(0.0586, height);
        s.tool = std::min(std::max(t, 0), BlockKind::Count - 1);
    }
    if (!(my < 0.25 * H)) return out;
    if (my < 0.086 * H) {
        ++out.sounds;
        toggleEditorView(s);
    } else if (my > 0.086 * H && my <= 0.13 * H) {
        // Only reported to the caller; the level itself is not touched here.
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
        // At a height of 1000 the rows are 58 high from 30 down, so a press at 100 picks the tool
        // after ToolCheckpoint. A row past ToolRival leaves the tool as it was.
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
        // An item needs a block to sit on, so a press on empty ground just puts the tool away. Any
        // other tool number is used as the kind of a new block, which the following drag sizes.
        if (isItem(s.tool)) {
            s.tool = 0;
        } else {
            addEditorBlock(s, s.tool, x, z);
            s.sizingNewBlock = true;
        }
        return;
    }
    // Keeps the distance from cursor to corner, so the block doesn't jump when the drag starts:
    // corner 1000 pressed at 900 stores 100, and a cursor at 1200 then asks for 1300.
    s.grabOffsetX = b->x - x;
    s.grabOffsetZ = b->z - z;
    if (!isItem(s.tool)) {
        s.blockGrabbed = true;
        s.selected = hit;
        if (s.ctrlHeld) makeMover(*b);
        return;
    }
    // For an item the end fields hold the pressed ground point, with z stored in endY.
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
    // Items that ask for a difficulty select their block and switch the mode; the others leave the
    // selection alone.
    if (mode != EditorMode::Edit) {
        s.difficulty = 0;
        s.selected = hit;
        s.mode = mode;
    }
    s.tool = 0;
}

void pressFrontView(LevelEdState& s, int hit, int y) {
    s.mouseHeld = true;
    s.sizingNewBlock = false;
    if (Block* b = s.block(hit)) {
        // The front view drag goes by the selection alone; this flag is what lets the release open
        // the mover dialog.
        s.blockGrabbed = true;
        s.selected = hit;
        if (s.ctrlHeld) makeMover(*b);
    }
    // Dragging lifts or lowers the selected block by as much as the cursor
    // moves, wherever the press was.
    if (const Block* b = s.selectedBlock()) s.grabOffsetY = b->y - y;
}

// Each position comes from the stored offset plus the current cursor, not from the previous
// position, so rounding to the grid never adds up.
void dragEditorSelection(LevelEdState& s, double ux, double uy, double uz) {
    if (s.mode != EditorMode::Edit || !s.mouseHeld) return;
    Block* b = s.selectedBlock();
    if (!b) return;
    if (s.frontView) {
        b->y = nearestGridLine(editorPointCoordinate(s.grabOffsetY + uy), EditorView::HeightGrid);
    } else if (s.blockGrabbed) {
        b->x = nearestGridLine(editorPointCoordinate(s.grabOffsetX + ux), EditorView::PlaceGrid);
        b->z = nearestGridLine(editorPointCoordinate(s.grabOffsetZ + uz), EditorView::PlaceGrid);
    } else if (s.sizingNewBlock) {
        sizeEditorBlock(*b, editorPointCoordinate(ux), editorPointCoordinate(uz));
    }
}

void releaseEditorButton(LevelEdState& s) {
    s.mouseHeld = false;
    s.sizingNewBlock = false;
    const Block* b = s.selectedBlock();
    // Tests blockGrabbed before the next line clears it, so sizing a new block doesn't open the
    // dialog.
    if (b && b->endX != 0 && isMover(b) && s.blockGrabbed) openMoverDialog(s, *b);
    s.blockGrabbed = false;
}

bool selectedNumberMarked(const LevelEdState& s) {
    // Marked when the block has a flag of its own or another block's link points at its slot.
    const Block* b = s.selectedBlock();
    return (b && b->flags != 0) || slotIsTriggered(s.level(), s.selected);
}
