// Block drawing: plain, bevelled and rounded boxes, textures, frames, pulse.
#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "world/block.h"
#include "world/round.h"

namespace {

struct V {
    float x, y, z, u, v;
};

inline void vertex(const V& p) {
    glTexCoord2f(p.u, p.v);
    glVertex3f(p.x, p.y, p.z);
}

// One quad (inside a GL_QUADS list) with its outward normal.
inline void quad(float nx, float ny, float nz, const V& a, const V& b, const V& c, const V& d) {
    glNormal3f(nx, ny, nz);
    vertex(a);
    vertex(b);
    vertex(c);
    vertex(d);
}

inline void triangle(float nx, float ny, float nz, const V& a, const V& b, const V& c) {
    glNormal3f(nx, ny, nz);
    vertex(a);
    vertex(b);
    vertex(c);
}

struct Box {
    float sx, sy, sz, tX, tY, tZ;
};

void bottomFace(const Box& b) {
    quad(0, -1, 0, V{-b.sx, -b.sy, b.sz, 0, 0}, V{-b.sx, -b.sy, 0, 0, b.tZ}, V{0, -b.sy, 0, b.tX, b.tZ},
         V{0, -b.sy, b.sz, b.tX, 0});
}

void plainBox(const Box& b) {
    const float sx = b.sx, sy = b.sy, sz = b.sz, tX = b.tX, tY = b.tY, tZ = b.tZ;
    glBegin(GL_QUADS);
    bottomFace(b);
    quad(1, 0, 0, V{0, 0, sz, 0, 0}, V{0, -sy, sz, 0, tY}, V{0, -sy, 0, tZ, tY}, V{0, 0, 0, tZ, 0});
    quad(-1, 0, 0, V{-sx, 0, 0, 0, 0}, V{-sx, -sy, 0, 0, tY}, V{-sx, -sy, sz, tZ, tY}, V{-sx, 0, sz, tZ, 0});
    quad(0, 0, 1, V{-sx, 0, sz, 0, 0}, V{-sx, -sy, sz, 0, tY}, V{0, -sy, sz, tX, tY}, V{0, 0, sz, tX, 0});
    quad(0, 0, -1, V{0, 0, 0, 0, 0}, V{0, -sy, 0, 0, tY}, V{-sx, -sy, 0, tX, tY}, V{-sx, 0, 0, tX, 0});
    glEnd();
}

void bevelledBox(const Box& b) {
    const float sx = b.sx, sy = b.sy, sz = b.sz, tX = b.tX, tY = b.tY, tZ = b.tZ;
    const float lo = 50 - sy;  // the sides' lower edge
    const float xn = -sx - 50, xf = 50 - sx;
    glBegin(GL_QUADS);
    bottomFace(b);
    // The four sides, 50 out and 50 shorter at each end.
    quad(1, 0, 0, V{50, -50, sz - 50, 0, 0}, V{50, lo, sz - 50, 0, tY}, V{50, lo, 50, tZ, tY}, V{50, -50, 50, tZ, 0});
    quad(-1, 0, 0, V{xn, -50, 50, 0, 0}, V{xn, lo, 50, 0, tY}, V{xn, lo, sz - 50, tZ, tY}, V{xn, -50, sz - 50, tZ, 0});
    quad(0, 0, 1, V{xf, -50, sz + 50, tX, 0}, V{xf, lo, sz + 50, tX, tY}, V{-50, lo, sz + 50, 0, tY},
         V{-50, -50, sz + 50, 0, 0});
    quad(0, 0, -1, V{-50, -50, -50, 0, 0}, V{-50, lo, -50, 0, tY}, V{xf, lo, -50, tX, tY}, V{xf, -50, -50, tX, 0});
    // Upper chamfers. They meet the top at its edges, so that no slit opens
    // between the top and the x chamfers.
    quad(1, 1, 0, V{0, 0, sz, 0.10f, 0}, V{50, -50, sz - 50, 0.10f, 0.01f}, V{50, -50, 50, 0.11f, 0.01f},
         V{0, 0, 0, 0.11f, 0});
    quad(-1, 1, 0, V{-sx, 0, 0, 0, 0}, V{xn, -50, 50, 0, 0.01f}, V{xn, -50, sz - 50, 0.01f, 0.01f},
         V{-sx, 0, sz, 0.01f, 0});
    quad(0, 1, 1, V{-sx, 0, sz, 0.10f, 0}, V{xf, -50, sz + 50, 0.10f, 0.01f}, V{-50, -50, sz + 50, 0.11f, 0.01f},
         V{0, 0, sz, 0.11f, 0});
    quad(0, 1, -1, V{0, 0, 0, 0.10f, 0}, V{-50, -50, -50, 0.10f, 0.01f}, V{xf, -50, -50, 0.11f, 0.01f},
         V{-sx, 0, 0, 0.11f, 0});
    // Lower chamfers.
    quad(1, -1, 0, V{0, -sy, 0, 0.10f, 1}, V{50, lo, 50, 0.10f, 0.99f}, V{50, lo, sz - 50, 0.11f, 0.99f},
         V{0, -sy, sz, 0.11f, 1});
    quad(-1, -1, 0, V{-sx, -sy, sz, 0.99f, 1}, V{xn, lo, sz - 50, 0.99f, 0.99f}, V{xn, lo, 50, 1, 0.99f},
         V{-sx, -sy, 0, 1, 1});
    quad(0, -1, 1, V{0, -sy, sz, 0.10f, 1}, V{-50, lo, sz + 50, 0.10f, 0.99f}, V{xf, lo, sz + 50, 0.11f, 0.99f},
         V{-sx, -sy, sz, 0.11f, 1});
    quad(0, -1, -1, V{-sx, -sy, 0, 0.10f, 1}, V{xf, lo, -50, 0.10f, 0.99f}, V{-50, lo, -50, 0.11f, 0.99f},
         V{0, -sy, 0, 0.11f, 1});
    // Vertical chamfers.
    quad(1, 0, -1, V{50, -50, 50, 0, 0}, V{50, lo, 50, 1, 0}, V{-50, lo, -50, 1, 0}, V{-50, -50, -50, 0, 0});
    quad(1, 0, 1, V{-50, -50, sz + 50, 0, 0}, V{-50, lo, sz + 50, 1, 0}, V{50, lo, sz - 50, 1, 0},
         V{50, -50, sz - 50, 0, 0});
    quad(-1, 0, 1, V{xn, -50, sz - 50, 0, 0}, V{xn, lo, sz - 50, 1, 0}, V{xf, lo, sz + 50, 1, 0},
         V{xf, -50, sz + 50, 0, 0});
    quad(-1, 0, -1, V{xf, -50, -50, 0, 0}, V{xf, lo, -50, 1, 0}, V{xn, lo, 50, 1, 0}, V{xn, -50, 50, 0, 0});
    glEnd();
    // Corners.
    const float cu = 0.105f, cv = 0.005f, cl = 0.995f;
    glBegin(GL_TRIANGLES);
    triangle(1, 1, -1, V{0, 0, 0, cu, cv}, V{50, -50, 50, cu, cv}, V{-50, -50, -50, cu, cv});
    triangle(1, 1, 1, V{0, 0, sz, cu, cv}, V{-50, -50, sz + 50, cu, cv}, V{50, -50, sz - 50, cu, cv});
    triangle(-1, 1, 1, V{-sx, 0, sz, cu, cv}, V{xn, -50, sz - 50, cu, cv}, V{xf, -50, sz + 50, cu, cv});
    triangle(-1, 1, -1, V{-sx, 0, 0, cu, cv}, V{xf, -50, -50, cu, cv}, V{xn, -50, 50, cu, cv});
    triangle(1, -1, -1, V{0, -sy, 0, cu, cl}, V{-50, lo, -50, cu, cl}, V{50, lo, 50, cu, cl});
    triangle(1, -1, 1, V{0, -sy, sz, cu, cl}, V{50, lo, sz - 50, cu, cl}, V{-50, lo, sz + 50, cu, cl});
    triangle(-1, -1, 1, V{-sx, -sy, sz, cu, cl}, V{xf, lo, sz + 50, cu, cl}, V{xn, lo, sz - 50, cu, cl});
    triangle(-1, -1, -1, V{-sx, -sy, 0, cu, cl}, V{xn, lo, 50, cu, cl}, V{xf, lo, -50, cu, cl});
    glEnd();
}

void roundedBox(const Block& block, const Box& b) {
    const float sx = b.sx, sy = b.sy, sz = b.sz, tX = b.tX, tY = b.tY, tZ = b.tZ;
    const float lo = 50 - sy;
    const float xn = -sx - 50;
    glBegin(GL_QUADS);
    bottomFace(b);
    quad(1, 0, 0, V{50, -50, sz, 0, 0}, V{50, lo, sz, 0, tY}, V{50, lo, 0, tZ, tY}, V{50, -50, 0, tZ, 0});
    quad(-1, 0, 0, V{xn, -50, 0, 0, 0}, V{xn, lo, 0, 0, tY}, V{xn, lo, sz, tZ, tY}, V{xn, -50, sz, tZ, 0});
    quad(0, 0, 1, V{-sx, -50, sz + 50, tX, 0}, V{-sx, lo, sz + 50, tX, tY}, V{0, lo, sz + 50, 0, tY},
         V{0, -50, sz + 50, 0, 0});
    quad(0, 0, -1, V{0, -50, -50, 0, 0}, V{0, lo, -50, 0, tY}, V{-sx, lo, -50, tX, tY}, V{-sx, -50, -50, tX, 0});
    glEnd();

    const int x = block.sizeX, y = block.sizeY, z = block.sizeZ;
    const int low = 50 - y;
    const float lx = sx, lz = sz, ly = sy - 100;
    // The top edges along the x sides are centred at y = -50 like the others:
    // one unit lower they would leave a slit under the top's x edges.
    const RoundPart pieces[20] = {
        {false, 0, 0, 0, Vec3{0, -50, 0}, block.tilesX, lx},
        {false, 0, 0, -1, Vec3{0, low, 0}, block.tilesX, lx},
        {false, 0, 0, 1, Vec3{0, -50, z}, block.tilesX, lx},
        {false, 0, 0, 2, Vec3{0, low, z}, block.tilesX, lx},
        {false, 1, 0, 0, Vec3{-x, -50, 0}, block.tilesZ, lz},
        {false, 1, 1, 0, Vec3{-x, low, 0}, block.tilesZ, lz},
        {false, -1, 0, 0, Vec3{0, -50, z}, block.tilesZ, lz},
        {false, -1, -1, 0, Vec3{0, low, z}, block.tilesZ, lz},
        {false, 0, 1, 0, Vec3{-x, -50, 0}, block.tilesY, ly},
        {false, 0, -1, 0, Vec3{0, low, 0}, block.tilesY, ly},
        {false, 2, -1, 0, Vec3{0, -50, z}, block.tilesY, ly},
        {false, 2, 1, 0, Vec3{-x, low, z}, block.tilesY, ly},
        {true, 0, 0, 0, Vec3{-x, -50, 0}, 0, 0},
        {true, 0, 1, 0, Vec3{-x, low, 0}, 0, 0},
        {true, -1, 0, 0, Vec3{0, -50, 0}, 0, 0},
        {true, 0, 2, 0, Vec3{0, low, 0}, 0, 0},
        {true, 1, 2, 0, Vec3{0, low, z}, 0, 0},
        {true, 2, 0, 0, Vec3{0, -50, z}, 0, 0},
        {true, 1, 0, 0, Vec3{-x, -50, z}, 0, 0},
        {true, -2, 2, 0, Vec3{-x, low, z}, 0, 0},
    };
    // One call for all of them; the plain way places each with a matrix.
    if (!plainDrawing && !piecesByMatrix) {
        drawRoundPieces(pieces, 20);
        return;
    }
    for (const RoundPart& p : pieces) {
        if (p.corner) drawRoundCorner(p.turnY, p.turnZ, p.turnX, p.position);
        else drawRoundEdge(p.turnY, p.turnZ, p.turnX, p.position, p.texRepeat, p.length);
    }
}

}  // namespace

namespace {
// The top face, in the Hurt pulse's tint where it has one.
void topFace(const Box& b, bool tint, float pulsePhase) {
    GLfloat colour[4] = {1, 1, 1, 1};
    if (tint) {
        glGetFloatv(GL_CURRENT_COLOR, colour);
        const float m = hurtPulseShade(pulsePhase);
        glColor3f(1.0f, m, m);
    }
    glBegin(GL_QUADS);
    quad(0, 1, 0, V{0, 0, b.sz, 0, 0}, V{0, 0, 0, 0, b.tZ}, V{-b.sx, 0, 0, b.tX, b.tZ}, V{-b.sx, 0, b.sz, b.tX, 0});
    glEnd();
    if (tint) glColor4fv(colour);
}
}  // namespace

void Block::draw(bool simple, int distance, bool bindTextures) const {
    const KindTextures textures = blockDrawTextures(*this);
    const GLuint side = textureName(textures.sideTexture, animationTick);
    const GLuint top = textureName(textures.topTexture, animationTick);
    const int level = blockDetailLevel(settings[SetDetails], distance, simple);
    // The faces of a block lie on one convex surface: with back faces culled
    // no two of them cover one pixel, so they may be drawn in either order.
    // Where the top texture is bound already (the block before had the same
    // top), the top goes first and the block binds one texture instead of
    // two: each bind costs the software driver a copy of its whole texture
    // state. The rounded pieces placed each with its matrix meet the top
    // only to within their rounding: there the order stays, so that the
    // picture stays the plain one.
    bool topFirst = false;
    if (bindTextures && !plainDrawing && side != top && !(piecesByMatrix && level == DetailRounded)) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        topFirst = static_cast<GLuint>(bound) == top;
    }
    const bool tint = !simple && pulsePhase != 0.0f;

    if (bindTextures && !topFirst) glBindTexture(GL_TEXTURE_2D, side);
    const Vec3 p = moverPosition(*this);
    glPushMatrix();
    glTranslatef(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));

    const Box b{static_cast<float>(sizeX),  static_cast<float>(sizeY),  static_cast<float>(sizeZ),
                static_cast<float>(tilesX), static_cast<float>(tilesY), static_cast<float>(tilesZ)};
    if (topFirst) {
        topFace(b, tint, pulsePhase);
        glBindTexture(GL_TEXTURE_2D, side);
    }
    switch (level) {
    case DetailPlain: plainBox(b); break;
    case DetailBevelled: bevelledBox(b); break;
    default: roundedBox(*this, b); break;
    }
    if (!topFirst) {
        if (bindTextures) glBindTexture(GL_TEXTURE_2D, top);
        topFace(b, tint, pulsePhase);
    }
    glPopMatrix();
}
