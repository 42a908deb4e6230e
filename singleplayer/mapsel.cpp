/*
 * Lists the maps with their record holders, times and medals, and starts a time attack on the
 * chosen one. Entering scans the maps, loads the records, brings the selection into range and then
 * forms the totals, each step relying on the one before. Key events move the selection and the
 * first visible row together, and draw shows the rows from there on with the totals below.
 */
#include "singleplayer/mapsel.h"

#include <cstdio>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"

MapSel::MapSel() {
    mapListTop = 0;
    selectedMap = 0;
}

MapSel::~MapSel() {}

// Both results are zeroed first, so an empty list shows zeros and the division never meets a count
// of 0. The average drops its fraction: three records totalling 200000 give 66666.
void MapSel::computeTotals() {
    totalTimeMs = 0;
    averageTimeMs = 0;
    if (mapCount <= 0) return;
    for (int i = 0; i < mapCount; ++i) totalTimeMs += mapRecords[i].recordTimeMs;
    averageTimeMs = totalTimeMs / static_cast<uint32_t>(mapCount);
}

void MapSel::enter() {
    scanMaps();
    loadRecords();
    // The number of maps may have changed since the last visit, so a selection kept from then
    // could point past the end of the list.
    clampMapSelection();
    computeTotals();
}

int MapSel::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    switch (key.sym) {
    case SDLK_UP:
    case SDLK_w:
        if (selectedMap >= 1) {
            playSound(-1, SndSelect);
            --selectedMap;
            // The list scrolls up only when the selection would leave it at the top.
            if (selectedMap < mapListTop) --mapListTop;
        }
        break;
    case SDLK_DOWN:
    case SDLK_s:
        if (selectedMap < mapCount - 1) {
            playSound(-1, SndSelect);
            ++selectedMap;
            // The selection stays within five rows of the top, although draw shows more: with the
            // top at 0, moving from map 5 to 6 makes the top 1. The maps ahead thus come into view
            // before they are reached.
            if (selectedMap > mapListTop + 5) ++mapListTop;
        }
        break;
    case SDLK_RETURN: {
        char path[80];
        if (!selectedMapPath(path, sizeof path)) break;  // no maps: nothing happens
        playSound(-1, SndSelect);
        TimeAttack* mode = static_cast<TimeAttack*>(screens[ScreenTimeAttack]);
        // Lighting is turned on only after a successful load; after a failed one this flat list
        // goes on being drawn without it.
        if (mode->loadLevel(path) != 0) break;  // stays on the list
        glEnable(GL_LIGHTING);
        switchScreen(ScreenTimeAttack);
        break;
    }
    case SDLK_ESCAPE:
        SDL_WM_GrabInput(SDL_GRAB_ON);
        SDL_ShowCursor(SDL_DISABLE);
        glEnable(GL_LIGHTING);
        switchScreen(ScreenMenu);
        break;
    default: break;
    }
    return 0;
}

void MapSel::draw() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];

    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace1, 0);

    // The title band.
    drawTitleBand(int(0.15 * W), int(0.842 * H), int(0.85 * W), int(0.932 * H), 0.14f, 0.27f, 0, 0, 1);

    drawText(int(0.0488 * W), int(0.781 * H), "Levelname", 1.0f, 1, 1, 1);
    drawText(int(0.439 * W), int(0.781 * H), "Record Holder", 1.0f, 1, 1, 1);
    drawText(int(0.732 * W), int(0.781 * H), "Record Time", 1.0f, 1, 1, 1);

    const int rowStep = int(0.039 * H);
    // At most eleven rows are drawn, mapListTop to mapListTop + 10.
    for (int i = mapListTop; i < mapCount && i <= mapListTop + 10; ++i) {
        const MapRecord& record = mapRecords[i];
        // Window y grows upward, so later rows subtract. At a height of 600 the first row is at
        // 429 and the step is 23, which puts the third row at 383.
        int y = int(0.716 * H) - (i - mapListTop) * rowStep;
        // The test also guards the colour table: a medal of -1 draws no icon.
        if (record.medal >= 0 && record.medal <= 2) {
            static const float medalColours[3][3] = {{1, 0.85f, 0}, {0.7f, 0.7f, 0.7f}, {0.5f, 0.3f, 0.3f}};
            glColor3fv(medalColours[record.medal]);
            int x0 = int(0.685 * W), x1 = int(0.702 * W);
            int y1 = y - int(0.022 * H);
            bindTexture(TexGui);
            beginWindowQuads();
            quadVertices(x0, y1, x1, y, 0.755f, 0.995f, 0.005f, 0.995f);
            endWindowQuads();
        }
        // Taking the green out of white shows the selected row in magenta.
        float g = (i == selectedMap) ? 0.0f : 1.0f;
        TimeParts t = splitTime(record.recordTimeMs);
        char line[64];
        std::snprintf(line, sizeof line, "%2d: %02d: %02d", int(t.minutes), int(t.seconds), int(t.hundredths));
        drawText(int(0.0488 * W), y, record.name, 1.0f, 1, g, 1);
        drawText(int(0.439 * W), y, record.holder, 1.0f, 1, g, 1);
        drawText(int(0.732 * W), y, line, 1.0f, 1, g, 1);
    }

    const ScrollArrowPlace arrows = {0.918, 0.93, 0.3, 0.335, 0.7, 0.735};
    // The first flag says that maps follow the last visible row, the second that some precede the
    // first. With the top at 0, eleven maps fit and the first flag is false; a twelfth sets it.
    drawScrollArrows(arrows, mapListTop + 10 < mapCount - 1, mapListTop > 0, 0.2f, 0.2f, 1);

    char footer[80];
    std::snprintf(footer, sizeof footer, "Number of maps: %d", mapCount);
    drawText(int(0.07 * W), int(0.22 * H), footer, 0.8f, 1, 1, 1);
    TimeParts total = splitTime(totalTimeMs);
    std::snprintf(footer, sizeof footer, "Total: %d: %02d: %02d", int(total.minutes), int(total.seconds),
                  int(total.hundredths));
    drawText(int(0.37 * W), int(0.22 * H), footer, 0.8f, 1, 1, 1);
    TimeParts average = splitTime(averageTimeMs);
    std::snprintf(footer, sizeof footer, "Average: %d: %02d: %02d", int(average.minutes), int(average.seconds),
                  int(average.hundredths));
    drawText(int(0.632 * W), int(0.22 * H), footer, 0.8f, 1, 1, 1);

    drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), 0, 0, 1);
}

void MapSel::update(int) {}
