// Text drawn from the bitmap font: glyph size and advance, the cell each
// character shows, additive colour, the glow pass, and the state left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gamestate.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "fixtures/engine/fixture_files.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {

// A 256 x 128 font whose cell (column, row) is filled with the colour
// (16 x column + 8, 32 x row + 16, 200).
std::string cellFont() {
    // Pixels go in as four bytes each, RGBA, left to right and then row by row. Every cell has
    // non-zero bytes, even cell (0, 0) with (8, 16, 200), so any glyph shows up against black.
    std::string rows;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            int column = x / 16, row = y / 16;
            rows.push_back(static_cast<char>(16 * column + 8));
            rows.push_back(static_cast<char>(32 * row + 16));
            rows.push_back(static_cast<char>(200));
            rows.push_back(static_cast<char>(255));
        }
    return fixture::pngBytes(256, 128, fixture::RGBA, 8, rows);
}

struct Box {
    // The edges start inverted, so the first pixel found sets all four. They are inclusive, hence
    // the + 1 in the sizes. If nothing was lit, right stays -1 and width() is negative.
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

class TextTest : public EmptyDirTest {
protected:
    GLuint savedFont = 0;
    int savedWidth = 0, savedHeight = 0;
    void SetUp() override {
        EmptyDirTest::SetUp();
        // The window comes before the GL calls below, which need a current context.
        vt::ensureGLWindow(1024, 768);
        savedWidth = settings[SetWidth];
        savedHeight = settings[SetHeight];
        // Taken before loadFontTexture() below, so that TearDown can tell the test's font from the
        // one that was there before.
        savedFont = fontTexture;
        fixture::makeDir("gfx");
        vt::writeFile("gfx/font1.png", cellFont());
        ASSERT_EQ(loadFontTexture(), 0);
        glowPass = false;
        wireframe = false;
        clear(0, 0, 0);
    }
    void TearDown() override {
        glowPass = false;
        // If loading failed and the name is unchanged, the earlier font must not be deleted here.
        if (fontTexture != savedFont) glDeleteTextures(1, &fontTexture);
        fontTexture = savedFont;
        settings[SetWidth] = savedWidth;
        settings[SetHeight] = savedHeight;
        glViewport(0, 0, savedWidth, savedHeight);
        EmptyDirTest::TearDown();
    }
    static void clear(float r, float g, float b) {
        // The viewport follows the settings, so a test that changes the size must call clear()
        // again before drawing.
        glViewport(0, 0, settings[SetWidth], settings[SetHeight]);
        glClearColor(r, g, b, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The clear colour is context state; black is put back so that a later plain glClear does
        // not inherit this one.
        glClearColor(0, 0, 0, 0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        // The additive blend function is set although blending itself is off: it takes effect once
        // something enables GL_BLEND.
        glBlendFunc(GL_ONE, GL_ONE);
    }
    // The box of pixels that differ from black in the lower-left 1024 x 768.
    static Box litBox() {
        // Three bytes per pixel, with row 0 at the bottom as GL counts, so larger y means higher
        // on screen.
        std::vector<unsigned char> p = vt::readPixels(0, 0, 1024, 768);
        Box box;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                const unsigned char* q = &p[(static_cast<size_t>(y) * 1024 + x) * 3];
                if (q[0] || q[1] || q[2]) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
            }
        return box;
    }
    static std::vector<int> pixel(int x, int y) {
        std::vector<unsigned char> p = vt::readPixels(x, y, 1, 1);
        return {p[0], p[1], p[2]};
    }
};

TEST_F(TextTest, GlyphIsNineteenPixelsSquareAt1024x768) {
    // Both sides come to 19.97 and are cut to 19: 0.0195 x 1024 and 0.026 x 768. The glyph covers
    // rows 381 to 399.
    drawText(100, 400, "A", 1.0f, 1, 1, 1);
    Box box = litBox();
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.width(), 19);
    EXPECT_EQ(box.top, 399);  // the glyph hangs down from y
    EXPECT_EQ(box.height(), 19);
    vt::screenshot("engine_text_glyph");
}

TEST_F(TextTest, ScaleMultipliesTheTruncatedGlyphSize) {
    // 2 x 19 = 38. Scaling before the cut would give 2 x 19.97 = 39.9, so 39, which tells the two
    // orders apart.
    drawText(200, 500, "A", 2.0f, 1, 1, 1);
    Box box = litBox();
    EXPECT_EQ(box.left, 200);
    EXPECT_EQ(box.width(), 38);
    EXPECT_EQ(box.top, 499);
    EXPECT_EQ(box.height(), 38);
}

TEST_F(TextTest, TenCharactersReachAbout134Plus19Pixels) {
    // The tenth glyph starts nine advances on, 9 x 14.95 = 134.55, and is 19 wide, so its last
    // column is near 252.5. The tolerance of 1 covers that.
    drawText(100, 400, "ABCDEFGHIJ", 1.0f, 1, 1, 1);
    Box box = litBox();
    EXPECT_EQ(box.left, 100);
    EXPECT_NEAR(box.right, 100 + 134 + 19, 1);
    EXPECT_EQ(box.height(), 19);
    vt::screenshot("engine_text_line");
}

TEST_F(TextTest, GlyphsOverlapByTheShortAdvance) {
    // The second glyph starts 14.95 pixels on: its left column is 115.
    drawText(100, 400, "AA", 1.0f, 1, 1, 1);
    Box box = litBox();
    EXPECT_EQ(box.left, 100);
    // 100 + 14.95 + 19 = 133.95, so the last pixel centre covered is 133.5. Without overlap the
    // line would end at 137.
    EXPECT_EQ(box.right, 133);
}

TEST_F(TextTest, EachCharacterShowsItsCell) {
    struct Case {
        int code;
        int column, row;  // the cell shown after the repeat wrap
    };
    // The cells fit this sum: the code as a signed char, less 32, split by 16 with division that
    // truncates towards zero, then wrapped over 16 columns and 8 rows. 'A' gives 33, so (1, 2).
    // Tab gives -23, so (-7, -1), which wraps to (9, 7). 200 is -56 and gives -88, so (-8, -5),
    // which wraps to (8, 3).
    const Case cases[] = {
        {' ', 0, 0},   {'A', 1, 2}, {'z', 10, 5}, {127, 15, 5}, {'\t', 9, 7},
        {'\n', 10, 7}, {200, 8, 3}, {255, 15, 6}, {128, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each glyph lands on the same spot and text adds to what is there, so the previous one
        // has to go first.
        clear(0, 0, 0);
        char text[2] = {static_cast<char>(c.code), 0};
        drawText(300, 300, text, 1.0f, 1, 1, 1);
        // The middle of a glyph covering 300 to 318 across and 281 to 299 up, away from edges
        // where filtering could mix in a neighbouring cell.
        std::vector<int> centre = pixel(309, 290);
        EXPECT_NEAR(centre[0], 16 * c.column + 8, 2);
        EXPECT_NEAR(centre[1], 32 * c.row + 16, 2);
        EXPECT_NEAR(centre[2], 200, 2);
    }
}

TEST_F(TextTest, TextColourModulatesAndAddsLight) {
    clear(0.2f, 0.2f, 0.2f);
    // The background is read back instead of computed, so the framebuffer's rounding of 0.2 does
    // not matter. The gains are 24 x 0.5 = 12, 80 x 1 = 80 and 200 x 0 = 0.
    std::vector<int> background = pixel(309, 290);
    drawText(300, 300, "A", 1.0f, 0.5f, 1.0f, 0.0f);  // cell colour (24, 80, 200)
    std::vector<int> centre = pixel(309, 290);
    EXPECT_NEAR(centre[0], background[0] + 12, 2);
    EXPECT_NEAR(centre[1], background[1] + 80, 2);
    EXPECT_NEAR(centre[2], background[2], 2);
}

TEST_F(TextTest, SizesFollowTheSettingsNotTheWindow) {
    // The glow pass draws with its own size in the settings: text follows.
    settings[SetWidth] = 512;
    settings[SetHeight] = 256;
    // Repeated after the size change to bring the viewport to 512 x 256; the window itself keeps
    // its size.
    clear(0, 0, 0);
    drawText(50, 100, "AA", 1.0f, 1, 1, 1);
    Box box = litBox();
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.height(), 6);  // 0.026 x 256 = 6.66
    EXPECT_EQ(box.top, 99);
    // 9 pixels wide (0.0195 x 512 = 9.98), the second starting 7.47 on.
    EXPECT_EQ(box.right, 65);
}

TEST_F(TextTest, NothingIsDrawnOrChangedDuringTheGlowPass) {
    clear(0.1f, 0.1f, 0.1f);
    std::vector<unsigned char> before = vt::readPixels(0, 0, 1024, 768);
    // These three switches are the opposite of what drawText leaves after normal drawing, so even
    // a call that drew nothing but set its usual end state would be caught.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(0.25f, 0.5f, 0.75f);
    glowPass = true;
    drawText(100, 400, "Hidden text", 3.0f, 1, 1, 1);
    drawText3D(0, 0, 0, -500, "Hidden", 1, 1, 1, 1.0f);
    glowPass = false;
    EXPECT_EQ(vt::readPixels(0, 0, 1024, 768), before);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    // Other tests share this context, so the switches go back to the state drawText normally
    // leaves.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

TEST_F(TextTest, LeavesDepthTestAndLightingOnAndBlendingOff) {
    // The empty string has no glyph to draw, yet must go through the same state changes and
    // restore the matrices.
    for (const char* text : {"Some text", ""}) {
        SCOPED_TRACE(text);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Matrices other than identity, and different for each stack, so that a reset to identity
        // or a mix-up of the two shows.
        glTranslatef(1, 2, 3);
        GLfloat projectionBefore[16], projectionAfter[16], modelBefore[16], modelAfter[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(30, 0, 1, 0);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelBefore);
        // Each switch starts opposite to the value expected afterwards, so the checks cannot pass
        // by leaving things alone.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        drawText(10, 700, text, 1.0f, 1, 1, 1);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelAfter);
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(projectionAfter[i], projectionBefore[i]) << i;
            EXPECT_FLOAT_EQ(modelAfter[i], modelBefore[i]) << i;
        }
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Also catches errors the checks above would miss, such as an unbalanced matrix stack.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextTest, TextAppearsAbove3DSceneDepth) {
    // Depth test is off while text draws: a near surface in the depth buffer
    // does not hide it.
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    // Switched on so that the glyph can appear only if drawText turns the test off itself.
    glEnable(GL_DEPTH_TEST);
    drawText(100, 400, "A", 1.0f, 1, 1, 1);
    EXPECT_EQ(litBox().width(), 19);
}

}  // namespace
