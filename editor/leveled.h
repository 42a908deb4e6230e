// The level editor (screen 3): blocks placed, sized, moved and linked with
// the mouse in a top and a front view, items and markers, medal times, and
// level files saved into "maps/" and its campaign folders.
#pragma once
#include "editor/leveled_rules.h"
#include "engine/gamestate.h"

class LevelEd : public Gamestate, public LevelEdState {
public:
    LevelEd();
    ~LevelEd() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    void resetCamera() { resetEditorCamera(*this); }
    void scanFolder() { scanEditorFolder(*this); }
    void saveLevel(const char* path) { saveEditorLevel(*this, path); }
    void loadLevel(const char* path) { loadEditorLevel(*this, path); }

    // A button press other than the middle button and the wheel.
    void onMouseClick(const SDL_MouseButtonEvent& button);
    // Mouse motion: moves, sizes or lifts the selected block.
    void dragSelection(const SDL_MouseMotionEvent& motion);
    // The selected slot's number, the buttons, the kind palette and the
    // item strip.
    void drawToolbar();

private:
    void playSelect(int times);
    void drawDialog();
    void drawFileDialog();
    void drawDifficultyDialog();
    void drawMedalDialog();
    void drawTriggerDialog();
    void drawMarkers();
};

// One toolbar icon with the bound texture, left of and above the current
// origin.
void drawToolIcon();
