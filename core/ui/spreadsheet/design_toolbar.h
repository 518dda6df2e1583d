#pragma once
#include <string>

namespace kz {

class Editor;
struct Dialog;
struct GridTab;

// The toolbar actions of the volumes, elevations, structures, verification and profiles tabs,
// and the volume and verification actions any tab may send; false for an action that is none of
// these, left to the common actions (add, delete, order, zoom, select).
bool designToolbarAction(Editor& editor, Dialog& d, const GridTab& grid, const std::string& action);

// The drawn-table tab's toolbar (drawn_table_tab.cpp).
void drawnTableAction(Editor& editor, Dialog& d, const std::string& action);

} // namespace kz
