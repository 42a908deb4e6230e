// Drawing shared by the campaign list and the campaign level list.
#pragma once

// The window rectangles of the two scroll arrows, as fractions of the window.
struct ScrollArrowPlace {
    double left, right;
    double downBottom, downTop;
    double upBottom, upTop;
};

// The down and up arrows of the "gui" image: yellow when lit, else dark grey.
// Leaves depth test and lighting on, blending off and the colour white.
void drawScrollArrows(const ScrollArrowPlace& place, bool downLit, bool upLit);

// The heading of both lists: the single-player band of the title image in
// yellow over the window rectangle (fractions of the window).
void drawCampaignHeading(double left, double bottom, double right, double top);
