#include "engine/gamestate.h"
#include "program/screens.h"

int main(int, char**) {
    return runGame(createScreens);
}
