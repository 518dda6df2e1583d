#pragma once
#include <cstdint>
#include <string>

#include "core/geometry/base/vec.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

class BoxNotingPainter;
class ColorMapPainter;
class Editor;
class Painter;
struct Sheet;

// What every view of one sheet is drawn with.
struct SheetDrawContext {
    Editor& editor;
    double k;             // device units per paper millimetre
    Painter& raw;         // the target, in fixed colours
    bool output;          // PDF pages, previews and figures rather than the screen
    ColorMapPainter& ink; // the target through the sheet's plot style
    const Sheet& sheet;
    // Notes what the sheet draws (raw and ink draw through it), which the north arrow, the graphic
    // scale and the coordinate table then keep off; null when nothing is noted. A view notes what
    // the main plan draws over the ground (not its surfaces' painting nor its image); another view
    // is noted as its rectangle.
    BoxNotingPainter* notes = nullptr;
    Vec2 origin; // device point of the paper's top-left corner
};

// One rectangle of model shown on the sheet: the main plan or one of its views.
struct SheetViewParams {
    Box device;          // where the model is drawn, device units (title band already left out)
    Vec2 center;         // model point at the rectangle's centre
    int32_t scale = 1;   // 1:N, below 1 counts as 1
    bool mainRole = false; // the main plan, or the first plan view of a sheet without one
    int32_t kind = 0;    // 0 plan or detail, 1 situation
    bool annotative = true;
    double textFactor = 1;
    double rotation = 0; // radians
    std::string image;   // orthophoto path, empty none
};

// Draws the model into one view of a sheet through the Editor's own model view, which it borrows
// for the call and gives back as it was, an exception included.
void drawSheetView(const SheetDrawContext& context, const SheetViewParams& view);

// The culling limits of a view, in device units: texts below `text` and objects whose larger
// side is below `size` are left out; hatches wait while the screen interacts.
struct SheetCulling {
    double text = 0.3, size = 0.05;
    bool hatches = true;
};
SheetCulling sheetCulling(bool output, double viewChangeMs, double nowMs);


} // namespace kz
