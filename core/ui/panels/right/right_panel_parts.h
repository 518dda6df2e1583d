#pragma once

namespace kz {

class Editor;
class Painter;

// The Propriedades tab below the tab strip (content top yc) of the panel at x, w wide.
void drawPropertiesTab(Editor& ed, Painter& p, double x, double w, double yc);

} // namespace kz
