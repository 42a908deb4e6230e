// Rounded-geometry tables, built at start-up and freed at shut-down.
#pragma once
void buildRoundGeometry();
void freeRoundGeometry();
