#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// Steps of the mouse handlers, one per kind of press, shared between their files.
// A left press in model space at a screen point (Shift held or not).
void modelSpaceClick(Editor& editor, Vec2 screen, bool shift);
// A left press on a sheet with no command running.
void sheetClick(Editor& editor, Vec2 screen);
// A move while the model of the active view or the frame of the selected view is dragged.
void sheetModelDrag(Editor& editor, Vec2 screen);
void sheetFrameDrag(Editor& editor, Vec2 screen);
// A pan or zoom of the model view asks for the quick image (FrameState::fastDraw) when the
// heavyMode setting says so: always, or for a heavy drawing (heavyMs: the last frame, or the last
// that made a kept layer anew, took longer).
void requestQuickImage(Editor& editor);

} // namespace kz
