#include "engine/glow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/draw2d.h"
#include "engine/gamestate.h"
#include "engine/platform.h"
#include "engine/savefile.h"
#include "engine/settings.h"

void (*framePassDone)(const char* pass) = nullptr;
bool shadersActive = false;
bool glowPass = false;
int savedScreenWidth = 0;
int savedScreenHeight = 0;

GLuint glowFramebuffer = 0;
GLuint glowDepthBuffer = 0;
GLuint glowTextureA = 0;
GLuint glowTextureB = 0;
GLhandleARB blurhProgram = 0;
GLhandleARB blurvProgram = 0;
GLhandleARB filterProgram = 0;
GLint blurhBlurredLocation = -1;
GLint blurhPixsizeLocation = -1;
GLint blurvBlurredLocation = -1;
GLint blurvPixsizeLocation = -1;
GLint filterTexLocation = -1;
GLhandleARB compositeProgram = 0;
GLint compositeGlowLocation = -1;
GLint compositeBloomLocation = -1;

PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT = nullptr;
PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT = nullptr;
PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT = nullptr;
PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT = nullptr;
PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT = nullptr;
PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT = nullptr;
PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT = nullptr;
PFNGLUNIFORM1IARBPROC glUniform1iARB = nullptr;
PFNGLUNIFORM1FARBPROC glUniform1fARB = nullptr;
PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB = nullptr;
PFNGLSHADERSOURCEARBPROC glShaderSourceARB = nullptr;
PFNGLCOMPILESHADERARBPROC glCompileShaderARB = nullptr;
PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB = nullptr;
PFNGLATTACHOBJECTARBPROC glAttachObjectARB = nullptr;
PFNGLLINKPROGRAMARBPROC glLinkProgramARB = nullptr;
PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB = nullptr;
PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB = nullptr;
PFNGLDELETEOBJECTARBPROC glDeleteObjectARB = nullptr;
PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT = nullptr;

const char* const glowExtensions[GlowExtensionCount] = {
    "GL_ARB_shader_objects",  "GL_ARB_draw_buffers",       "GL_ARB_fragment_program",
    "GL_ARB_fragment_shader", "GL_EXT_framebuffer_object", "GL_ARB_texture_float",
};

namespace {
template <typename Pointer>
bool fetch(Pointer& pointer, const char* name) {
    pointer = reinterpret_cast<Pointer>(getGLProcAddress(name));
    return pointer != nullptr;
}

bool fetchEntryPoints() {
    return fetch(glGenRenderbuffersEXT, "glGenRenderbuffersEXT") &&
           fetch(glBindRenderbufferEXT, "glBindRenderbufferEXT") &&
           fetch(glDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT") &&
           fetch(glRenderbufferStorageEXT, "glRenderbufferStorageEXT") &&
           fetch(glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT") &&
           fetch(glBindFramebufferEXT, "glBindFramebufferEXT") && fetch(glGenFramebuffersEXT, "glGenFramebuffersEXT") &&
           fetch(glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT") &&
           fetch(glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT") && fetch(glUniform1iARB, "glUniform1iARB") &&
           fetch(glUniform1fARB, "glUniform1fARB") && fetch(glCreateShaderObjectARB, "glCreateShaderObjectARB") &&
           fetch(glShaderSourceARB, "glShaderSourceARB") && fetch(glCompileShaderARB, "glCompileShaderARB") &&
           fetch(glCreateProgramObjectARB, "glCreateProgramObjectARB") &&
           fetch(glAttachObjectARB, "glAttachObjectARB") && fetch(glLinkProgramARB, "glLinkProgramARB") &&
           fetch(glUseProgramObjectARB, "glUseProgramObjectARB") &&
           fetch(glGetUniformLocationARB, "glGetUniformLocationARB") && fetch(glDeleteObjectARB, "glDeleteObjectARB") &&
           fetch(glGetProgramiv, "glGetProgramiv") && fetch(glGetProgramInfoLog, "glGetProgramInfoLog") &&
           fetch(glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
}

// One glow target: nearest filtering, clamped, width x height, no data.
GLuint createGlowTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    return texture;
}

// The size the render targets are made with: the bloom size where a target
// can have it, else 0, so that the framebuffer is incomplete and the glow
// goes off. A size beyond the driver's largest is never handed to it (a
// "Bloomh" of 2000000000 crashed the software driver).
int glowTargetSize(int size) {
    GLint largestTexture = 0, largestRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &largestRenderbuffer);
    return size >= 1 && size <= std::min(largestTexture, largestRenderbuffer) ? size : 0;
}

// Builds one program from one fragment shader file and looks up its
// uniforms. A file that can't be read leaves the shader without source, so
// its link fails and the log says so. The program's log is printed whenever
// it has one.
GLhandleARB buildProgram(const char* path, const char* uniformA, GLint* locationA, const char* uniformB,
                         GLint* locationB) {
    char* text = readTextFile(path);
    GLhandleARB program = glCreateProgramObjectARB();
    GLhandleARB shader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    glAttachObjectARB(program, shader);
    if (text) {
        const GLcharARB* source = text;
        glShaderSourceARB(shader, 1, &source, nullptr);
    }
    glCompileShaderARB(shader);
    glLinkProgramARB(program);

    *locationA = glGetUniformLocationARB(program, uniformA);
    if (uniformB) *locationB = glGetUniformLocationARB(program, uniformB);

    // The shader stays attached until the program is deleted.
    glDeleteObjectARB(shader);
    delete[] text;

    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
        char* log = new char[static_cast<size_t>(length) + 1];
        GLsizei written = 0;
        glGetProgramInfoLog(program, length, &written, log);
        if (written < 0) written = 0;
        if (written > length) written = length;
        log[written] = 0;
        std::printf("%s\n", log);
        delete[] log;
    }
    return program;
}

// The quad over the whole glow target, texture coordinates 0..1.
void drawTargetQuad() {
    beginOrtho2D(bloomWidth, bloomHeight);
    glBegin(GL_QUADS);
    quadVertices(0, 0, bloomWidth, bloomHeight, 0, 1, 1, 0);
    glEnd();
    endWindow2D();
}

// The composite's one quad: each channel of the glow times the colour,
// rounded to 8 bits as the framebuffer rounds it, then Bloom times that,
// saturated. Null when the GL refuses it; the composite then draws its
// Bloom quads.
const char* const compositeSource =
    "uniform sampler2D glow;\n"
    "uniform float bloom;\n"
    "void main() {\n"
    "    vec4 once = floor(texture2D(glow, gl_TexCoord[0].st) * gl_Color * 255.0 + 0.5) / 255.0;\n"
    "    gl_FragColor = min(bloom * once, 1.0);\n"
    "}\n";

GLhandleARB buildCompositeProgram() {
    GLhandleARB program = glCreateProgramObjectARB();
    GLhandleARB shader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    glAttachObjectARB(program, shader);
    const GLcharARB* source = compositeSource;
    glShaderSourceARB(shader, 1, &source, nullptr);
    glCompileShaderARB(shader);
    glLinkProgramARB(program);
    glDeleteObjectARB(shader);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    compositeGlowLocation = glGetUniformLocationARB(program, "glow");
    compositeBloomLocation = glGetUniformLocationARB(program, "bloom");
    if (!linked || compositeGlowLocation < 0 || compositeBloomLocation < 0) {
        glDeleteObjectARB(program);
        return 0;
    }
    return program;
}
}  // namespace

int loadExtensions() {
    shadersActive = false;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) return -1;
    for (const char* name : glowExtensions) {
        if (!std::strstr(extensions, name)) return -1;
    }
    GLint attachments = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &attachments);
    if (attachments <= 1) return -1;
    if (!fetchEntryPoints()) return -1;
    shadersActive = true;
    return 0;
}

int createGlowTargets() {
    const int width = glowTargetSize(bloomWidth), height = glowTargetSize(bloomHeight);
    glGenFramebuffersEXT(1, &glowFramebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, glowFramebuffer);

    glGenRenderbuffersEXT(1, &glowDepthBuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, glowDepthBuffer);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, glowDepthBuffer);

    glowTextureA = createGlowTexture(width, height);
    glowTextureB = createGlowTexture(width, height);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, glowTextureA, 0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_TEXTURE_2D, glowTextureB, 0);

    return checkFramebuffer() ? 0 : -1;
}

bool checkFramebuffer() {
    GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    const char* message;
    switch (status) {
    case 0:
    case GL_FRAMEBUFFER_COMPLETE_EXT: return true;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT: message = "Framebuffer incomplete attachment.\n"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        message = "Framebuffer incomplete, missing attachment.\n";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        message = "Framebuffer incomplete, attached images must have the same dimensions.\n";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        message = "Framebuffer incomplete, attached images must have the same format.\n";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT: message = "Framebuffer incomplete, missing draw buffer.\n"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT: message = "Framebuffer incomplete, missing read buffer.\n"; break;
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT: message = "Unsupported framebuffer format.\n"; break;
    default: message = "Undefined error.\n "; break;
    }
    std::fputs(message, stdout);
    return false;
}

char* readTextFile(const char* path) {
    // Read as every file the game reads: a FIFO or a device in the shader's
    // place is not waited on, and gives no text, as a missing file does.
    std::vector<char> bytes;
    if (!readWholeFile(path, "rt", bytes)) return nullptr;
    char* text = new (std::nothrow) char[bytes.size() + 1];
    if (!text) return nullptr;
    std::copy(bytes.begin(), bytes.end(), text);
    text[bytes.size()] = 0;
    return text;
}

void loadGlowShaders() {
    blurhProgram =
        buildProgram("shaders/blurh.frag", "blurred", &blurhBlurredLocation, "pixsize", &blurhPixsizeLocation);
    blurvProgram =
        buildProgram("shaders/blurv.frag", "blurred", &blurvBlurredLocation, "pixsize", &blurvPixsizeLocation);
    filterProgram = buildProgram("shaders/filter.frag", "tex", &filterTexLocation, nullptr, nullptr);
    compositeProgram = buildCompositeProgram();
}

namespace {
// Whether a pass's quad drawn over its target as it is writes what it writes
// over the cleared target: it passes the depth test against a cleared depth
// (or none is made), and blended it adds to nothing. Then the passes need no
// clear, and draw with blending and the depth test off.
bool passesReplaceTheirTargets() {
    if (plainDrawing) return false;
    if (glIsEnabled(GL_DEPTH_TEST)) {
        GLint func = GL_LEQUAL;
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        if (func != GL_LESS && func != GL_LEQUAL && func != GL_NOTEQUAL && func != GL_ALWAYS) return false;
    }
    if (glIsEnabled(GL_BLEND)) {
        GLint source = GL_ONE;
        GLfloat clear[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        if (source != GL_ONE || clear[0] != 0 || clear[1] != 0 || clear[2] != 0 || clear[3] != 0) return false;
    }
    return true;
}
}  // namespace

void blurGlowTargets() {
    glViewport(0, 0, bloomWidth, bloomHeight);
    // Each pass's quad covers its whole target: drawn so that it replaces
    // every pixel, it needs no clear first.
    const bool replacing = passesReplaceTheirTargets();
    const GLbitfield clear = replacing ? 0 : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    const bool blending = glIsEnabled(GL_BLEND) != GL_FALSE, depthTest = glIsEnabled(GL_DEPTH_TEST) != GL_FALSE;
    if (replacing) {
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }

    // Keep the bright parts: texture A into B.
    glDrawBuffer(GL_COLOR_ATTACHMENT1_EXT);
    if (clear) glClear(clear);
    glUseProgramObjectARB(filterProgram);
    glBindTexture(GL_TEXTURE_2D, glowTextureA);
    glUniform1iARB(filterTexLocation, 0);
    drawTargetQuad();

    // Blur vertically: B into A.
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    if (clear) glClear(clear);
    glUseProgramObjectARB(blurvProgram);
    glBindTexture(GL_TEXTURE_2D, glowTextureB);
    glUniform1iARB(blurvBlurredLocation, 0);
    glUniform1fARB(blurvPixsizeLocation, 1.0f / static_cast<float>(bloomHeight));
    drawTargetQuad();

    // Blur horizontally: A into B, which holds the result.
    glDrawBuffer(GL_COLOR_ATTACHMENT1_EXT);
    if (clear) glClear(clear);
    glUseProgramObjectARB(blurhProgram);
    glBindTexture(GL_TEXTURE_2D, glowTextureA);
    glUniform1iARB(blurhBlurredLocation, 0);
    glUniform1fARB(blurhPixsizeLocation, 1.0f / static_cast<float>(bloomWidth));
    drawTargetQuad();

    glUseProgramObjectARB(0);
    if (replacing && blending) glEnable(GL_BLEND);
    if (replacing && depthTest) glEnable(GL_DEPTH_TEST);
}

void releaseGlow() {
    glDeleteObjectARB(blurvProgram);
    glDeleteObjectARB(blurhProgram);
    glDeleteObjectARB(filterProgram);
    if (compositeProgram) glDeleteObjectARB(compositeProgram);
    blurvProgram = blurhProgram = filterProgram = compositeProgram = 0;
    glDeleteTextures(1, &glowTextureA);
    glDeleteTextures(1, &glowTextureB);
    glowTextureA = glowTextureB = 0;
    glDeleteFramebuffersEXT(1, &glowFramebuffer);
    glDeleteRenderbuffersEXT(1, &glowDepthBuffer);
    glowFramebuffer = glowDepthBuffer = 0;
}

namespace {
bool glowRuns() { return shadersActive && settings[SetDetails] == 3; }

// A window rectangle that holds every pixel of a band of the glow image
// that is not black.
struct GlowBand {
    int left, bottom, right, top;
};

// Reads the blurred glow (texture B) back.
const std::vector<unsigned char>& readGlow() {
    static std::vector<unsigned char> pixels;
    const int w = bloomWidth, h = bloomHeight;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, glowFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT1_EXT);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glPopClientAttrib();
    return pixels;
}

bool lit(const unsigned char* texel) { return (texel[0] | texel[1] | texel[2]) != 0; }

// Finds, for each of eight bands of the glow's rows, the window rectangle
// over its texels that are not black: the band's own window rows, and its
// columns with two pixels to spare on each side for the stretch's rounding.
void findGlowBands(const std::vector<unsigned char>& pixels, int width, int height, std::vector<GlowBand>& bands) {
    const int w = bloomWidth, h = bloomHeight;
    const int bandCount = std::min(8, h);
    for (int b = 0; b < bandCount; ++b) {
        const int row0 = b * h / bandCount, row1 = (b + 1) * h / bandCount;
        // The window rows of the band may sample a texel row beyond it.
        int first = w, last = -1;
        for (int y = std::max(0, row0 - 1); y < std::min(h, row1 + 1); ++y) {
            const unsigned char* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(w) * 3];
            for (int x = 0; x < w; ++x) {
                if (lit(row + 3 * x)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        if (last < 0) continue;
        auto scaled = [](long long texel, int size, int texels) { return texel * size / texels; };
        GlowBand band;
        band.left = static_cast<int>(std::max(0LL, scaled(first, width, w) - 2));
        band.right = static_cast<int>(std::min<long long>(width, scaled(last + 1, width, w) + 3));
        // The bands' rows part the window without overlap: a pixel gets
        // the glow once.
        band.bottom = b == 0 ? 0 : static_cast<int>(scaled(row0, height, h));
        band.top = b == bandCount - 1 ? height : static_cast<int>(scaled(row1, height, h));
        bands.push_back(band);
    }
}

// The glow is stretched over the window with nearest sampling: window pixel
// x of size takes texel floor((x + 0.5) texels / size). The first pixel that
// takes texel t or a later one.
int firstPixelOfTexel(long long t, int size, int texels) {
    // The least x with (2x + 1) texels >= 2 t size.
    const long long numerator = 2 * t * size - texels, denominator = 2LL * texels;
    long long x = numerator >= 0 ? (numerator + denominator - 1) / denominator : -((-numerator) / denominator);
    return static_cast<int>(std::max(0LL, std::min<long long>(x, size)));
}

// Whether every pixel's sample lies clearly inside its texel (a 256th of a
// texel from its edges), so that a quad over part of the window samples the
// same texel at each pixel as the whole window's quad, whatever the rounding
// of their interpolation.
bool samplesClearOfTexelEdges(int size, int texels) {
    static int cachedSize = -1, cachedTexels = -1;
    static bool cached = false;
    if (size == cachedSize && texels == cachedTexels) return cached;
    // (2x + 1) texels / (2 size) in texels, against the nearest whole one.
    const long long period = 2LL * size;
    bool clear = true;
    for (long long x = 0; x < size && clear; ++x) {
        const long long r = ((2 * x + 1) * texels) % period;
        clear = std::min(r, period - r) * 256 >= period;
    }
    cachedSize = size;
    cachedTexels = texels;
    cached = clear;
    return clear;
}

// Window rectangles (left, bottom, right, top) that together hold every
// pixel taking a texel that is not black, and no pixel twice: runs of
// 4 x 4 tiles of the glow along each row of tiles.
void findGlowTiles(const std::vector<unsigned char>& pixels, int width, int height, std::vector<GlowBand>& tiles) {
    const int w = bloomWidth, h = bloomHeight, tile = 4;
    for (int ty = 0; ty < h; ty += tile) {
        const int ty1 = std::min(h, ty + tile);
        int runStart = -1;
        // One tile beyond the last ends the last run.
        for (int tx = 0; tx < w + tile; tx += tile) {
            bool any = false;
            for (int y = ty; y < ty1 && !any && tx < w; ++y) {
                const unsigned char* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(w) * 3];
                for (int x = tx; x < std::min(w, tx + tile) && !any; ++x) any = lit(row + 3 * x);
            }
            if (any && runStart < 0) runStart = tx;
            if (!any && runStart >= 0) {
                GlowBand run;
                run.left = firstPixelOfTexel(runStart, width, w);
                run.right = firstPixelOfTexel(std::min(tx, w), width, w);
                run.bottom = firstPixelOfTexel(ty, height, h);
                run.top = firstPixelOfTexel(ty1, height, h);
                if (run.right > run.left && run.top > run.bottom) tiles.push_back(run);
                runStart = -1;
            }
        }
    }
}

// The composite adds the blurred glow Bloom times over the window. It runs
// with a state of its own, whatever the screen's draw left behind: unlit,
// textured, no depth test and no depth writes, in the grey that the glow
// always had when the screen's last lit drawing faced away from the lights
// (0.44: GL's default ambient light and material). The current colour,
// normal and the enables are restored afterwards, so the next frame starts
// from what the screen left.
void addGlow(int width, int height) {
    const int bloom = settings[SetBloom];
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glColor4f(GlowComposite, GlowComposite, GlowComposite, 1.0f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    beginWindow2D();
    glBindTexture(GL_TEXTURE_2D, glowTextureB);
    if (bloom > 0 && compositeProgram && !plainDrawing) {
        // One quad that adds min(1, Bloom x the glow rounded to 8 bits), as
        // Bloom quads that each add the rounded glow and saturate do.
        glUseProgramObjectARB(compositeProgram);
        glUniform1iARB(compositeGlowLocation, 0);
        glUniform1fARB(compositeBloomLocation, static_cast<float>(bloom));
        // Black glow adds nothing. Where every pixel's sample lies clearly
        // inside its texel, quads over just the tiles that hold glow sample
        // what the window's quad would; else the window's quad is drawn
        // inside the rectangles that hold glow, band by band (the scissor
        // keeps the quad's pixels where they were). A glow image larger
        // than the window would cost more to read back than it saves: the
        // window's quad.
        const bool readBack =
            static_cast<long long>(bloomWidth) * bloomHeight <= static_cast<long long>(width) * height;
        static const std::vector<unsigned char> none;
        const std::vector<unsigned char>& glow = readBack ? readGlow() : none;
        std::vector<GlowBand> rects;
        if (!readBack) {
            glBegin(GL_QUADS);
            quadVertices(0, 0, width, height, 0, 1, 1, 0);
            glEnd();
        } else if (samplesClearOfTexelEdges(width, bloomWidth) && samplesClearOfTexelEdges(height, bloomHeight)) {
            findGlowTiles(glow, width, height, rects);
            glBegin(GL_QUADS);
            for (const GlowBand& r : rects) {
                const float u0 = static_cast<float>(r.left) / static_cast<float>(width);
                const float u1 = static_cast<float>(r.right) / static_cast<float>(width);
                const float v0 = static_cast<float>(r.bottom) / static_cast<float>(height);
                const float v1 = static_cast<float>(r.top) / static_cast<float>(height);
                quadVertices(r.left, r.bottom, r.right, r.top, u0, u1, v1, v0);
            }
            glEnd();
        } else {
            findGlowBands(glow, width, height, rects);
            glEnable(GL_SCISSOR_TEST);
            for (const GlowBand& band : rects) {
                glScissor(band.left, band.bottom, band.right - band.left, band.top - band.bottom);
                glBegin(GL_QUADS);
                quadVertices(0, 0, width, height, 0, 1, 1, 0);
                glEnd();
            }
        }
        glUseProgramObjectARB(0);
    } else {
        glBegin(GL_QUADS);
        for (int i = 0; i < bloom; ++i) quadVertices(0, 0, width, height, 0, 1, 1, 0);
        glEnd();
    }
    endWindow2D();
    glPopAttrib();
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// The colour clear of a pass, left out where the screen's draw begins with
// an opaque picture over the whole target that replaces every pixel: with
// blending off, over a viewport (the screen's size) no smaller than the
// target.
GLbitfield colourClear(int targetWidth, int targetHeight) {
    const bool covered = !plainDrawing && currentScreen->coversWindow() && !glIsEnabled(GL_BLEND) &&
                         settings[SetWidth] >= targetWidth && settings[SetHeight] >= targetHeight;
    return covered ? 0 : GL_COLOR_BUFFER_BIT;
}
}  // namespace

void renderFrame() {
    [[maybe_unused]] const X87SinglePrecision rounding{};
    glBlendFunc(GL_ONE, GL_ONE);
    // The window's background, copied while the driver is idle: within the
    // window pass a copy would first wait for the glow pass to be drawn.
    if (currentScreen->coversWindow()) copyBackgroundAhead();

    if (glowRuns()) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, glowFramebuffer);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
        savedScreenWidth = settings[SetWidth];
        savedScreenHeight = settings[SetHeight];
        settings[SetWidth] = bloomWidth;
        settings[SetHeight] = bloomHeight;
        glClear(colourClear(bloomWidth, bloomHeight) | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        glViewport(0, 0, bloomWidth, bloomHeight);
        glowPass = true;
        passDone("clear");
        currentScreen->draw();
        passDone("the rest of the scene");
        settings[SetWidth] = savedScreenWidth;
        settings[SetHeight] = savedScreenHeight;
        blurGlowTargets();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        passDone("blur (3 passes)");
    }

    const int width = settings[SetWidth];
    const int height = settings[SetHeight];
    glDisable(GL_BLEND);
    int windowWidth = 0, windowHeight = 0;
    windowSize(windowWidth, windowHeight);
    const GLbitfield colour = colourClear(windowWidth, windowHeight);
    if (colour) backgroundAheadDone();
    glClear(colour | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glViewport(0, 0, width, height);
    glowPass = false;
    passDone("clear");
    currentScreen->draw();
    backgroundAheadDone();
    passDone("the rest of the scene");

    if (glowRuns()) {
        addGlow(width, height);
        passDone("composite of the glow");
    }

    SDL_GL_SwapBuffers();
    passDone("swap");
}
