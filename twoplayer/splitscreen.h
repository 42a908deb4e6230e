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
// its side: side 1 the first, any other side the second. The rules between
// the two crafts (their bump, and the mode's own) step by a third one, so
// that they act once a game step at any frame rate.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <functional>

#include "world/craft.h"
#include "world/craftstep.h"
#include "world/modelevel.h"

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

// The two crafts' step accumulators (milliseconds), and the one of the rules
// between them. They last as long as the mode's screen and are not reset when
// a game starts.
struct TwoCraftClocks {
    int first = 0;    // the craft with side 1
    int second = 0;   // any other side
    int between = 0;  // the rules between the crafts
    int& forSide(int side) { return side == 1 ? first : second; }
    // Adds ms to the rules' accumulator: true when their step is due (more
    // than 21 ms built up, as for a craft's step), the accumulator then
    // reduced modulo 21.
    // Fed the same ms as the crafts' accumulators and after them, the rules
    // run in the update in which the crafts step, once for each step.
    bool betweenStep(int ms);
};

// The world both crafts of a two-player mode share, in a craft's step
// (startState and otherStartState are the two crafts' start states: 0 not
// moved yet, 1 moved, 2 the world runs): when either is 1 both become 2 and
// the world starts (startWorld) without advancing; otherwise, when either is
// 2, it advances by step. Returns whether it advanced.
bool stepSharedWorld(int32_t& startState, int32_t& otherStartState, const ModeLevel& level, const WorldStep& step);

// The field of view the two-player modes ask for a craft once a step: the
// speed's (speedFieldOfView) while the Speed setting is on, else 35.
float twoPlayerViewRequest(const Craft& craft);

// Where the rules of a two-player mode send a sound: to the listener first,
// when there is one (a test's ear), then playSound.
struct TwoPlayerSounds {
    std::function<void(const Craft& craft, int sound, int channel)> listener;
    void play(const Craft& craft, int sound, int channel) const;
};

// Every key of the keyboard reaches both crafts' key states: held from its
// key-down to its key-up. Other events change nothing.
void passKeyToBoth(const SDL_Event& event, int sym, Craft& a, Craft& b);
// Both crafts' key states from the keyboard as it is now (back from the
// console, which took the key-ups and key-downs meanwhile).
void takeKeyboardForBoth(Craft& a, Craft& b);

// The debug overlay of both modes over the whole window: six lines at the
// left, scale 0.6, yellow; each line shows Player 1's number, then Player 2's
// (f_speed, s_speed, v_speed, y, health), the last one fps.
void drawTwoCraftDebug(const Craft& player1, const Craft& player2);
