#pragma once
#include <cstdint>
#include <string>

namespace kz {

class Editor;
class Painter;

// One row of the right panel's property grid at (x, y), width w: the label, then the value
// (with an optional colour swatch) or, while this key's value is being edited, the edit box.
// A row with a key edits in place ("rp:prop:" + key + "=" + value); one with only an action
// opens a choice list; one with neither is inert. Returns the next row's y (y + 25). Named apart
// from the Propriedades tab's PropertyRow: two records of one name in one program are one type
// to the linker, which then calls one's destructor on the other.
struct PropertyGridRow {
    std::string label, value, key, action;
    uint32_t swatch = 0; // ARGB with alpha 0: none
};
double drawPropertyRow(Editor& editor, Painter& painter, double x, double y, double w, const PropertyGridRow& row);

} // namespace kz
