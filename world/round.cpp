// Rounded edges and corners of radius 50: the pieces, drawn from the tables.
#include "world/round.h"

#include <vector>

#include "engine/gl.h"

namespace {
void placePiece(int turnY, int turnZ, int turnX, Vec3 position) {
    // The matrix stays pushed on return, so each caller must end with glPopMatrix. GL applies the
    // last rotation to a vertex first: Y, then Z, then X, then the translation.
    glPushMatrix();
    glTranslatef(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z));
    glRotatef(static_cast<float>(turnX) * 90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(turnZ) * 90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(static_cast<float>(turnY) * 90.0f, 0.0f, 1.0f, 0.0f);
}
}  // namespace

void drawRoundEdge(int turnY, int turnZ, int turnX, Vec3 position, int texRepeat, float length) {
    // Tested before placePiece, so that leaving early can't unbalance the matrix stack.
    if (!edgeProfile) return;
    placePiece(turnY, turnZ, turnX, position);
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k < 5; k++) {
        float y = edgeProfile[2 * k], z = edgeProfile[2 * k + 1];
        // The cylinder's axis is the local x axis, so a profile point is also its own outward
        // direction. That normal is as long as the radius, not 1.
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
        // The sphere is centred on the local origin, so each mesh point serves as its own normal
        // too.
        glNormal3fv(cornerMesh + 3 * i);
        glVertex3fv(cornerMesh + 3 * i);
    }
    glEnd();
    for (int n = 0; n < 3; n++) {
        // The table begins with the cap's 5 rim points (15 floats); the bands of 10 points (30
        // floats) follow at 15, 45 and 75.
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

namespace {
// A quarter-turn rotation, exact: cos and sin of 90 degrees times q.
struct QuarterTurn {
    int c, s;
    explicit QuarterTurn(int q) {
        // The second remainder brings negative turns into 0..3: q -1 gives -1, then 3, so cos 0
        // and sin -1, the same as three turns forward.
        const int m = ((q % 4) + 4) % 4;
        const int cosines[4] = {1, 0, -1, 0}, sines[4] = {0, 1, 0, -1};
        c = cosines[m];
        s = sines[m];
    }
};

// T(position) Rx(turnX) Rz(turnZ) Ry(turnY) of a point, as placePiece
// multiplies them; normals take the rotations alone.
struct PiecePlace {
    QuarterTurn x, y, z;
    double px, py, pz;
    PiecePlace(const RoundPart& p)
        : x(p.turnX), y(p.turnY), z(p.turnZ), px(p.position.x), py(p.position.y), pz(p.position.z) {}
    // With turnY 1 and no other turn, the point (-100, 50, 0) becomes (0, 50, 100): an edge along
    // -x then runs along +z. The order must match placePiece, or the batched pieces would differ
    // from the single ones.
    void turn(const float* in, double* out) const {
        // Ry, then Rz, then Rx.
        double a = in[0] * y.c + in[2] * y.s, b = in[1], c = -in[0] * y.s + in[2] * y.c;
        double a2 = a * z.c - b * z.s, b2 = a * z.s + b * z.c;
        double b3 = b2 * x.c - c * x.s, c3 = b2 * x.s + c * x.c;
        out[0] = a2;
        out[1] = b3;
        out[2] = c3;
    }
};

// One interleaved vertex; its size is the stride given to the three array pointers in
// drawRoundPieces.
struct PieceVertex {
    float position[3];
    float normal[3];
    float texture[2];
};

// Scratch arrays shared by addVertex, stripTriangles and drawRoundPieces. They are emptied on each
// call, which keeps their memory for the next, so two calls must not overlap.
std::vector<PieceVertex> pieceVertices;
std::vector<unsigned short> pieceIndices;

void addVertex(const PiecePlace& place, const float* position, const float* normal, float u) {
    double p[3], n[3];
    place.turn(position, p);
    // Turned but not moved: the place is added to the position only.
    place.turn(normal, n);
    PieceVertex v;
    v.position[0] = static_cast<float>(p[0] + place.px);
    v.position[1] = static_cast<float>(p[1] + place.py);
    v.position[2] = static_cast<float>(p[2] + place.pz);
    for (int a = 0; a < 3; ++a) v.normal[a] = static_cast<float>(n[a]);
    v.texture[0] = u;
    v.texture[1] = 0.0f;
    pieceVertices.push_back(v);
}

// A quad strip of the vertices from first on, pairs (a, b), as triangles.
void stripTriangles(size_t first, int pairs) {
    for (int k = 0; k + 1 < pairs; ++k) {
        // Indices are 16 bits wide, which limits one call to 65536 vertices; an edge takes 10 and
        // a corner 36.
        const unsigned short a0 = static_cast<unsigned short>(first + 2 * k), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        // Both triangles keep the winding of the strip's quad a0, b0, b1, a1, so face culling
        // treats them alike. With first 0 and k 1 they are (4, 2, 5) and (2, 3, 5).
        const unsigned short triangles[6] = {a1, a0, b1, a0, b0, b1};
        pieceIndices.insert(pieceIndices.end(), triangles, triangles + 6);
    }
}
}  // namespace

void drawRoundPieces(const RoundPart* pieces, int count) {
    // Both tables are needed here, even when the pieces are all edges or all corners.
    if (!edgeProfile || !cornerMesh) return;
    pieceVertices.clear();
    pieceIndices.clear();
    for (int i = 0; i < count; ++i) {
        const RoundPart& piece = pieces[i];
        const PiecePlace place(piece);
        // Indices count from the start of the whole batch, so each piece notes where its own
        // vertices begin.
        const size_t first = pieceVertices.size();
        if (!piece.corner) {
            for (int k = 0; k < 5; k++) {
                const float y = edgeProfile[2 * k], z = edgeProfile[2 * k + 1];
                const float normal[3] = {0.0f, y, z};
                const float start[3] = {0.0f, y, z}, along[3] = {-piece.length, y, z};
                // Start and far end are added in turn because stripTriangles expects pairs; 5
                // pairs make 4 quads, so 8 triangles.
                addVertex(place, start, normal, 0.0f);
                addVertex(place, along, normal, static_cast<float>(piece.texRepeat));
            }
            stripTriangles(first, 5);
            continue;
        }
        // The cap's fan around the pole, then three bands down the octant.
        const float pole[3] = {0.0f, 50.0f, 0.0f}, up[3] = {0.0f, 1.0f, 0.0f};
        addVertex(place, pole, up, 0.0f);
        for (int k = 0; k < 5; k++) addVertex(place, cornerMesh + 3 * k, cornerMesh + 3 * k, 0.0f);
        // The pole is at first and the rim at first + 1 to first + 5, which gives 4 triangles, the
        // first being (first, first + 1, first + 2).
        for (int k = 0; k + 1 < 5; ++k) {
            const unsigned short triangle[3] = {static_cast<unsigned short>(first),
                                                static_cast<unsigned short>(first + 1 + k),
                                                static_cast<unsigned short>(first + 2 + k)};
            pieceIndices.insert(pieceIndices.end(), triangle, triangle + 3);
        }
        for (int n = 0; n < 3; n++) {
            const float* band = cornerMesh + 15 + 30 * n;
            // Each band is a strip of its own, so its indices start at its own first vertex and
            // never join it to the band before.
            const size_t bandFirst = pieceVertices.size();
            for (int k = 0; k < 10; k++) addVertex(place, band + 3 * k, band + 3 * k, 0.0f);
            stripTriangles(bandFirst, 5);
        }
    }
    // Saves the caller's array pointers and enabled arrays; the pop after the draw call brings
    // them back.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The addresses are taken only now that all vertices are in, since a growing vector may move
    // its storage.
    glVertexPointer(3, GL_FLOAT, sizeof(PieceVertex), pieceVertices[0].position);
    glNormalPointer(GL_FLOAT, sizeof(PieceVertex), pieceVertices[0].normal);
    glTexCoordPointer(2, GL_FLOAT, sizeof(PieceVertex), pieceVertices[0].texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(pieceIndices.size()), GL_UNSIGNED_SHORT, pieceIndices.data());
    glPopClientAttrib();
}
