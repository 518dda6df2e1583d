#pragma once

namespace kz {

class Editor;
class Painter;

// The bottom of the sheet toolbar at the top of the drawing area while a sheet is shown (its rows
// wrap on a narrow window); the top of the drawing area otherwise. What floats over the drawing
// starts below it.
double sheetToolbarBottom(Editor& editor, Painter& painter);

} // namespace kz
