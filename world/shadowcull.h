// Which part of a block's shadow volume can darken anything.
//
// A pixel ends in shadow when the surface it shows lies inside a volume
// (z-fail counting), or when a volume's face lies just in front of that
// surface, closer than the polygon offset pushes the volume back. So a
// volume changes no pixel that shows a surface farther from it than that,
// and none at all when no drawn surface comes near it. The shadow pass uses
// this to draw each block's volume only over the window rectangles where
// the surfaces near it show, and not at all where none is near; the picture
// stays the very one the whole volumes give.
//
// No GL here: the pieces work on world boxes.
#pragma once
#include <vector>

#include "world/craft.h"
#include "world/modelevel.h"

// An axis-aligned box in world units, lo <= hi on each axis.
struct WorldBox {
    double lo[3];
    double hi[3];
    bool meets(const WorldBox& o) const;
    // The common part of two boxes that meet.
    WorldBox within(const WorldBox& o) const;
    WorldBox grown(double by) const;
};

// The box of a block as the scene draws it at its current place: rounded and
// bevelled blocks reach 50 beyond their box in x and z, and with halos drawn
// a halo block's halo reaches 100 beyond that on every side, bevelled too.
WorldBox drawnBlockBox(const LevelObject& slot, bool halosDrawn);

// A box that holds the craft's model wherever its parts turn (body, engines,
// flames, fin and the marker above it).
WorldBox drawnCraftBox(const Craft& craft);

// A block's shadow volume at its current place: its top rectangle from its
// top down by length.
WorldBox shadowVolumeBox(const Block& block, int length);

// How far a face of a shadow volume may lie in front of a surface and still
// count as behind it: the polygon offset's reach at the surface's distance
// from the eye (polygonOffsetReach).
struct OffsetReach {
    double eye[3];
    double nearPlane;
    int depthBits;
    double units;
    // The reach for every point of a box: at its farthest corner.
    double forBox(const WorldBox& box) const;
};

// The drawn surfaces near block slot's shadow volume (the box volume): the
// drawn boxes of the level's blocks and the extra boxes (the craft), each
// cut to where it comes within the offset's reach of the volume. The block's
// own drawn box counts unless its surfaces can take no shadow from its
// volume (ownSurfacesLit): seen from above its top, no ray to them crosses
// the volume first, and seen from inside the block none of them shows.
void surfacesNearVolume(const ModeLevel& level, int slot, const WorldBox& volume, const OffsetReach& offset,
                        bool halosDrawn, bool ownSurfacesLit, const std::vector<WorldBox>& extra,
                        std::vector<WorldBox>& nearby);

// Whether a block's own surfaces take no shadow from its volume for an eye
// there: the eye above its top, or inside its box (every face of the block
// and its halo then faces away and is not drawn).
bool ownSurfacesLit(const Block& block, const double eye[3]);

// How far back, in world units at most, a polygon offset of units pushes a
// face that lies distance from the eye, with a depth buffer of depthBits bits
// and the projection's near plane: the offset's depth step over the depth's
// slope there, eight times (Mesa pushes by twice the step; the tests measure
// it), plus 10.
double polygonOffsetReach(double distance, double nearPlane, int depthBits, double units);
