/*
 * Counts shadow volumes into the stencil buffer, finds where world boxes fall in the window and
 * darkens the shadowed pixels. The state set by beginShadowVolumes has to be in force while
 * volumes pass through countShadowVolume, and darkenShadowedPixels then undoes it. A
 * WindowProjection copies the matrices and viewport when constructed, so it must be made while the
 * scene's own are current. ShadowedRect gathers its rectangles in the form darkenShadowedPixels
 * takes as scissor areas.
 */
#include "world/shadowpass.h"

#include <algorithm>
#include <cmath>

#include "engine/gl.h"

void beginShadowVolumes() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A block volume's upper cap lies in the plane of the block's top. Without the push their
    // depths would tie, and rounding would decide the count pixel by pixel.
    glPolygonOffset(0.0f, ShadowOffsetUnits);
}

WindowProjection::WindowProjection() {
    double model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double v = 0;
            // OpenGL matrices are stored by column, so row r of column c is at c * 4 + r.
            for (int k = 0; k < 4; ++k) v += projection[k * 4 + r] * model[c * 4 + k];
            matrix_[c * 4 + r] = v;
        }
    // A perspective projection: p10 = -(f + n) / (f - n), p14 = -2 f n / (f - n).
    if (projection[11] == -1.0 && projection[15] == 0.0 && projection[10] != 1.0)
        near_ = projection[14] / (projection[10] - 1.0);
    // The eye: the model-view's translation turned back by its rotation (the
    // rotation's inverse is its transpose when it has no scale).
    for (int a = 0; a < 3; ++a)
        eye_[a] = -(model[a * 4 + 0] * model[12] + model[a * 4 + 1] * model[13] + model[a * 4 + 2] * model[14]);
}

namespace {
// Bits 0, 1 and 2 of i pick the x, y and z side: corner 5 is (x1, y0, z1). Indices that differ in
// one bit share an edge.
void corner(int i, double x0, double y0, double z0, double x1, double y1, double z1, double p[3]) {
    p[0] = i & 1 ? x1 : x0;
    p[1] = i & 2 ? y1 : y0;
    p[2] = i & 4 ? z1 : z0;
}
}  // namespace

bool WindowProjection::rect(double x0, double y0, double z0, double x1, double y1, double z1, int out[4]) const {
    // The box cut at the near plane (clip z + w >= 0): its corners in front
    // and the points where its edges cross the plane, projected.
    double clip[8][4], front[8];
    for (int i = 0; i < 8; ++i) {
        double p[3];
        corner(i, x0, y0, z0, x1, y1, z1, p);
        for (int r = 0; r < 4; ++r)
            clip[i][r] = matrix_[r] * p[0] + matrix_[4 + r] * p[1] + matrix_[8 + r] * p[2] + matrix_[12 + r];
        front[i] = clip[i][2] + clip[i][3];
    }
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    bool whole = false;
    auto add = [&](const double* c) {
        // The negated test also catches a NaN w.
        if (!(c[3] > 1e-9)) {
            whole = true;
            return;
        }
        const double wx = viewport_[0] + (c[0] / c[3] + 1) * 0.5 * viewport_[2];
        const double wy = viewport_[1] + (c[1] / c[3] + 1) * 0.5 * viewport_[3];
        left = std::min(left, wx);
        right = std::max(right, wx);
        bottom = std::min(bottom, wy);
        top = std::max(top, wy);
    };
    int inFront = 0;
    for (int i = 0; i < 8; ++i) {
        if (front[i] >= 0) {
            add(clip[i]);
            ++inFront;
        }
        // Setting a clear bit leads to the neighbour along one axis; skipping set bits visits each
        // of the 12 edges once.
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int j = i | bit;
            if (j == i || (front[i] >= 0) == (front[j] >= 0)) continue;
            // The signed distances differ in sign here, so the divisor is not 0. With 3 and -1, t
            // is 0.75.
            const double t = front[i] / (front[i] - front[j]);
            double c[4];
            for (int r = 0; r < 4; ++r) c[r] = clip[i][r] + t * (clip[j][r] - clip[i][r]);
            add(c);
        }
    }
    if (whole) return false;
    // With all corners behind the near plane the whole box is, so it covers no pixel: an empty
    // rectangle, still a valid answer.
    if (inFront == 0) {
        out[0] = viewport_[0];
        out[1] = viewport_[1];
        out[2] = out[3] = 0;
        return true;
    }
    // Two pixels to spare on every side, within the viewport.
    const double l = std::max<double>(viewport_[0], std::floor(left) - 2);
    const double b = std::max<double>(viewport_[1], std::floor(bottom) - 2);
    const double r = std::min<double>(static_cast<double>(viewport_[0]) + viewport_[2], std::ceil(right) + 2);
    const double t = std::min<double>(static_cast<double>(viewport_[1]) + viewport_[3], std::ceil(top) + 2);
    // A box beyond the right edge keeps its origin in the viewport: with left 900 in a window 800
    // wide, l is 900 and r 800, giving origin 800 and width 0.
    out[0] = static_cast<int>(std::min(l, static_cast<double>(viewport_[0]) + viewport_[2]));
    out[1] = static_cast<int>(std::min(b, static_cast<double>(viewport_[1]) + viewport_[3]));
    out[2] = r > l ? static_cast<int>(r - l) : 0;
    out[3] = t > b ? static_cast<int>(t - b) : 0;
    return true;
}

bool WindowProjection::beforeFarPlane(double x0, double y0, double z0, double x1, double y1, double z1) const {
    for (int i = 0; i < 8; ++i) {
        double p[3];
        corner(i, x0, y0, z0, x1, y1, z1, p);
        const double z = matrix_[2] * p[0] + matrix_[6] * p[1] + matrix_[10] * p[2] + matrix_[14];
        const double w = matrix_[3] * p[0] + matrix_[7] * p[1] + matrix_[11] * p[2] + matrix_[15];
        // The bound is linear in the position, so corners that meet it vouch for the whole box.
        if (!(z <= w * (1 - 2e-6))) return false;
    }
    return true;
}

WindowRect WindowRect::joined(const WindowRect& o) const {
    // An empty rectangle's origin must not stretch the result.
    if (empty()) return o;
    if (o.empty()) return *this;
    const int left = std::min(r[0], o.r[0]), bottom = std::min(r[1], o.r[1]);
    const int right = std::max(r[0] + r[2], o.r[0] + o.r[2]), top = std::max(r[1] + r[3], o.r[1] + o.r[3]);
    return WindowRect{{left, bottom, right - left, top - bottom}};
}

void ShadowedRect::addBox(double x0, double y0, double z0, double x1, double y1, double z1) {
    if (whole_) return;
    WindowRect w;
    if (!projection_.rect(x0, y0, z0, x1, y1, z1, w.r)) {
        // From here on rects_ is incomplete, so whole() must be checked before the rectangles are
        // relied on.
        whole_ = true;
        return;
    }
    addRect(w);
}

void ShadowedRect::addRect(const WindowRect& rect) {
    if (!rect.empty()) rects_.push_back(rect);
}

void darkenShadowedPixels(const std::vector<WindowRect>* within) {
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 0, 255);
    // The reference 0 is also what REPLACE writes, so the counts under the quad end at 0.
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // The result is source squared plus 0.6 of the pixel: white 1.0 becomes 0.04 + 0.6 = 0.64.
    glBlendFunc(GL_SRC_COLOR, GL_SRC_ALPHA);
    glColor4f(0.2f, 0.2f, 0.2f, 0.6f);
    // With y running down, this order is counter-clockwise on screen, a front face by OpenGL's
    // default, so the back-face culling left by countShadowVolume keeps it.
    auto quad = [] {
        glBegin(GL_QUADS);
        glVertex2i(0, 0);
        glVertex2i(0, 1);
        glVertex2i(1, 1);
        glVertex2i(1, 0);
        glEnd();
    };
    // An empty list darkens nothing, unlike null, but the state below is still restored.
    if (within) {
        glEnable(GL_SCISSOR_TEST);
        for (const WindowRect& w : *within) {
            if (w.empty()) continue;
            glScissor(w.r[0], w.r[1], w.r[2], w.r[3]);
            quad();
        }
        glDisable(GL_SCISSOR_TEST);
    } else {
        quad();
    }
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDisable(GL_STENCIL_TEST);
    glColor4f(1, 1, 1, 1);
}
