#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

// What a surface shows, as boxes, for what the program places by itself and for what it says it
// met (drawn_boxes.h): a surface is drawn like any other object, and a label or a table over its
// contours or its elevation colours stands on drawing.
namespace kz {

struct Document;
struct Surface;

// True when the view draws the surface: its layer is on (a surface on a layer the drawing does
// not hold is drawn, as drawSurface draws it).
bool surfaceShown(const Document& doc, const Surface& surface);

// The boxes of what a shown surface draws meeting `area` (model units), as drawSurface and
// drawSurfacePoints draw it: its elevation colours as the area of its triangles (the part of each
// cell of its grid index its triangles take, cells wholly taken joined along a row); its
// triangles' edges, its border and every contour (the minor ones too: the scale that would hide
// them is the view's, not the drawing's) in pieces at most `piece` long (a polyline's short
// segments joined while their box stays within a piece; whole segments when piece is not
// positive); its contour labels, each its turned rectangle at the em it is drawn with (the
// style's label height, else the drawing's); its vertices' marks and elevations when its style
// shows them. What lies wholly within cells the colours take whole is not given again: it meets
// nothing they do not. Nothing for a surface that is not shown.
void surfaceDrawnBoxes(const Document& doc, const Surface& surface, const Box& area, double piece,
                       std::vector<Box>& out);

} // namespace kz
