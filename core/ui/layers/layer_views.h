#pragma once
#include <cstdint>

namespace kz {

class Editor;
class Painter;
struct Dialog;

// The layer manager (dialog kind 1): toolbar, one row per layer with its current mark, name
// (or the name being typed), on flag, colour and lineweight, and the footer. Only the active
// dialog registers regions.
void drawLayerManager(Editor& ed, Painter& p, Dialog& d, bool active);

// The ACI colour picker (dialog kind 2): the nine standard colours, the 240-colour grid, the
// greys and the bottom row.
void drawColorPicker(Editor& ed, Painter& p, Dialog& d, bool active);

// What one colour cell needs besides its place: the dialog it belongs to and where the index of
// the hovered cell is kept.
struct AciCellState {
    Editor* editor = nullptr;
    Painter* painter = nullptr;
    const Dialog* dialog = nullptr;
    bool active = false;
    int32_t* hovered = nullptr;
};

// One square cell of colour aci at (x, y), size pixels wide, with its hover or current outline
// and its "dlg:aci:" region.
void drawAciCell(AciCellState& state, double x, double y, double size, int32_t aci);

} // namespace kz
