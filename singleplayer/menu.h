// The title menu (screen 0): six blocks on a turning carousel, the selected
// entry's block facing the viewer, and a small craft hovering in front of it.
#pragma once
#include <cstdint>

#include "engine/gamestate.h"
#include "world/block.h"

class Menu : public Gamestate {
public:
    static constexpr int EntryCount = 6;
    static constexpr int TurnStep = 5;      // degrees per step
    static constexpr int EntryAngle = 60;   // degrees between two entries
    static constexpr int RestHeight = 500;  // the craft's height at rest
    static constexpr int HopSpeed = 120;    // the craft's vertical speed when a hop starts

    int32_t selectedEntry;  // 0..5 at rest; -1 or 6 for a while after a reversed turn
    int32_t carouselAngle;  // degrees about y, a multiple of 5, not wrapped
    int32_t turning;        // 0 at rest, 1 toward the previous entry (angle rises), 2 toward the next
    int32_t craftVy;
    Vec3 craftPos;
    Vec3 craftPrevPos;
    int stepCounter;  // the menu's own millisecond counter (MenuStep)

    Menu();
    ~Menu() override;
    void enter() override;
    int handleEvent(SDL_Event event, SDL_keysym key) override;
    void draw() override;
    void update(int ms) override;

    // One step of the carousel and the craft.
    void step();
};

// The face texture of each entry, by entry.
extern const int menuEntryTextures[Menu::EntryCount];

// One carousel block with textureTable[faceTexture] on its two end faces, at
// the detail level of the Details setting, in the carousel's own coordinates.
void drawTitleBlock(int faceTexture);
