// The texture table: 38 entries by fixed name, per style or shared, single
// images or numbered animation frames.
#include "engine/textures.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/settings.h"

const char* const textureNames[TextureCount] = {
    "tex0",   "tex1",   "tex2",   "tex3",   "tex4",   "tex5",      "tex6",  "tex7",  "tex8",   "menu00",
    "menu01", "menu02", "menu03", "menu04", "menu05", "tex9",      "lev03", "lev04", "lev01",  "lev02",
    "tex10",  "tex11",  "efx01",  "space1", "menu06", "spacemenu", "tex12", "gui",   "space2", "powerups",
    "wall",   "shield", "single", "checkp", "space3", "space4",    "lev05", "tex13",
};

const bool textureIsStyle[TextureCount] = {
    true,  true,  true,  true,  true,  true,  true,  true,   // 0-7
    true,  true,  false, false, false, false, false, true,   // 8-15
    false, false, false, false, true,  true,  false, false,  // 16-23
    false, false, true,  false, false, false, true,  false,  // 24-31
    true,  true,  false, false, false, true,                 // 32-37
};

const bool textureMayAnimate[TextureCount] = {
    true,  true,  true,  true,  true,  true,  true,  true,   // 0-7
    true,  false, false, false, false, false, false, true,   // 8-15
    false, false, false, false, true,  true,  false, false,  // 16-23
    false, false, true,  false, false, false, true,  false,  // 24-31
    false, true,  false, false, false, true,                 // 32-37
};

GLuint* textureTable[TextureCount];
int textureFrames[TextureCount];
int styleCount = 0;

const int levelBackgrounds[4] = {23, 28, 34, 35};

namespace {
const int StyleNameLength = 16;
// The folder name of the style the table was last built from; empty while
// there is no table.
char loadedStyle[StyleNameLength] = "";

bool isStyleEntry(const std::string& name) { return name.find('.') == std::string::npos; }

std::string imagePath(const char* style, int index) {
    if (textureIsStyle[index]) return std::string("gfx/") + style + "/" + textureNames[index] + ".png";
    return std::string("gfx/") + textureNames[index] + ".png";
}

std::string framePath(const char* style, int index, int frame) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "gfx/%s/%s%d%d.png", style, textureNames[index], frame / 10 % 10, frame % 10);
    return buffer;
}

// Frame numbers are two digits.
const int MaxFrames = 100;

Uint32 readPixel(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: {
        Uint16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 3:
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) return p[0] | (p[1] << 8) | (p[2] << 16);
        return (p[0] << 16) | (p[1] << 8) | p[2];
    default: {
        Uint32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

// The channel masks of bytes R, G, B, A in memory order.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
const Uint32 RMask = 0x000000ff, GMask = 0x0000ff00, BMask = 0x00ff0000, AMask = 0xff000000;
#else
const Uint32 RMask = 0xff000000, GMask = 0x00ff0000, BMask = 0x0000ff00, AMask = 0x000000ff;
#endif

// The same for 3-byte pixels R, G, B.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
const Uint32 RMask3 = 0x0000ff, GMask3 = 0x00ff00, BMask3 = 0xff0000;
#else
const Uint32 RMask3 = 0xff0000, GMask3 = 0x00ff00, BMask3 = 0x0000ff;
#endif

// The bytes of a row of width pixels: packed for 4 bytes a pixel, padded to
// a multiple of 4 for 3 (as SDL lays out its surfaces and GL reads them with
// its default unpack alignment).
int rowBytes(int width, int bytes) { return bytes == 4 ? width * 4 : (width * bytes + 3) & ~3; }

bool isPackedRGBA(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || s->pitch != s->w * 4) return false;
    return f->Rmask == RMask && f->Gmask == GMask && f->Bmask == BMask && f->Amask == AMask;
}
}  // namespace

namespace {
// Copies any surface into a new one of bytes R, G, B (and A) in memory order:
// 4 bytes a pixel with packed rows, or 3 bytes a pixel with rows padded to
// 4 bytes. Null on failure.
SDL_Surface* convertPixels(SDL_Surface* src, bool alpha) {
    if (!src || src->w <= 0 || src->h <= 0 || !src->format) return nullptr;
    const int bytes = alpha ? 4 : 3;
    SDL_Surface* dst = alpha ? SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, 32, RMask, GMask, BMask, AMask)
                             : SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, 24, RMask3, GMask3, BMask3, 0);
    if (!dst) return nullptr;
    if (dst->pitch != rowBytes(dst->w, bytes)) {
        SDL_FreeSurface(dst);
        return nullptr;
    }
    if (SDL_LockSurface(src) != 0) {
        SDL_FreeSurface(dst);
        return nullptr;
    }
    SDL_LockSurface(dst);
    const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 key = src->format->colorkey;
    Uint8* out = static_cast<Uint8*>(dst->pixels);
    for (int y = 0; y < src->h; ++y) {
        for (int x = 0; x < src->w; ++x) {
            Uint32 pixel = readPixel(src, x, y);
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel, src->format, &r, &g, &b, &a);
            if (keyed && pixel == key) a = 0;
            Uint8* o = out + static_cast<size_t>(y) * dst->pitch + x * bytes;
            o[0] = r;
            o[1] = g;
            o[2] = b;
            if (alpha) o[3] = a;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    return dst;
}
}  // namespace

SDL_Surface* convertToRGBA(SDL_Surface* src) { return convertPixels(src, true); }
SDL_Surface* convertToRGB(SDL_Surface* src) { return convertPixels(src, false); }

bool isRowAlignedRGB(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (!f || f->BytesPerPixel != 3 || s->pitch != rowBytes(s->w, 3)) return false;
    return f->Rmask == RMask3 && f->Gmask == GMask3 && f->Bmask == BMask3;
}

bool uploadSurfaceRGB(SDL_Surface* surface) {
    if (!surface) return false;
    SDL_Surface* converted = nullptr;
    SDL_Surface* image = surface;
    if (!isRowAlignedRGB(surface)) {
        converted = convertToRGB(surface);
        if (!converted) return false;
        image = converted;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image->w, image->h, 0, GL_RGB, GL_UNSIGNED_BYTE, image->pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (converted) SDL_FreeSurface(converted);
    return true;
}

bool uploadSurfaceRGBA(SDL_Surface* surface, bool mipmaps) {
    if (!surface) return false;
    SDL_Surface* converted = nullptr;
    SDL_Surface* image = surface;
    if (!isPackedRGBA(surface)) {
        converted = convertToRGBA(surface);
        if (!converted) return false;
        image = converted;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The minification filter goes first: the driver sizes a texture's
    // storage by it when level 0 arrives. Under the default filter Mesa keeps
    // level 0 apart, then makes a whole chain for level 1 and copies level 0
    // over only when the texture is first drawn: until then every mipmapped
    // texture held its largest level twice.
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image->w, image->h, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels);
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, -1.5f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->w, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    if (converted) SDL_FreeSurface(converted);
    return true;
}

int loadImageTexture(const char* path, GLuint* texture) {
    SDL_Surface* image = loadImage(path);
    if (!image) return -1;
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    bool uploaded = uploadSurfaceRGBA(image, false);
    SDL_FreeSurface(image);
    if (!uploaded) {
        glDeleteTextures(1, texture);
        *texture = 0;
        return -1;
    }
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE);
    return 0;
}

const char* loadedStyleName() { return loadedStyle; }

char** listStyles(int* count) {
    std::vector<std::string> first;
    int counted = 0;
    if (listDirectory("gfx/", first)) {
        for (const std::string& name : first) counted += isStyleEntry(name) ? 1 : 0;
    }
    char** names = new char*[counted > 0 ? counted : 1];
    int copied = 0;
    std::vector<std::string> second;
    if (counted > 0 && listDirectory("gfx/", second)) {
        for (const std::string& name : second) {
            if (copied >= counted) break;
            if (!isStyleEntry(name)) continue;
            names[copied] = new char[StyleNameLength];
            std::strncpy(names[copied], name.c_str(), StyleNameLength - 1);
            names[copied][StyleNameLength - 1] = 0;
            ++copied;
        }
    }
    *count = copied;
    return names;
}

void freeStyles(char** names, int count) {
    if (!names) return;
    for (int i = 0; i < count; ++i) delete[] names[i];
    delete[] names;
}

int textureFrameIndex(int index, int animationTick) {
    if (index < 0 || index >= TextureCount) return 0;
    int frames = textureFrames[index];
    if (frames <= 0) return 0;
    int divisor = settings[SetAnimSpeed];
    if (divisor < 1) divisor = 1;
    int f = (animationTick / divisor) % frames;
    if (f < 0) f += frames;
    return f;
}

GLuint textureName(int index, int animationTick) {
    if (index < 0 || index >= TextureCount || !textureTable[index]) return 0;
    return textureTable[index][textureFrameIndex(index, animationTick)];
}

void bindTexture(int index, int animationTick) { glBindTexture(GL_TEXTURE_2D, textureName(index, animationTick)); }

unsigned textureGeneration = 0;

void releaseTextures() {
    ++textureGeneration;
    for (int i = 0; i < TextureCount; ++i) {
        if (!textureTable[i]) continue;
        int n = textureFrames[i] > 0 ? textureFrames[i] : 1;
        glDeleteTextures(n, textureTable[i]);
        delete[] textureTable[i];
        textureTable[i] = nullptr;
    }
    loadedStyle[0] = 0;
}

int loadTextures() {
    ++textureGeneration;
    int count = 0;
    char** styles = listStyles(&count);
    styleCount = count;
    if (count == 0) {
        freeStyles(styles, count);
        return -1;
    }
    int chosen = settings[SetStyle];
    if (chosen < 0 || chosen >= count) chosen = 0;
    char style[StyleNameLength];
    std::snprintf(style, sizeof style, "%s", styles[chosen]);
    freeStyles(styles, count);

    // The single images as the first pass finds them, each freed by the
    // second pass as soon as it is uploaded. Frames are only counted here
    // (every probe is freed at once) and decoded one at a time when they are
    // uploaded, so that no more than one frame is held at a time.
    int frames[TextureCount] = {0};
    SDL_Surface* images[TextureCount] = {nullptr};
    auto freeKept = [&]() {
        for (SDL_Surface*& image : images) {
            if (image) SDL_FreeSurface(image);
            image = nullptr;
        }
    };

    // First pass: every image must be there, as a single image or frames.
    for (int i = 0; i < TextureCount; ++i) {
        images[i] = loadImage(imagePath(style, i).c_str());
        if (images[i]) continue;
        if (textureMayAnimate[i]) {
            while (frames[i] < MaxFrames) {
                SDL_Surface* probe = loadImage(framePath(style, i, frames[i]).c_str());
                if (!probe) break;
                SDL_FreeSurface(probe);
                ++frames[i];
            }
        }
        if (frames[i] == 0) {
            freeKept();
            return -1;
        }
    }

    // Second pass: replace the table. A frame that can't be read again stays
    // without an image.
    releaseTextures();
    const bool mipmaps = settings[SetMipmaps] != 0;
    for (int i = 0; i < TextureCount; ++i) {
        textureFrames[i] = frames[i];
        if (frames[i] > 0) {
            textureTable[i] = new GLuint[frames[i]];
            glGenTextures(frames[i], textureTable[i]);
            for (int k = 0; k < frames[i]; ++k) {
                SDL_Surface* frame = loadImage(framePath(style, i, k).c_str());
                glBindTexture(GL_TEXTURE_2D, textureTable[i][k]);
                if (!frame) continue;
                uploadSurfaceRGBA(frame, mipmaps);
                SDL_FreeSurface(frame);
            }
        } else {
            textureTable[i] = new GLuint[1];
            glGenTextures(1, textureTable[i]);
            glBindTexture(GL_TEXTURE_2D, textureTable[i][0]);
            uploadSurfaceRGBA(images[i], mipmaps);
            SDL_FreeSurface(images[i]);
            images[i] = nullptr;
        }
    }
    std::snprintf(loadedStyle, sizeof loadedStyle, "%s", style);
    glEnable(GL_TEXTURE_2D);
    return 0;
}

bool setAndReloadTextures(int setting, int value) {
    const int previous = settings[setting];
    settings[setting] = value;
    if (loadTextures() == 0) return true;
    settings[setting] = previous;
    return false;
}
