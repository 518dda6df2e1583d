#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

// A stroked polyline as the figures a painter is given, so that no join draws a mark off the
// line. A mitre reaches w / (2 sin(a / 2)) past a vertex whose two sides meet at the angle a:
// at a sharp vertex, and without end at one that turns back on itself, it sticks out far beyond
// the line (the screen painters and PDF bevel it past ten half-widths, an engine may not), and
// under Wine the Direct2D engine closes a join whose two sides lie on one line (a straight run
// through a vertex, or a turn back on itself) with a bar 25 units long beyond the vertex. The
// line is broken into open figures at every vertex of the kinds asked for, where nothing joins;
// a closed ring with such a vertex starts and ends there.
namespace kz {

class Painter;

// Pen widths a stroke may reach past its points: at a join, the mitre of sides meeting at 19
// degrees. recordedExtents grows a stroke's box by it; a figure broken at kBreakSharp joins
// never reaches farther.
inline constexpr double kJoinReach = 3;
// The sine of the angle (between the unit directions) taken as collinear.
inline constexpr double kCollinearJoin = 1e-4;

enum StrokeBreak : uint32_t {
    kBreakCollinear = 1, // the two sides lie on one line: a straight run or a turn back
    kBreakSharp = 2,     // the sides meet so sharply that the mitre reaches past kJoinReach (a turn back too)
};

struct StrokeFigures {
    std::vector<std::vector<Vec2>> figures; // each of two points or more
    bool closed = false;                    // one figure, closed
};

// Whether the join at `at` is of that kind; a side of no length makes any join one.
bool collinearJoin(Vec2 prev, Vec2 at, Vec2 next);
bool sharpJoin(Vec2 prev, Vec2 at, Vec2 next);

// Points an engine would see as one (equal as floats) or within `same` of the last point kept
// (|dx| + |dy|) count as one, and so does a closed ring's last point with its first: a side
// shorter than that has no direction its joins could follow. Then the line is broken at every
// vertex of the kinds in `breaks`. Together the figures draw the sides of the line, those left
// out as too short excepted.
StrokeFigures strokeFigures(const std::vector<Vec2>& points, bool closed, uint32_t breaks, double same = 0);

// Strokes the line with the pen in force, one polyline call per figure strokeFigures makes of it.
void strokeInFigures(Painter& p, const std::vector<Vec2>& points, bool closed, uint32_t breaks, double same = 0);

} // namespace kz
