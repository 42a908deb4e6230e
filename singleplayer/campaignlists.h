// What the campaign list and the campaign level list share: the Up key, the
// way back and the heading.
#pragma once
#include <cstdint>

// Up in a list: with a row above, the select sound, the row above, and the
// list scrolled up when that row was above the top.
void listUp(int32_t& selected, int32_t& listTop);

// Leaves a list for another screen: the input grabbed and the cursor hidden
// again, then the screen.
void leaveList(int screen);

// The heading of both lists: the single-player band of the title image in
// yellow over the window rectangle (fractions of the window).
void drawCampaignHeading(double left, double bottom, double right, double top);
