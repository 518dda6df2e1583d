#pragma once

namespace kz {

class Editor;
class Painter;

// The tooltip of the hovered hit region, beside the mouse: pushed left at the window's right edge
// and above the mouse near the bottom. Nothing when no region is hovered or its text is empty.
void drawTooltip(const Editor& editor, Painter& painter);

} // namespace kz
