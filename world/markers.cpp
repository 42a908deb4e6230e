// World markers: the ball-game paddle, the star and the checkpoint gate.
#include "world/markers.h"

#include <cstdlib>

#include "engine/gl.h"
#include "engine/textures.h"

#include "world/craftmodel.h"

// Draws the craft model 200 above y, then one flat quad 250 toward -z from it, 900 wide and
// centred on x. The model comes first because it takes the caller's lighting and texture state,
// which the quad then switches off.
void drawPaddle(int x, int y, int z) {
    const Vec3 at{x, y + 200, z};
    drawCraftModel(-2, 0, at, at, 0.0f, 16.0f, 0, false);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(0.0f, 0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3i(x - 450, y, z - 250);
    glVertex3i(x - 450, y + 100, z - 250);
    glVertex3i(x + 450, y + 100, z - 250);
    glVertex3i(x + 450, y, z - 250);
    glEnd();
    // Fixed values are set here, not the caller's: blending ends off, lighting and texturing on.
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

// Places the star by changing the current matrix, without a push, so the matrix must be the one
// the world is drawn with.
void drawStar(int angle, Vec3 position, float r, float g, float b) {
    static const int outline[12][2] = {{0, 500}, {60, 360},  {230, 420},  {140, 300},  {230, 180},  {60, 200},
                                       {0, 80},  {-60, 200}, {-230, 180}, {-140, 300}, {-230, 420}, {-60, 360}};
    const float px = static_cast<float>(position.x), py = static_cast<float>(position.y),
                pz = static_cast<float>(position.z);
    glTranslatef(px, py, pz);
    glRotatef(static_cast<float>(angle), 0.0f, 1.0f, 0.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Both halves list their triangles in the same order, so one half winds the wrong way round;
    // with culling on it would vanish.
    glDisable(GL_CULL_FACE);
    glColor4f(r, g, b, 0.5f);
    glBegin(GL_TRIANGLES);
    for (int side = 0; side < 2; side++) {
        // The two tips stand 40 either side of the flat outline at z 0, making the star 80 thick
        // at its centre.
        const int cz = side == 0 ? 40 : -40;
        for (int i = 0; i < 12; i++) {
            const int* a = outline[i];
            // The remainder closes the outline: point 11 joins back to point 0.
            const int* c = outline[(i + 1) % 12];
            glVertex3i(0, 300, cz);
            glVertex3i(a[0], a[1], 0);
            glVertex3i(c[0], c[1], 0);
        }
    }
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    // The inverse steps run in reverse order, rotation before translation, to bring the caller's
    // matrix back.
    glRotatef(static_cast<float>(-angle), 0.0f, 1.0f, 0.0f);
    glTranslatef(-px, -py, -pz);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

namespace {
struct GV {
    int x, y, z;
    float u, v;
};

// Emits one quad with a shared normal; call it between glBegin(GL_QUADS) and glEnd. Corners run
// counter-clockwise seen from the side the normal points to.
void gateFace(float nx, float ny, float nz, const GV (&q)[4]) {
    glNormal3f(nx, ny, nz);
    for (const GV& p : q) {
        glTexCoord2f(p.u, p.v);
        glVertex3i(p.x, p.y, p.z);
    }
}
}  // namespace

void drawGate(int leftX, int rightX, int y, int z, int craftZ) {
    // Also sets alpha to 1, so the 0 left by drawPaddle does not carry over.
    glColor3f(1.0f, 1.0f, 1.0f);
    bindTexture(TexCheckp, animationTick);
    // Subtracting in 64 bits keeps far-apart hinges from overflowing; half the result still fits
    // an int.
    const long long width = std::llabs(static_cast<long long>(leftX) - static_cast<long long>(rightX));
    const int g = static_cast<int>(static_cast<double>(width) * 0.5);
    // Integer division makes the texture shift whole: for g 3000, m is 2 and innerU 5, so u runs
    // 0.5 to 2.5 along the right door's +z face and 3 to 6 along its -z face.
    const int m = g / 1200;
    const float fm = static_cast<float>(m);
    const float innerU = static_cast<float>(g / 600);
    const float a = static_cast<float>(gateAngle(z, craftZ));

    // Left door: toward -x from its hinge.
    glTranslatef(static_cast<float>(leftX), static_cast<float>(y), static_cast<float>(z));
    glRotatef(a, 0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    gateFace(1, 0, 0, {{0, 500, 600, -0.5f, 0.5f}, {0, 0, 600, -0.5f, 1}, {0, 0, 0, 0, 1}, {0, 500, 0, 0, 0.5f}});
    gateFace(0, 0, 1,
             {{-g, 500, 600, -0.5f - fm, 0.5f},
              {-g, 0, 600, -0.5f - fm, 1},
              {0, 0, 600, -0.5f, 1},
              {0, 500, 600, -0.5f, 0.5f}});
    gateFace(-1, 0, 0,
             {{-g, 500, 0, -fm - 1, 0.5f},
              {-g, 0, 0, -fm - 1, 1},
              {-g, 0, 600, -0.5f - fm, 1},
              {-g, 500, 600, -0.5f - fm, 0.5f}});
    gateFace(0, 0, -1,
             {{0, 500, 0, -innerU - 1, 0.5f},
              {0, 0, 0, -innerU - 1, 1},
              {-g, 0, 0, -fm - 1, 1},
              {-g, 500, 0, -fm - 1, 0.5f}});
    gateFace(0, 1, 0, {{0, 500, 600, 0, 0.5f}, {0, 500, 0, 0, 0}, {-g, 500, 0, fm, 0}, {-g, 500, 600, fm, 0.5f}});
    glEnd();
    glRotatef(-a, 0.0f, 1.0f, 0.0f);
    glTranslatef(-static_cast<float>(leftX), -static_cast<float>(y), -static_cast<float>(z));

    // Right door: toward +x from its hinge.
    glTranslatef(static_cast<float>(rightX), static_cast<float>(y), static_cast<float>(z));
    // The opposite sign mirrors the left door: for a positive angle both free ends swing toward
    // +z.
    glRotatef(-a, 0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    gateFace(-1, 0, 0, {{0, 500, 0, 0, 0.5f}, {0, 0, 0, 0, 1}, {0, 0, 600, 0.5f, 1}, {0, 500, 600, 0.5f, 0.5f}});
    gateFace(
        0, 0, 1,
        {{0, 500, 600, 0.5f, 0.5f}, {0, 0, 600, 0.5f, 1}, {g, 0, 600, 0.5f + fm, 1}, {g, 500, 600, 0.5f + fm, 0.5f}});
    gateFace(
        1, 0, 0,
        {{g, 500, 600, 0.5f + fm, 0.5f}, {g, 0, 600, 0.5f + fm, 1}, {g, 0, 0, fm + 1, 1}, {g, 500, 0, fm + 1, 0.5f}});
    gateFace(
        0, 0, -1,
        {{g, 500, 0, fm + 1, 0.5f}, {g, 0, 0, fm + 1, 1}, {0, 0, 0, innerU + 1, 1}, {0, 500, 0, innerU + 1, 0.5f}});
    gateFace(0, 1, 0, {{g, 500, 600, fm, 0.5f}, {g, 500, 0, fm, 0}, {0, 500, 0, 0, 0}, {0, 500, 600, 0, 0.5f}});
    glEnd();
    glRotatef(a, 0.0f, 1.0f, 0.0f);
    glTranslatef(-static_cast<float>(rightX), -static_cast<float>(y), -static_cast<float>(z));
}
