#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;
struct Contour;
struct Surface;

// One surface of the scene within the visible world rectangle: elevation raster, triangles,
// border, contours with gaps cut for their labels, and the labels. Contours that arrived
// without boxes get them here.
void drawSurface(Editor& editor, Painter& painter, Surface& surface, const Box& view);

// The vertices of a surface whose style shows them, with their elevations (at most 5999
// labels per surface).
void drawSurfacePoints(const Editor& editor, Painter& painter, const Surface& surface, const Box& view);

// Fills a contour's chunk boxes (one per run of 128 segments, neighbours sharing a point) and
// its box when the chunk boxes are missing.
void ensureContourBoxes(Contour& contour);

} // namespace kz
