// The glow post-process: extensions, render targets, shaders and the frame
// with its glow pass and composite, run for real on the GL here.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {
// A screen that draws a white square in the middle of the window, laid out
// from the settings' size, and notes how each draw was called.
class SquareScreen : public Gamestate {
public:
    // One record for each call of draw, in call order, so a test can tell from calls[0] and
    // calls[1] which pass ran first, at what size and into which framebuffer.
    struct Call {
        bool glowPass;
        int width, height;
        GLint framebuffer;
    };
    std::vector<Call> calls;
    int half = 60;  // half the square's side, in window pixels at 1024 x 768

    void enter() override {}
    int handleEvent(SDL_Event, SDL_keysym) override { return 0; }
    void update(int) override {}
    void draw() override {
        // Starts at -1, which is no framebuffer's name, so a query that GL refuses can't pass for
        // the window's 0.
        GLint framebuffer = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        calls.push_back({glowPass, settings[SetWidth], settings[SetHeight], framebuffer});
        const int w = settings[SetWidth], h = settings[SetHeight];
        // Scales the square with the size in the settings, so it covers the same share of either
        // target: at 1024 x 768 both halves are 60, at a bloom size of 256 x 256 they are 60 * 256
        // / 1024 = 15 and 60 * 256 / 768 = 20. The division truncates, so 200 x 120 gives 11 and
        // 9.
        const int hx = half * w / 1024, hy = half * h / 768;
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // One unit is one pixel as long as the viewport is w x h; draw doesn't set the viewport,
        // so its caller must.
        gluOrtho2D(0, w, 0, h);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glVertex2i(w / 2 - hx, h / 2 - hy);
        glVertex2i(w / 2 + hx, h / 2 - hy);
        glVertex2i(w / 2 + hx, h / 2 + hy);
        glVertex2i(w / 2 - hx, h / 2 + hy);
        glEnd();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        // The modelview matrix was overwritten rather than pushed, so it stays the identity; only
        // the projection comes back.
        glMatrixMode(GL_MODELVIEW);
        // Left as most screens leave it after their text.
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
    }
};

// Sum of the three channels of one pixel, from 0 (black) to 765 (white). A bound of 700 therefore
// means nearly white, and 60 means about 20 a channel.
int brightness(int x, int y) {
    std::vector<unsigned char> p = vt::readPixels(x, y, 1, 1);
    return p[0] + p[1] + p[2];
}

// Sets up the glow as start-up does, from a copy of data/ (the shaders).
class GlowTest : public DataDirTest {
protected:
    // currentScreen points at this member while a test runs, so TearDown has to put the saved
    // screen back before the fixture dies.
    SquareScreen screen;
    Gamestate* savedScreen = nullptr;
    std::string log;

    // The order matters: GL calls need the window's context, and the targets and programs need the
    // entry points that loadExtensions fetches. A failed ASSERT here skips the test's body, but
    // TearDown still runs.
    void SetUp() override {
        DataDirTest::SetUp();
        vt::openWithDefaultSettings();
        savedScreen = currentScreen;
        currentScreen = &screen;
        ASSERT_EQ(0, loadExtensions()) << "this GL offers every glow extension";
        ASSERT_TRUE(shadersActive);
        ASSERT_EQ(0, createGlowTargets());
        testing::internal::CaptureStdout();
        loadGlowShaders();
        log = testing::internal::GetCapturedStdout();
        // Whatever framebuffer the set-up left bound, the tests start by drawing to and reading
        // from the window.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    // GL keeps an error until it is asked for, so a test that provokes errors on purpose must
    // drain them itself, or the check here fails.
    void TearDown() override {
        // The glow itself makes no invalid GL call, and leaves no error behind.
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        // A test that has released the glow itself clears shadersActive to prevent a second
        // release here.
        if (shadersActive) releaseGlow();
        shadersActive = false;
        glowPass = false;
        currentScreen = savedScreen;
        // The program in use is state of the context, and GL keeps a deleted program alive while
        // it is current.
        glUseProgramObjectARB(0);
        DataDirTest::TearDown();
    }
    // status starts at 0, which is GL_FALSE, so a handle that GL refuses also reads as not linked.
    GLint linked(GLhandleARB program) {
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        return status;
    }
};
}  // namespace

TEST_F(GlowTest, SetUpBuildsTargetsAndThreeLinkedPrograms) {
    EXPECT_EQ("", log) << "the shipped shaders link without a word";
    EXPECT_NE(0u, glowFramebuffer);
    EXPECT_NE(0u, glowDepthBuffer);
    EXPECT_TRUE(glIsTexture(glowTextureA));
    EXPECT_TRUE(glIsTexture(glowTextureB));
    for (GLhandleARB program : {blurhProgram, blurvProgram, filterProgram}) EXPECT_EQ(GL_TRUE, linked(program));
    // GL gives -1 for a uniform that the linked program doesn't use, while 0 is a valid location;
    // hence the test for at least 0.
    for (GLint location :
         {blurhBlurredLocation, blurhPixsizeLocation, blurvBlurredLocation, blurvPixsizeLocation, filterTexLocation})
        EXPECT_GE(location, 0);
    GLint width = 0, height = 0, filter = 0, wrap = 0;
    // The queries below answer for the bound texture, so B has to be bound first. None of the
    // expected values is 0, so a query that fails and leaves its variable alone can't pass.
    glBindTexture(GL_TEXTURE_2D, glowTextureB);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(256, width);
    EXPECT_EQ(256, height);
    EXPECT_EQ(GL_NEAREST, filter);
    EXPECT_EQ(GL_CLAMP, wrap);
}

// renderFrame puts the bloom size into the width and height settings for the glow pass and the
// window's size back for the second draw. Screens lay themselves out from these settings, so a
// size left behind would spoil later frames.
TEST_F(GlowTest, AtUltraDetailsDrawRunsTwiceGlowPassFirstAtBloomSize) {
    settings[SetDetails] = 3;
    renderFrame();
    ASSERT_EQ(2u, screen.calls.size());
    EXPECT_TRUE(screen.calls[0].glowPass);
    EXPECT_EQ(256, screen.calls[0].width);
    EXPECT_EQ(256, screen.calls[0].height);
    EXPECT_EQ(static_cast<GLint>(glowFramebuffer), screen.calls[0].framebuffer);
    EXPECT_FALSE(screen.calls[1].glowPass);
    EXPECT_EQ(1024, screen.calls[1].width);
    EXPECT_EQ(768, screen.calls[1].height);
    EXPECT_EQ(0, screen.calls[1].framebuffer);
    EXPECT_EQ(1024, settings[SetWidth]);
    EXPECT_EQ(768, settings[SetHeight]);
    EXPECT_EQ(1024, savedScreenWidth);
    EXPECT_EQ(768, savedScreenHeight);
    EXPECT_FALSE(glowPass);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GlowTest, OddBloomSizeStandsInTheSettingsDuringTheGlowPass) {
    // Release comes before the new sizes are used, because creating again overwrites the globals
    // that name the old objects. It deletes the programs too, so the shaders are loaded again
    // below.
    releaseGlow();
    // Width and height differ from each other and from the default 256, so swapped or ignored
    // sizes would show.
    bloomWidth = 200;
    bloomHeight = 120;
    ASSERT_EQ(0, createGlowTargets());
    loadGlowShaders();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    settings[SetDetails] = 3;
    renderFrame();
    ASSERT_EQ(2u, screen.calls.size());
    EXPECT_EQ(200, screen.calls[0].width);
    EXPECT_EQ(120, screen.calls[0].height);
    EXPECT_EQ(1024, settings[SetWidth]);
    EXPECT_EQ(768, settings[SetHeight]);
}

TEST_F(GlowTest, BelowUltraOrWithoutShadersDrawRunsOnce) {
    for (int details : {0, 1, 2}) {
        // The screen keeps adding to its list, so it is emptied before each frame that is counted.
        screen.calls.clear();
        settings[SetDetails] = details;
        renderFrame();
        ASSERT_EQ(1u, screen.calls.size()) << details;
        EXPECT_FALSE(screen.calls[0].glowPass);
    }
    screen.calls.clear();
    settings[SetDetails] = 3;
    shadersActive = false;
    renderFrame();
    EXPECT_EQ(1u, screen.calls.size());
    // Must be on again before TearDown, which releases the glow objects only while it is set.
    shadersActive = true;
}

TEST_F(GlowTest, TheSquareGlowsOnlyAtUltraDetails) {
    // The square spans 452..571 x 324..443; probes lie just outside it.
    const int aboveX = 512, aboveY = 452, rightX = 580, rightY = 384;
    // The dark reference: without the glow both probes read exactly 0, so light found there later
    // comes from the glow. The probes lie 9 window pixels outside the square, and a texel of the
    // 256 x 256 glow covers 4 x 3 window pixels, so the blur has to carry light two to three
    // texels outward.
    settings[SetDetails] = 2;
    renderFrame();
    vt::screenshot("glow_off");
    EXPECT_GT(brightness(512, 384), 700);
    EXPECT_EQ(0, brightness(aboveX, aboveY));
    EXPECT_EQ(0, brightness(rightX, rightY));

    settings[SetDetails] = 3;
    renderFrame();
    vt::screenshot("glow_on");
    EXPECT_GT(brightness(aboveX, aboveY), 60) << "a halo round the square";
    EXPECT_GT(brightness(rightX, rightY), 60);
    // The second probe is 20 pixels, or 5 glow texels, farther out.
    EXPECT_GT(brightness(rightX, rightY), brightness(rightX + 20, rightY)) << "fading outward";
    // The two probes mirror each other about the window's centre: 1023 - 10 = 1013 and 767 - 10 =
    // 757.
    EXPECT_LT(brightness(10, 10), 10) << "far from the square it stays dark";
    EXPECT_LT(brightness(1013, 757), 10);
}

TEST_F(GlowTest, TheBlurGivesThePlainGlowWhateverStateTheScreenLeaves) {
    // The blur leaves out its clears where its quads replace every texel
    // anyway; whatever blending, depth test and clear colour the screen's
    // glow pass left, the blurred glow is the plain way's, and the screen's
    // enables come back.
    struct StateCase {
        const char* what;
        bool blend;
        GLenum source, destination;
        GLenum depthFunc;
        float clearRed;
    };
    // In the GL_GREATER case the quads fail because the square is drawn with the depth test off,
    // which writes no depth: the buffer still holds its cleared value, by default the farthest,
    // and nothing is greater.
    const StateCase cases[] = {
        {"as the screens leave it", false, GL_ONE, GL_ONE, GL_LEQUAL, 0},
        {"adding", true, GL_ONE, GL_ONE, GL_LEQUAL, 0},
        {"adding onto a clear colour that is not black", true, GL_ONE, GL_ONE, GL_LEQUAL, 0.5f},
        {"blending by the source's alpha", true, GL_SRC_ALPHA, GL_ONE, GL_LEQUAL, 0},
        {"a depth test the quads fail", false, GL_ONE, GL_ONE, GL_GREATER, 0},
        {"a depth test the quads pass", false, GL_ONE, GL_ONE, GL_ALWAYS, 0},
    };
    // Four bytes for each RGBA texel, 262144 at 256 x 256. glGetTexImage writes the whole level
    // without knowing the vector's size, so this must match texture B.
    const size_t texels = static_cast<size_t>(bloomWidth) * static_cast<size_t>(bloomHeight) * 4;
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> glow[2];
        // Both ways start from a newly drawn square, since the blur works on the glow textures
        // themselves. The plain result goes to glow[0], the fast one to glow[1].
        for (bool plain : {true, false}) {
            // The glow pass's picture: the square, into texture A.
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, glowFramebuffer);
            glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
            glViewport(0, 0, bloomWidth, bloomHeight);
            // The round before leaves its case's clear colour, with a red of up to 0.5, so black
            // has to be set before this clear or the two ways would start from different pictures.
            glClearColor(0, 0, 0, 0);
            glDepthFunc(GL_LEQUAL);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            settings[SetWidth] = bloomWidth;
            settings[SetHeight] = bloomHeight;
            // draw doesn't touch blending, so the second round may draw with the case's blending
            // on. White with alpha 1 added onto cleared black comes out the same as without it.
            screen.draw();
            settings[SetWidth] = 1024;
            settings[SetHeight] = 768;
            // The case's state is set after the square is drawn, so that it acts on the blur and
            // not on the blur's input.
            if (c.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glBlendFunc(c.source, c.destination);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(c.depthFunc);
            glClearColor(c.clearRed, 0, 0, 0);
            plainDrawing = plain;
            blurGlowTargets();
            plainDrawing = false;
            EXPECT_EQ(c.blend, glIsEnabled(GL_BLEND) == GL_TRUE);
            EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
            glow[plain ? 0 : 1].resize(texels);
            glBindTexture(GL_TEXTURE_2D, glowTextureB);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, glow[plain ? 0 : 1].data());
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        }
        // Compares every byte with no tolerance, unlike pictures judged by eye.
        EXPECT_TRUE(glow[0] == glow[1]) << "the blurred glow differs from the plain way's";
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 0);
    }
    // The square glows: the comparison holds something.
    std::vector<unsigned char> glow(texels);
    glBindTexture(GL_TEXTURE_2D, glowTextureB);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, glow.data());
    // Index of the red byte of the middle texel, which lies inside the square: (128 * 256 + 128) *
    // 4 = 131584 at 256 x 256. Two black pictures would also compare equal, so this one must not
    // be black.
    const size_t middle = (static_cast<size_t>(bloomHeight / 2) * static_cast<size_t>(bloomWidth) + bloomWidth / 2) * 4;
    EXPECT_GT(glow[middle], 0);
}

TEST_F(GlowTest, BloomZeroRendersTheGlowButAddsNothing) {
    settings[SetDetails] = 3;
    settings[SetBloom] = 0;
    renderFrame();
    EXPECT_EQ(2u, screen.calls.size());
    // The probe lies outside the square, so its light is the added glow alone. Channels stop at
    // 255, so the comparison of one repeat with three below needs a probe that a single repeat
    // doesn't already saturate.
    EXPECT_EQ(0, brightness(580, 384));
    settings[SetBloom] = 1;
    renderFrame();
    const int once = brightness(580, 384);
    settings[SetBloom] = 3;
    renderFrame();
    EXPECT_GT(once, 0);
    EXPECT_GT(brightness(580, 384), once) << "each repeat adds the glow once more";
}

TEST_F(GlowTest, ReleaseDeletesEveryGlowObject) {
    auto isProgram = reinterpret_cast<PFNGLISPROGRAMPROC>(getGLProcAddress("glIsProgram"));
    auto isFramebuffer = reinterpret_cast<PFNGLISFRAMEBUFFEREXTPROC>(getGLProcAddress("glIsFramebufferEXT"));
    auto isRenderbuffer = reinterpret_cast<PFNGLISRENDERBUFFEREXTPROC>(getGLProcAddress("glIsRenderbufferEXT"));
    ASSERT_TRUE(isProgram && isFramebuffer && isRenderbuffer);
    // The names are copied first, so the checks after the release don't depend on what it leaves
    // in the globals.
    const GLuint programs[] = {blurhProgram, blurvProgram, filterProgram};
    const GLuint textures[] = {glowTextureA, glowTextureB};
    const GLuint framebuffer = glowFramebuffer, renderbuffer = glowDepthBuffer;
    // GL answers true here only for objects that exist, so the false answers after the release
    // show a deletion and not names that were never in use.
    for (GLuint p : programs) EXPECT_TRUE(isProgram(p));
    EXPECT_TRUE(isFramebuffer(framebuffer));
    EXPECT_TRUE(isRenderbuffer(renderbuffer));
    releaseGlow();
    for (GLuint p : programs) EXPECT_FALSE(isProgram(p));
    for (GLuint t : textures) EXPECT_FALSE(glIsTexture(t));
    EXPECT_FALSE(isFramebuffer(framebuffer));
    EXPECT_FALSE(isRenderbuffer(renderbuffer));
    shadersActive = false;
}

TEST_F(GlowTest, MissingOrBrokenShaderPrintsItsLogAndKeepsTheGlowOn) {
    releaseGlow();
    std::remove("shaders/filter.frag");
    // The name nothing is declared nowhere, so this shader can't compile and its program can't
    // link, while blurh stays whole as the control.
    vt::writeFile("shaders/blurv.frag", "#version 110\nvoid main() { gl_FragColor = nothing; }\n");
    testing::internal::CaptureStdout();
    loadGlowShaders();
    const std::string printed = testing::internal::GetCapturedStdout();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    EXPECT_TRUE(shadersActive);
    EXPECT_EQ(GL_TRUE, linked(blurhProgram));
    EXPECT_EQ(GL_FALSE, linked(blurvProgram));
    EXPECT_EQ(GL_FALSE, linked(filterProgram));
    EXPECT_FALSE(printed.empty());
    EXPECT_EQ('\n', printed.back());
    // The frame still draws, without a working filter or vertical blur (GL
    // refuses the broken programs, which is all that happens).
    settings[SetDetails] = 3;
    renderFrame();
    EXPECT_EQ(2u, screen.calls.size());
    // Each call returns and clears one recorded error, so it takes a loop to leave none for
    // TearDown's check.
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(GlowTest, BloomSizesNoTargetCanHoldGiveAnIncompleteFramebuffer) {
    // "Bloomw" and "Bloomh" are read as they stand: a size that no render
    // target can have switches the glow off, and is never handed to the
    // driver (a height of 2000000000 crashed it).
    struct Case {
        int width, height;
    };
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // largest + 1 is the first width beyond this GL's limit; the other rows cover zero, negative
    // and huge values, in one direction or both.
    const Case cases[] = {{0, 0}, {0, 256}, {-5, -5}, {256, -1}, {largest + 1, 256}, {256, 2000000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        releaseGlow();
        bloomWidth = c.width;
        bloomHeight = c.height;
        testing::internal::CaptureStdout();
        const int result = createGlowTargets();
        const std::string printed = testing::internal::GetCapturedStdout();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        EXPECT_EQ(-1, result);
        // A search backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the text.
        EXPECT_EQ(0u, printed.rfind("Framebuffer incomplete", 0)) << printed;
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    }
    // The sizes are globals that outlive the test, and the last case has left a height of
    // 2000000000 in them.
    bloomWidth = bloomHeight = 256;
}

namespace {
GLenum fakeStatus = 0;
// Takes the place of GL's own function, so it needs the same signature and APIENTRY calling
// convention. The status travels through a global because the call has no parameter for it.
GLenum APIENTRY fakeCheck(GLenum) { return fakeStatus; }
}  // namespace

TEST(GlowFramebufferCheck, EveryStatusHasItsMessage) {
    struct Case {
        GLenum status;
        bool complete;
        const char* message;
    };
    // A status of 0 counts as complete and prints nothing. The messages are compared exactly, down
    // to the space after the line feed in the one for an unknown status.
    const Case cases[] = {
        {0, true, ""},
        {GL_FRAMEBUFFER_COMPLETE_EXT, true, ""},
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, false, "Framebuffer incomplete attachment.\n"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, false, "Framebuffer incomplete, missing attachment.\n"},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, false,
         "Framebuffer incomplete, attached images must have the same dimensions.\n"},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, false,
         "Framebuffer incomplete, attached images must have the same format.\n"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, false, "Framebuffer incomplete, missing draw buffer.\n"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, false, "Framebuffer incomplete, missing read buffer.\n"},
        {GL_FRAMEBUFFER_UNSUPPORTED_EXT, false, "Unsupported framebuffer format.\n"},
        {0x1234, false, "Undefined error.\n "},
    };
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC saved = glCheckFramebufferStatusEXT;
    // The entry point is a pointer variable, so statuses that a real GL may never report can be
    // tried. The loop uses EXPECT, which doesn't return early, so the pointer is put back even
    // when a case fails.
    glCheckFramebufferStatusEXT = fakeCheck;
    for (const Case& c : cases) {
        fakeStatus = c.status;
        testing::internal::CaptureStdout();
        const bool complete = checkFramebuffer();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.complete, complete) << std::hex << c.status;
        EXPECT_EQ(c.message, printed) << std::hex << c.status;
    }
    glCheckFramebufferStatusEXT = saved;
}

TEST(GlowExtensions, TestedInOrder) {
    const char* const expected[] = {"GL_ARB_shader_objects",  "GL_ARB_draw_buffers",       "GL_ARB_fragment_program",
                                    "GL_ARB_fragment_shader", "GL_EXT_framebuffer_object", "GL_ARB_texture_float"};
    // expected must hold at least GlowExtensionCount names, in the same order; an extension added
    // to the list needs its name added here too.
    for (int i = 0; i < GlowExtensionCount; ++i) EXPECT_STREQ(expected[i], glowExtensions[i]);
}

class ReadTextFileTest : public EmptyDirTest {};

TEST_F(ReadTextFileTest, WholeFileAsZeroTerminatedText) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"line", "uniform float pixsize;\n"},
        {"no line feed", "void main() {}"},
        {"long", std::string(100000, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        vt::writeFile("shader.frag", c.bytes);
        char* text = readTextFile("shader.frag");
        ASSERT_NE(nullptr, text) << c.name;
        // The text is read up to its first zero byte, so this checks both the contents and the
        // terminator, at 0 bytes as well as at 100001.
        EXPECT_EQ(c.bytes, std::string(text)) << c.name;
        // The caller owns the text, which is an array and needs delete[].
        delete[] text;
    }
}

TEST_F(ReadTextFileTest, UnreadablePathsGiveNoText) {
    EXPECT_EQ(nullptr, readTextFile("missing.frag"));
    EXPECT_EQ(nullptr, readTextFile("nofolder/missing.frag"));
    // Nor is a folder read (what else is not a regular file: FileReaders).
    mkdir("folder", 0755);
    // The message is compared whole, including the system's own wording for the error, so it
    // depends on the platform's English text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, readTextFile("folder"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: folder can't be read (Is a directory) - it is not used, and no save replaces it.\n");
}
