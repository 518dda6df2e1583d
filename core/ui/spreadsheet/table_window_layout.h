#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tables/window/cell_key.h"

namespace kz {

class Editor;
class Painter;
struct Dialog;
struct GridTab;
struct GridButton;

// Where the parts of the spreadsheet window lie for one paint, interface pixels.
struct TableWindowLayout {
    double x = 0, y = 0, W = 0, H = 0;  // the window
    double left = 0, IW = 0;            // inner left edge and width
    double g = 0, h = 0, R0 = 0;        // tops of the tab strip, the header and the rows
    double RH = 0;                      // row-head width
    double dataLeft = 0, VW = 0;        // the data columns' viewport
    double RA = 0;                      // height of the row area
    double sum = 0, maxH = 0, maxV = 0; // widths' sum, the horizontal and vertical scroll limits
    bool hBar = false;                  // the columns are wider than the viewport
    std::vector<double> widths, starts; // per column, starts already scrolled
};

// Lays the window out for the tab's grid: places the dialog, sizes the columns (a pending fit
// first, measured with the painter), clamps both scrolls and records the widths in the window
// state.
TableWindowLayout tableWindowLayout(Editor& editor, Painter& painter, Dialog& dialog, const GridTab& grid);

// One footer button: its left edge and width, and its label as it fits there.
struct ToolbarPlace {
    double x = 0, w = 0;
    std::string label;
};

// The footer buttons laid left to right from left, 6 pixels apart, none reaching right: at their
// own width when all fit, else with narrower margins, and when even those do not fit each button
// shrunk in proportion with its label ended in "...", so that no button covers "Fechar".
std::vector<ToolbarPlace> toolbarPlaces(Painter& painter, const std::vector<GridButton>& buttons, double left,
                                        double right);

} // namespace kz
