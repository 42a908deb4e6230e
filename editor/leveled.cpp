#include "editor/leveled.h"

#include <algorithm>

#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "world/scenedraw.h"

namespace {

// The matrices and viewport the last draw left: picking and dragging see
// the world as it was shown.
struct ViewMatrices {
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
};

ViewMatrices lastDrawnView() {
    ViewMatrices m;
    glGetDoublev(GL_MODELVIEW_MATRIX, m.model);
    glGetDoublev(GL_PROJECTION_MATRIX, m.projection);
    glGetIntegerv(GL_VIEWPORT, m.viewport);
    return m;
}

struct WindowPoint {
    double x, y, depth;
};

WindowPoint project(const ViewMatrices& m, double x, double y, double z) {
    WindowPoint p = {0, 0, 0};
    gluProject(x, y, z, m.model, m.projection, m.viewport, &p.x, &p.y, &p.depth);
    return p;
}

// The world point under window point (x, y) at a window depth.
void unproject(const ViewMatrices& m, double x, double y, double depth, double& ux, double& uy, double& uz) {
    ux = uy = uz = 0;
    gluUnProject(x, y, depth, m.model, m.projection, m.viewport, &ux, &uy, &uz);
}

// The far corner of a block used for picking: on the top face in the top
// view, the bottom corner in the front view.
WindowPoint farCorner(const ViewMatrices& m, const Block& b, bool front) {
    return project(m, static_cast<double>(b.x) - b.sizeX, front ? static_cast<double>(b.y) - b.sizeY : b.y,
                   static_cast<double>(b.z) + b.sizeZ);
}

// The first slot whose projected corners enclose window point (x, y)
// strictly; -1 when none does. No depth test between blocks.
int pickSlot(const LevelView& level, const ViewMatrices& m, double x, double y, bool front) {
    for (int i = 0; i < level.count(); ++i) {
        const Block* b = level.block(i);
        if (!b) continue;
        const WindowPoint a = project(m, b->x, b->y, b->z);
        const WindowPoint c = farCorner(m, *b, front);
        if (x > std::min(a.x, c.x) && x < std::max(a.x, c.x) && y > std::min(a.y, c.y) && y < std::max(a.y, c.y))
            return i;
    }
    return -1;
}

}  // namespace

LevelEd::LevelEd() {}

LevelEd::~LevelEd() {}

void LevelEd::enter() {
    SDL_ShowCursor(SDL_ENABLE);
    // The editor's own lens: its camera's field of view is not used.
    Camera lens;
    lens.fov = 40.0f;
    applyCameraProjection(lens, windowAspect());
    resetEditor(*this);
}

void LevelEd::update(int ms) { panEditorCamera(*this, ms); }

void LevelEd::playSelect(int times) {
    for (int i = 0; i < times; ++i) playSound(-1, SndSelect);
}

int LevelEd::handleEvent(SDL_Event event, SDL_keysym key) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        const EditorOutcome out = editorKeyDown(*this, key.sym);
        playSelect(out.sounds);
        if (out.leaveEditor) {
            SDL_WM_GrabInput(SDL_GRAB_ON);
            SDL_ShowCursor(SDL_DISABLE);
            switchScreen(ScreenMenu);
        }
        break;
    }
    case SDL_KEYUP: editorKeyUp(*this, key.sym); break;
    case SDL_MOUSEMOTION: dragSelection(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_WHEELUP) {
            zoomEditorCamera(*this, true);
        } else if (event.button.button == SDL_BUTTON_WHEELDOWN) {
            zoomEditorCamera(*this, false);
        } else if (event.button.button == SDL_BUTTON_MIDDLE) {
            reAimEditorCamera(*this);
        } else {
            onMouseClick(event.button);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) releaseEditorButton(*this);
        break;
    default: break;
    }
    return 0;
}

void LevelEd::onMouseClick(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT || mode != EditorMode::Edit) return;
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    const int mx = button.x;
    const int my = button.y;
    if (inRightStrip(mx, W)) {
        const EditorOutcome out = pressRightStrip(*this, my, H);
        playSelect(out.sounds);
        if (out.newLevel) enter();
        return;
    }
    if (inItemStrip(*this, mx, W)) {
        playSelect(pressItemStrip(*this, my, H).sounds);
        return;
    }
    const ViewMatrices m = lastDrawnView();
    const double wx = mx;
    const double wy = H - my;
    const int hit = pickSlot(level(), m, wx, wy, frontView);
    double ux, uy, uz;
    if (frontView) {
        // The height under the cursor in the plane that dragging uses: the
        // corner (x, y, z) of the block hit, else of the selected block.
        const Block* b = block(hit) ? block(hit) : selectedBlock();
        int y = 0;
        if (b) {
            unproject(m, wx, wy, project(m, b->x, b->y, b->z).depth, ux, uy, uz);
            y = editorPointCoordinate(uy);
        }
        pressFrontView(*this, hit, y);
        return;
    }
    // The point under the cursor on the hit block's top face, or on the
    // plane y = 0 (the top view looks straight down).
    const Block* b = block(hit);
    const double depth = b ? farCorner(m, *b, false).depth : project(m, 0, 0, 0).depth;
    unproject(m, wx, wy, depth, ux, uy, uz);
    pressTopView(*this, hit, editorPointCoordinate(ux), editorPointCoordinate(uz));
}

void LevelEd::dragSelection(const SDL_MouseMotionEvent& motion) {
    const Block* b = selectedBlock();
    if (mode != EditorMode::Edit || !mouseHeld || !b) return;
    const ViewMatrices m = lastDrawnView();
    const double depth = project(m, b->x, b->y, b->z).depth;
    double ux, uy, uz;
    unproject(m, motion.x, settings[SetHeight] - motion.y, depth, ux, uy, uz);
    dragEditorSelection(*this, ux, uy, uz);
}
