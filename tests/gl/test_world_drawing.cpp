// Block drawing, rounded pieces, stencil shadows and markers, drawn for real.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gl.h"
#include "engine/settings.h"
#include "gl/world_scene.h"
#include "support/gl_window.h"
#include "world/level.h"
#include "world/markers.h"
#include "world/round.h"

namespace {
using namespace worldtest;

// ---------------------------------------------------------------------------
// Geometry through GL feedback: every polygon in object coordinates.

struct P {
    double x, y, z;
};
P sub(P a, P b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P cross(P a, P b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

const double Half = 2000;  // the orthographic box: -Half .. Half on every axis

// Draws with culling off into a feedback buffer and returns the triangles.
template <class Draw>
std::vector<std::vector<P>> capture(Draw draw) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-Half, Half, -Half, Half, -Half, Half);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    std::vector<GLfloat> buffer(400000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint n = glRenderMode(GL_RENDER);
    glEnable(GL_CULL_FACE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<std::vector<P>> polygons;
    EXPECT_GT(n, 0);
    for (GLint i = 0; i < n;) {
        GLfloat token = buffer[i++];
        if (token == GL_POLYGON_TOKEN) {
            int count = static_cast<int>(buffer[i++]);
            std::vector<P> poly;
            for (int k = 0; k < count; k++, i += 3) {
                double xw = buffer[i] - viewport[0], yw = buffer[i + 1] - viewport[1], zw = buffer[i + 2];
                poly.push_back(
                    {-Half + xw / viewport[2] * 2 * Half, -Half + yw / viewport[3] * 2 * Half, -Half * (2 * zw - 1)});
            }
            polygons.push_back(poly);
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 3;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 6;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
    }
    return polygons;
}

struct Solid {
    double volume = 0;
    int inward = 0;  // triangles facing the centre
    int triangles = 0;
    P lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
};

// Volume by the divergence theorem around centre, and the orientation of
// every triangle seen from centre (the shapes are convex).
Solid measure(const std::vector<std::vector<P>>& polygons, P centre) {
    Solid s;
    for (const auto& poly : polygons) {
        for (const P& p : poly) {
            s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y), std::min(s.lo.z, p.z)};
            s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y), std::max(s.hi.z, p.z)};
        }
        for (size_t k = 1; k + 1 < poly.size(); k++) {
            P a = sub(poly[0], centre), b = sub(poly[k], centre), c = sub(poly[k + 1], centre);
            P n = cross(sub(b, a), sub(c, a));
            double area2 = std::sqrt(dot(n, n));
            s.volume += dot(a, cross(b, c)) / 6;
            if (area2 < 20) continue;  // slivers
            s.triangles++;
            P mid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
            if (dot(n, mid) <= 0) s.inward++;
        }
    }
    return s;
}

double bevelledVolume(double sx, double sy, double sz) {
    double band = 50 * sx * sz + 2500 * (sx + sz) - 4.0 / 3.0 * 125000;
    return 2 * band + (sy - 100) * ((sx + 100) * (sz + 100) - 20000);
}

double roundedVolume(double sx, double sy, double sz) {
    // A core grown by a radius of 50; the quarter circles are 4-segment arcs.
    const double a = sx, b = sy - 100, c = sz, r = 50;
    const double quarter = 2 * r * r * std::sin(M_PI / 8);
    const double octant = M_PI / 6 * r * r * r * 0.95;
    return a * b * c + 2 * r * (a * b + b * c + c * a) + 4 * quarter * (a + b + c) + 8 * octant;
}

TEST_F(WorldDrawing, EveryLevelIsClosedAndWoundOutward) {
    struct Case {
        const char* name;
        int details;
        Vec3 size;
    } cases[] = {
        {"plain", 0, {600, 500, 600}},           {"bevelled", 1, {600, 500, 600}},
        {"rounded", 2, {600, 500, 600}},         {"plain long", 0, {1800, 300, 1500}},
        {"bevelled long", 1, {1800, 300, 1500}}, {"rounded long", 3, {1800, 300, 1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings[SetDetails] = c.details;
        // Placed so that the block-local frame is the world frame.
        Block block(Vec3{0, 0, 0}, c.size, 0, Vec3{2, 1, 2});
        auto polygons = capture([&] { block.draw(false, 0); });
        const double sx = c.size.x, sy = c.size.y, sz = c.size.z;
        Solid s = measure(polygons, P{-sx / 2, -sy / 2, sz / 2});
        EXPECT_EQ(s.inward, 0) << "of " << s.triangles;
        double want = c.details == 0   ? sx * sy * sz
                      : c.details == 1 ? bevelledVolume(sx, sy, sz)
                                       : roundedVolume(sx, sy, sz);
        EXPECT_NEAR(s.volume / want, 1.0, 0.01) << s.volume << " vs " << want;
        const double out = c.details == 0 ? 0 : 50;
        EXPECT_NEAR(s.lo.x, -sx - out, 3);
        EXPECT_NEAR(s.hi.x, out, 3);
        EXPECT_NEAR(s.lo.y, -sy, 3);
        EXPECT_NEAR(s.hi.y, 0, 3);
        EXPECT_NEAR(s.lo.z, -out, 3);
        EXPECT_NEAR(s.hi.z, sz + out, 3);
    }
}

TEST_F(WorldDrawing, MoversAreDrawnWhereTheyAre) {
    settings[SetDetails] = 0;
    Block block(Vec3{500, 200, -300}, Vec3{400, 300, 200}, 0, Vec3{1, 1, 1});
    block.endX = 900;
    block.endY = 1000;
    block.endZ = -300;
    block.movePeriod = 1;
    block.moveCounter = 25;  // half way
    Solid s = measure(capture([&] { block.draw(false, 0); }), P{500, 400, -200});
    EXPECT_NEAR(s.hi.x, 700, 3);
    EXPECT_NEAR(s.hi.y, 600, 3);
    EXPECT_NEAR(s.lo.z, -300, 3);
}

TEST_F(WorldDrawing, ShadowVolumeIsClosedAndWoundOutward) {
    Block block(Vec3{300, 200, -100}, Vec3{600, 500, 400}, 0, Vec3{1, 1, 1});
    // A short direction keeps the volume inside the capture box.
    const ShadowDir down{0.0f, -0.005f, 0.0f};
    Solid s = measure(capture([&] { block.drawShadowVolume(&down); }), P{0, -50, 100});
    EXPECT_EQ(s.inward, 0);
    EXPECT_NEAR(s.volume, 600.0 * 400.0 * 500.0, 600.0 * 400.0 * 5);
    EXPECT_NEAR(s.hi.y, 200, 3);
    EXPECT_NEAR(s.lo.y, -300, 3);
    EXPECT_NEAR(s.lo.x, -300, 3);
    EXPECT_NEAR(s.hi.z, 300, 3);
}

TEST_F(WorldDrawing, RoundPiecesMatchTheirTables) {
    ASSERT_NE(edgeProfile, nullptr);
    ASSERT_NE(cornerMesh, nullptr);
    EXPECT_FLOAT_EQ(edgeProfile[0], 0.0f);
    EXPECT_FLOAT_EQ(edgeProfile[1], -50.0f);
    EXPECT_NEAR(edgeProfile[8], 50.0f, 1e-4);
    EXPECT_NEAR(edgeProfile[9], 0.0f, 1e-4);
    for (int i = 0; i < 35; i++) {
        const float* v = cornerMesh + 3 * i;
        EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 50.0, 1e-3) << i;
        EXPECT_LE(v[0], 1e-4f);
        EXPECT_GE(v[1], -1e-4f);
        EXPECT_LE(v[2], 1e-4f);
    }
    // Vertex 4 of the pole ring lies toward -x, vertex 0 toward -z.
    EXPECT_NEAR(cornerMesh[2], -50 * std::sin(M_PI / 8), 1e-3);
    EXPECT_NEAR(cornerMesh[12], -50 * std::sin(M_PI / 8), 1e-3);
    // An edge piece: a quarter cylinder along -x covering +y, -z.
    Solid e = measure(capture([] { drawRoundEdge(0, 0, 0, Vec3{0, 0, 0}, 1, 300.0f); }), P{-150, 0, 0});
    EXPECT_NEAR(e.lo.x, -300, 3);
    EXPECT_NEAR(e.hi.y, 50, 3);
    EXPECT_NEAR(e.lo.z, -50, 3);
    EXPECT_EQ(e.inward, 0);
    Solid k = measure(capture([] { drawRoundCorner(0, 0, 0, Vec3{0, 0, 0}); }), P{0, 0, 0});
    EXPECT_NEAR(k.lo.x, -50, 3);
    EXPECT_NEAR(k.hi.y, 50, 3);
    EXPECT_NEAR(k.lo.z, -50, 3);
    EXPECT_EQ(k.inward, 0);
}

// ---------------------------------------------------------------------------
// Pixels.

// The window position of a world point (with the current matrices).
bool project(double x, double y, double z, int& wx, int& wy) {
    GLdouble model[16], proj[16], win[3];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    if (!gluProject(x, y, z, model, proj, view, &win[0], &win[1], &win[2])) return false;
    wx = static_cast<int>(win[0]);
    wy = static_cast<int>(win[1]);
    return wx >= 0 && wy >= 0 && wx < W && wy < H;
}

Rgb pixelAt(int x, int y) {
    std::vector<unsigned char> p = vt::readPixels(x, y, 1, 1);
    return {p[0], p[1], p[2]};
}

Rgb worldPixel(double x, double y, double z) {
    int wx = 0, wy = 0;
    EXPECT_TRUE(project(x, y, z, wx, wy)) << x << "," << y << "," << z;
    return pixelAt(wx, wy);
}

TEST_F(WorldDrawing, StencilShadowDarkensOnlyTheFloorBeneathTheBlock) {
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    ASSERT_GE(stencilBits, 1);
    LevelObject slots[2];
    slots[0].block = new Block(Vec3{3000, 0, -3000}, Vec3{6000, 500, 6000}, 0, Vec3{1, 1, 1});  // the floor
    slots[1].block = new Block(Vec3{500, 2000, -500}, Vec3{1000, 500, 1000}, 0, Vec3{1, 1, 1});
    LevelView level(slots, 2);
    settings[SetDetails] = 0;
    struct View {
        const char* name;
        double ex, ey, ez, tx, ty, tz, ux, uy, uz;
        std::vector<P> dark, lit;
    } views[] = {
        {"oblique",
         0,
         8000,
         -6000,
         0,
         0,
         0,
         0,
         1,
         0,
         {{0, 0, 0}, {-300, 0, -300}, {400, 0, 400}, {450, 0, -450}},
         {{0, 0, 1500}, {2000, 0, 0}, {-2000, 0, -2000}, {0, 0, -1500}, {0, 2000, 0}, {700, 0, 0}, {-700, 0, 300}}},
        {"steep",
         0,
         14000,
         -4500,
         0,
         0,
         0,
         0,
         1,
         0,
         {{0, 0, -400}, {300, 0, -350}},
         {{0, 0, 1500}, {1500, 0, 0}, {0, 2000, 0}, {-700, 0, 0}, {0, 500, -2500}}},
        // Under the block, looking straight down: the rays leave the volume
        // through its far cap.
        {"inside_down", 0, 1000, 0, 0, 0, 0, 0, 0, 1, {{0, 0, 0}, {100, 0, 100}}, {}},
        {"inside_forward",
         0,
         1000,
         -200,
         0,
         0,
         800,
         0,
         1,
         0,
         {{0, 0, 300}, {200, 0, 450}},
         {{0, 0, 1500}, {400, 0, 1300}}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        lookAt(v.ex, v.ey, v.ez, v.tx, v.ty, v.tz, v.ux, v.uy, v.uz);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        for (int i = 0; i < 2; i++) slots[i].block->draw(false, 0);
        shadowPass(level);
        vt::screenshot(std::string("world_shadow_") + v.name);
        for (const P& p : v.dark) {
            Rgb c = worldPixel(p.x, p.y, p.z);
            EXPECT_LT(c.r, 200) << "should be shadowed: " << p.x << "," << p.y << "," << p.z;
        }
        for (const P& p : v.lit) {
            Rgb c = worldPixel(p.x, p.y, p.z);
            EXPECT_GT(c.r, 240) << "should be lit: " << p.x << "," << p.y << "," << p.z;
        }
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

// Looks at a block's top and one side from the front, unlit.
void frontView() {
    lookAt(-300, 1500, -2500, -300, -250, 300);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(WorldDrawing, ChangedBlockShowsItsChangedKindsTexturesAndFrames) {
    settings[SetDetails] = 0;
    // A goal block (own textures 26/26), switched to Speed: sides 8, top 1.
    Block block(Vec3{0, 0, 0}, Vec3{600, 500, 600}, BlockKind::Goal, Vec3{1, 1, 1});
    struct Case {
        int changeTimer, tick;
        Rgb top, side;
        int boundTop;
    } cases[] = {
        {99999999, 0, frameColours[0], fixtureColour(8), 1},  {99999999, 9, frameColours[0], fixtureColour(8), 1},
        {99999999, 35, frameColours[3], fixtureColour(8), 1}, {99999999, 40, frameColours[0], fixtureColour(8), 1},
        {99999999, 17, frameColours[1], fixtureColour(8), 1}, {0, 35, fixtureColour(26), fixtureColour(26), 26},
    };
    block.changedType = BlockKind::Speed;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "changeTimer " << c.changeTimer << " tick " << c.tick);
        block.changeTimer = c.changeTimer;
        animationTick = c.tick;
        frontView();
        glColor4f(1, 1, 1, 1);
        // With neither of its textures bound before, the block binds its
        // top last.
        glBindTexture(GL_TEXTURE_2D, 0);
        block.draw(false, 0);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), textureName(c.boundTop, c.tick));
        // Inside the stripe-free part of a tile: the plain colour at 100%.
        Rgb top = worldPixel(-150, 0, 300);
        Rgb side = worldPixel(-150, -250, 0);
        EXPECT_TRUE(near(top, c.top, 12)) << top.r << "," << top.g << "," << top.b;
        EXPECT_TRUE(near(side, c.side, 12)) << side.r << "," << side.g << "," << side.b;
    }
    vt::screenshot("world_changed_block");
}

TEST_F(WorldDrawing, HurtPulseTintsTheTopOnlyAndRestoresTheColour) {
    Block block(Vec3{0, 0, 0}, Vec3{600, 500, 600}, BlockKind::Hurt, Vec3{1, 1, 1});
    struct Case {
        float phase;
        bool simple;
        Rgb top;
    } cases[] = {
        {1.0f, false, {255, 115, 115}}, {0.0f, false, {128, 204, 51}},  // no pulse: the caller's colour
        {2.0f, false, {255, 255, 255}},                                 // 1.45 is limited to 1
        {0.5f, false, {255, 242, 242}}, {1.0f, true, {128, 204, 51}},   // a simple draw never tints
    };
    for (int details : {0, 2}) {
        settings[SetDetails] = details;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "phase " << c.phase << " simple " << c.simple << " details " << details);
            block.pulsePhase = c.phase;
            frontView();
            glDisable(GL_TEXTURE_2D);
            glColor4f(0.5f, 0.8f, 0.2f, 0.7f);
            block.draw(c.simple, 0);
            GLfloat colour[4];
            glGetFloatv(GL_CURRENT_COLOR, colour);
            EXPECT_FLOAT_EQ(colour[0], 0.5f);
            EXPECT_FLOAT_EQ(colour[1], 0.8f);
            EXPECT_FLOAT_EQ(colour[2], 0.2f);
            EXPECT_FLOAT_EQ(colour[3], 0.7f);
            Rgb top = worldPixel(-300, 0, 300);
            Rgb side = worldPixel(-300, -300, -20);
            EXPECT_TRUE(near(top, c.top, 10)) << top.r << "," << top.g << "," << top.b;
            EXPECT_TRUE(near(side, Rgb{128, 204, 51}, 10)) << side.r << "," << side.g << "," << side.b;
        }
    }
}

TEST_F(WorldDrawing, HurtPulseTintIsOpaque) {
    // The tint is the colour (1, m, m), whatever alpha the caller set: seen
    // through a blend that scales by the source alpha.
    Block block(Vec3{0, 0, 0}, Vec3{600, 500, 600}, BlockKind::Hurt, Vec3{1, 1, 1});
    block.pulsePhase = 1.0f;
    frontView();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    glColor4f(0.5f, 0.8f, 0.2f, 0.5f);
    block.draw(false, 0);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_BLEND);
    Rgb top = worldPixel(-300, 0, 300);
    Rgb side = worldPixel(-300, -300, -20);
    EXPECT_TRUE(near(top, Rgb{255, 115, 115}, 10)) << top.r << "," << top.g << "," << top.b;
    EXPECT_TRUE(near(side, Rgb{64, 102, 26}, 10)) << side.r << "," << side.g << "," << side.b;
}

class WorldViewer : public WorldDrawing {};

// The test level from the start at every Details value, with its shadows:
// the rounding reaches 25000 ahead and the bevels beyond it, Details 3 draws
// the blocks as Details 2 does, and above the level the sky stays the
// background, darkened by no shadow.
TEST_F(WorldViewer, TestLevelAtEveryDetailsValue) {
    TestLevel level;
    ASSERT_TRUE(level.read);
    level.liven();
    beginLevelFrame();
    const Rgb sky = pixelAt(0, 0);
    const Vec3 start{0, 150, -3000}, eye{start.x, start.y + 1600, start.z - 2600};
    std::vector<unsigned char> pictures[4];
    for (int details = 0; details <= 3; details++) {
        settings[SetDetails] = details;
        drawLevel(level.view(), start, eye, true);
        vt::screenshot("world_view_details" + std::to_string(details));
        pictures[details] = vt::readPixels(0, 0, W, H);
    }
    // The highest window row of the blocks within reach ahead, as far out as
    // any level draws them (50 beyond their box), where they stand now.
    auto topRow = [&](int reach) {
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        int top = -1;
        for (int i = 0; i < level.count; i++) {
            const Block& b = *level.slots[i].block;
            if (b.z - start.z > reach) continue;
            const Vec3 p = moverPosition(b);
            for (int corner = 0; corner < 8; corner++) {
                GLdouble wx, wy, wz;
                gluProject(p.x + 50 - (corner & 1) * (b.sizeX + 100), p.y + 50 - (corner >> 1 & 1) * (b.sizeY + 100),
                           p.z - 50 + (corner >> 2) * (b.sizeZ + 100), model, projection, viewport, &wx, &wy, &wz);
                if (wz > 0 && wz < 1) top = std::max(top, static_cast<int>(wy) + 1);  // ahead of the eye
            }
        }
        return top;
    };
    const int nearTop = topRow(25000), levelTop = topRow(INT_MAX);
    ASSERT_LT(nearTop, levelTop);
    ASSERT_LT(levelTop, H - 50) << "no sky in view";
    // The pixels in which two pictures differ, from a row up.
    auto differing = [&](int a, int b, int fromRow) {
        int n = 0;
        for (size_t k = static_cast<size_t>(std::max(fromRow, 0)) * W * 3; k < pictures[a].size(); k += 3)
            n += std::memcmp(&pictures[a][k], &pictures[b][k], 3) != 0;
        return n;
    };
    EXPECT_GT(differing(0, 1, nearTop), 100) << "bevels beyond 25000 ahead";
    EXPECT_GT(differing(1, 2, 0), 1000) << "rounding within 25000 ahead";
    EXPECT_EQ(differing(1, 2, nearTop), 0) << "rounding beyond 25000 ahead";
    EXPECT_EQ(differing(2, 3, 0), 0);
    for (int details = 0; details <= 3; details++) {
        int darkened = 0;
        for (size_t k = static_cast<size_t>(levelTop) * W * 3; k < pictures[details].size(); k += 3) {
            const unsigned char* c = &pictures[details][k];
            darkened += c[0] != sky.r || c[1] != sky.g || c[2] != sky.b;
        }
        EXPECT_EQ(darkened, 0) << "sky pixels changed at Details " << details;
    }
}

// Front faces in white, then back faces in red behind them: red pixels show
// a hole in the surface or a face wound the wrong way round.
TEST_F(WorldDrawing, NoHolesAndNoInvertedFacesFromAnySide) {
    const double views[][3] = {{-300, 1400, -1800}, {1500, 800, 300},  {-300, 300, 2600}, {-2100, -600, 300},
                               {-300, -1800, -900}, {900, 1200, 1800}, {-300, 2500, 320}, {-1700, 40, -1500},
                               {600, -1, 300},      {-300, -1, -1700}};
    for (int details = 0; details <= 2; details++) {
        settings[SetDetails] = details;
        Block block(Vec3{0, 0, 0}, Vec3{600, 500, 600}, 0, Vec3{1, 1, 1});
        int n = 0;
        for (const auto& v : views) {
            n++;
            SCOPED_TRACE(testing::Message() << "details " << details << " eye " << v[0] << "," << v[1] << "," << v[2]);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            lookAt(v[0], v[1], v[2], -300, -250, 300);
            glDisable(GL_LIGHTING);
            glDisable(GL_TEXTURE_2D);
            glColor4f(1, 1, 1, 1);
            block.draw(false, 0);
            glCullFace(GL_FRONT);
            glColor4f(1, 0, 0, 1);
            block.draw(false, 0);
            glCullFace(GL_BACK);
            std::vector<unsigned char> p = vt::readPixels(0, 0, W, H);
            auto at = [&](int x, int y) { return &p[(static_cast<size_t>(y) * W + x) * 3]; };
            auto isRed = [](const unsigned char* c) { return c[0] > 200 && c[1] < 60; };
            auto isBackground = [](const unsigned char* c) { return c[0] < 60 && c[1] < 60; };
            int red = 0, white = 0;
            for (int y = 1; y + 1 < H; y++)
                for (int x = 1; x + 1 < W; x++) {
                    const unsigned char* c = at(x, y);
                    if (c[0] > 200 && c[1] > 200) white++;
                    if (!isRed(c)) continue;
                    // A red pixel on the outline is a rasterisation seam of
                    // the silhouette; inside the outline it is a hole.
                    bool outline = false;
                    for (int dy = -1; dy <= 1; dy++)
                        for (int dx = -1; dx <= 1; dx++) outline = outline || isBackground(at(x + dx, y + dy));
                    if (!outline) red++;
                }
            EXPECT_GT(white, 1000);
            EXPECT_EQ(red, 0);
            if (red > 0) vt::screenshot("world_holes_details" + std::to_string(details) + "_" + std::to_string(n));
        }
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

// The three levels of detail of one block close up, from above in front and
// from below behind: side by side in the pictures (plain more than 50000
// ahead, bevelled from 25001 to 50000, rounded nearer), and each alone in one
// place for the checks. The bevelled sides stand 50 out of the plain box, and
// its edges are chords of the rounded box's arcs: each level covers all that
// the one before covers, and more. The top and the bottom stay the nominal
// rectangle at every level.
TEST_F(WorldViewer, DetailLevelsCloseUp) {
    settings[SetDetails] = 2;
    const int distances[3] = {60000, 30000, 0};
    const char* const levels[3] = {"plain", "bevelled", "rounded"};
    struct View {
        const char* shot;
        double ex, ey, ez;
        double faceY;  // the nominal face in view: the top, or the bottom
    } views[] = {{"world_lod_closeup", -200, 900, -1600, 0}, {"world_lod_closeup_below", -200, -1400, 2400, -500}};
    for (const View& v : views) {
        SCOPED_TRACE(v.shot);
        auto begin = [&v] {
            glClearColor(0.05f, 0.05f, 0.15f, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            lookAt(v.ex, v.ey, v.ez, -200, -200, 300);
            glEnable(GL_LIGHTING);
            glEnable(GL_TEXTURE_2D);
            glColor4f(1, 1, 1, 1);
        };
        begin();
        for (int i = 0; i < 3; i++) {
            Block b(Vec3{1000 - 800 * i, 0, 0}, Vec3{600, 500, 600}, i * 3, Vec3{1, 1, 1});
            b.draw(false, distances[i]);
        }
        vt::screenshot(v.shot);

        // Each level where the middle block stands: the whole picture, and
        // the inner part of the nominal face in view (50 in from its edges).
        std::vector<unsigned char> alone[3];
        std::vector<Rgb> face[3];
        for (int i = 0; i < 3; i++) {
            begin();
            Block b(Vec3{200, 0, 0}, Vec3{600, 500, 600}, 0, Vec3{1, 1, 1});
            b.draw(false, distances[i]);
            alone[i] = vt::readPixels(0, 0, W, H);
            for (int x = 150; x >= -350; x -= 50)
                for (int z = 50; z <= 550; z += 50) face[i].push_back(worldPixel(x, v.faceY, z));
        }
        // The window's corner shows the background in every view.
        auto covers = [](const std::vector<unsigned char>& p, size_t k) {
            return p[3 * k] != p[0] || p[3 * k + 1] != p[1] || p[3 * k + 2] != p[2];
        };
        for (int i = 1; i < 3; i++) {
            SCOPED_TRACE(levels[i]);
            int before = 0, lost = 0, gained = 0;
            for (size_t k = 0; k < static_cast<size_t>(W) * H; k++) {
                const bool was = covers(alone[i - 1], k), is = covers(alone[i], k);
                before += was;
                lost += was && !is;
                gained += is && !was;
            }
            // A few pixels where two outlines meet may round either way.
            EXPECT_LE(lost, 10) << "pixels of the " << levels[i - 1] << " block left uncovered";
            // The sides 50 out add about a tenth, the arcs over the chords
            // about a twentieth.
            EXPECT_GT(gained, before * (i == 1 ? 5 : 2) / 100) << "of " << before << " covered before";
            for (size_t n = 0; n < face[0].size(); n++) {
                const Rgb a = face[0][n], b = face[i][n];
                EXPECT_TRUE(near(a, b, 0)) << "face point " << n << ": " << a.r << "," << a.g << "," << a.b << " vs "
                                           << b.r << "," << b.g << "," << b.b;
            }
        }
    }
    glClearColor(0, 0, 0, 0);
}

TEST_F(WorldViewer, PaddleAndStars) {
    settings[SetDetails] = 2;
    Block floor(Vec3{3000, 0, 0}, Vec3{6000, 500, 4000}, 0, Vec3{6, 1, 4});
    glClearColor(0.05f, 0.05f, 0.15f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lookAt(0, 1500, -2500, 0, 300, 2000);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    floor.draw(false, 0);
    drawPaddle(900, 0, 1000);
    glEnable(GL_BLEND);
    drawStar(0, Vec3{-1500, 0, 1500}, 1.0f, 0.8f, 0.0f);
    drawStar(90, Vec3{-2500, 0, 2500}, 0.0f, 1.0f, 0.0f);  // turned to face +x: seen edge-on
    glDisable(GL_BLEND);
    vt::screenshot("world_paddle_and_stars");
    // The paddle's bar adds blue 250 in front of its point, 0..100 above y.
    Rgb bar = worldPixel(900, 50, 750);
    EXPECT_GT(bar.b, bar.r + 40) << bar.r << "," << bar.g << "," << bar.b;
    // The star adds its colour 80..500 above its position; a star turned by
    // 90 degrees shows only its edge from the front.
    Rgb star = worldPixel(-1500, 300, 1500);
    EXPECT_GT(star.r, 200);
    EXPECT_GT(star.r, star.b + 60);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLdouble model[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    lookAt(0, 1500, -2500, 0, 300, 2000);
    GLdouble fresh[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, fresh);
    for (int i = 0; i < 16; i++) EXPECT_NEAR(model[i], fresh[i], 1e-3) << "the transform is restored";
    glClearColor(0, 0, 0, 0);
}

TEST_F(WorldViewer, GateOpensAsTheCraftComesNear) {
    settings[SetDetails] = 2;
    Block floor(Vec3{1500, 0, 0}, Vec3{3000, 500, 6000}, 0, Vec3{3, 1, 6});
    for (int ahead : {4000, 2000, 0}) {
        const int craftZ = 4000 - ahead;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        lookAt(0, 1800, craftZ - 3000, 0, 600, craftZ + 1000);
        glEnable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        floor.draw(false, 0);
        drawGate(1500, -1500, 0, 4000, craftZ);
        // Closed, the left door covers this point of the gap; open, it does not.
        Rgb p = worldPixel(500, 250, 4000);
        vt::screenshot("world_gate_" + std::to_string(ahead));
        if (ahead == 4000) {
            EXPECT_GT(p.b, p.r + 60) << "closed door: " << p.r << "," << p.g << "," << p.b;
        }
        if (ahead == 0) {
            EXPECT_LT(std::abs(p.b - p.r), 40) << "open gate: " << p.r << "," << p.g << "," << p.b;
        }
    }
}

}  // namespace
