// What the editor's rules files share among themselves (not the screen):
// the key symbols they read and the pieces one file's keys call in another.
#pragma once
#include <string>

#include "editor/leveled_rules.h"

namespace EditorRules {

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

inline bool isUpKey(int sym) { return sym == 'w' || sym == KeyUp; }
inline bool isDownKey(int sym) { return sym == 's' || sym == KeyDown; }
inline bool isRightKey(int sym) { return sym == 'd' || sym == KeyRight; }
inline bool isLeftKey(int sym) { return sym == 'a' || sym == KeyLeft; }
inline bool isDigitKey(int sym) { return sym >= '0' && sym <= '9'; }
inline bool isCtrlKey(int sym) { return sym == KeyRightCtrl || sym == KeyLeftCtrl; }

inline bool isMover(const Block* b) { return b && BlockFlag::has(b->flags, BlockFlag::Move); }

// The keys of each mode (leveled_tools.cpp, leveled_files.cpp,
// leveled_dialogs.cpp).
EditorOutcome editKey(LevelEdState& s, int sym);
EditorOutcome fileDialogKey(LevelEdState& s, int sym);
void medalKey(LevelEdState& s, int sym);
void difficultyKey(LevelEdState& s, int sym);
void triggerKey(LevelEdState& s, int sym);

// Back to Edit with every field of the trigger dialog cleared.
void closeTriggerDialog(LevelEdState& s);
// The trigger dialog as a release on a mover opens it.
void openMoverDialog(LevelEdState& s, const Block& b);

}  // namespace EditorRules
