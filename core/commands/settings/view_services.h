#pragma once
#include <string>

namespace kz {

class Editor;

// Sets the main view by name: PLANTA or TOPO (plan), SO, SE, NE, NO (isometric), N, S, L, O
// (sides); reports a name it does not know.
void setViewByName(Editor& editor, const std::string& name);

// Opens the legend dialog of the drawing's elevation colours.
void openLegendDialog(Editor& editor);

} // namespace kz
