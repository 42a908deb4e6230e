// The mode selection's picture and its map previews.
#include <SDL/SDL.h>

#include <cstdio>

#include "engine/draw2d.h"
#include "engine/glow.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "twoplayer/modeselm.h"

namespace {

const float Selected[3] = {1, 0, 1};
const float Plain[3] = {1, 1, 1};

// Places are fractions of the window, with y growing upwards, so the layout follows any
// resolution. The pixel is rounded down: 0.049 of a width of 800 is 39.
void label(double x, double y, const char* text, float scale, bool selected) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    const float* c = selected ? Selected : Plain;
    drawText(int(x * W), int(y * H), text, scale, c[0], c[1], c[2]);
}

}  // namespace

void ModeSelM::releasePreviews() {
    // The textures go first, because GL reads their names from the array that is deleted next.
    if (previewTextures && previewCount > 0) glDeleteTextures(previewCount, previewTextures);
    delete[] previewTextures;
    previewTextures = nullptr;
    previewCount = 0;
}

// Both name lists must be complete before this runs. A later rescan needs a new call, since a
// preview is found only by its place in the lists.
void ModeSelM::loadPreviews() {
    releasePreviews();
    const int count = castleMapCount + raceMapCount;
    if (count <= 0) return;
    previewTextures = new GLuint[count];
    previewCount = count;
    // Each map gets a texture name, even one whose image fails to load, so the indices of the maps
    // after it don't shift.
    glGenTextures(count, previewTextures);
    for (int i = 0; i < count; ++i) {
        // With 3 castle maps, index 4 is raceMaps[1].
        const char* name = i < castleMapCount ? castleMaps[i] : raceMaps[i - castleMapCount];
        // The longest path is 5 characters of folder, 31 of name and the ending zero, 37 in all.
        char path[64];
        mapPreviewPath(name, path, sizeof path);
        SDL_Surface* image = loadImage(path);
        if (!image) image = loadImage("maps/nopic.png");
        // Without either image the texture stays empty.
        if (!image) continue;
        glBindTexture(GL_TEXTURE_2D, previewTextures[i]);
        uploadSurfaceRGB(image);
        SDL_FreeSurface(image);
    }
}

// Skipped in the glow pass, so the preview adds nothing to the glow. An index outside the loaded
// previews draws nothing.
void ModeSelM::drawPreview(int index) {
    if (glowPass) return;
    if (!previewTextures || index < 0 || index >= previewCount) return;
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    // White leaves the image's own colours untinted. Lighting and the depth test would shade or
    // hide the flat picture, so they are off while it is drawn and switched on again afterwards.
    glColor3f(1, 1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, previewTextures[index]);
    beginWindow2D();
    glBegin(GL_QUADS);
    quadVertices(int(0.4 * W), int(0.3 * H), int(0.6 * W), int(0.5 * H), 0, 1, 0, 1);
    glEnd();
    endWindow2D();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void ModeSelM::drawMapList(char** names, int count) {
    const int H = settings[SetHeight];
    // The step is rounded once and then multiplied, which keeps the rows evenly spaced. At a
    // height of 600 it is 23, so the first row lies at 294 and the third at 248.
    const int step = int(0.039 * H);
    // At most six names are drawn: scrollTop 2 shows maps 2 to 7, or fewer when the list ends
    // earlier.
    for (int i = scrollTop; i < count && i <= scrollTop + ShownNames - 1; ++i) {
        if (i < 0) continue;
        const float* c = i == cursor ? Selected : Plain;
        drawText(int(0.049 * settings[SetWidth]), int(0.491 * H) - (i - scrollTop) * step, names[i], 0.8f, c[0], c[1],
                 c[2]);
    }
}

void ModeSelM::drawArrows(bool mapTab) {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    bindTexture(TexGui);
    beginWindowQuads();
    if (mapTab) {
        const ScrollArrowPlace arrows = {0.288, 0.3, 0.26, 0.295, 0.475, 0.51};
        // The first flag says that names remain below the six shown, the second that some lie
        // above. With 8 maps and scrollTop 2 the last name shown is 7, so the first is false.
        scrollArrowVertices(arrows, scrollTop + ShownNames - 1 < currentMapCount() - 1, scrollTop > 0, 0, 1, 1);
    }
    glColor3f(0, 1, 1);
    const int bottom = int(0.697 * H), top = int(0.711 * H);
    // The markers point from the selected tab to its neighbours.
    const int firstGap0 = int(0.261 * W), firstGap1 = int(0.281 * W);
    const int secondGap0 = int(0.381 * W), secondGap1 = int(0.401 * W);
    // The keys wrap from the last tab to the first, but the markers don't show it: the outer tabs
    // have one marker each and Race has two.
    if (tab == TabCastle) guiArrowVertices(firstGap0, bottom, firstGap1, top, GuiArrow::Right);
    if (tab == TabRace) {
        guiArrowVertices(firstGap0, bottom, firstGap1, top, GuiArrow::Left);
        guiArrowVertices(secondGap0, bottom, secondGap1, top, GuiArrow::Right);
    }
    if (tab == TabOptions) guiArrowVertices(secondGap0, bottom, secondGap1, top, GuiArrow::Left);
    endWindowQuads();
}

void ModeSelM::draw() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];

    glColor3f(0.7f, 0.7f, 0.7f);
    // The background comes first, since everything after it is drawn over it.
    drawBackground(TexSpace4, 0);
    drawTitleBand(int(0.15 * W), int(0.842 * H), int(0.85 * W), int(0.932 * H), 0.405f, 0.53f, 0, 1, 1);

    label(0.049, 0.78, "Selected Mode:", 1.0f, false);
    label(0.049, 0.716, "Castle Attack", 1.0f, tab == TabCastle);
    label(0.3, 0.716, "Race", 1.0f, tab == TabRace);
    label(0.42, 0.716, "Options", 1.0f, tab == TabOptions);

    if (tab == TabCastle) {
        label(0.049, 0.664, "Decrease your enemy's castle-health by entering his castle.", 0.8f, false);
        label(0.049, 0.638, "Try to get hold of some of the power-ups placed on the maps;", 0.8f, false);
        label(0.049, 0.612, "things should be easier then.", 0.8f, false);
        label(0.049, 0.546, "Maps:", 1.0f, false);
        drawMapList(castleMaps, castleMapCount);
    } else if (tab == TabRace) {
        label(0.049, 0.664, "Earn points by reaching the goal.", 0.8f, false);
        label(0.049, 0.546, "Maps:", 1.0f, false);
        drawMapList(raceMaps, raceMapCount);
    } else {
        label(0.36, 0.616, "Castle Attack", 1.0f, false);
        label(0.36, 0.406, "Race", 1.0f, false);
        struct Row {
            const char* text;
            double y;
            int value;
            bool onOff;
        };
        // The rows must stand in the order of OptionRow: the cursor that highlights row i here is
        // the same number that changeOption gets.
        const Row rows[OptionRowCount] = {
            {"Lives:", 0.566, castleLives, false},     {"Powerups:", 0.516, powerups, true},
            {"Gravity:", 0.466, castleGravity, false}, {"Lives:", 0.356, raceLives, false},
            {"Gravity:", 0.306, raceGravity, false},
        };
        for (int i = 0; i < OptionRowCount; ++i) {
            // Sixteen bytes hold any 32-bit number with its sign and the ending zero.
            char value[16];
            if (rows[i].onOff) std::snprintf(value, sizeof value, "%s", rows[i].value ? "on" : "off");
            else std::snprintf(value, sizeof value, "%d", rows[i].value);
            label(0.36, rows[i].y, rows[i].text, 0.8f, i == cursor);
            label(0.56, rows[i].y, value, 0.8f, i == cursor);
        }
    }

    const bool mapTab = tab != TabOptions;
    drawArrows(mapTab);
    // The previews of both lists share one array, so a race map's index starts after the castle
    // maps: with 3 of those, race map 0 is preview 3. An empty list has no preview.
    if (mapTab && currentMapCount() > 0 && cursor >= 0 && cursor < currentMapCount())
        drawPreview(tab == TabCastle ? cursor : castleMapCount + cursor);

    drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), 0, 1, 1);
}
