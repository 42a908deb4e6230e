// The level editor through the real screens, fed with synthetic mouse and
// key events: picking with the matrices of the drawn frame, a level built,
// saved and played in the time attack, and a picture of every view and
// dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/leveled.h"
#include "engine/console.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "gl/test_timeattack_script.h"
#include "program/screens.h"
#include "singleplayer/levelend.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {

void frame() {
    renderFrame();
    dispatchEvents();
    currentScreen->update(22);
}

void pushKey(bool down, int sym) {
    SDL_Event e = vt::keyEvent(down, sym);
    SDL_PushEvent(&e);
}

void tap(int sym) {
    pushKey(true, sym);
    pushKey(false, sym);
    frame();
}

void typeText(const char* text) {
    for (const char* p = text; *p; ++p) tap(*p);
}

void pushMouse(Uint8 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
    } else {
        e.button.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
    }
    SDL_PushEvent(&e);
}

struct Pixel {
    int x, y;  // window pixels from the top-left corner, as the mouse counts
};

// Where a world point shows in the frame drawn last.
Pixel screenOf(double x, double y, double z) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    return Pixel{static_cast<int>(wx + 0.5), settings[SetHeight] - static_cast<int>(wy + 0.5)};
}

// A press at one pixel, a drag to another (one frame between each event, so
// the editor sees the frame's matrices) and the release.
void dragMouse(Pixel from, Pixel to) {
    pushMouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
    frame();
    pushMouse(SDL_MOUSEMOTION, (from.x + to.x) / 2, (from.y + to.y) / 2);
    frame();
    pushMouse(SDL_MOUSEMOTION, to.x, to.y);
    frame();
    pushMouse(SDL_MOUSEBUTTONUP, to.x, to.y);
    frame();
}

void click(Pixel at, Uint8 button = SDL_BUTTON_LEFT) {
    pushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y, button);
    pushMouse(SDL_MOUSEBUTTONUP, at.x, at.y, button);
    frame();
}

// The top view's pixel of a world point on the plane y = 0.
Pixel top(double x, double z) { return screenOf(x, 0, z); }

// The right strip's button bands and palette rows, for a 1024 x 768 window.
const Pixel ViewButton = {1000, 40};
const Pixel SaveButton = {1000, 123};
const Pixel LoadButton = {1000, 170};
Pixel paletteRow(int kind) { return Pixel{990, 200 + 45 * kind + 20}; }
Pixel itemRow(int item) { return Pixel{30, 23 + 45 * item + 20}; }
const Pixel PowerupRow = {30, 230};

LevelEd* editor() { return static_cast<LevelEd*>(screens[ScreenLevelEd]); }
TimeAttack* timeAttack() { return static_cast<TimeAttack*>(screens[ScreenTimeAttack]); }

void picture(const std::string& name) {
    renderFrame();
    vt::screenshot(name);
}

// The brightest channel in a window rectangle (x, y from the bottom left).
int brightest(int x, int y, int w, int h) {
    std::vector<unsigned char> p = vt::readPixels(x, y, w, h);
    int m = 0;
    for (unsigned char c : p) m = std::max(m, static_cast<int>(c));
    return m;
}

// A line of a dialog at window fractions: x0 to x1 across, one line of text
// down from y (where the text is drawn from).
struct DialogLine {
    const char* what;
    double x0, x1, y;
    bool chosen;  // drawn in magenta, the current choice
};

// Each line of the frame drawn last shows its choice in magenta, and no
// other line shows any.
void expectChoices(const std::vector<DialogLine>& lines) {
    for (const DialogLine& l : lines) {
        const int x = static_cast<int>(l.x0 * 1024), y = static_cast<int>(l.y * 768);
        std::vector<unsigned char> p = vt::readPixels(x, y - 19, static_cast<int>(l.x1 * 1024) - x, 19);
        int magenta = 0;
        for (size_t i = 0; i + 2 < p.size(); i += 3) magenta += p[i] > 180 && p[i + 1] < 90 && p[i + 2] > 180;
        if (l.chosen) {
            EXPECT_GT(magenta, 20) << l.what << " is not shown as the choice";
        } else {
            EXPECT_EQ(magenta, 0) << l.what << " is shown as the choice";
        }
    }
}

}  // namespace

class EditorScreenTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        vt::openWithDefaultSettings();
        vt::loadGameArt();
        createScreens();
        screens[ScreenConsole]->enter();
        switchScreen(ScreenLevelEd);
        frame();
    }
    void TearDown() override {
        deleteScreens();
        freeMapRecords();
        selectedMap = 0;
        mapListTop = 0;
        panAccumulator = 0;
        DataDirTest::TearDown();
    }
};

TEST_F(EditorScreenTest, ALevelBuiltWithTheMouseIsPlayedInTheTimeAttack) {
    LevelEd& ed = *editor();
    // The start block: placed at (0, 0) by a press in its corner cell, sized
    // 1200 wide and 12000 long.
    dragMouse(top(-100, 100), top(-1250, 12100));
    ASSERT_EQ(ed.objectCount, 1);
    const Block& start = *ed.block(0);
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(start.z, 0);
    EXPECT_EQ(start.sizeX, 1200);
    EXPECT_EQ(start.sizeZ, 12000);
    EXPECT_EQ(start.tilesZ, 20);

    // The goal, picked from the palette, placed right after it.
    click(paletteRow(BlockKind::Goal));
    EXPECT_EQ(ed.tool, BlockKind::Goal);
    dragMouse(top(250, 12250), top(-1550, 14500));
    ASSERT_EQ(ed.objectCount, 2);
    const Block& goal = *ed.block(1);
    EXPECT_EQ(ed.levelObjects[1]->kind, BlockKind::Goal);
    EXPECT_EQ(goal.x, 300);
    EXPECT_EQ(goal.z, 12000);
    EXPECT_EQ(goal.sizeX, 1800);
    EXPECT_EQ(goal.sizeZ, 2400);
    picture("editor-built-level");

    // Save under a typed name with medal times.
    click(SaveButton);
    ASSERT_EQ(ed.mode, EditorMode::SaveDialog);
    for (int i = 0; i < 32; ++i) tap(SDLK_BACKSPACE);
    typeText("my-track");
    EXPECT_STREQ(ed.fileName, "my-track");
    tap(SDLK_RETURN);
    ASSERT_EQ(ed.mode, EditorMode::MedalTimes);
    typeText("010000");  // bronze 1:00.00
    tap(SDLK_DOWN);
    typeText("004000");  // silver 0:40.00
    tap(SDLK_DOWN);
    typeText("002500");  // gold 0:25.00
    tap(SDLK_RETURN);
    EXPECT_EQ(ed.mode, EditorMode::Edit);
    ASSERT_TRUE(vt::fileExists("maps/my-track.slv"));
    EXPECT_EQ(vt::readFile("maps/my-track.slv").size(), 20u + 2u * 64u);

    // Back to the title menu, into the map list and the new map.
    tap(SDLK_ESCAPE);
    ASSERT_EQ(currentScreen, screens[ScreenMenu]);
    EXPECT_EQ(ed.objectCount, 0);
    tap(SDLK_RETURN);
    ASSERT_EQ(currentScreen, screens[ScreenMapSel]);
    int target = -1;
    for (int i = 0; i < mapCount; ++i)
        if (std::strcmp(mapRecords[i].name, "my-track.slv") == 0) target = i;
    ASSERT_GE(target, 0) << "the saved level is a time-attack map";
    while (selectedMap < target) tap(SDLK_DOWN);
    tap(SDLK_RETURN);
    ASSERT_EQ(currentScreen, screens[ScreenTimeAttack]);
    EXPECT_EQ(timeAttack()->objectCount, 2);
    EXPECT_EQ(timeAttack()->goldMs, 25000);
    EXPECT_EQ(timeAttack()->silverMs, 40000);
    EXPECT_EQ(timeAttack()->bronzeMs, 60000);

    // Drive straight on to the goal.
    pushKey(true, settings[SetForward2]);
    for (int step = 0; step < 3000 && currentScreen == screens[ScreenTimeAttack]; ++step) {
        frame();
        if (step == 40) picture("editor-level-played");
    }
    ASSERT_EQ(currentScreen, screens[ScreenLevelEnd]) << "the goal was not reached";
    const RunResult run = timeAttack()->runResult();
    EXPECT_GT(run.totalMs, 0u);
    const LevelEnd& end = *static_cast<LevelEnd*>(screens[ScreenLevelEnd]);
    EXPECT_EQ(end.medal, medalFor(run.runTime(), 25000, 40000, 60000));
    EXPECT_NE(end.medal, -1) << "a run of " << run.totalMs << " ms";
}

TEST_F(EditorScreenTest, PickingUsesTheDrawnView) {
    LevelEd& ed = *editor();
    dragMouse(top(-100, 100), top(-2500, 2500));
    dragMouse(top(-5000, 100), top(-6300, 1300));  // toward the screen's right
    ASSERT_EQ(ed.objectCount, 2);
    EXPECT_EQ(ed.block(1)->x, -4800);

    // A press on a block grabs it; the offset holds while it moves.
    dragMouse(top(-1000, 1000), top(-1000, 4050));
    EXPECT_EQ(ed.objectCount, 2);
    EXPECT_EQ(ed.selected, 0);
    EXPECT_EQ(ed.block(0)->z, 3000);
    EXPECT_EQ(ed.block(0)->x, 0);

    // With Ctrl the grabbed block becomes a mover; the release opens its
    // dialog, where a period is typed.
    pushKey(true, SDLK_LCTRL);
    dragMouse(top(-5500, 700), top(-5500, 3750));
    pushKey(false, SDLK_LCTRL);
    frame();
    EXPECT_EQ(ed.mode, EditorMode::TriggerDialog);
    const Block& mover = *ed.block(1);
    EXPECT_EQ(mover.endZ, 0);
    EXPECT_EQ(mover.z, 3000);
    tap('d');
    tap('4');
    tap(SDLK_RETURN);
    EXPECT_EQ(mover.flags, BlockFlag::setPeriod(BlockFlag::Move | BlockFlag::Start, 4));

    // The pan keys move the view; a press then picks in the moved view.
    pushKey(true, SDLK_UP);
    for (int i = 0; i < 3; ++i) {
        frame();
        ed.update(36);
    }
    pushKey(false, SDLK_UP);
    frame();
    EXPECT_GT(ed.lookPoint.z, 0);
    click(top(-1000, 4000));
    EXPECT_EQ(ed.selected, 0);

    // The front view lifts the selected block on the 250 grid: pressed 250
    // below its top and lifted by 1250, its top goes to 1250.
    click(ViewButton);
    ASSERT_TRUE(ed.frontView);
    frame();
    // Both points lie in the plane of the block's corner (x, y, z), where the
    // editor reads the cursor.
    const Pixel side = screenOf(0, -250, 4500);
    dragMouse(side, screenOf(0, 1000, 4500));
    EXPECT_EQ(ed.selected, 0);
    EXPECT_EQ(ed.block(0)->y, 1250);
    EXPECT_EQ(ed.objectCount, 2) << "the front view adds no blocks";

    // The wheel zooms, the middle button aims straight again.
    const int eyeX = ed.camera.eye.x;
    click(Pixel{500, 400}, SDL_BUTTON_WHEELUP);
    EXPECT_EQ(ed.camera.eye.x, eyeX + 1500);
    click(Pixel{500, 400}, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(ed.camera.eye.x, -56000);
}

TEST_F(EditorScreenTest, EveryViewAndDialog) {
    LevelEd& ed = *editor();
    // One block of every kind in a row, seen from above.
    for (int kind = 0; kind < BlockKind::Count; ++kind) {
        click(paletteRow(kind));
        ASSERT_EQ(ed.tool, kind);
        const double x = 9000 - 1500.0 * kind;
        dragMouse(top(x - 100, -6000), top(x - 1300, -3500));
    }
    ASSERT_EQ(ed.objectCount, BlockKind::Count);
    // Items and markers on a second row.
    const int items[5] = {EditorTool::ToolCheckpoint, EditorTool::ToolLauncher, EditorTool::ToolBonus,
                          EditorTool::ToolRival, EditorTool::ToolPowerup};
    for (int i = 0; i < 5; ++i) {
        click(paletteRow(BlockKind::Plain));
        const double x = 7500 - 3000.0 * i;
        dragMouse(top(x - 100, 1000), top(x - 2500, 4000));
        click(i < 4 ? itemRow(i) : PowerupRow);
        ASSERT_EQ(ed.tool, items[i]);
        click(top(x - 1200, 2500));
        if (ed.mode != EditorMode::Edit) tap(SDLK_RETURN);  // the difficulty dialog
        EXPECT_EQ(ed.tool, 0);
    }
    // A mover with its copy.
    click(paletteRow(BlockKind::Ice));
    dragMouse(top(-9000, 1000), top(-10300, 2300));
    pushKey(true, SDLK_LCTRL);
    dragMouse(top(-9600, 1600), top(-9600, 5600));
    pushKey(false, SDLK_LCTRL);
    tap('d');
    tap('2');
    tap(SDLK_RETURN);
    click(paletteRow(BlockKind::Speed));
    picture("editor-top-view");
    // The palette and the item strip show their icons; the selected
    // number is drawn at the top.
    EXPECT_GT(brightest(965, 38, 20, 20), 100);
    EXPECT_GT(brightest(22, 715, 20, 20), 100);
    // The markers up close: gate, paddle, bonus star, rival craft, power-up.
    const Vec3 look = ed.lookPoint;
    ed.lookPoint = {1500, 0, 2500};
    ed.camera.eye = {1500, 12000, 2500};
    picture("editor-top-view-markers");
    ed.lookPoint = look;
    ed.resetCamera();

    ed.selected = 1;
    tap('e');
    ASSERT_EQ(ed.mode, EditorMode::TriggerDialog);
    tap('d');
    tap('s');
    tap('s');
    tap('s');
    picture("editor-trigger-dialog");
    // The columns at 0.19, 0.43 and 0.68 of the width, the rows below the
    // headings; Move is for movers only.
    expectChoices({
        {"Triggered by:", 0.19, 0.42, 0.781, ed.dialogColumn == 0},
        {"Action:", 0.43, 0.67, 0.781, ed.dialogColumn == 1},
        {"Trigger:", 0.68, 0.84, 0.781, ed.dialogColumn == 2},
        {"Start", 0.19, 0.42, 0.741, ed.triggeredBy == 0},
        {"Touch", 0.19, 0.42, 0.711, ed.triggeredBy == 1},
        {"None (action)", 0.43, 0.67, 0.741, ed.action == 0},
        {"Move", 0.43, 0.67, 0.711, false},
        {"Change Type", 0.43, 0.67, 0.681, ed.action == 2},
        {"None (trigger)", 0.68, 0.84, 0.741, ed.trigger == 0},
        {"Other", 0.68, 0.84, 0.681, ed.trigger == 2},
    });
    EXPECT_EQ(ed.action, 2) << "the keys chose a change of type";
    tap(SDLK_ESCAPE);

    ed.selected = ed.objectCount - 1;
    tap('e');
    picture("editor-trigger-dialog-mover");
    expectChoices({
        {"None (action)", 0.43, 0.67, 0.741, false},
        {"Move", 0.43, 0.67, 0.711, ed.action == 1},
        {"Change Type", 0.43, 0.67, 0.681, false},
    });
    EXPECT_EQ(ed.action, 1) << "a mover's action is its move";
    tap(SDLK_ESCAPE);

    click(itemRow(1));
    click(top(7500 - 1200, 2000));
    ASSERT_EQ(ed.mode, EditorMode::LauncherDifficulty);
    tap(SDLK_DOWN);
    picture("editor-difficulty-dialog");
    ASSERT_EQ(ed.difficulty, 1);
    expectChoices({
        {"Easy", 0.16, 0.45, 0.72, false},
        {"Medium", 0.16, 0.45, 0.69, true},
        {"Hard", 0.16, 0.45, 0.66, false},
    });
    tap(SDLK_RETURN);

    for (int i = 0; i < 7; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maps/extra-%d.slv", i);
        vt::writeFile(name, "");
    }
    click(LoadButton);
    ASSERT_EQ(ed.mode, EditorMode::LoadDialog);
    ed.scanFolder();
    tap(SDLK_UP);
    tap(SDLK_UP);
    picture("editor-load-dialog");
    // Six rows of the list from 0.78125 of the height down, a row apart.
    std::vector<DialogLine> rows;
    for (int row = 0; row < 6; ++row)
        rows.push_back({"a row of the list", 0.28, 0.68, (0.78125 * 768 - row * int(0.03947 * 768)) / 768,
                        ed.listTop + row == ed.listSelection});
    ASSERT_GT(ed.listSelection, ed.listTop);
    expectChoices(rows);
    tap(SDLK_ESCAPE);

    click(SaveButton);
    for (int i = 0; i < 32; ++i) tap(SDLK_BACKSPACE);
    typeText("every-kind");
    picture("editor-save-dialog");
    tap(SDLK_RETURN);
    typeText("013000");
    picture("editor-medal-dialog");
    ASSERT_EQ(ed.medalRow, 0);
    expectChoices({
        {"the bronze time", 0.56, 0.74, 0.707, true},
        {"the silver time", 0.56, 0.74, 0.647, false},
        {"the gold time", 0.56, 0.74, 0.587, false},
    });
    tap(SDLK_RETURN);
    EXPECT_TRUE(vt::fileExists("maps/every-kind.slv"));

    click(ViewButton);
    ASSERT_TRUE(ed.frontView);
    picture("editor-front-view");
    ed.lookPoint = {0, 0, 2500};
    ed.camera.eye = {-22000, 0, 2500};
    picture("editor-front-view-near");
    EXPECT_LT(brightest(965, 38, 20, 20), 40) << "no palette in the front view";
}
