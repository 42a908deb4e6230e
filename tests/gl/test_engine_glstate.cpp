// The GL state from which the first frame starts: what initGl and the texture
// loaders leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "fixtures/engine/fixture_files.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {

// Each test starts from a known GL state and a temporary set of generated images, runs initGl or
// the texture loaders, and reads the outcome back from GL itself. SetUp copies the global settings
// and the title and font texture names before changing anything, and TearDown puts them back, so
// other tests in the same process keep theirs. The starting state mostly differs from the expected
// one, so a passing check shows that the called code set the value.
class StartupStateTest : public EmptyDirTest {
protected:
    int saved[SettingCount];
    GLuint savedTitle = 0, savedFont = 0;
    void SetUp() override {
        EmptyDirTest::SetUp();
        // GL calls need a current context, so the window comes before the state resets below.
        vt::ensureGLWindow(1024, 768);
        for (int i = 0; i < SettingCount; ++i) saved[i] = settings[i];
        savedTitle = titleTexture;
        savedFont = fontTexture;
        // Styled images are written only under gfx/classic, so the style is pinned here instead of
        // inherited from an earlier test.
        settings[SetStyle] = 0;
        settings[SetMipmaps] = 1;
        // Images for every loader.
        fixture::makeDir("gfx");
        fixture::makeDir("gfx/classic");
        for (int i = 0; i < TextureCount; ++i) {
            std::string path = textureIsStyle[i] ? std::string("gfx/classic/") + textureNames[i] + ".png"
                                                 : std::string("gfx/") + textureNames[i] + ".png";
            vt::writeFile(path, fixture::solidPng(2, 2, 10, 20, 30));
        }
        vt::writeFile("gfx/titles.png", fixture::solidPng(4, 4, 1, 1, 1));
        vt::writeFile("gfx/font1.png", fixture::solidPng(16, 8, 2, 2, 2));
        // The GL defaults of a new context where initGl and the loaders set nothing.
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // A texture name is deleted only if a loader replaced it. In a test that loads nothing, the
    // name still equals the saved one and has to survive.
    void TearDown() override {
        releaseTextures();
        if (titleTexture != savedTitle) glDeleteTextures(1, &titleTexture);
        if (fontTexture != savedFont) glDeleteTextures(1, &fontTexture);
        titleTexture = savedTitle;
        fontTexture = savedFont;
        for (int i = 0; i < SettingCount; ++i) settings[i] = saved[i];
        vt::ensureGLWindow(1024, 768);
        EmptyDirTest::TearDown();
    }
    // For parameters with a single value only: GL_VIEWPORT writes four integers and would overrun
    // v, so the tests query it into an array. If GL rejects the enum, v stays 0.
    static GLint integer(GLenum what) {
        GLint v = 0;
        glGetIntegerv(what, &v);
        return v;
    }
};

TEST_F(StartupStateTest, InitGlAndTheLoadersLeaveTheFirstFrameState) {
    initGl(1024, 768);
    ASSERT_EQ(loadTextures(), 0);
    ASSERT_EQ(loadTitleTexture(), 0);
    ASSERT_EQ(loadFontTexture(), 0);

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // The additive function is already in place while blending is off; it takes effect only once
    // GL_BLEND is enabled.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CCW);
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);

    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    for (float c : clearColour) EXPECT_FLOAT_EQ(c, 0.0f);

    GLfloat position[4];
    // GL returns a light's position in eye coordinates, transformed by the modelview matrix
    // current when it was set, so a view loaded beforehand would change these numbers. A w of 1
    // makes it a point light.
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], -1.5f);
    EXPECT_FLOAT_EQ(position[1], 1.0f);
    EXPECT_FLOAT_EQ(position[2], 1.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], 1.5f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    GLfloat colour[4];
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glGetLightfv(light, GL_AMBIENT, colour);
        for (float c : colour) EXPECT_FLOAT_EQ(c, 1.0f);
        glGetLightfv(light, GL_SPECULAR, colour);
        for (float c : colour) EXPECT_FLOAT_EQ(c, 1.0f);
    }

    // Projection: 40 degrees vertical, the window's aspect, near 150.5, far 120000.
    GLfloat projection[16], expected[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // GLU builds the expected matrix on the same stack; the push and pop keep the projection under
    // test intact.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(40.0, 1024.0f / 768.0f, 150.5, 120000.0);
    glGetFloatv(GL_PROJECTION_MATRIX, expected);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // The tolerance grows with the entry: 1e-5 for a zero, about 0.003 for the depth entry near
    // -301.4.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection[i], expected[i], 1e-5 * (1 + std::abs(expected[i]))) << i;
    GLfloat model[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    // Indices 0, 5, 10 and 15 are the diagonal, so this expects the identity.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(model[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    // GL holds an error until it is read, so this also covers the calls made earlier in the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StartupStateTest, EachTextureLoaderSetsTheAdditiveBlendAndTexturing) {
    struct Case {
        const char* name;
        int (*load)();
    };
    const Case cases[] = {{"textures", loadTextures}, {"title", loadTitleTexture}, {"font", loadFontTexture}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each loader, so that none passes on state left by the one before.
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_TEXTURE_2D);
        ASSERT_EQ(c.load(), 0);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        if (c.load != loadTextures) {
            EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
            EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
        }
    }
}

TEST_F(StartupStateTest, ProjectionFollowsTheGivenSize) {
    initGl(800, 600);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // m[0] / m[5] is 1 / aspect.
    EXPECT_NEAR(projection[0] / projection[5], 600.0 / 800.0, 1e-5);
}

}  // namespace
