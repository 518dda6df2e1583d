#pragma once
// What a COGO point of a style draws in a view of the main window, by the size its label would
// have there: a dot alone, its marker alone, or its marker and label. The frame drawn on the
// interface thread and the point marks made off it sort the points by the same rules.
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

struct Document;
struct DotRun;
struct PointStyle;

// The size a point's label has in the view, in pixels.
double labelSize(const PointStyle& st, double af, double scale, double defaultSize);

// False when no style can give a label at this scale (labels start at 6 pixels): the frame then
// needs no free places for them.
bool labelsPossible(const Document& doc, double af, double scale, double defaultSize);

// The smallest label size of the drawing's styles that give labels at this scale (6 pixels or
// more); when labelsPossible is false, anything.
double smallestLabel(const Document& doc, double af, double scale, double defaultSize);

uint32_t markerColor(const PointStyle& st);

// True when a point of this style draws no label and no dot in this view, only its marker (as
// drawPoints sorts them; whether the marker is made of lines addPointSymbolLines tells): its label
// too small, or without room to be read where it lies (room false).
bool markerAlone(const PointStyle& st, double af, double scale, double defaultSize, bool room = true);

// True when a point of this style draws a dot alone in this view (as drawPoints sorts them: no
// marker of lines, no symbol, no label).
bool drawsDot(const PointStyle& st, double af, double scale, double defaultSize);

// True when every style of the drawing gives its points a dot alone in this view.
bool dotsAlone(const Document& doc, double af, double scale, double defaultSize);

// The dot of a shown point at `at` (window pixels) as drawPoints gives it in the main view: pixels
// within kDotReach of its point.
inline constexpr double kDotReach = 3;
void addPointDot(DotRun& dots, Vec2 at, const PointStyle& st);

} // namespace kz
