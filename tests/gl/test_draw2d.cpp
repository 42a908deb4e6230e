// The 2D and effect helpers, checked by the pixels they leave with back
// faces culled, on small textures uploaded into the table here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/textures.h"
#include "support/gl_window.h"

namespace {
// Plain int channels, so differences can go below zero and tints can be worked out without
// wrapping as bytes would.
struct Rgb {
    int r, g, b;
};

// Lets the failure messages print the colour that was found.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The y coordinate counts from the bottom of the window, so a point just inside an upper edge is
// written as top minus a few pixels.
Rgb pixel(int x, int y) {
    std::vector<unsigned char> p = vt::readPixels(x, y, 1, 1);
    return {p[0], p[1], p[2]};
}

// Each channel is compared on its own and the limit is inclusive: with 120 expected, 110 passes
// and 109 fails. That leaves room for rounding and still tells 250 from 120.
bool near(const Rgb& a, const Rgb& b, int tolerance = 10) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool black(const Rgb& c) { return c.r < 8 && c.g < 8 && c.b < 8; }

// Replaces one entry of the texture table by an image made here (nearest
// filtering, the default repeat wrap), and puts the old entry back after.
class FixtureTexture {
public:
    // Saves the table entry before overwriting it. Row 0 of colourAt is uploaded first and
    // therefore lies at v = 0. The channels must stay within 0 to 255, since they are cut to
    // bytes.
    FixtureTexture(int index, int width, int height, const std::function<Rgb(int, int)>& colourAt)
        : index(index), savedTable(textureTable[index]), savedFrames(textureFrames[index]) {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Rgb c = colourAt(x, y);
                rgba.insert(rgba.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b, 255});
            }
        }
        // A table entry points to an array of texture names, so even a single name needs an array.
        // It belongs to this object.
        names = new GLuint[1];
        glGenTextures(1, names);
        glBindTexture(GL_TEXTURE_2D, names[0]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture
        // would count as incomplete and be drawn as if texturing were off.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        textureTable[index] = names;
        textureFrames[index] = 0;
    }
    // Puts the old pointer and frame value back, so the entry does not keep pointing to the freed
    // array.
    ~FixtureTexture() {
        glDeleteTextures(1, names);
        delete[] names;
        textureTable[index] = savedTable;
        textureFrames[index] = savedFrames;
    }

private:
    int index;
    // The entry's former array, kept only to be put back; it is not freed here.
    GLuint* savedTable;
    int savedFrames;
    GLuint* names = nullptr;
};

class Draw2dTest : public ::testing::Test {
protected:
    // Starts each test from a cleared window and white, since several helpers multiply their
    // texture by the current colour.
    void SetUp() override {
        vt::ensureGLWindow(1024, 768);
        wireframe = false;
        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_ONE, GL_ONE);
        glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glColor3f(1, 1, 1);
        // Culling is demanded rather than switched on. With it, a piece with the wrong winding
        // vanishes, and the pixel checks notice.
        ASSERT_TRUE(glIsEnabled(GL_CULL_FACE)) << "the helpers are checked with back faces culled";
    }
    // Checks what the helpers must leave behind. A matrix stack depth of 1 means that every push
    // was matched by a pop; one missing pop per call would overflow the stack after some frames.
    void expectFixedStates() {
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLint depth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(1, depth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(1, depth);
    }
};
}  // namespace

TEST(MinFloat, SmallerOneAndTheSecondOnEquality) {
    EXPECT_EQ(1.0f, minFloat(1.0f, 2.0f));
    EXPECT_EQ(-3.0f, minFloat(4.0f, -3.0f));
    EXPECT_EQ(2.0f, minFloat(2.0f, 2.0f));
    // Equal values that differ in sign show which one came back.
    EXPECT_TRUE(std::signbit(minFloat(0.0f, -0.0f)));
    // The two zeros compare equal, so only the sign bit tells which argument was returned; here it
    // has to be the positive second one.
    EXPECT_FALSE(std::signbit(minFloat(-0.0f, 0.0f)));
}

// The gui image: the corner piece in its left quarter (red and green bright
// toward the outer column and row), the side piece from u 0.25 to 0.34 (blue,
// bright toward the outer column), the top piece from u 0.51 to 0.74 (green
// only, bright toward the outer row). 200 x 32 pixels.
Rgb guiColour(int x, int y) {
    // The column limits are the u ranges times the width of 200: 0.25 gives 50, 0.34 gives 68,
    // 0.51 gives 102 and 0.74 gives 148. The row limit is half of the 32 rows.
    const bool outerRow = y < 16;
    if (x < 50) return {x < 25 ? 250 : 120, outerRow ? 250 : 120, 0};
    if (x < 68) return {0, 0, x < 59 ? 250 : 120};
    if (x >= 102 && x < 148) return {0, outerRow ? 250 : 120, 0};
    // Columns that belong to no piece are black, so a piece that reads outside its range shows as
    // a wrong colour.
    return {0, 0, 0};
}

TEST_F(Draw2dTest, FrameDrawsAllEightPiecesMirroredAndLeavesTheInsideEmpty) {
    FixtureTexture gui(TexGui, 200, 32, guiColour);
    const int x = 100, top = 600, width = 400, height = 300;
    // The frame is given by its top left corner and grows downward: it spans x 100 to 500 and y
    // 300 to 600.
    const int right = x + width, bottom = top - height, middle = x + width / 2;
    drawFrame(x, top, width, height, 1, 1, 1);
    vt::screenshot("draw2d_frame");

    struct Probe {
        const char* piece;
        int px, py;
        Rgb expected;
    };
    const Rgb cornerOuter = {250, 250, 0}, cornerInner = {120, 120, 0};
    const Rgb edgeOuter = {0, 250, 0}, edgeInner = {0, 120, 0};
    const Rgb sideOuter = {0, 0, 250}, sideInner = {0, 0, 120};
    // Each piece is probed in its outer and its inner half, so one mirrored the wrong way swaps
    // 250 and 120 and fails. The side pieces are narrow: 6 pixels in is still the inner half, and
    // 8 pixels in is already empty.
    const Probe probes[] = {
        {"top-left corner, outer", x + 3, top - 3, cornerOuter},
        {"top-left corner, inner", x + 12, top - 12, cornerInner},
        {"top edge, outer", middle, top - 3, edgeOuter},
        {"top edge, inner", middle, top - 12, edgeInner},
        {"top-right corner, outer", right - 3, top - 3, cornerOuter},
        {"top-right corner, inner", right - 12, top - 12, cornerInner},
        {"right edge, outer", right - 1, (top + bottom) / 2, sideOuter},
        {"right edge, inner", right - 6, (top + bottom) / 2, sideInner},
        {"left edge, outer", x + 1, (top + bottom) / 2, sideOuter},
        {"left edge, inner", x + 6, (top + bottom) / 2, sideInner},
        {"bottom-right corner, outer", right - 3, bottom + 3, cornerOuter},
        {"bottom-right corner, inner", right - 12, bottom + 12, cornerInner},
        {"bottom edge, outer", middle, bottom + 3, edgeOuter},
        {"bottom edge, inner", middle, bottom + 12, edgeInner},
        {"bottom-left corner, outer", x + 3, bottom + 3, cornerOuter},
        {"bottom-left corner, inner", x + 12, bottom + 12, cornerInner},
        {"inside", middle, (top + bottom) / 2, {0, 0, 0}},
        {"inside, next to the left edge", x + 8, (top + bottom) / 2, {0, 0, 0}},
        {"outside, above", middle, top + 1, {0, 0, 0}},
        {"outside, right", right + 1, (top + bottom) / 2, {0, 0, 0}},
        {"outside, below", middle, bottom - 1, {0, 0, 0}},
        {"outside, left", x - 1, (top + bottom) / 2, {0, 0, 0}},
    };
    // A mismatch does not stop the loop, so one run reports every piece that is wrong.
    for (const Probe& p : probes) {
        Rgb got = pixel(p.px, p.py);
        EXPECT_TRUE(near(got, p.expected)) << p.piece << ": " << got << " instead of " << p.expected;
    }
    expectFixedStates();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(1.0f, colour[0]);
    EXPECT_EQ(1.0f, colour[1]);
    EXPECT_EQ(1.0f, colour[2]);
}

TEST_F(Draw2dTest, FrameIsDrawnInItsColour) {
    FixtureTexture gui(TexGui, 200, 32, guiColour);
    drawFrame(100, 600, 400, 300, 1, 0, 0.5f);
    // The colour multiplies the texture. The corner's (250, 250, 0) times (1, 0, 0.5) gives (250,
    // 0, 0), and the side's blue of 250 becomes 125.
    EXPECT_TRUE(near(pixel(103, 597), {250, 0, 0})) << pixel(103, 597);
    EXPECT_TRUE(near(pixel(101, 450), {0, 0, 125})) << pixel(101, 450);
}

// The powerups atlas: 4 columns and 2 rows of 32 x 32 cells; cell k has its
// own colour, at full strength in its upper half and at half below.
Rgb iconColour(int k, bool upper) {
    // Cell 5 is (190, 100, 240) above and (95, 50, 120) below. Red changes by 30 from cell to
    // cell, well over the tolerance of 10, so a neighbouring cell cannot pass for the right one.
    Rgb c = {40 + 30 * k, 250 - 30 * k, k % 2 ? 240 : 60};
    if (!upper) c = {c.r / 2, c.g / 2, c.b / 2};
    return c;
}

TEST_F(Draw2dTest, IconShowsItsAtlasCellAt40By58Pixels) {
    // The cell number counts along the row first: the texel at x 40, y 40 is in column 1 of row 1,
    // and 1 + 4 x 1 = 5.
    FixtureTexture atlas(TexPowerups, 128, 64,
                         [](int x, int y) { return iconColour(x / 32 + 4 * (y / 32), y % 32 < 16); });
    for (int icon = 0; icon < 8; ++icon) {
        glClear(GL_COLOR_BUFFER_BIT);
        // The icon is tinted by the current colour, so white is needed to see the atlas colours
        // unchanged.
        glColor3f(1, 1, 1);
        const int x = 100, top = 600;
        drawIcon(x, top, icon);
        if (icon == 5) vt::screenshot("draw2d_icon5");
        // 0.04 x 1024 = 40.96 and 0.075 x 768 = 57.6, truncated after the sums.
        EXPECT_TRUE(near(pixel(x + 20, top - 5), iconColour(icon, true))) << icon << ": " << pixel(x + 20, top - 5);
        EXPECT_TRUE(near(pixel(x + 20, top - 52), iconColour(icon, false))) << icon << ": " << pixel(x + 20, top - 52);
        // The right edge is 100 + 40.96, cut to 140, and the lower one 600 - 57.6, cut to 542. The
        // icon thus fills columns 100 to 139 and rows 542 to 599, and the probes take the last
        // pixels inside and the first ones outside.
        EXPECT_FALSE(black(pixel(x, top - 1))) << icon;
        EXPECT_FALSE(black(pixel(x + 39, top - 58))) << icon;
        EXPECT_TRUE(black(pixel(x + 40, top - 20))) << icon << ": 40 pixels wide";
        EXPECT_TRUE(black(pixel(x - 1, top - 20))) << icon;
        EXPECT_TRUE(black(pixel(x + 20, top))) << icon;
        EXPECT_TRUE(black(pixel(x + 20, top - 59))) << icon << ": 58 pixels high";
        expectFixedStates();
    }
}

TEST_F(Draw2dTest, IconTakesTheCurrentColourAndLeavesWhite) {
    FixtureTexture atlas(TexPowerups, 128, 64,
                         [](int x, int y) { return iconColour(x / 32 + 4 * (y / 32), y % 32 < 16); });
    // Pure green removes the red and blue of cell 0, so (40, 250, 60) comes out as (0, 250, 0).
    glColor3f(0, 1, 0);
    drawIcon(300, 400, 0);
    Rgb c = iconColour(0, true);
    EXPECT_TRUE(near(pixel(320, 395), {0, c.g, 0})) << pixel(320, 395);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Red and blue were 0 before the call, so a value of 1 shows that drawIcon set the colour to
    // white itself. Green was 1 already and would prove nothing.
    EXPECT_EQ(1.0f, colour[0]);
    EXPECT_EQ(1.0f, colour[2]);
}

// A background image of three bands: red on top (v below 0.25), green in
// the middle half, blue at the bottom (v 0.75 and more).
Rgb bandColour(int, int y) {
    // Of the 64 rows, 16 is a quarter and 48 three quarters, which gives the band limits in v.
    if (y < 16) return {240, 0, 0};
    if (y < 48) return {0, 240, 0};
    return {0, 0, 240};
}

TEST_F(Draw2dTest, BackgroundCoversTheWindowTopRowUp) {
    FixtureTexture space(TexSpace4, 8, 64, bandColour);
    drawBackground(TexSpace4, 0);
    vt::screenshot("draw2d_background");
    // Image row 0 has to end up at the top of the window. Over 768 rows the red band then lies
    // above 576 and the blue one below 192.
    EXPECT_TRUE(near(pixel(512, 760), {240, 0, 0})) << pixel(512, 760);
    EXPECT_TRUE(near(pixel(512, 384), {0, 240, 0})) << pixel(512, 384);
    EXPECT_TRUE(near(pixel(512, 8), {0, 0, 240})) << pixel(512, 8);
    // Two opposite corner pixels show that the picture reaches the window's edges.
    EXPECT_FALSE(black(pixel(0, 0)));
    EXPECT_FALSE(black(pixel(1023, 767)));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(Draw2dTest, BackgroundMiddleHalfShowsOnlyTheMiddleBand) {
    FixtureTexture space(TexSpace4, 8, 64, bandColour);
    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace4, 1);
    // The green band alone is stretched over the whole height, so even rows 5 and 762 are green.
    // The tint gives 240 x 0.7 = 168.
    for (int y : {5, 384, 762}) EXPECT_TRUE(near(pixel(512, y), {0, 168, 0})) << y << ": " << pixel(512, y);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Unlike drawIcon, which leaves white, the background keeps the caller's colour.
    EXPECT_NEAR(0.7f, colour[0], 1e-6) << "the tint stays in force";
}

// A screen whose draw begins with a background over the whole window, as the
// game modes' do: the frame may then copy last frame's background into the
// window before its passes.
class BackgroundScreen : public Gamestate {
public:
    // The test changes these fields between frames; together they decide what the background looks
    // like.
    int texture = TexSpace4, middleHalf = 0;
    float grey = 1;
    void enter() override {}
    int handleEvent(SDL_Event, SDL_keysym) override { return 0; }
    void draw() override {
        // The tint has to be set before the background, which is multiplied by it, and white is
        // restored for whatever is drawn next.
        glColor3f(grey, grey, grey);
        drawBackground(texture, middleHalf);
        glColor3f(1, 1, 1);
    }
    void update(int) override {}
    // This promise holds only because draw starts with a background over the whole window.
    bool coversWindow() const override { return true; }
};

TEST_F(Draw2dTest, EveryFrameShowsTheBackgroundItsScreenDrawsThatFrame) {
    FixtureTexture bands(TexSpace4, 8, 64, bandColour);
    FixtureTexture plain(TexSpace3, 8, 8, [](int, int) { return Rgb{200, 200, 0}; });
    // The kept copies need the framebuffer entry points; the glow itself
    // stays off.
    ASSERT_EQ(0, loadExtensions());
    shadersActive = false;
    struct Step {
        const char* what;
        int texture, middleHalf;
        float grey;
        Rgb top, middle, bottom;
    };
    // A step that repeats the one before is where a kept copy may serve. After a change of tint,
    // picture or half, a copy from the earlier step would show the wrong colours. At a tint of
    // 0.5, 240 becomes 120 and 200 becomes 100.
    const Step steps[] = {
        {"the first frame", TexSpace4, 0, 1, {240, 0, 0}, {0, 240, 0}, {0, 0, 240}},
        {"the same background again", TexSpace4, 0, 1, {240, 0, 0}, {0, 240, 0}, {0, 0, 240}},
        {"a darker tint", TexSpace4, 0, 0.5f, {120, 0, 0}, {0, 120, 0}, {0, 0, 120}},
        {"another picture", TexSpace3, 0, 0.5f, {100, 100, 0}, {100, 100, 0}, {100, 100, 0}},
        {"the middle half", TexSpace4, 1, 0.5f, {0, 120, 0}, {0, 120, 0}, {0, 120, 0}},
        {"the first background once more", TexSpace4, 0, 1, {240, 0, 0}, {0, 240, 0}, {0, 0, 240}},
        {"and again", TexSpace4, 0, 1, {240, 0, 0}, {0, 240, 0}, {0, 0, 240}},
    };
    BackgroundScreen screen;
    Gamestate* saved = currentScreen;
    currentScreen = &screen;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        screen.texture = step.texture;
        screen.middleHalf = step.middleHalf;
        screen.grey = step.grey;
        // Whatever the window held before the frame must not show.
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Back to black at once, so that a clear inside the frame does not paint the marker colour
        // again.
        glClearColor(0, 0, 0, 0);
        renderFrame();
        glFinish();
        EXPECT_TRUE(near(pixel(512, 760), step.top)) << pixel(512, 760);
        EXPECT_TRUE(near(pixel(512, 384), step.middle)) << pixel(512, 384);
        EXPECT_TRUE(near(pixel(0, 0), step.bottom)) << pixel(0, 0);
    }
    // The screen is a local variable, so the global pointer must leave it before the test returns.
    currentScreen = saved;
    // The copies show this test's own pictures, so they are dropped along with them.
    releaseBackgroundCopies();
}

TEST_F(Draw2dTest, BackgroundInWireframeModeIsFilledAndWireframeComesBack) {
    FixtureTexture space(TexSpace4, 8, 64, bandColour);
    // The flag and the three GL states are set together, as the console command leaves them.
    // drawBackground has to fill the window and then bring this whole set back.
    wireframe = true;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    drawBackground(TexSpace4, 0);
    // Green needs texturing as well as filling: without the texture the background would be plain
    // white.
    EXPECT_TRUE(near(pixel(512, 384), {0, 240, 0})) << pixel(512, 384);
    GLint mode[2];
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(GL_LINE, mode[0]);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // SetUp does not reset the polygon mode and only checks that culling is on, so the test has to
    // put the states back itself.
    wireframe = false;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
}

// The efx01 strip: five frames of 16 pixels, each its own colour.
Rgb puffColour(int frame) { return {50 * (frame + 1), 250 - 50 * frame, frame % 2 ? 200 : 30}; }

TEST_F(Draw2dTest, PuffShowsItsFrameOfTheStrip) {
    // The column divided by 16 is the frame: column 50 is in frame 3, whose colour is (200, 100,
    // 200).
    FixtureTexture efx(TexEfx01, 80, 16, [](int x, int) { return puffColour(x / 16); });
    // The display lists outlast a single test, so they are built only when no earlier one has done
    // so.
    if (!puffListBase) buildPuffLists();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel in this projection, so a puff's position can be read directly as
    // window coordinates.
    glOrtho(0, 1024, 0, 768, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int frame = 0; frame < 5; ++frame) {
        // The depth buffer is cleared as well, because every puff lies at the same depth and an
        // earlier one must not hide the next.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The first two values place the corner at (500, 500), and the fifth chooses the frame of
        // the strip.
        SmokePuff puff = {500, 500, 0, 0, frame, 1, 1, 1, 1, 1, 1};
        drawPuff(puff);
        if (frame == 3) vt::screenshot("draw2d_puff3");
        // The sprite hangs 190 x 190 below and left of its corner.
        EXPECT_TRUE(near(pixel(405, 405), puffColour(frame))) << frame << ": " << pixel(405, 405);
        // The sprite covers 310 to 500 both ways, with its middle at 405. The probes lie 2 pixels
        // inside and 2 pixels outside these edges.
        EXPECT_FALSE(black(pixel(312, 312))) << frame;
        EXPECT_FALSE(black(pixel(498, 498))) << frame;
        EXPECT_TRUE(black(pixel(405, 502))) << frame;
        EXPECT_TRUE(black(pixel(502, 405))) << frame;
        EXPECT_TRUE(black(pixel(308, 405))) << frame;
        EXPECT_TRUE(black(pixel(405, 308))) << frame;
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
    // Colour and scale of the record: half strength, half size.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // At half size the puff covers 405 to 500 with its middle near 452, so x = 400 is outside.
    // Frame 0 is (50, 250, 30), and half strength makes it (25, 125, 15).
    SmokePuff puff = {500, 500, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1};
    drawPuff(puff);
    Rgb c = puffColour(0);
    EXPECT_TRUE(near(pixel(452, 452), {c.r / 2, c.g / 2, c.b / 2})) << pixel(452, 452);
    EXPECT_TRUE(black(pixel(400, 452))) << "95 pixels wide at half scale";
    glMatrixMode(GL_PROJECTION);
    // Pops the pushed projection, so the next test finds the stack at depth 1, and leaves the
    // modelview matrix selected.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(Draw2dTest, PuffFrameRunsFromItsCornerTowardMinusX) {
    // Each frame's left half red, right half blue: u runs from the corner
    // (the largest x) toward -x.
    FixtureTexture efx(TexEfx01, 80, 16, [](int x, int) { return Rgb{x % 16 < 8 ? 250 : 0, 0, x % 16 < 8 ? 0 : 250}; });
    if (!puffListBase) buildPuffLists();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Frame 2 takes columns 32 to 47 of the strip, red up to 39 and blue from 40. Over the 190
    // pixels from 500 down to 310, the red half must lie above 405, where x = 480 is, and the blue
    // half below it, at 330.
    SmokePuff puff = {500, 500, 0, 0, 2, 1, 1, 1, 1, 1, 1};
    drawPuff(puff);
    EXPECT_TRUE(near(pixel(480, 405), {250, 0, 0})) << "the frame's left half lies at the corner: " << pixel(480, 405);
    EXPECT_TRUE(near(pixel(330, 405), {0, 0, 250})) << pixel(330, 405);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
