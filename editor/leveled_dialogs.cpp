// The editor's dialogs: a block's triggers, the medal times and the
// difficulty of an item.
#include <algorithm>
#include <cstdio>

#include "editor/leveled_internal.h"

using namespace EditorRules;

namespace {

// Turns key presses into edits of the trigger, medal and difficulty dialogs, whose whole state
// lies in LevelEdState. Opening a trigger dialog unpacks the selected block's flags into single
// fields, triggerKey changes those fields, and Return packs them again through triggerDialogFlags
// before closeTriggerDialog clears them. Medal digits go straight into the level's times, which
// Return sorts and saves. Difficulty waits in its own field until Return writes it to the block.
int& medalOfRow(LevelEdState& s) {
    if (s.medalRow == 2) return s.medals.goldMs;
    if (s.medalRow == 1) return s.medals.silverMs;
    return s.medals.bronzeMs;
}

void triggerVertical(LevelEdState& s, int sym, bool mover) {
    if (s.dialogColumn == 0) {
        // Up and down do the same here, as there are just the rows 0 (Start) and 1 (Touch) to
        // swap.
        s.dialogRow = 1 - s.dialogRow;
        s.triggeredBy = s.dialogRow;
    } else if (s.dialogColumn == 1) {
        if (mover) {
            // A mover stays a mover in this dialog: the keys can only switch between moving once
            // and moving on and on.
            s.action = 1;
            s.moveOnce = !s.moveOnce;
        } else if (s.dialogRow == 2) {
            if (isUpKey(sym)) {
                s.dialogRow = 0;
                s.action = 0;
            } else {
                // Starting from -1 (no type), the first press gives 0, and 7 wraps round to 0.
                s.changeTypeTarget = (s.changeTypeTarget + 1) % 8;
            }
        } else {
            s.dialogRow = 2;
            s.action = 2;
        }
    } else {
        // This column has no row 1, so the keys jump between 0 (None) and 2 (Other).
        s.dialogRow = s.dialogRow != 2 ? 2 : 0;
        s.trigger = s.dialogRow;
    }
}

void triggerDigit(LevelEdState& s, int digit) {
    if (s.dialogColumn == 1 && s.dialogRow == 1) {
        if (s.periodInput == 0) {
            // A digit that would take the period over MaxPeriod is dropped and the number typed so
            // far stays.
            s.periodInput = digit;
        } else if (s.periodInput * 10 + digit <= BlockFlag::MaxPeriod) {
            s.periodInput = s.periodInput * 10 + digit;
        }
    } else if (s.dialogColumn == 2 && s.dialogRow == 2) {
        if (s.otherBlock == -1) {
            // Slot 0 is a valid link, so -1 means none. Digits count only while the number names
            // an existing slot: with 12 slots, 1 then 5 stays at 1, while 1 then 1 gives 11.
            if (digit < s.objectCount) s.otherBlock = digit;
        } else {
            int next = s.otherBlock * 10 + digit;
            if (next < s.objectCount && next <= BlockFlag::MaxLinkIndex) s.otherBlock = next;
        }
    }
}

}  // namespace

void EditorRules::closeTriggerDialog(LevelEdState& s) {
    s.mode = EditorMode::Edit;
    // moveOnce is not cleared here; both functions that open the dialog load it from the block's
    // flags.
    s.triggeredBy = s.action = s.trigger = s.dialogRow = s.dialogColumn = s.periodInput = 0;
    s.changeTypeTarget = -1;
    s.otherBlock = -1;
}

// The trigger dialog as a release on a mover opens it.
void EditorRules::openMoverDialog(LevelEdState& s, const Block& b) {
    s.mode = EditorMode::TriggerDialog;
    s.periodInput = BlockFlag::period(b.flags);
    s.moveOnce = BlockFlag::has(b.flags, BlockFlag::MoveOnce);
    s.triggeredBy = BlockFlag::has(b.flags, BlockFlag::Start) ? 0 : BlockFlag::has(b.flags, BlockFlag::Touch) ? 1 : 0;
    s.action = 1;
    // Without a link, trigger and otherBlock keep their values, which are 0 and -1 after
    // closeTriggerDialog.
    if (BlockFlag::has(b.flags, BlockFlag::Link)) {
        s.trigger = 2;
        s.otherBlock = BlockFlag::linkIndex(b.flags);
    }
    s.dialogColumn = 0;
    s.dialogRow = s.triggeredBy;
}

void EditorRules::medalKey(LevelEdState& s, int sym) {
    if (sym == KeyEscape) {
        s.mode = EditorMode::Edit;
    } else if (sym == KeyReturn) {
        // Sorting comes before saving, so the file gets gold <= silver <= bronze whatever order
        // was typed.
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

void EditorRules::difficultyKey(LevelEdState& s, int sym) {
    if (sym == KeyReturn) {
        // An item's block keeps its difficulty, 0 to 2, in endZ.
        if (Block* b = s.selectedBlock()) b->endZ = s.difficulty;
        s.mode = EditorMode::Edit;
    } else if (sym == KeyDown) {
        s.difficulty = s.difficulty >= 2 ? 0 : s.difficulty + 1;
    } else if (sym == KeyUp) {
        s.difficulty = s.difficulty <= 0 ? 2 : s.difficulty - 1;
    }
}

void EditorRules::triggerKey(LevelEdState& s, int sym) {
    Block* b = s.selectedBlock();
    if (isUpKey(sym) || isDownKey(sym)) {
        triggerVertical(s, sym, isMover(b));
    } else if (isRightKey(sym)) {
        if (s.dialogColumn == 0) {
            s.dialogColumn = 1;
            // The row shown in a column is the choice stored for it, so moving sideways never
            // changes a choice.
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
        // The flags have to be built before closeTriggerDialog, which resets the fields they are
        // built from.
        if (b) b->flags = triggerDialogFlags(s);
        closeTriggerDialog(s);
    } else if (sym == KeyEscape) {
        // A mover made with Ctrl and not given a period yet is undone.
        if (b && s.periodInput == 0 && isMover(b)) b->flags = 0;
        closeTriggerDialog(s);
        s.moveOnce = false;
    }
}

// Replaces one digit of a time in ms shown as minutes, seconds and hundredths; cursor 0 is the
// tens of minutes. Each case keeps what lies below the digit and what lies above it. With v =
// 83450 (01: 23: 45), cursor 2 and k = 4 the sum is 3450 + 60000 + 40000 = 103450 (01: 43: 45). A
// tens-of-seconds digit of 6 or more runs over into the minutes.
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

// The first two swaps bring the smallest time to gold, the third sorts the other two. Gold 60000,
// silver 50000, bronze 40000 becomes 40000, 50000, 60000.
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
    // One action is shown at a time, and ChangeType wins over Move when both are set.
    s.action = has(f, ChangeType) ? 2 : has(f, Move) ? 1 : 0;
    s.trigger = has(f, Link) ? 2 : 0;
    s.periodInput = period(f);
    s.changeTypeTarget = has(f, ChangeType) ? changeTarget(f) : -1;
    s.otherBlock = has(f, Link) ? linkIndex(f) : -1;
    s.moveOnce = has(f, MoveOnce);
    s.dialogColumn = 0;
    s.dialogRow = s.triggeredBy;
}

// Builds the flags from 0, so a flag the dialog has no field for is not carried over.
int triggerDialogFlags(const LevelEdState& s) {
    using namespace BlockFlag;
    int flags = 0;
    // The block's own link no longer counts: its flags start again from 0.
    bool triggered = false;
    // linkIndex is compared without asking for the Link flag, so slot 0 is left out: a block with
    // an index of 0 and no link would match it.
    if (s.selected != 0) {
        for (int i = 0; i < s.objectCount && !triggered; ++i) {
            const Block* b = s.block(i);
            triggered = i != s.selected && b && linkIndex(b->flags) == s.selected;
        }
    }
    // A block that another one links to waits for that block and gets neither Start nor Touch.
    if (!triggered) flags |= s.triggeredBy == 0 ? Start : Touch;
    if (s.action == 1) {
        flags |= Move;
        // A period left at 0 is stored as 1.
        flags = setPeriod(flags, std::max(1, s.periodInput));
        if (s.moveOnce) flags |= MoveOnce;
    } else if (s.action == 2 && s.changeTypeTarget >= 0) {
        flags = setChangeTarget(flags | ChangeType, s.changeTypeTarget);
    }
    if (s.trigger == 2 && s.otherBlock >= 0) flags = setLinkIndex(flags | Link, s.otherBlock);
    return flags;
}

std::string medalTimeText(int ms) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d: %02d: %02d", ms / 60000, (ms % 60000) / 1000, (ms % 1000) / 10);
    return text;
}
