#pragma once

namespace kz {

class Editor;
class Painter;
struct ToolspaceRows;

// The left panel: collapsed strip, or title bar, tab strip and the scrolled content of the tab
// shown, with its hit regions clipped to the content band.
void drawToolspacePanel(Editor& editor, Painter& painter);

// The three tabs' contents, laid out from rows.y on.
void drawToolsTab(ToolspaceRows& rows);
void drawLayersTab(ToolspaceRows& rows);
void drawObjectTreeTab(ToolspaceRows& rows);

} // namespace kz
