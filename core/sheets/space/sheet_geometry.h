#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Document;
struct Sheet;
struct SheetView;

// Paper millimetres from the paper's top-left corner, y down. The frame leaves 25 mm at the left
// for binding and 10 mm (A0, A1) or 7 mm (A2 to A4) elsewhere; on a paper too small for them the
// edges are ordered so that the rectangle never turns inside out.
Box frameRect(const Sheet& sheet);
// The main plan's rectangle: the frame, less the 65 mm title strip at the right of frame type 5.
Box mainViewRect(const Sheet& sheet);
// Where a view draws the model: its rectangle less the 6 mm title band of a framed view that
// shows its title.
Box viewDrawingRect(const SheetView& view);

// A round length near v for scale bars and grids: p = 10^floor(log10(max(v, 1e-12))); p, 2p, 5p
// or 10p as v / p is below 1.5, 3.5, 7.5 or not.
double niceLength(double v);

// The model displacement (metres) of a paper displacement (mm, y down) in a view at 1:scale
// turned by rotation: f = dx N/1000, b = -dy N/1000, then (f cos r + b sin r, b cos r - f sin r),
// the inverse of how the view turns the model onto the paper.
Vec2 paperDeltaToModel(Vec2 paperDelta, double scale, double rotation);

// The box (paper mm) the main plan's north arrow takes with its "N" above it, the arrow's top
// point at place.
Box northArrowBox(Vec2 place);
// Where the main plan's north arrow stands: its usual place (16 mm in from the view's right
// edge, 8 mm + lower down from its top) when its box meets none of taken (paper mm), else the
// nearest place 1 mm steps away with its box a millimetre inside the view that meets none, of two
// as near the lower; where none is free, the one covering least (freePlaceShift), `free` (when
// given) then told false.
Vec2 northArrowPlace(const Box& view, double lower, const std::vector<Box>& taken, bool* free = nullptr);

// The text factor of an annotative view at 1:scale in a drawing of annotation scale A:
// max(scale / A, 0.05) times the view's factor; 1 when A is below 1 or the view is not annotative.
double annotativeFactor(bool annotative, int32_t scale, int32_t annotationScale, double textFactor);

// The standard title block at the frame's bottom right (frame types 0, 1, 3, 4 and 6):
// kTitleBlockWidth mm wide (the frame's width when narrower), kTitleBlockHeight mm high, and the
// revision table (type 3, 22 mm), survey data (type 4, 26 mm) or approval box (type 6, 40 mm)
// stacked on it.
inline constexpr double kTitleBlockWidth = 175, kTitleBlockHeight = 42.5;
double titleBlockExtra(int32_t frameTemplate);
// The paper box (mm) the title block takes: the standard block with what is stacked on it; the
// bottom 6 mm of the frame's right half for the one-line block of type 2; nothing for type 5
// (a strip beside the main plan, mainViewRect) and type 7 (an imported frame).
Box titleBlockRect(const Sheet& sheet);

// "1:N" texts of the drawing's standard scales (Document::annotationScales) in list order, then "1:" and scale when the list
// lacks it.
std::vector<std::string> scaleChoices(const Document& doc, int32_t scale);

} // namespace kz
