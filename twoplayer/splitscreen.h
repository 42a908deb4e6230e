// The split screen of the two-player modes, shared by the race and the
// castle attack: the first craft (craftA, key set 1, shown as "Player 2") in
// the lower half, the second (craftB, key set 2, "Player 1") in the upper
// half; each half the full width and half the height (an integer division).
//
// Each half's heads-up display is drawn with the window-size orthographic
// projection (beginWindow2D) inside the half's viewport, so positions are
// fractions of the half and text is squeezed to half its height.
//
// Each craft steps by an accumulator of its own (TwoCraftClocks), chosen by
// its side: side 1 the first, any other side the second.
#pragma once

enum class ScreenHalf { Lower, Upper };

struct Viewport {
    int x, y, width, height;
};

// The half of a window of width x height.
Viewport halfViewport(ScreenHalf half, int width, int height);
// glViewport to that half of the picture drawn now (the settings' width and
// height: the window, or the bloom size during the glow pass).
void useHalfViewport(ScreenHalf half);
// glViewport back to the whole picture.
void useWholeViewport();
// The aspect of a half: the window's width over half its height, also during
// the glow pass (its saved window size), so both passes look alike.
float halfAspect();

// The two crafts' step accumulators (milliseconds). They last as long as the
// mode's screen and are not reset when a game starts.
struct TwoCraftClocks {
    int first = 0;   // the craft with side 1
    int second = 0;  // any other side
    int& forSide(int side) { return side == 1 ? first : second; }
};
