/*
 * Runs the whole game through runGame, whose result becomes the exit status.
 */
#include "engine/gamestate.h"

int main(int, char**) {
    return runGame();
}
