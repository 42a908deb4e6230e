// The editor's state, and the keys of every mode sent where they belong.
#include "editor/leveled_rules.h"

#include "editor/leveled_internal.h"

using namespace EditorRules;

int panAccumulator = 0;
bool fileNameTyped = false;

// Kind 0 has no name, so lower a kind by one before indexing: kind 3 reads index 2, "LEFT ".
const char* const LevelEdState::typeNames[8] = {"SPEED", "SLOW ", "LEFT ", "RIGHT", "HURT ", "ICE  ", "CRAZY", "HEAL "};

void LevelEdState::releaseLevel() {
    // The count is zeroed only after this call, which needs it to cover every slot.
    freeLevelPointers(levelObjects, objectCount);
    objectCount = 0;
}

void resetEditor(LevelEdState& s) {
    // View and look point come first, since resetEditorCamera builds the camera from them.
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
    // Also returns mode to Edit, so no line here sets it.
    closeTriggerDialog(s);
    s.moveOnce = false;
    // While listSelection is -1, this picks row 0 and fills fileName.
    scanEditorFolder(s);
}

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
    // Releases count in every mode, or a key let go inside a dialog would leave its flag set.
    if (isUpKey(sym)) s.panUp = false;
    if (isDownKey(sym)) s.panDown = false;
    if (isRightKey(sym)) s.panRight = false;
    if (isLeftKey(sym)) s.panLeft = false;
    if (isCtrlKey(sym)) s.ctrlHeld = false;
}
