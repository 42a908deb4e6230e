// The editor's picture: the blocks, the mover copies and markers, the start
// line, the open dialog, the toolbar with its palette and item strip, and
// the panel frames.
#include <cstdio>
#include <string>

#include "editor/leveled.h"
#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/glow.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "world/craftmodel.h"
#include "world/markers.h"
#include "world/scenedraw.h"

namespace {

// Draws a frame of the editor: first the level in 3D through the editor's camera, then the open
// dialog, the toolbar and the frames in window coordinates on top. LevelEd::draw fixes that order
// and hands over to the other methods, which read the editor's state without changing it.
// Positions are fractions of the window size, turned into pixels by W and H. OpenGL's state is
// shared by all the steps, so each one has to leave lighting, blending, depth test and colour as
// the next expects them.
struct Colour {
    float r, g, b;
};
const Colour White = {1, 1, 1};
const Colour Magenta = {1, 0, 1};        // the current choice
const Colour Grey = {0.7f, 0.7f, 0.7f};  // what can't be chosen

Colour chosenIf(bool chosen) { return chosen ? Magenta : White; }

int W() { return settings[SetWidth]; }
int H() { return settings[SetHeight]; }

// Text at a position given as fractions of the window.
void text(double fx, double fy, const std::string& s, float scale, Colour c) {
    // fy counts from the bottom of the window, so the lower rows of a dialog have the smaller
    // values.
    drawText(static_cast<int>(fx * W()), static_cast<int>(fy * H()), s.c_str(), scale, c.r, c.g, c.b);
}

// A dialog panel: a dark inside, so that its texts stay readable over any
// block, and the white frame around it.
void dialogPanel(double fx, double fTop, double fWidth, double fHeight) {
    const int x = static_cast<int>(fx * W());
    const int top = static_cast<int>(fTop * H());
    const int width = static_cast<int>(fWidth * W());
    const int height = static_cast<int>(fHeight * H());
    // Saves the switches and the colour changed below, so that a panel leaves no trace in what is
    // drawn next.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    beginWindow2D();
    glColor3f(0.03f, 0.04f, 0.1f);
    glBegin(GL_QUADS);
    // The panel hangs down from its top edge: in a window 800 high, fTop 0.807 and fHeight 0.382
    // give a top of 645, a height of 305 and a bottom edge at 340.
    glVertex2i(x, top - height);
    glVertex2i(x + width, top - height);
    glVertex2i(x + width, top);
    glVertex2i(x, top);
    glEnd();
    endWindow2D();
    glPopAttrib();
    drawFrame(x, top, width, height, 1, 1, 1);
}

// The quad of one item-strip icon from the atlas "single": corners at the
// origin, above it, above left and left, with their texture coordinates.
struct AtlasIcon {
    float u[4];
    float v[4];
};
// The order has to follow the tool numbers from ToolCheckpoint on, as drawToolbar uses the same k
// for the tool and for its icon.
const AtlasIcon itemIcons[4] = {
    {{1, 1, 0.49f, 0.49f}, {1, 0.49f, 0.49f, 1}},  // ToolCheckpoint: lower right quarter
    {{0.49f, 0.49f, 0, 0}, {0.49f, 0, 0, 0.49f}},  // ToolLauncher: upper left
    {{1, 1, 0.49f, 0.49f}, {0.49f, 0, 0, 0.49f}},  // ToolBonus: upper right
    {{0, 0, 0.49f, 0.49f}, {1, 0.49f, 0.49f, 1}},  // ToolRival: lower left, mirrored
};

// The icon reaches left and up from the origin, so the caller's translation places its lower right
// corner. Entry k of u and v belongs to entry k of x and y.
void drawAtlasIcon(const AtlasIcon& icon) {
    const float w = static_cast<float>(0.0274 * W());
    const float h = static_cast<float>(0.03616 * H());
    const float x[4] = {0, 0, -w, -w};
    const float y[4] = {0, h, h, 0};
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2f(icon.u[k], icon.v[k]);
        glVertex2f(x[k], y[k]);
    }
    glEnd();
}

// Draws one icon, 0.01 W further right when it is the current tool.
template <typename Fn>
void toolIcon(bool current, Fn draw) {
    const float shift = static_cast<float>(0.01 * W());
    // The shift is taken back after drawing, since drawToolbar places each icon relative to the
    // one before; otherwise all later icons would move too.
    if (current) glTranslatef(shift, 0, 0);
    draw();
    if (current) glTranslatef(-shift, 0, 0);
}

}  // namespace

// The texture coordinates run from -1 to 0, which covers the image exactly once when the texture
// repeats, with its v = 0 edge on top. Lighting stays off afterwards.
void drawToolIcon() {
    glDisable(GL_LIGHTING);
    const float w = static_cast<float>(0.0264 * W());
    const float h = static_cast<float>(0.03516 * H());
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(0, -1);
    glVertex2f(0, h);
    glTexCoord2f(-1, -1);
    glVertex2f(-w, h);
    glTexCoord2f(-1, 0);
    glVertex2f(-w, 0);
    glEnd();
}

// Picking and dragging read the matrices and the viewport back from OpenGL through lastDrawnView,
// so what lookThroughCamera sets up here must be in force again once the panels are drawn.
void LevelEd::draw() {
    glDisable(GL_LIGHTING);
    lookThroughCamera(camera);

    for (int i = 0; i < objectCount; ++i) {
        const Block* b = block(i);
        if (!b) continue;
        // The selected block is darkened through the current colour, which goes back to white so
        // that the blocks after it are not tinted.
        if (i == selected) glColor3f(0.5f, 0.5f, 0.5f);
        b->draw(false, 0);
        if (i == selected) glColor3f(1, 1, 1);
    }
    drawMarkers();
    // drawMarkers returns with blending on, and after a mover with the copy's colour still set.
    glColor3f(1, 1, 1);
    glDisable(GL_BLEND);

    // The start line: slot 0's centre line, where the crafts start. Drawn
    // before the panels so that it never crosses their texts.
    if (const Block* b0 = block(0)) {
        // A block reaches from x down to x - sizeX, so its centre is half the size below x: x =
        // 1000 and sizeX = 2000 give 0.
        const int x0 = b0->x - b0->sizeX / 2;
        glDisable(GL_TEXTURE_2D);
        // Without the depth test the line shows through the blocks that would hide it.
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_LINES);
        glVertex3i(x0, b0->y, 10000000);
        glVertex3i(x0, b0->y, -10000000);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
    }

    drawDialog();
    drawToolbar();
    drawFrame(static_cast<int>(0.928 * W()), static_cast<int>(0.9896 * H()), static_cast<int>(0.0684 * W()),
              static_cast<int>(0.964 * H()), 1, 1, 1);
    // The item strip on the left exists in the top view only, and so does its frame.
    if (!frontView)
        drawFrame(0, static_cast<int>(0.9896 * H()), static_cast<int>(0.0684 * W()), static_cast<int>(0.33 * H()), 1, 1,
                  1);
    glEnable(GL_LIGHTING);
}

void LevelEd::drawMarkers() {
    // Blending is on at the start of each round for the translucent copies; the solid markers
    // switch it off and on again around themselves.
    glEnable(GL_BLEND);
    for (int i = 0; i < objectCount; ++i) {
        const LevelObject* slot = levelObjects[i];
        const Block* b = slot ? slot->block : nullptr;
        if (!b) continue;
        const int f = b->flags;
        // An endX of 0 counts as having no second position, and no copy is drawn.
        if (b->endX != 0 && BlockFlag::has(f, BlockFlag::Move)) {
            // The mover's second position as a translucent greenish copy,
            // joined to the block by four corner lines.
            glColor3f(0.4f, 0.5f, 0.4f);
            // A temporary block with the size, kind and tiles of the real one, built anew for each
            // frame; the level itself is not touched.
            const Block copy(Vec3{b->endX, b->endY, b->endZ}, Vec3{b->sizeX, b->sizeY, b->sizeZ}, slot->kind,
                             Vec3{b->tilesX, b->tilesY, b->tilesZ});
            copy.draw(false, 0);
            const int dx = b->endX - b->x, dy = b->endY - b->y, dz = b->endZ - b->z;
            // The stored point (x, y, z) is the corner with the largest x, the top y and the
            // smallest z; the block extends to x - sizeX, y - sizeY and z + sizeZ. Adding (dx, dy,
            // dz) to a corner gives the same corner of the copy.
            const Vec3 corners[4] = {{b->x - b->sizeX, b->y - b->sizeY, b->z + b->sizeZ},
                                     {b->x - b->sizeX, b->y - b->sizeY, b->z},
                                     {b->x, b->y, b->z},
                                     {b->x, b->y - b->sizeY, b->z + b->sizeZ}};
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_LINES);
            for (const Vec3& c : corners) {
                glVertex3i(c.x, c.y, c.z);
                glVertex3i(c.x + dx, c.y + dy, c.z + dz);
            }
            glEnd();
            glEnable(GL_TEXTURE_2D);
            // A mover is finished here, so it shows no marker even if it carries a marker's flag.
            continue;
        }
        const bool marker = BlockFlag::has(f, BlockFlag::PowerupItem) || BlockFlag::has(f, BlockFlag::Checkpoint) ||
                            BlockFlag::has(f, BlockFlag::Launcher) || BlockFlag::has(f, BlockFlag::BonusTrigger) ||
                            BlockFlag::has(f, BlockFlag::RivalTrigger);
        if (!marker) continue;
        glDisable(GL_BLEND);
        // For these markers endX is the x and endY the z of the thing shown, while its height
        // comes from the block's top y. A block with several marker flags shows the first one
        // found in this chain.
        if (BlockFlag::has(f, BlockFlag::PowerupItem)) {
            drawStar(0, Vec3{b->endX, b->y + 300, b->endY}, 1, 1, 0);
        } else if (BlockFlag::has(f, BlockFlag::Checkpoint)) {
            // The gate spans the block's whole width, from x to x - sizeX, so endX plays no part;
            // endY is its z.
            drawGate(b->x, b->x - b->sizeX, b->y, b->endY, -100000);
        } else if (BlockFlag::has(f, BlockFlag::Launcher)) {
            drawPaddle(b->endX, b->y, b->endY);
        } else if (BlockFlag::has(f, BlockFlag::BonusTrigger)) {
            drawStar(0, Vec3{b->endX, b->y + 200, b->endY}, 0.6f, 0, 0);
        } else {
            const Vec3 at{b->endX, b->y + 200, b->endY};
            drawCraftModel(1, 0, at, at, 0, 8, 0, false);
        }
        // The marker helpers leave lighting on; the editor draws unlit.
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
    }
}

// Edit mode matches none of the cases and draws no dialog. The difficulty dialog belongs to more
// than one mode, so a test in the default branch finds it instead of a case label.
void LevelEd::drawDialog() {
    switch (mode) {
    case EditorMode::SaveDialog:
    case EditorMode::LoadDialog: drawFileDialog(); break;
    case EditorMode::MedalTimes: drawMedalDialog(); break;
    case EditorMode::TriggerDialog: drawTriggerDialog(); break;
    default:
        if (EditorMode::isDifficulty(mode)) drawDifficultyDialog();
        break;
    }
}

void LevelEd::drawFileDialog() {
    dialogPanel(0.23, 0.807, 0.516, 0.382);
    const int x = static_cast<int>(0.28 * W());
    const int rowStep = static_cast<int>(0.03947 * H());
    int y = static_cast<int>(0.78125 * H());
    // At most six rows are shown, from listTop to listTop + 5, fewer at the end of the list; an
    // empty folder or a negative listTop shows none.
    for (int row = listTop; row >= 0 && row < folderCount && row <= listTop + 5; ++row, y -= rowStep) {
        const Colour c = chosenIf(row == listSelection);
        drawText(x, y, folderList[static_cast<size_t>(row)].c_str(), 1, c.r, c.g, c.b);
    }

    // The scroll arrows: white where more rows lie that way.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    bindTexture(TexGui);
    beginWindow2D();
    const int right = static_cast<int>(0.7 * W());
    const int left = static_cast<int>(0.688 * W());
    // Both arrows use the same piece of the texture; swapping vBottom and vTop turns it upside
    // down.
    auto arrow = [&](double fBottom, double fTop, float vBottom, float vTop, bool more) {
        const int bottom = static_cast<int>(fBottom * H());
        const int top = static_cast<int>(fTop * H());
        const float shade = more ? 1.0f : 0.2f;
        glColor3f(shade, shade, shade);
        glBegin(GL_QUADS);
        glTexCoord2f(0.47f, vBottom);
        glVertex2i(right, bottom);
        glTexCoord2f(0.47f, vTop);
        glVertex2i(right, top);
        glTexCoord2f(0.4f, vTop);
        glVertex2i(left, top);
        glTexCoord2f(0.4f, vBottom);
        glVertex2i(left, bottom);
        glEnd();
    };
    // The last visible row is listTop + 5 and the last of all is folderCount - 1. With 8 entries
    // the lower arrow is white at listTop 0 (5 < 7) and dark at 2 (7 < 7 fails).
    arrow(0.55, 0.585, 0.1f, 0.7f, listTop + 5 < folderCount - 1);
    arrow(0.765, 0.8, 0.7f, 0.1f, listTop > 0);
    endWindow2D();
    glPopAttrib();

    text(0.28, 0.521, "Enter filename:", 1, White);
    // Only the first 30 characters are shown, to keep a long name inside the panel; the name
    // itself stays whole.
    text(0.28, 0.48, std::string(fileName).substr(0, 30), 1, White);
}

void LevelEd::drawDifficultyDialog() {
    dialogPanel(0.12, 0.807, 0.35, 0.2);
    text(0.15, 0.781, "Select difficulty: ", 1, White);
    text(0.16, 0.72, "Easy", 1, chosenIf(difficulty == 0));
    text(0.16, 0.69, "Medium", 1, chosenIf(difficulty == 1));
    text(0.16, 0.66, "Hard", 1, chosenIf(difficulty == 2));
}

void LevelEd::drawMedalDialog() {
    dialogPanel(0.23, 0.807, 0.516, 0.339);
    text(0.35, 0.781, "Please enter times:", 1, White);
    text(0.27, 0.707, "Bronze Medal: ", 1, Colour{0.5f, 0.3f, 0.3f});
    text(0.27, 0.647, "Silver Medal: ", 1, Colour{0.7f, 0.7f, 0.7f});
    text(0.27, 0.587, "Gold Medal: ", 1, Colour{1, 0.85f, 0});
    // Row 0 is bronze and row 2 gold, the same numbering medalOfRow uses to find the time being
    // typed. The times may be out of order until Return sorts them.
    text(0.56, 0.707, medalTimeText(medals.bronzeMs), 1, chosenIf(medalRow == 0));
    text(0.56, 0.647, medalTimeText(medals.silverMs), 1, chosenIf(medalRow == 1));
    text(0.56, 0.587, medalTimeText(medals.goldMs), 1, chosenIf(medalRow == 2));
}

void LevelEd::drawTriggerDialog() {
    dialogPanel(0.15, 0.807, 0.7, 0.17);
    const double columnX[3] = {0.19, 0.43, 0.68};
    const char* const headings[3] = {"Triggered by:", "Action:", "Trigger:"};
    // The heading marks the column the keys act on, while the marks below show the stored choice
    // of every column at once.
    for (int c = 0; c < 3; ++c) text(columnX[c], 0.781, headings[c], 1, chosenIf(c == dialogColumn));
    const double rowY[3] = {0.741, 0.711, 0.681};
    const float small = 0.8f;

    int found = 0;
    const std::string others = triggeredByText(level(), selected, &found);
    // Once another block triggers this one, Start and Touch can't apply, just as
    // triggerDialogFlags then writes neither; the triggering blocks are listed in place of
    // "Other".
    if (found > 0) {
        text(columnX[0], rowY[0], "Start", small, Grey);
        text(columnX[0], rowY[1], "Touch", small, Grey);
        text(columnX[0], rowY[2], others, small, Grey);
    } else {
        text(columnX[0], rowY[0], "Start", small, chosenIf(triggeredBy == 0));
        text(columnX[0], rowY[1], "Touch", small, chosenIf(triggeredBy == 1));
        text(columnX[0], rowY[2], "Other", small, Grey);
    }

    const Block* b = selectedBlock();
    char line[64];
    // The block's own Move flag decides this, not the chosen action, so a mover can't be given a
    // type change here, nor a fixed block a movement. "1" stands for moving once, "oo" for without
    // end.
    if (b && BlockFlag::has(b->flags, BlockFlag::Move)) {
        text(columnX[1], rowY[0], "None", small, Grey);
        std::snprintf(line, sizeof line, "Move: %d%s", periodInput, moveOnce ? "  1" : " oo");
        text(columnX[1], rowY[1], line, small, chosenIf(action == 1));
        text(columnX[1], rowY[2], "Change Type:", small, Grey);
    } else {
        text(columnX[1], rowY[0], "None", small, chosenIf(action == 0));
        text(columnX[1], rowY[1], "Move", small, Grey);
        // The target is -1 until a type is chosen, so it is checked before it is used as an index
        // into typeNames.
        const bool named = changeTypeTarget >= 0 && changeTypeTarget < 8;
        std::snprintf(line, sizeof line, "Change Type: %s", named ? typeNames[changeTypeTarget] : "None");
        text(columnX[1], rowY[2], line, small, chosenIf(action == 2));
    }

    text(columnX[2], rowY[0], "None", small, chosenIf(trigger == 0));
    std::snprintf(line, sizeof line, "Other: %d", otherBlock);
    text(columnX[2], rowY[2], line, small, chosenIf(trigger == 2));
}

void LevelEd::drawToolbar() {
    if (selected != -1) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", selected);
        text(0.5, 0.981, number, 1, selectedNumberMarked(*this) ? Colour{1, 0, 0} : White);
        glColor3f(1, 1, 1);
    }
    // Like the texts, the icons stay out of the glow: a halo would wash the
    // bright ones (ice, the new-level page) out.
    if (glowPass) return;
    glDisable(GL_DEPTH_TEST);
    beginWindow2D();
    const float w = static_cast<float>(W());
    const float h = static_cast<float>(H());
    // From here on every translation is relative to the icon before, so changing one step moves
    // all that follow. The clickable areas don't come from these numbers: onMouseClick passes the
    // pointer's position to pressRightStrip and pressItemStrip.
    glTranslatef(0.97f * w, 0.93f * h, 0);
    const int buttons[4] = {TexLev03, TexLev05, TexLev01, TexLev02};  // view, new, save, load
    for (int k = 0; k < 4; ++k) {
        if (k > 0) glTranslatef(0, -0.053f * h, 0);
        bindTexture(buttons[k]);
        drawToolIcon();
    }
    if (!frontView) {
        glTranslatef(0, -0.07f * h, 0);
        for (int kind = 0; kind < BlockKind::Count; ++kind) {
            if (kind > 0) glTranslatef(0, -0.0598f * h, 0);
            bindTexture(blockKindTextures[kind].topTexture);
            // One variable holds both choices: tool equals a block kind for the palette and an
            // EditorTool value for the item strip.
            toolIcon(tool == kind, drawToolIcon);
        }
        // Goes back up from the last palette icon to the top of the left strip. The distance fits
        // the present number of kinds: one more kind would push the item strip down by 0.0598 of
        // the height unless 0.882 grows by as much.
        glTranslatef(-0.924f * w, 0.882f * h, 0);
        bindTexture(TexSingle);
        for (int k = 0; k < 4; ++k) {
            if (k > 0) glTranslatef(0, -0.0598f * h, 0);
            toolIcon(tool == EditorTool::ToolCheckpoint + k, [k] { drawAtlasIcon(itemIcons[k]); });
        }
        glTranslatef(0, -0.0598f * h, 0);
        // The powerup icon is a texture of its own, not a quarter of the atlas, so it is drawn
        // after the loop with drawToolIcon.
        bindTexture(TexLev04);
        toolIcon(tool == EditorTool::ToolPowerup, drawToolIcon);
    }
    endWindow2D();
    glEnable(GL_DEPTH_TEST);
}
