// The program's wiring: which screen fills each place of the screen table.
#pragma once

// Creates the fifteen screens in the order start-up creates them
// (runGame's factory).
void createScreens();
