#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

class Editor;
class Painter;
struct DotRun;
struct LineRun;

// One entity in screen pixels for the editor's current view. Normal drawing passes the
// entity's own colour and pen width; a width of 3.0 or more is a highlight pass, which keeps
// the given colour for the whole entity (insert content included).
void drawEntity(const Editor& editor, Painter& painter, const Entity& entity, uint32_t color, double width);

// The sides of the squares that stand for a polyline smaller than 1.2 pixels on the screen and for
// a block insert smaller than 1.5. A text never becomes one (paint/small_text.h).
constexpr double kEntityDotPx = 1.2, kInsertDotPx = 1.5;

// An entity the current view shows as one small square (a polyline under 1.2 pixels, an insert
// under 1.5), with the square's top-left corner and side: drawn in a run with others in one call
// (dot_run.h).
bool entityDot(const Editor& editor, const Entity& entity, Vec2& corner, double& side);

// The em height (device units) a text is drawn at in the current view: its height times the
// annotation factor, the view's scale and kTextEmPerHeight.
double textEmPx(const Editor& editor, const Entity& entity);

// A text the current view leaves out, too small to read there (paint/small_text.h): it draws
// nothing, so it ends no run of dots or short lines.
bool textLeftOut(const Editor& editor, const Entity& entity);

// An insert so small that it is drawn as one kInsertDotPx square, with that square's corner.
bool insertDrawnAsDot(const Editor& editor, const Entity& insert, Vec2& corner);

// A point entity of the main view put into the runs COGO points use: its filled square ("Ponto",
// or a definition point's smaller one) into dots, the lines of its cross into lines, as
// drawPointSymbol draws them one by one; false for anything else, drawn alone.
bool pointInRun(const Editor& editor, const Entity& entity, uint32_t color, DotRun& dots, LineRun& lines);

// A solid line that spans under kShortLinePx on the screen in the editor's current view, with its
// ends there: drawn with others of its pen in one call (short_lines.h).
bool shortLine(const Editor& editor, const Entity& entity, Vec2& a, Vec2& b);

// A curve's segment count from its on-screen size: truncated, kept within lo..hi (lo for NaN).
int32_t segmentCount(double raw, int32_t lo, int32_t hi);

// Vertical gradient in ceiling(height) strips (at least one), each 0.6 pixel taller than its
// step to hide seams; every byte of the colour, alpha included, runs from top to bottom.
void fillGradient(Painter& painter, double x, double y, double width, double height, uint32_t top, uint32_t bottom);

// Point marker centred on (x, y), pen width 1.2, h = size / 2: 0 filled 3.2-pixel square,
// 1 diagonal cross, 2 upright cross, 3 circle, 4 circle with a 0.72 h diagonal cross, 5 square
// with a 1.6-pixel centre, 6 triangle with the same centre, any other a circle with a 1.4 h
// upright cross.
void drawPointSymbol(Painter& painter, int32_t kind, double x, double y, double size, uint32_t color);
// The lines of a marker made of lines only (the two crosses), appended to `ends` in pairs, as
// drawPointSymbol draws them with a 1.2 px pen; false, and nothing appended, for any other kind.
// Many points' markers of one colour then go to the painter in one call.
bool pointSymbolLines(int32_t kind, double x, double y, double size, std::vector<Vec2>& ends);
// The same lines appended to a run of lines (line_run.h) in one colour; false, nothing appended,
// for a marker not made of lines alone.
bool addPointSymbolLines(LineRun& run, int32_t kind, double x, double y, double size, uint32_t color);

// The world polyline of a line, polyline, circle or arc that its linetype pattern is laid
// along: circles and arcs in truncate(radius x scale x 0.5) chords, 24..720.
void traceForLinetype(const Entity& e, double scale, std::vector<Vec2>& out);

// Walks a dash pattern (drawing units, already scaled) along a world polyline: dashes become
// open screen polylines that continue around vertices, a 0 dash a 0.8-pixel dot. False, and
// nothing drawn, when the pattern would repeat more than 20000 times.
bool drawDashed(const Editor& editor, Painter& painter, const std::vector<Vec2>& path,
                const std::vector<double>& dashes, double patternScale);

// The content of a block insert with culling, decimation into the frame's pixel-occupancy
// grid and the per-entity colours of normal drawing.
void drawInsert(const Editor& editor, Painter& painter, const Entity& insert, uint32_t color, double width);

} // namespace kz
