#pragma once
#include <string>

namespace kz {

class Editor;
class Painter;

// The frame of a dialog window at (x, y), w x h, in the current widget style: shadow, body,
// title bar with the icon and the title, and the close box. Only an interactive frame shows hover
// and registers the close box (tooltip "Fechar (Esc)") with closeAction.
void drawWindowFrame(Editor& editor, Painter& painter, double x, double y, double w, double h, const std::string& title,
                     const std::string& iconKey, bool interactive, const std::string& closeAction);

} // namespace kz
