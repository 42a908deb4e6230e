// The console over a screen, its panel, wireframe mode and "texset", in the
// shared window.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "support/events.h"
#include "support/gl_window.h"
#include "support/testdir.h"

namespace {
using vt::keyDown;

// A small screen that follows the console convention and counts what it
// receives; its step counter follows the fixed-step rule.
class CountingScreen : public Gamestate {
public:
    // Nothing resets these counters, so a test that loops takes a snapshot and compares
    // differences.
    int keyEvents = 0, updates = 0, draws = 0, steps = 0;
    // Time in milliseconds that is carried from one update to the next until a step is due.
    int stepAccumulator = 0;
    // One entry per draw, in order, so a test can see which pass each draw belonged to and which
    // came first.
    std::vector<bool> drawnInGlowPass;

    void enter() override {}
    // The console key is tried first and returns before the count, so keyEvents holds only the key
    // presses this screen kept for itself.
    int handleEvent(SDL_Event event, SDL_keysym key) override {
        if (openConsoleOnKey(event, key)) return 0;
        if (event.type == SDL_KEYDOWN) ++keyEvents;
        return 0;
    }
    // An update counts even when no step is due, and one update takes at most one step, however
    // large ms is.
    void update(int ms) override {
        ++updates;
        if (beginStep(stepAccumulator, ms)) {
            ++steps;
            endStep(stepAccumulator);
        }
    }
    void draw() override {
        ++draws;
        drawnInGlowPass.push_back(glowPass);
    }
};

// Empties SDL's queue, so that events left by the window or by an earlier test are not dispatched
// as input of the next one.
void drainEvents() {
    SDL_Event event;
    SDL_PumpEvents();
    while (SDL_PollEvent(&event)) {
    }
}

// Sends key presses through SDL's queue and the frame loop's dispatch.
void pressKeys(const std::vector<std::pair<SDLKey, Uint16>>& keys) {
    // All the keys are queued before the single dispatch below, so they count as the input of one
    // frame. The tests rely on this to change the screen in the middle of a batch.
    for (const auto& k : keys) {
        SDL_Event event = keyDown(k.first, k.second);
        ASSERT_EQ(0, SDL_PushEvent(&event));
    }
    EXPECT_FALSE(dispatchEvents());
}

// Mean of the three colour bytes, rounded down. The y coordinate counts from the bottom of the
// window, as OpenGL does.
int grey(int x, int y) {
    std::vector<unsigned char> p = vt::readPixels(x, y, 1, 1);
    return (p[0] + p[1] + p[2]) / 3;
}

class ConsoleScreenTest : public ::testing::Test {
protected:
    CountingScreen screen;
    // Owned by the fixture. The screen table, and at times currentScreen, hold the same pointer
    // without owning it.
    Console* console = nullptr;
    Gamestate* savedCurrent = nullptr;

    // The window is shared between tests, so the states that wireframe mode changes are set here
    // explicitly and not taken as found.
    void SetUp() override {
        vt::openWithDefaultSettings();
        wireframe = false;
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        drainEvents();
        console = new Console();
        console->enter();
        // The key that opens the console names no object, so this entry is what leads it to the
        // fixture's console.
        screens[ScreenConsole] = console;
        savedCurrent = currentScreen;
        // dispatchEvents and renderFrame work on currentScreen, so from here on keys and frames
        // reach the counting screen.
        currentScreen = &screen;
    }
    // The GL states are put back whatever the test did, so one that stops halfway in wireframe
    // mode does not disturb the next. The screen pointer and the table entry let go of the console
    // before it is deleted.
    void TearDown() override {
        wireframe = false;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_CULL_FACE);
        currentScreen = savedCurrent;
        screens[ScreenConsole] = nullptr;
        delete console;
    }
};
}  // namespace

TEST_F(ConsoleScreenTest, TabAndBackquoteOpenAndCloseOverAPausedScreen) {
    // Runs the four pairs of opening and closing key on one fixture. The counters and the
    // accumulator carry on from pair to pair, which is why the baselines are taken anew in each
    // round.
    for (SDLKey open : {SDLK_TAB, SDLK_BACKQUOTE}) {
        for (SDLKey close : {SDLK_TAB, SDLK_BACKQUOTE}) {
            SCOPED_TRACE(std::string("open ") + SDL_GetKeyName(open) + ", close " + SDL_GetKeyName(close));
            // Running: the screen takes its steps.
            screen.update(30);
            const int steps = screen.steps, accumulator = screen.stepAccumulator;
            const int keys = screen.keyEvents, updates = screen.updates, draws = screen.draws;
            // The previous round leaves "dxxxxx" in the input line, and closing the console does
            // not clear it.
            console->input[0] = 0;

            // The opening key carries its own character, so it would show in the input line if the
            // console typed it. The d follows in the same dispatch and must already go to the
            // console.
            pressKeys({{open, static_cast<Uint16>(open)}, {SDLK_d, 'd'}});
            EXPECT_EQ(console, currentScreen);
            EXPECT_EQ(&screen, consoleReturnScreen);
            EXPECT_STREQ("d", console->input) << "the rest of the frame's keys go to the console";
            EXPECT_EQ(keys, screen.keyEvents);

            // While open: no events, no updates, still drawn.
            for (int frame = 0; frame < 5; ++frame) {
                // Each round draws one frame and types one x: five rounds give five draws of the
                // screen underneath and "dxxxxx" in the input.
                renderFrame();
                pressKeys({{SDLK_x, 'x'}});
                // 50 ms is well over what a step needs, so an update passed on to the paused
                // screen would show in its step count and not only in updates.
                currentScreen->update(50);
            }
            EXPECT_EQ(keys, screen.keyEvents);
            EXPECT_EQ(updates, screen.updates);
            EXPECT_EQ(steps, screen.steps);
            EXPECT_EQ(accumulator, screen.stepAccumulator);
            EXPECT_EQ(draws + 5, screen.draws);
            EXPECT_STREQ("dxxxxx", console->input);

            // The y comes after the closing key in the same dispatch, so it must reach the screen
            // and raise its count by one, while the input line stays as it was.
            pressKeys({{close, static_cast<Uint16>(close)}, {SDLK_y, 'y'}});
            EXPECT_EQ(&screen, currentScreen);
            EXPECT_STREQ("dxxxxx", console->input) << "the closing key is not typed";
            EXPECT_EQ(keys + 1, screen.keyEvents);
            currentScreen->update(10);
            EXPECT_EQ(updates + 1, screen.updates);
            // A step is due only once the total is above 21 ms. With 11 left over, 11 + 10 = 21
            // gives no step; with 12, 22 gives one. Time spent in the console must not be in this
            // sum.
            EXPECT_EQ(accumulator + 10 > 21 ? steps + 1 : steps, screen.steps) << "it goes on where it stood";
        }
    }
}

TEST_F(ConsoleScreenTest, PanelAndInputStripLieOverTheScreen) {
    for (int i = 1; i <= 25; ++i) console->print(("history line " + std::to_string(i)).c_str());
    std::strcpy(console->input, "details 3");
    // The two pointers are set by hand in place of a key press: the frame draws the console, and
    // the console draws the screen it will return to.
    consoleReturnScreen = &screen;
    currentScreen = console;
    renderFrame();
    vt::screenshot("console_panel");
    EXPECT_EQ(1, screen.draws);
    // At 768: the panel from 536 up, the strip from 523 to 536, the screen below.
    EXPECT_NEAR(64, grey(1000, 760), 4);
    // The counting screen draws nothing, so every grey level here comes from the console. The
    // column x = 1000 lies to the right of the short text lines, and the heights sit next to the
    // edges at 536 and 523.
    EXPECT_NEAR(64, grey(1000, 537), 4);
    EXPECT_NEAR(89, grey(1000, 530), 4);
    EXPECT_NEAR(89, grey(1000, 523), 4);
    // One row below the strip the window is still black, so the strip ends exactly at 523.
    EXPECT_EQ(0, grey(1000, 522));
    EXPECT_EQ(0, grey(500, 200));
    // The console has to hand back the 3D states after its flat panel, or the next scene would be
    // drawn without depth or with blending.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(ConsoleScreenTest, DrawSetsTheBluishColourBeforeTheScreenUnderneath) {
    class ColourScreen : public CountingScreen {
    public:
        // Starts at zero, so the test also fails if the console never calls this draw.
        GLfloat colour[4] = {0, 0, 0, 0};
        // Reads the colour in force at the moment of the call. It does not call the base version,
        // so the counters stay still.
        void draw() override { glGetFloatv(GL_CURRENT_COLOR, colour); }
    } under;
    consoleReturnScreen = &under;
    // Called directly, which leaves the frame loop and its passes out of the check.
    console->draw();
    EXPECT_FLOAT_EQ(0.5f, under.colour[0]);
    EXPECT_FLOAT_EQ(0.5f, under.colour[1]);
    EXPECT_FLOAT_EQ(1.0f, under.colour[2]);
}

TEST_F(ConsoleScreenTest, WireframeCommandsSwitchThePolygonMode) {
    consoleReturnScreen = &screen;
    currentScreen = console;
    // Overwrites the input line and sends Return through SDL's queue. It works only while the
    // console is the current screen, since the dispatch hands the key to that one.
    auto run = [&](const char* line) {
        std::strcpy(console->input, line);
        pressKeys({{SDLK_RETURN, 13}});
    };
    // OpenGL answers this query with two values, the front mode and the back mode, and the command
    // has to change both.
    GLint mode[2];
    run("wireframe on");
    EXPECT_TRUE(wireframe);
    // The newest output line is at index 0, so the reply to the last command is found there.
    EXPECT_STREQ("Wireframemode now on", console->lines[0]);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(GL_LINE, mode[0]);
    EXPECT_EQ(GL_LINE, mode[1]);
    // Wireframe mode also means no texturing and no culling; all three are switched together and
    // have to come back together.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    // The panel is filled even in wireframe mode, and the mode is back after.
    renderFrame();
    vt::screenshot("console_wireframe");
    // Inside the panel and away from its edges, a polygon drawn as lines would leave these pixels
    // black instead of grey.
    EXPECT_NEAR(64, grey(1000, 700), 4);
    EXPECT_NEAR(64, grey(700, 600), 4);
    // Drawing the panel filled changes the polygon mode for a moment. Without the way back, the
    // scene of the next frame would be filled while the flag still says wireframe.
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(GL_LINE, mode[0]);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    run("wireframe off");
    EXPECT_FALSE(wireframe);
    EXPECT_STREQ("Wireframemode now off", console->lines[0]);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(GL_FILL, mode[0]);
    EXPECT_EQ(GL_FILL, mode[1]);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(ConsoleScreenTest, WithTheGlowTheScreenUnderneathDrawsTwiceTheTextOnce) {
    vt::enterFreshDataDir(true);  // the shaders
    // The order counts: the framebuffer functions have to be loaded before the targets can be
    // created with them.
    ASSERT_EQ(0, loadExtensions());
    ASSERT_EQ(0, createGlowTargets());
    // loadGlowShaders gives no result to check here, so an empty standard output stands for
    // success.
    testing::internal::CaptureStdout();
    loadGlowShaders();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    // Makes the window the draw target again, whatever framebuffer the setup left bound.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // At this level of detail, with the shaders loaded, a frame has a glow pass before its window
    // pass.
    settings[SetDetails] = 3;
    consoleReturnScreen = &screen;
    currentScreen = console;
    renderFrame();
    // An assertion that stops the test, because the next two lines index the entries.
    ASSERT_EQ(2u, screen.drawnInGlowPass.size());
    EXPECT_TRUE(screen.drawnInGlowPass[0]);
    EXPECT_FALSE(screen.drawnInGlowPass[1]);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    // The window outlives this test, so the targets go and the flag is cleared; later tests then
    // draw in a single pass.
    releaseGlow();
    shadersActive = false;
    vt::leaveDataDir();
}

namespace {
// A "gfx/" folder of small one-colour images: every shared image, and for
// each named style every style image in the style's own colour. The images
// are BMP data under the names the game reads; the loader tells them by
// their content.
void writeImage(const std::string& path, Uint8 r, Uint8 g, Uint8 b) {
    // The masks put red in the lowest byte of a 24-bit pixel. The 4 x 4 size is what loadedRed
    // counts on.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xff, 0xff00, 0xff0000, 0);
    ASSERT_NE(nullptr, surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    ASSERT_EQ(0, SDL_SaveBMP(surface, path.c_str())) << path;
    SDL_FreeSurface(surface);
}

// Every image of a style has the same red value, and the values differ between styles, so reading
// back one texture tells which style is loaded.
struct StyleFixture {
    const char* name;
    Uint8 red;      // the colour of its tex0
    bool complete;  // false: menu00 is missing
};

// The paths are relative, so the current directory must be the test's own empty one. The order of
// the styles here says nothing about their order in the game's listing.
void writeGfx(const std::vector<StyleFixture>& styles) {
    mkdir("gfx", 0755);
    for (int i = 0; i < TextureCount; ++i) {
        if (!textureIsStyle[i]) writeImage(std::string("gfx/") + textureNames[i] + ".png", 9, 9, 9);
    }
    for (const StyleFixture& style : styles) {
        mkdir((std::string("gfx/") + style.name).c_str(), 0755);
        for (int i = 0; i < TextureCount; ++i) {
            if (!textureIsStyle[i]) continue;
            // One missing image is enough to make the whole style fail to load.
            if (!style.complete && i == TexMenuTop) continue;
            writeImage(std::string("gfx/") + style.name + "/" + textureNames[i] + ".png", style.red, 0, 0);
        }
    }
}

// Reads the texture back from OpenGL and returns the red of its first texel. The buffer holds
// exactly 4 x 4 RGBA texels; a larger image would be written past its end. The texture stays bound
// afterwards.
int loadedRed() {
    glBindTexture(GL_TEXTURE_2D, textureName(TexKind0));
    unsigned char rgba[4 * 4 * 4];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
}

class TexsetTest : public EmptyDirTest {
protected:
    Console console;
    // Filled from the listing, because the order of folders is not fixed. Reading an unlisted name
    // with [] would add it with place 0, so only listed names may be looked up.
    std::map<std::string, int> index;  // style name -> its place in the listing
    std::map<int, int> red;            // listing place -> colour of its tex0

    // The base class comes first because writeGfx needs the empty directory, and the window comes
    // before the textures because loading them needs a GL context.
    void SetUp() override {
        EmptyDirTest::SetUp();
        vt::ensureGLWindow(1024, 768);
        setDefaultSettings();
        settings[SetMipmaps] = 0;
        writeGfx({{"alpha", 40, true}, {"beta", 120, true}, {"gamma", 200, true}, {"broken", 250, false}});
        relist(4);
        ASSERT_EQ(0, loadTextures());
        ASSERT_EQ(red[0], loadedRed());
        console.enter();
    }
    void TearDown() override {
        releaseTextures();
        EmptyDirTest::TearDown();
    }
    // The styles' places in the listing as the game lists them now.
    void relist(int styles) {
        // Both maps are rebuilt from nothing, since removing a folder can move the other styles to
        // new places.
        index.clear();
        red.clear();
        int count = 0;
        char** names = listStyles(&count);
        ASSERT_EQ(styles, count);
        const std::map<std::string, int> colours = {{"alpha", 40}, {"beta", 120}, {"gamma", 200}, {"broken", 250}};
        for (int i = 0; i < count; ++i) {
            index[names[i]] = i;
            // at() throws for a name that writeGfx did not write, so a stray folder cannot pass
            // unnoticed.
            red[i] = colours.at(names[i]);
        }
        // The map keys are copies of the names, so they stay valid once the list is freed.
        freeStyles(names, count);
    }
    // Hands Return straight to the console without SDL's queue, so neither currentScreen nor the
    // screen table needs to be set.
    void run(const std::string& line) {
        std::strcpy(console.input, line.c_str());
        SDL_Event event = keyDown(SDLK_RETURN, 13);
        console.handleEvent(event, event.key.keysym);
    }
};
}  // namespace

TEST_F(TexsetTest, LoadsTheNamedStyle) {
    // The three styles that load, whatever places the listing gave them.
    for (const char* name : {"alpha", "beta", "gamma"}) {
        const int n = index[name];
        // The command is found with a space before its number, without one, and in the middle of
        // other words.
        for (const std::string& line : {"texset " + std::to_string(n), "texset" + std::to_string(n),
                                        "please texset " + std::to_string(n) + " now"}) {
            // No style has this number, so a matching value afterwards must have been written by
            // the command.
            settings[SetStyle] = -5;
            run(line);
            EXPECT_EQ(n, settings[SetStyle]) << line;
            EXPECT_STREQ("Changed set of textures", console.lines[0]) << line;
            EXPECT_EQ(red[n], loadedRed()) << line;
        }
    }
}

TEST_F(TexsetTest, NoNumberOrOneThatNamesNoStyleLoadsStyleZero) {
    // Style 0 has to load: where the listing put the incomplete style first,
    // it goes, and the three others are listed anew.
    if (index["broken"] == 0) {
        ASSERT_EQ(0, vt::run("rm -r gfx/broken"));
        relist(3);
        ASSERT_EQ(0, loadTextures());
        ASSERT_EQ(red[0], loadedRed());
    }
    struct Case {
        const char* line;
        int style;
    };
    // A number out of range stays in the setting as typed, although the textures loaded are those
    // of style 0. A missing number or a word reads as 0.
    const Case cases[] = {{"texset", 0}, {"texset 99", 99}, {"texset -1", -1}, {"texset x", 0}};
    for (const Case& c : cases) {
        // Loads a style other than 0 first, or the check after the case would pass without any
        // reload. It is beta, unless beta is itself at place 0, and then gamma.
        run("texset " + std::to_string(index["beta"] == 0 ? index["gamma"] : index["beta"]));
        ASSERT_NE(red[0], loadedRed());
        run(c.line);
        EXPECT_EQ(c.style, settings[SetStyle]) << c.line;
        EXPECT_STREQ("Changed set of textures", console.lines[0]) << c.line;
        EXPECT_EQ(red[0], loadedRed()) << c.line;
    }
}

TEST_F(TexsetTest, FailedReloadKeepsTheLoadedStyleAndSaysSo) {
    const int good = index["gamma"];
    run("texset " + std::to_string(good));
    ASSERT_EQ(good, settings[SetStyle]);
    // Taken after the successful load, so the failed one must add exactly one line.
    const int lines = console.lineCount;
    run("texset " + std::to_string(index["broken"]));
    EXPECT_STREQ("Textures not found.", console.lines[0]);
    EXPECT_EQ(lines + 1, console.lineCount);
    // The setting goes back along with the textures, so the two keep naming the same style.
    EXPECT_EQ(good, settings[SetStyle]) << "the Style of the textures in use";
    EXPECT_EQ(red[good], loadedRed()) << "the old textures stay";
}

TEST_F(TexsetTest, TexsetWinsOverAnimspeedInOneLine) {
    // Differs from the 3 in the command line, so the check below shows whether animspeed was
    // carried out as well.
    settings[SetAnimSpeed] = 10;
    run("animspeed 3 texset " + std::to_string(index["alpha"]));
    EXPECT_STREQ("Changed set of textures", console.lines[0]);
    EXPECT_EQ(10, settings[SetAnimSpeed]);
    EXPECT_EQ(index["alpha"], settings[SetStyle]);
}

namespace {
// A panel screen like the menus draw them, on the game's own pictures.
class PanelScreen : public Gamestate {
public:
    void enter() override {}
    int handleEvent(SDL_Event event, SDL_keysym key) override {
        // The result can be ignored, since this screen has no use for other keys.
        openConsoleOnKey(event, key);
        return 0;
    }
    void update(int) override {}
    void draw() override {
        // Positions are fractions of the window, cut to whole pixels: at 1024 x 768 the frame
        // starts at x 29 and y 629 and is 963 wide and 499 high.
        const int w = settings[SetWidth], h = settings[SetHeight];
        glColor3f(0.7f, 0.7f, 0.7f);
        drawBackground(TexSpaceMenu, 0);
        drawFrame(static_cast<int>(0.029 * w), static_cast<int>(0.82 * h), static_cast<int>(0.941 * w),
                  static_cast<int>(0.651 * h), 1, 1, 1);
        for (int icon = 0; icon < 8; ++icon)
            drawIcon(static_cast<int>((0.1 + 0.1 * icon) * w), static_cast<int>(0.4 * h), icon);
        drawText(static_cast<int>(0.1 * w), static_cast<int>(0.6 * h), "Vantrel", 2.0f, 1.0f, 0.6f, 0.2f);
    }
};

class GamePicturesTest : public DataDirTest {
protected:
    Gamestate* savedCurrent = nullptr;
    void SetUp() override {
        DataDirTest::SetUp();
        vt::ensureGLWindow(1024, 768);
        setDefaultSettings();
        settings[SetMipmaps] = 0;
        savedCurrent = currentScreen;
        ASSERT_EQ(0, loadTextures());
        ASSERT_EQ(0, loadFontTexture());
    }
    // The screens are local variables of the test body and no longer exist here, so both globals
    // that point to them are reset.
    void TearDown() override {
        currentScreen = savedCurrent;
        screens[ScreenConsole] = nullptr;
        releaseTextures();
        glDeleteTextures(1, &fontTexture);
        // Zero marks the font as not loaded; the old name is no longer valid after the deletion.
        fontTexture = 0;
        DataDirTest::TearDown();
    }
};
}  // namespace

TEST_F(GamePicturesTest, ConsoleOverAPanelScreenWithAndWithoutGlow) {
    PanelScreen panel;
    Console console;
    console.enter();
    screens[ScreenConsole] = &console;
    for (int i = 1; i <= 25; ++i) console.print(("Died after  0:1" + std::to_string(i % 10) + ":42").c_str());
    std::strcpy(console.input, "details 3");
    currentScreen = &panel;
    // One level below the glow, so this frame is the plain picture that the glowing one is
    // compared with at the end.
    settings[SetDetails] = 2;
    renderFrame();
    vt::screenshot("pictures_panel");
    const std::vector<unsigned char> plainPanel = vt::readPixels(0, 0, 1024, 768);

    SDL_Event tab = keyDown(SDLK_TAB, 9);
    panel.handleEvent(tab, tab.key.keysym);
    ASSERT_EQ(&console, currentScreen);
    renderFrame();
    vt::screenshot("pictures_console");
    // The newest history line stands just above the input strip, the input on it.
    auto litIn = [](int bottom, int top) {
        // Counts the nearly white pixels in the leftmost 200 columns. All three channels must be
        // above 150, which leaves out the panel's own greys of about 64 and 89. From 552 to 561
        // that is 9 rows, or 1800 pixels, of which more than 20 must be lit.
        std::vector<unsigned char> p = vt::readPixels(0, bottom, 200, top - bottom);
        int lit = 0;
        for (size_t i = 0; i + 2 < p.size(); i += 3) lit += (p[i] > 150 && p[i + 1] > 150 && p[i + 2] > 150);
        return lit;
    };
    EXPECT_GT(litIn(552, 561), 20) << "the newest line";
    EXPECT_GT(litIn(527, 535), 20) << "the input line";

    ASSERT_EQ(0, loadExtensions());
    ASSERT_EQ(0, createGlowTargets());
    // The output is caught only to keep the test log quiet; unlike in the glow test above, it is
    // not compared.
    testing::internal::CaptureStdout();
    loadGlowShaders();
    testing::internal::GetCapturedStdout();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    settings[SetDetails] = 3;
    renderFrame();
    vt::screenshot("pictures_console_glow");
    EXPECT_GT(litIn(552, 561), 20) << "text is drawn once, in the window pass";
    currentScreen = &panel;
    renderFrame();
    vt::screenshot("pictures_panel_glow");
    // The glow adds its light to the panel and takes none away.
    const std::vector<unsigned char> glowingPanel = vt::readPixels(0, 0, 1024, 768);
    int darker = 0, brighter = 0;
    for (size_t i = 0; i < glowingPanel.size(); ++i) {
        // One step of difference is allowed for rounding. The bytes are widened to int before the
        // addition, so 255 + 1 does not wrap to 0.
        darker += glowingPanel[i] + 1 < plainPanel[i];
        brighter += glowingPanel[i] > plainPanel[i] + 8;
    }
    EXPECT_EQ(darker, 0);
    // 1024 x 768 pixels with 3 bytes each make 2359296 values, so more than 117964 of them must
    // have gained over 8 steps.
    EXPECT_GT(brighter, static_cast<int>(glowingPanel.size() / 20));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    releaseGlow();
    shadersActive = false;
}
