// Block drawing, rounded pieces, stencil shadows and markers, drawn for real.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "support/gl_window.h"
#include "support/testdir.h"
#include "world/level.h"
#include "world/markers.h"
#include "world/round.h"
#include "world/shadowpass.h"

namespace {

const int W = 1024, H = 768;

struct Rgb {
    int r, g, b;
};

// The fixture style: one plain colour per texture with a dark border and a
// diagonal stripe, so tiles and orientation show. Entry 1 is an animation
// of four frames of different colours.
Rgb fixtureColour(int index) {
    switch (index) {
    case 0: return {200, 200, 200};
    case 2: return {220, 40, 40};
    case 3: return {230, 230, 0};
    case 4: return {0, 220, 220};
    case 5: return {255, 255, 255};
    case 6: return {150, 180, 255};
    case 8: return {110, 100, 90};
    case 15: return {255, 140, 0};
    case 20: return {255, 105, 180};
    case 21: return {140, 60, 220};
    case 26: return {255, 215, 0};
    case 33: return {60, 60, 255};
    case 37: return {120, 0, 0};
    default: return {128, 128, 128};
    }
}
const Rgb frameColours[4] = {{0, 255, 0}, {0, 255, 128}, {128, 255, 0}, {0, 128, 0}};

void writeImage(const std::string& path, Rgb c) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    ASSERT_NE(s, nullptr);
    Uint32* p = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            bool stripe = std::abs(x - y) < 2;
            int f = edge ? 2 : stripe ? 3 : 4;  // in quarters
            Uint32 r = c.r * f / 4, g = c.g * f / 4, b = c.b * f / 4;
            p[y * (s->pitch / 4) + x] = (r << 16) | (g << 8) | b;
        }
    // The loader looks at the content, not the extension.
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

void makeFixtureStyle() {
    mkdir("gfx", 0755);
    mkdir("gfx/test", 0755);
    for (int i = 0; i < TextureCount; i++) {
        std::string folder = textureIsStyle[i] ? "gfx/test/" : "gfx/";
        if (i == 1) {
            for (int f = 0; f < 4; f++) writeImage(folder + "tex10" + std::to_string(f) + ".png", frameColours[f]);
            continue;
        }
        writeImage(folder + textureNames[i] + ".png", fixtureColour(i));
    }
}

class WorldDrawing : public EmptyDirTest {
protected:
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::ensureGLWindow(W, H);
        settings[SetStyle] = 0;
        settings[SetMipmaps] = 0;
        settings[SetAnimSpeed] = 10;
        settings[SetDetails] = 2;
        makeFixtureStyle();
        ASSERT_EQ(loadTextures(), 0);
        ASSERT_EQ(textureFrames[1], 4);
        buildRoundGeometry();
        animationTick = 0;
    }
    void TearDown() override {
        releaseTextures();
        freeRoundGeometry();
        glDisable(GL_STENCIL_TEST);
        glColor4f(1, 1, 1, 1);
        EmptyDirTest::TearDown();
    }
};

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

void lookAt(double ex, double ey, double ez, double tx, double ty, double tz, double ux = 0, double uy = 1,
            double uz = 0) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, double(W) / H, 150.5, 120000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(ex, ey, ez, tx, ty, tz, ux, uy, uz);
}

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

// The shadow pass and the darkening quad as the game modes run them.
void shadowPass(const LevelView& level) {
    beginShadowVolumes();
    const ShadowDir down{0.0f, -1.0f, 0.0f};
    for (int i = 0; i < level.count(); i++) level[i].block->drawShadow(&down);
    darkenShadowedPixels();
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

// ---------------------------------------------------------------------------
// The test level, as a player sees it.

void drawMarkers(const LevelView& level, int craftZ, int tick) {
    for (int i = 0; i < level.count(); i++) {
        const Block& b = *level[i].block;
        if (b.endX == 0) continue;
        if (BlockFlag::has(b.flags, BlockFlag::Checkpoint)) drawGate(b.x, b.x - b.sizeX, b.y, b.endY, craftZ);
        if (BlockFlag::has(b.flags, BlockFlag::Launcher)) drawPaddle(b.endX, b.y, b.endY);
        if (BlockFlag::has(b.flags, BlockFlag::PowerupItem | BlockFlag::BonusTrigger)) {
            glEnable(GL_BLEND);
            drawStar(tick % 360, Vec3{b.endX, b.y, b.endY}, 1.0f, 0.8f, 0.0f);
            glDisable(GL_BLEND);
        }
    }
}

void drawLevel(const LevelView& level, Vec3 craft, Vec3 eye, bool shadows) {
    glClearColor(0.05f, 0.05f, 0.15f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    lookAt(eye.x, eye.y, eye.z, craft.x, craft.y + 700, craft.z + 1000);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    for (int i = level.count() - 1; i >= 0; i--) {
        const Block& b = *level[i].block;
        if (b.z + b.sizeZ + 4999 < craft.z && b.endX == 0) continue;
        b.draw(false, b.z - craft.z);
    }
    drawMarkers(level, craft.z, 45);
    if (shadows) shadowPass(level);
    glClearColor(0, 0, 0, 0);
}

class WorldViewer : public WorldDrawing {};

TEST_F(WorldViewer, TestLevelAtEveryDetailsValue) {
    LevelObject* slots = nullptr;
    int count = 0;
    ASSERT_EQ(readLevelFile(VANTREL_SOURCE_DIR "/tests/levels/world_test.slv", &slots, &count, nullptr), LevelReadOk);
    LevelView level(slots, count);
    // Some life in the level: movers part way, a change switched on, a pulse.
    for (int i = 0; i < count; i++) {
        Block& b = *slots[i].block;
        if (b.movePeriod) b.moveCounter = 30;
        if (slots[i].kind == BlockKind::Hurt) b.pulsePhase = 1.0f;
        if (BlockFlag::has(b.flags, BlockFlag::ChangeType) && BlockFlag::changeTarget(b.flags) == 7) {
            b.changeTimer = 99999999;
            b.changedType = 8;
        }
    }
    animationTick = 20;
    const Vec3 start{0, 150, -3000};
    for (int details = 0; details <= 3; details++) {
        settings[SetDetails] = details;
        drawLevel(level, start, Vec3{start.x, start.y + 1600, start.z - 2600}, true);
        vt::screenshot("world_view_details" + std::to_string(details));
        // The sky stays clear: nothing is darkened above the horizon.
        Rgb sky = pixelAt(W / 2, H - 5);
        EXPECT_LT(sky.r + sky.g + sky.b, 120);
    }
    settings[SetDetails] = 2;
    // Closer views: the movers and markers, and a look down on the shadows.
    const Vec3 mid{0, 150, 15500};
    drawLevel(level, mid, Vec3{mid.x, mid.y + 1600, mid.z - 2600}, true);
    vt::screenshot("world_view_markers");
    drawLevel(level, Vec3{0, 150, 6000}, Vec3{9000, 9000, -3000}, true);
    vt::screenshot("world_view_from_side");
    const Vec3 chains{0, 150, 24000};
    drawLevel(level, chains, Vec3{chains.x, chains.y + 1600, chains.z - 2600}, true);
    vt::screenshot("world_view_chains");
    const Vec3 bridge{0, 150, 29500};
    drawLevel(level, bridge, Vec3{bridge.x, bridge.y + 1600, bridge.z - 2600}, true);
    vt::screenshot("world_view_shadow");
    freeLevel(slots, count);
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

// The same level with the game's own textures, when the content is there.
class WorldViewerGameTextures : public DataDirTest {};

TEST_F(WorldViewerGameTextures, TestLevelAtEveryDetailsValue) {
    struct stat info;
    if (stat("gfx", &info) != 0) GTEST_SKIP() << "no gfx/ in data/";
    vt::ensureGLWindow(W, H);
    settings[SetStyle] = 0;
    settings[SetMipmaps] = 1;
    settings[SetAnimSpeed] = 10;
    ASSERT_EQ(loadTextures(), 0);
    buildRoundGeometry();
    LevelObject* slots = nullptr;
    int count = 0;
    ASSERT_EQ(readLevelFile(VANTREL_SOURCE_DIR "/tests/levels/world_test.slv", &slots, &count, nullptr), LevelReadOk);
    LevelView level(slots, count);
    animationTick = 20;
    for (int details = 0; details <= 3; details++) {
        settings[SetDetails] = details;
        const Vec3 start{0, 150, -3000};
        drawLevel(level, start, Vec3{start.x, start.y + 1600, start.z - 2600}, true);
        vt::screenshot("world_game_textures_details" + std::to_string(details));
    }
    const Vec3 bridge{0, 150, 15500};
    drawLevel(level, bridge, Vec3{bridge.x, bridge.y + 1600, bridge.z - 2600}, true);
    vt::screenshot("world_game_textures_markers");
    freeLevel(slots, count);
    releaseTextures();
    freeRoundGeometry();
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
