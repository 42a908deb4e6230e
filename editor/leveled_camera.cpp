// The editor's camera: the two views, the middle button, zoom and pan.
#include "editor/leveled_rules.h"

#include "engine/gamestate.h"

// Sets and moves the editor's camera in its two views, one from the side along x and one from
// straight above. The eye and lookPoint in LevelEdState are the shared state: panning shifts both
// by the same amount, zooming changes the eye's distance alone, and re-aiming copies the eye's
// place back into lookPoint. The up vector is set in resetEditorCamera, so a change of view has to
// go through it first, as toggleEditorView does.
void resetEditorCamera(LevelEdState& s) {
    if (s.frontView) {
        s.camera.eye = {EditorView::FrontEyeX, 0, 0};
        s.camera.up = {0, 1, 0};
    } else {
        s.camera.eye = {0, EditorView::TopEyeHeight, 0};
        // The view direction runs along y here, so y can't be up as well; z takes its place.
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
        // The limit is tested before the step, so the eye can pass it by less than one step: from
        // 12001 it still drops to 10501, from 12000 it stays.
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
            // With +z up the window and the eye looking down, the right-hand side is -x.
            if (s.panDown) move(&Vec3::z, -2000);
            if (s.panRight) move(&Vec3::x, -2000);
            if (s.panLeft) move(&Vec3::x, 2000);
        }
    }
    endStep(panAccumulator, EditorStep);
}
