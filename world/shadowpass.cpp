#include "world/shadowpass.h"

#include <algorithm>
#include <cmath>

#include "engine/gl.h"

void beginShadowVolumes() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 100.0f);
}

ShadowedRect::ShadowedRect() {
    double model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double v = 0;
            for (int k = 0; k < 4; ++k) v += projection[k * 4 + r] * model[c * 4 + k];
            matrix_[c * 4 + r] = v;
        }
    left_ = bottom_ = 1e300;
    right_ = top_ = -1e300;
}

void ShadowedRect::addBox(double x0, double y0, double z0, double x1, double y1, double z1) {
    if (whole_) return;
    // The box cut at the near plane (clip z + w >= 0): its corners in front
    // and the points where its edges cross the plane, projected.
    double clip[8][4], front[8];
    for (int i = 0; i < 8; ++i) {
        const double p[3] = {i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0};
        for (int r = 0; r < 4; ++r)
            clip[i][r] = matrix_[r] * p[0] + matrix_[4 + r] * p[1] + matrix_[8 + r] * p[2] + matrix_[12 + r];
        front[i] = clip[i][2] + clip[i][3];
    }
    auto add = [this](const double* c) {
        if (!(c[3] > 1e-9)) {
            whole_ = true;
            return;
        }
        const double wx = viewport_[0] + (c[0] / c[3] + 1) * 0.5 * viewport_[2];
        const double wy = viewport_[1] + (c[1] / c[3] + 1) * 0.5 * viewport_[3];
        left_ = std::min(left_, wx);
        right_ = std::max(right_, wx);
        bottom_ = std::min(bottom_, wy);
        top_ = std::max(top_, wy);
    };
    for (int i = 0; i < 8; ++i) {
        if (front[i] >= 0) add(clip[i]);
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int j = i | bit;
            if (j == i || (front[i] >= 0) == (front[j] >= 0)) continue;
            const double t = front[i] / (front[i] - front[j]);
            double c[4];
            for (int r = 0; r < 4; ++r) c[r] = clip[i][r] + t * (clip[j][r] - clip[i][r]);
            add(c);
        }
    }
}

const int* ShadowedRect::rect() {
    if (whole_) return nullptr;
    // Two pixels to spare on every side, within the viewport.
    const double l = std::max<double>(viewport_[0], std::floor(left_) - 2);
    const double b = std::max<double>(viewport_[1], std::floor(bottom_) - 2);
    const double r = std::min<double>(viewport_[0] + viewport_[2], std::ceil(right_) + 2);
    const double t = std::min<double>(viewport_[1] + viewport_[3], std::ceil(top_) + 2);
    rect_[0] = static_cast<int>(l);
    rect_[1] = static_cast<int>(b);
    rect_[2] = r > l ? static_cast<int>(r - l) : 0;
    rect_[3] = t > b ? static_cast<int>(t - b) : 0;
    return rect_;
}

void darkenShadowedPixels(const int* within) {
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 0, 255);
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
    glBlendFunc(GL_SRC_COLOR, GL_SRC_ALPHA);
    glColor4f(0.2f, 0.2f, 0.2f, 0.6f);
    if (within) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(within[0], within[1], within[2], within[3]);
    }
    if (!within || (within[2] > 0 && within[3] > 0)) {
        glBegin(GL_QUADS);
        glVertex2i(0, 0);
        glVertex2i(0, 1);
        glVertex2i(1, 1);
        glVertex2i(1, 0);
        glEnd();
    }
    if (within) glDisable(GL_SCISSOR_TEST);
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
