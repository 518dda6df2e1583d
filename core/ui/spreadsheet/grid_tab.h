#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One tab of the spreadsheet window as a grid: its columns, how many rows, what each cell shows
// and what a write does, its toolbar and its hint. The window builds one for every paint, click,
// commit and Tab key from the current document and drops it afterwards; what is costly to find
// (row lists, counts, extremes) is kept between uses by the document stamp.
namespace kz {

class Editor;

enum GridColumnKind : int32_t {
    kGridText = 0,     // free text, edited in place
    kGridNumber = 1,   // numeric text, edited in place; the setter parses it
    kGridCheck = 2,    // "1" a marked box, anything else an empty one; a click writes the other
    kGridChoice = 3,   // a click offers the choices; the picked text is written
    kGridReadOnly = 4, // shown grey; a click only selects the row
};

struct GridColumn {
    std::string header;
    double width = 80; // interface pixels before the display scale
    int32_t kind = kGridText;
    std::vector<std::string> choices; // choice columns only
};

struct GridButton {
    std::string label;
    std::string action; // "tb:" + the action's name, for Editor::tableAction
};

// What a write will do to the document, decided before anything changes: empty when the
// setter refuses the text (a bad number, a refused name, a protected object, a row gone), so
// that the caller records an undo step only for a write that happens.
using CellWrite = std::function<void()>;

struct GridTab {
    std::vector<GridColumn> columns;
    int32_t rows = 0;
    std::function<std::string(int32_t row, int32_t col)> cell;
    std::function<CellWrite(int32_t row, int32_t col, const std::string& text)> setCell; // empty: nothing writable
    std::vector<GridButton> buttons;
    std::string hint; // after the row count in the status line; may be empty
    // Text colour of a cell (0xAABBGGRR); a result with alpha 0 keeps the ordinary colour.
    std::function<uint32_t(int32_t row, int32_t col)> cellColor;
};

// The grid of a tab (0..11; any other number gives tab 5) for the editor's current document.
// filter is the point-group filter of tab 0 (a group name; empty for every point).
GridTab specOf(Editor& editor, int32_t tab, const std::string& filter);

// Tab 0's rows: every COGO point index with an empty filter; else the points (in document order)
// that the last group of exactly that name contains, none when there is no such group.
std::vector<int32_t> pointRowsOfGroup(Editor& editor, const std::string& filter);

// Writes a text into a cell as the window does: nothing when the cell outside the grid, the
// text equals the cell's or the setter refuses it; else one undo step, the write, and the
// drawing marked modified. True when something was written.
bool writeGridCell(Editor& editor, const GridTab& grid, int32_t row, int32_t col, const std::string& text);

} // namespace kz
