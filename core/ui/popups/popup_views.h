#pragma once

namespace kz {

class Editor;
class Painter;
struct Dialog;

// The three popups of the dialog stack. Each places itself, writes the dialog's x, y, width,
// height and scroll back, and registers its regions only when active.
void drawListPopup(Editor& ed, Painter& p, Dialog& d, bool active);   // kind 3
void drawOsnapMenu(Editor& ed, Painter& p, Dialog& d, bool active);   // kind 5
void drawContextMenu(Editor& ed, Painter& p, Dialog& d, bool active); // kind 6

} // namespace kz
