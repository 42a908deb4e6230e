/*
 * Turns a carousel of six entry blocks, lets a small craft hop in front of it and opens the screen
 * of the selected entry. Key events only set the direction of a turn and the craft's speed; update
 * advances both in fixed steps, and draw places the blocks and the craft from the resulting angle
 * and positions. The selection follows at the end of a turn, when the angle reaches a multiple of
 * 60. Textures, screens and block positions all go by the same entry number, so their orders must
 * agree.
 */
#include "singleplayer/menu.h"

#include <cstdio>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "world/craftmodel.h"
#include "world/round.h"

// The extern declaration in menu.h gives this const array external linkage; without it the array
// would be local to this source.
const int menuEntryTextures[Menu::EntryCount] = {TexMenu01, TexMenu02, TexMenu03, TexMenu04, TexMenu05, TexMenu06};

namespace {
// The screen each entry opens; the last entry ends the program.
const int entryScreens[Menu::EntryCount - 1] = {ScreenMapSel, ScreenSinglePlCSel, ScreenModeSelM, ScreenOptions,
                                                ScreenLevelEd};

const Vec3 craftStart = {20, Menu::RestHeight, -5250};
}  // namespace

Menu::Menu()
    : selectedEntry(0),
      carouselAngle(0),
      turning(0),
      craftVy(0),
      craftPos(craftStart),
      craftPrevPos(craftStart),
      stepCounter(0) {}

Menu::~Menu() {}

// Only the projection and the craft's position are set up again. The angle and the selection are
// kept, so the carousel still shows the entry it was left on.
void Menu::enter() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The cast keeps the aspect ratio from being an integer division, which would make 800 by 600
    // a ratio of 1.
    gluPerspective(45.0, static_cast<double>(settings[SetWidth]) / settings[SetHeight], 50.5, 400000.0);
    glMatrixMode(GL_MODELVIEW);
    craftPos = craftStart;
    craftPrevPos = craftStart;
}

void Menu::update(int ms) {
    // At most one step runs per call, and endStep follows only when one did.
    if (!beginStep(stepCounter, ms, MenuStep)) return;
    step();
    endStep(stepCounter, MenuStep);
}

// A full turn between entries takes 12 steps of 5 degrees, and the selection keeps its value until
// the last of them.
void Menu::step() {
    if (turning != 0) {
        carouselAngle += turning == 1 ? TurnStep : -TurnStep;
        // This also holds for negative angles, since -60 % 60 is 0. It relies on TurnStep dividing
        // EntryAngle; otherwise a turn could run past its entry.
        if (carouselAngle % EntryAngle == 0) {
            if (turning == 1) {
                // The wrap also brings back the values a reversal leaves outside the range: 6
                // becomes 5 here, and -1 becomes 0 in the other branch.
                selectedEntry = selectedEntry - 1 < 0 ? EntryCount - 1 : selectedEntry - 1;
            } else {
                selectedEntry = selectedEntry + 1 == EntryCount ? 0 : selectedEntry + 1;
            }
            turning = 0;
        }
    }
    // Saved before the move, because draw passes both positions to the craft model.
    craftPrevPos = craftPos;
    // The speed falls before it is applied, so a hop of 120 rises by 110, 100 and so on to a
    // height of 1160 and lands after 23 steps. At rest each step sinks by 10 and is put back at
    // once.
    craftVy -= 10;
    craftPos.y += craftVy;
    if (craftPos.y <= RestHeight) {
        craftPos.y = RestHeight;
        craftVy = 0;
    }
}

int Menu::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    if (openConsoleOnKey(event, key)) return 0;
    int sym = key.sym;
    if (sym == 'd' || sym == SDLK_RIGHT || sym == 'a' || sym == SDLK_LEFT) {
        int direction = (sym == 'd' || sym == SDLK_RIGHT) ? 2 : 1;
        int opposite = direction == 2 ? 1 : 2;
        playSound(-1, SndMenu);
        if (turning == opposite) {
            if (carouselAngle % EntryAngle == 0) {
                // The carousel has not moved yet: the reversal cancels the
                // turn, and the selection still faces the viewer.
                turning = 0;
            } else {
                // The turn back will end on the entry it started from, yet step will still change
                // the selection by one, so that change is made up for in advance. Turning on from
                // entry 2 and reversing at -20 degrees sets 3 here, and step makes it 2 again at
                // angle 0.
                selectedEntry += direction == 2 ? -1 : 1;
                turning = direction;
            }
        } else {
            // A key in the direction already turning changes nothing; turns are not queued.
            turning = direction;
        }
        // Only a craft at rest can hop, so repeated keys do not add height in the air.
        if (craftPos.y == RestHeight) craftVy = HopSpeed;
        return 0;
    }
    if (sym == SDLK_RETURN) {
        playSound(-1, SndSelect);
        if (selectedEntry == EntryCount - 1) return -1;
        // During a reversed turn the selection can be -1 or 6, which would index outside the
        // table; Return then only plays its sound.
        if (selectedEntry >= 0 && selectedEntry < EntryCount - 1) switchScreen(entryScreens[selectedEntry]);
        return 0;
    }
    if (sym == SDLK_ESCAPE) return -1;
    return 0;
}

namespace {

struct Corner {
    float x, y, z, u, v;
};

// One flat polygon with its outward normal. The corners go round the face in
// either sense; they are sent counter-clockwise as seen from outside.
void face(float nx, float ny, float nz, const Corner* c, int count) {
    float ax = c[1].x - c[0].x, ay = c[1].y - c[0].y, az = c[1].z - c[0].z;
    float bx = c[2].x - c[0].x, by = c[2].y - c[0].y, bz = c[2].z - c[0].z;
    // The cross product of the first two edges, taken along the given normal: its sign tells the
    // winding. For the top face the edges (-1800, 0, 0) and (-1800, 0, 2000) give a positive y, so
    // the corners go out as listed; a negative value sends them in reverse. Only the sign counts,
    // so the normal need not have length 1.
    float dot = (ay * bz - az * by) * nx + (az * bx - ax * bz) * ny + (ax * by - ay * bx) * nz;
    glBegin(count == 3 ? GL_TRIANGLES : GL_QUADS);
    glNormal3f(nx, ny, nz);
    for (int i = 0; i < count; ++i) {
        const Corner& k = c[dot >= 0 ? i : count - 1 - i];
        glTexCoord2f(k.u, k.v);
        glVertex3f(k.x, k.y, k.z);
    }
    glEnd();
}

void quad(float nx, float ny, float nz, Corner a, Corner b, Corner c, Corner d) {
    const Corner k[4] = {a, b, c, d};
    face(nx, ny, nz, k, 4);
}

void triangle(float nx, float ny, float nz, Corner a, Corner b, Corner c) {
    const Corner k[3] = {a, b, c};
    face(nx, ny, nz, k, 3);
}

// The core box of a title block.
const float X = 900, Y0 = -500, Z0 = -5000, Z1 = -3000;
const float R = 50;  // the chamfer or rounding

// The two end faces: toward the viewer (z0, u from +x to -x) and toward the
// centre (z1, u from -x to +x), over x -hx..hx and y yb..yt, image v v0..v1.
void endFaces(float hx, float yb, float yt, float z0, float z1, float v0, float v1) {
    quad(0, 0, -1, {hx, yt, z0, 0, v0}, {-hx, yt, z0, 1, v0}, {-hx, yb, z0, 1, v1}, {hx, yb, z0, 0, v1});
    quad(0, 0, 1, {-hx, yt, z1, 0, v0}, {hx, yt, z1, 1, v0}, {hx, yb, z1, 1, v1}, {-hx, yb, z1, 0, v1});
}

// The side faces at x = +-sx over y yb..yt and z za..zb.
void sideFaces(float sx, float yb, float yt, float za, float zb) {
    quad(1, 0, 0, {sx, yt, zb, 0, 0}, {sx, yt, za, 1, 0}, {sx, yb, za, 1, 1}, {sx, yb, zb, 0, 1});
    quad(-1, 0, 0, {-sx, yt, za, 0, 0}, {-sx, yt, zb, 1, 0}, {-sx, yb, zb, 1, 1}, {-sx, yb, za, 0, 1});
}

void bottomFace() { quad(0, -1, 0, {X, Y0, Z0, 0, 0}, {-X, Y0, Z0, 1, 0}, {-X, Y0, Z1, 1, 1}, {X, Y0, Z1, 0, 1}); }

void topFace() { quad(0, 1, 0, {X, 0, Z0, 0, 1}, {-X, 0, Z0, 1, 1}, {-X, 0, Z1, 1, 0}, {X, 0, Z1, 0, 0}); }

// The twelve chamfers and eight corner triangles of the bevelled block.
void chamfers() {
    // With the block's numbers the sides run from y -450 to -50, the outer faces lie at x 950 and
    // z -5050 and -2950, and those faces end at x 850 and z -4950 and -3050.
    const float yt = -R, yb = Y0 + R;                    // where the sides begin and end
    const float sx = X + R, z0 = Z0 - R, z1 = Z1 + R;    // the outer faces
    const float ex = X - R, sz0 = Z0 + R, sz1 = Z1 - R;  // the ends of the outer faces
    const float ua = 0.10f, ub = 0.11f;
    // The sign s serves twice, as the side in x and as the end in z. Each pass makes six chamfers
    // and four corner triangles.
    for (int s = -1; s <= 1; s += 2) {
        // Upper and lower chamfers of the side at x = s * sx.
        quad(s, 1, 0, {s * X, 0, Z0, ua, 0}, {s * X, 0, Z1, ub, 0}, {s * sx, yt, sz1, ub, 0.01f},
             {s * sx, yt, sz0, ua, 0.01f});
        quad(s, -1, 0, {s * sx, yb, sz0, ua, 0.99f}, {s * sx, yb, sz1, ub, 0.99f}, {s * X, Y0, Z1, ub, 1},
             {s * X, Y0, Z0, ua, 1});
        // Upper and lower chamfers of the end at z0 (s -1) or z1 (s +1).
        float ez = s < 0 ? z0 : z1, tz = s < 0 ? Z0 : Z1;
        // The strip narrows from 900 at the top to 850 at the outer face; the gap this leaves at
        // each end is closed by a corner triangle.
        quad(0, 1, s, {-X, 0, tz, ua, 0}, {X, 0, tz, ub, 0}, {ex, yt, ez, ub, 0.01f}, {-ex, yt, ez, ua, 0.01f});
        quad(0, -1, s, {-ex, yb, ez, ua, 0.99f}, {ex, yb, ez, ub, 0.99f}, {X, Y0, tz, ub, 1}, {-X, Y0, tz, ua, 1});
        // The vertical chamfers and the corners at this end.
        for (int t = -1; t <= 1; t += 2) {
            float cz = s < 0 ? sz0 : sz1;
            quad(t, 0, s, {t * sx, yt, cz, 0, 0}, {t * ex, yt, ez, 0, 0}, {t * ex, yb, ez, 1, 0},
                 {t * sx, yb, cz, 1, 0});
            triangle(t, 1, s, {t * X, 0, tz, 0.105f, 0.005f}, {t * sx, yt, cz, 0.105f, 0.005f},
                     {t * ex, yt, ez, 0.105f, 0.005f});
            triangle(t, -1, s, {t * X, Y0, tz, 0.105f, 0.995f}, {t * sx, yb, cz, 0.105f, 0.995f},
                     {t * ex, yb, ez, 0.105f, 0.995f});
        }
    }
}

struct RoundPiece {
    int turnY, turnZ, turnX;
    Vec3 position;
    float length;  // edges only
};

// Four edges run along x (1800, twice X), four along z (2000, from Z0 to Z1) and four upright
// (400, between the roundings). The numbers are written out, so a change to the box constants or R
// has to be carried over here and to roundCorners.
const RoundPiece roundEdges[12] = {
    {0, 0, 0, {900, -50, -5000}, 1800},  {0, 0, -1, {900, -450, -5000}, 1800},  {0, 0, 1, {900, -50, -3000}, 1800},
    {0, 0, 2, {900, -450, -3000}, 1800}, {1, 0, 0, {-900, -50, -5000}, 2000},   {1, 1, 0, {-900, -450, -5000}, 2000},
    {-1, 0, 0, {900, -50, -3000}, 2000}, {-1, -1, 0, {900, -450, -3000}, 2000}, {0, 1, 0, {-900, -50, -5000}, 400},
    {0, -1, 0, {900, -450, -5000}, 400}, {2, -1, 0, {900, -50, -3000}, 400},    {2, 1, 0, {-900, -450, -3000}, 400},
};

const RoundPiece roundCorners[8] = {
    {0, 0, 0, {-900, -50, -5000}, 0}, {0, 1, 0, {-900, -450, -5000}, 0},  {-1, 0, 0, {900, -50, -5000}, 0},
    {0, 2, 0, {900, -450, -5000}, 0}, {1, 2, 0, {900, -450, -3000}, 0},   {2, 0, 0, {900, -50, -3000}, 0},
    {1, 0, 0, {-900, -50, -3000}, 0}, {-2, 2, 0, {-900, -450, -3000}, 0},
};

}  // namespace

// Builds the body as a plain box, a chamfered box or a rounded one by detail level. The plain box
// has no bottom face. The bound texture applies to whatever is drawn next, so each change between
// body and title needs its own bind.
void drawTitleBlock(int faceTexture) {
    int details = settings[SetDetails];
    if (details <= 0) {
        bindTexture(TexKind0);
        sideFaces(X, Y0, 0, Z0, Z1);
        bindTexture(faceTexture);
        endFaces(X, Y0, 0, Z0, Z1, 0, 1);
    } else if (details == 1) {
        bindTexture(TexKind0);
        bottomFace();
        sideFaces(X + R, Y0 + R, -R, Z0 + R, Z1 - R);
        chamfers();
        bindTexture(faceTexture);
        // The end face is 400 high instead of 500, so a tenth of the image is cut off at the top
        // and at the bottom (50 of 500) and the title keeps its vertical scale.
        endFaces(X - R, Y0 + R, -R, Z0 - R, Z1 + R, 0.1f, 0.9f);
    } else {
        bindTexture(TexKind0);
        bottomFace();
        // Here the sides keep the full length Z0 to Z1, since the round edges start at the core
        // box and not R inside it.
        sideFaces(X + R, Y0 + R, -R, Z0, Z1);
        bindTexture(faceTexture);
        endFaces(X, Y0 + R, -R, Z0 - R, Z1 + R, 0.1f, 0.9f);
        bindTexture(TexKind0);
        for (const RoundPiece& e : roundEdges) drawRoundEdge(e.turnY, e.turnZ, e.turnX, e.position, 1, e.length);
        for (const RoundPiece& c : roundCorners) drawRoundCorner(c.turnY, c.turnZ, c.turnX, c.position);
    }
    bindTexture(TexMenuTop);
    topFace();
}

namespace {

// The sky band: one image wrapped once round the scene, seen from inside.
void drawSky() {
    // The fifth corner repeats the first to close the strip, with u running from 0 to 1 over the
    // four walls.
    static const float corners[5][2] = {
        {-15000, -15000}, {15000, -15000}, {15000, 15000}, {-15000, 15000}, {-15000, -15000}};
    bindTexture(TexSpaceMenu);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < 5; ++i) {
        float x = corners[i][0], z = corners[i][1];
        float u = 0.25f * i;
        // The normals point inward, toward the viewer inside the band.
        glNormal3f(-x, 0, -z);
        glTexCoord2f(u, 0);
        glVertex3f(x, 10000, z);
        glTexCoord2f(u, 1);
        glVertex3f(x, -20000, z);
    }
    glEnd();
}

void drawLogo(int W, int H) {
    drawTitleBand(static_cast<int>(0.1 * W), static_cast<int>(0.842 * H), static_cast<int>(0.9 * W),
                  static_cast<int>(0.942 * H), 0, 0.13f, 1, 1, 1);
}

}  // namespace

void Menu::draw() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    gluLookAt(0, 2000, -12000, 0, 0, 0, 0, 1, 0);
    glColor3f(1, 1, 1);
    // The sky and all blocks turn by this angle. At -60 degrees block 1, itself placed at +60,
    // comes to 0 and faces the viewer, matching a selection of 1.
    glRotatef(static_cast<float>(carouselAngle), 0, 1, 0);
    drawSky();
    for (int k = 0; k < EntryCount; ++k) {
        drawTitleBlock(menuEntryTextures[k]);
        // The rotations add up from block to block; leaving out the last makes the sum 300.
        if (k < EntryCount - 1) glRotatef(static_cast<float>(EntryAngle), 0, 1, 0);
    }
    // Takes back the carousel's angle and the 300 degrees from the loop, so the craft stays in
    // front of the viewer while the blocks turn.
    glRotatef(static_cast<float>(-carouselAngle - 300), 0, 1, 0);
    drawCraftModel(1, craftVy, craftPrevPos, craftPos, 0.0f, 32, 0, false);

    drawLogo(W, H);
    drawText(static_cast<int>(0.685 * W), static_cast<int>(0.835 * H), "Version 1.16b", 0.8f, 1, 1, 1);
    if (debugMode) {
        char line[64];
        std::snprintf(line, sizeof line, "selection:   %d", selectedEntry);
        drawText(0, static_cast<int>(0.977 * H), line, 0.6f, 1, 1, 0);
        std::snprintf(line, sizeof line, "fps:         %d", fps);
        drawText(0, static_cast<int>(0.957 * H), line, 0.6f, 1, 1, 0);
    }
}
