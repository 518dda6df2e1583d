#pragma once

namespace kz {

class Editor;
class Painter;

// The two halves of Editor::paintPaperSpace. The background and the shown sheet: what the screen
// keeps as its stored view image for as long as nothing the sheet shows changes.
void paintShownSheet(Editor& ed, Painter& p);
// The frame and hint of the active view and the grips and label of the selected one, in the
// drawing area: drawn over that image at every frame, so that picking a view leaves it alone.
void drawSheetViewMarks(Editor& ed, Painter& p);

} // namespace kz
