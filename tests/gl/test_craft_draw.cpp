// The craft from its follow camera: model, flames and stencil shadow on a
// block, drawn as the time attack draws its scene.
#include <gtest/gtest.h>

#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "singleplayer/timeattack_rules.h"
#include "support/gl_window.h"
#include "tests/support/craft_harness.h"
#include "tests/support/testdir.h"
#include "world/scenedraw.h"
#include "world/shadowpass.h"

using vt::CraftHarness;

namespace {
const int W = 1024, H = 768;

class CraftDraw : public DataDirTest {
protected:
    CraftHarness h;
    bool textures = false;
    void SetUp() override {
        DataDirTest::SetUp();
        vt::ensureGLWindow(W, H);
        settings[SetDetails] = 3;
        settings[SetSpeed] = 1;
        textures = loadTextures() == 0;
        ASSERT_TRUE(h.loadTestLevel("craft/kinds.slv"));
    }
    void TearDown() override {
        if (textures) releaseTextures();
        DataDirTest::TearDown();
    }

    void lookFromCamera() {
        applyCameraProjection(h.craft.camera, windowAspect());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const Camera& cam = h.craft.camera;
        const Vec3 at = cameraLookPoint(cam);
        gluLookAt(cam.eye.x, cam.eye.y, cam.eye.z, at.x, at.y, at.z, cam.up.x, cam.up.y, cam.up.z);
    }

    // The scene: the block, the craft, then the stencil shadows darkened.
    void drawScene(int slot, bool craftShadow = true) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        lookFromCamera();
        glColor4f(1, 1, 1, 1);
        const Block& b = h.block(slot);
        b.draw(false, b.z - h.craft.z);
        h.craft.draw();

        const ShadowDir down = {0.0f, -1.0f, 0.0f};
        beginShadowVolumes();
        b.drawShadow(&down);
        if (craftShadow) h.craft.drawShadow(&down);
        darkenShadowedPixels();
    }

    // The window pixel of a world point under the current camera.
    bool project(float x, float y, float z, int* px, int* py) {
        GLdouble model[16], proj[16], wx, wy, wz;
        GLint view[4];
        lookFromCamera();
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        if (!gluProject(x, y, z, model, proj, view, &wx, &wy, &wz)) return false;
        *px = static_cast<int>(wx);
        *py = static_cast<int>(wy);
        return *px >= 0 && *px < W && *py >= 0 && *py < H;
    }

    // The pixel's colour, averaged over a 5 x 5 square.
    void colourAt(int x, int y, float rgb[3]) {
        std::vector<unsigned char> p = vt::readPixels(x - 2, y - 2, 5, 5);
        rgb[0] = rgb[1] = rgb[2] = 0;
        for (size_t i = 0; i < p.size(); i += 3)
            for (int k = 0; k < 3; ++k) rgb[k] += p[i + k] / 255.0f / 25.0f;
    }
    float brightness(int x, int y) {
        float c[3];
        colourAt(x, y, c);
        return c[0] + c[1] + c[2];
    }
};
}  // namespace

TEST_F(CraftDraw, FollowCameraShowsFlamesAndTheShadowOnTheBlock) {
    struct Case {
        const char* name;
        int fSpeed;  // also the last step's forward move
    };
    const Case cases[] = {{"craft_flames_dim", 300}, {"craft_flames_bright", 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.restart();
        // In the middle of a jump over the plain block, moving forward.
        const Block& b = h.block(0);
        h.place(b.x - b.sizeX / 2, b.y + 700, 8500);  // mid-tile, off the seams
        h.craft.prevZ = h.craft.z - c.fSpeed;
        h.craft.f_speed = c.fSpeed;
        h.craft.v_speed = 40;
        h.craft.health = 100;
        timeAttackSetFieldOfView(h.craft, true, speedFieldOfView(c.fSpeed));
        drawScene(0);
        vt::screenshot(c.name);

        // The flames: red over the black behind the craft, between its
        // engines' rings and the tips.
        int fx, fy;
        ASSERT_TRUE(project(static_cast<float>(h.craft.x + 100), static_cast<float>(h.craft.y - 45),
                            static_cast<float>(h.craft.z - 260), &fx, &fy));
        float flame[3];
        colourAt(fx, fy, flame);
        EXPECT_GT(flame[0], 0.25f);
        EXPECT_GT(flame[0], flame[2] + 0.05f);
        if (c.fSpeed >= 500) {
            EXPECT_GT(flame[0], 0.9f);  // bright above 500
        }

        // The shadow under the craft on the block's top: the same pixel
        // drawn again without the craft's shadow is brighter.
        int sx, sy;
        ASSERT_TRUE(project(static_cast<float>(h.craft.x + 100), static_cast<float>(b.y), static_cast<float>(h.craft.z),
                            &sx, &sy));
        const float shadowed = brightness(sx, sy);
        drawScene(0, false);
        const float lit = brightness(sx, sy);
        EXPECT_GT(lit, 0.3f);
        EXPECT_LT(shadowed, lit * 0.8f);
        drawScene(0);

        // The marker faces +z with culling on: the follow camera behind the
        // craft does not see it.
        int mx, my;
        ASSERT_TRUE(project(static_cast<float>(h.craft.x), static_cast<float>(h.craft.y + 1100),
                            static_cast<float>(h.craft.z), &mx, &my));
        float marker[3];
        colourAt(mx, my, marker);
        EXPECT_LT(marker[0], 0.1f);
    }
}

TEST_F(CraftDraw, MarkerFacesTheCameraInFront) {
    const Block& b = h.block(0);
    h.place(b.x - b.sizeX / 2, b.y + 150, 8500);
    h.craft.side = 1;
    h.craft.health = 100;
    timeAttackSetFieldOfView(h.craft, true, 35.0f);
    // A camera in front of the craft, looking back at it along -z.
    h.craft.camera.eye = {h.craft.x, h.craft.y + 1800, h.craft.z + 6000};
    h.craft.camera.lookOffset = {0, 700, -1000};
    drawScene(0);
    vt::screenshot("craft_marker_front");
    int mx, my;
    ASSERT_TRUE(project(static_cast<float>(h.craft.x), static_cast<float>(h.craft.y + 1100),
                        static_cast<float>(h.craft.z), &mx, &my));
    float marker[3];
    colourAt(mx, my, marker);
    EXPECT_GT(marker[0], 0.9f);
    EXPECT_LT(marker[1], 0.1f);
}

TEST_F(CraftDraw, CraftAtRestOnTheBlock) {
    h.restart();
    h.placeOn(0, 8500);
    h.craft.health = 100;
    timeAttackSetFieldOfView(h.craft, true, 35.0f);
    drawScene(0);
    vt::screenshot("craft_at_rest");
    // The body hides the block under the craft; the flames are flat, so the
    // black behind the engines stays black... the body is there.
    int bx, by;
    ASSERT_TRUE(project(static_cast<float>(h.craft.x + 180), static_cast<float>(h.craft.y - 110),
                        static_cast<float>(h.craft.z), &bx, &by));
    int gx, gy;
    ASSERT_TRUE(project(static_cast<float>(h.craft.x + 1200), static_cast<float>(h.block(0).y),
                        static_cast<float>(h.craft.z), &gx, &gy));
    EXPECT_GT(std::abs(brightness(bx, by) - brightness(gx, gy)), 0.05f);
}
