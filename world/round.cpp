// Rounded edges and corners of radius 50: the two tables and their pieces.
#include "world/round.h"

#include <cmath>

#include "engine/gl.h"

float* edgeProfile = nullptr;
float* cornerMesh = nullptr;

namespace {
const float HalfPi = 1.5707963f;

void ringPoint(int i, int j, float* out) {
    float a = static_cast<float>(i) * HalfPi / 4.0f;
    float b = HalfPi - static_cast<float>(j) * HalfPi / 4.0f;
    double sa = std::sin(static_cast<double>(a)), ca = std::cos(static_cast<double>(a));
    double sb = std::sin(static_cast<double>(b)), cb = std::cos(static_cast<double>(b));
    out[0] = static_cast<float>(-50.0 * sa * cb);
    out[1] = static_cast<float>(50.0 * ca);
    out[2] = static_cast<float>(-50.0 * sa * sb);
}

void placePiece(int turnY, int turnZ, int turnX, Vec3 position) {
    glPushMatrix();
    glTranslatef(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z));
    glRotatef(static_cast<float>(turnX) * 90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(turnZ) * 90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(static_cast<float>(turnY) * 90.0f, 0.0f, 1.0f, 0.0f);
}
}  // namespace

void buildRoundGeometry() {
    freeRoundGeometry();
    edgeProfile = new float[10];
    for (int k = 0; k < 5; k++) {
        float angle = static_cast<float>(k) * HalfPi / 4.0f;
        edgeProfile[2 * k] = static_cast<float>(50.0 * std::sin(static_cast<double>(angle)));
        edgeProfile[2 * k + 1] = static_cast<float>(-50.0 * std::cos(static_cast<double>(angle)));
    }
    cornerMesh = new float[105];
    float* v = cornerMesh;
    for (int j = 0; j < 5; j++, v += 3) ringPoint(1, j, v);
    for (int n = 0; n < 3; n++) {
        for (int j = 0; j < 5; j++) {
            ringPoint(n + 1, j, v);
            v += 3;
            ringPoint(n + 2, j, v);
            v += 3;
        }
    }
}

void freeRoundGeometry() {
    delete[] cornerMesh;
    cornerMesh = nullptr;
    delete[] edgeProfile;
    edgeProfile = nullptr;
}

void drawRoundEdge(int turnY, int turnZ, int turnX, Vec3 position, int texRepeat, float length) {
    if (!edgeProfile) return;
    placePiece(turnY, turnZ, turnX, position);
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k < 5; k++) {
        float y = edgeProfile[2 * k], z = edgeProfile[2 * k + 1];
        glNormal3f(0.0f, y, z);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(0.0f, y, z);
        glTexCoord2f(static_cast<float>(texRepeat), 0.0f);
        glVertex3f(-length, y, z);
    }
    glEnd();
    glPopMatrix();
}

void drawRoundCorner(int turnY, int turnZ, int turnX, Vec3 position) {
    if (!cornerMesh) return;
    placePiece(turnY, turnZ, turnX, position);
    glTexCoord2f(0.0f, 0.0f);
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 50.0f, 0.0f);
    for (int i = 0; i < 5; i++) {
        glNormal3fv(cornerMesh + 3 * i);
        glVertex3fv(cornerMesh + 3 * i);
    }
    glEnd();
    for (int n = 0; n < 3; n++) {
        const float* band = cornerMesh + 15 + 30 * n;
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i < 10; i++) {
            glNormal3fv(band + 3 * i);
            glVertex3fv(band + 3 * i);
        }
        glEnd();
    }
    glPopMatrix();
}
