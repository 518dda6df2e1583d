#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// One value field of the dynamic-input box.
struct DynField {
    std::string label;
    std::string value;
};

// What the dynamic-input box next to the cursor shows.
struct DynBox {
    bool shown = false;
    std::string header;
    std::string prompt;           // cut to 46 bytes and ".." beyond 48
    std::vector<DynField> fields; // at most two
    int32_t active = 0;           // index of the active field
    bool typed = false;           // the active field holds typed text
};

// A typed answer cut for two fields: a leading "@" dropped, cut at the first of ",", ";" or "<"
// (a second "<" right after the first skipped).
struct TypedParts {
    std::string first, second;
    bool cut = false;
};
TypedParts splitTyped(const std::string& text);

// The box for the editor's current state, as drawDynamicInput would draw it (compact: the
// dynamic dimensions are drawn, so the box holds the header and prompt only).
DynBox dynamicInputBox(const Editor& editor);

// The overlay at the cursor over the drawing: tracked points and tracking or polar guides, the
// snap feedback, the dynamic dimensions, the dynamic-input box (or, with dynamic input off, the
// polar and tracking tip) and the crosshair or pick box. Drawn after the command's preview.
void drawDynamicInput(Editor& editor, Painter& painter);

// One value box of the dynamic dimensions centred on a screen point.
void drawDynamicField(Painter& painter, Vec2 centre, const std::string& text, bool active, bool typed);

// An angle as the overlay writes it: with "angFormat" 1 degrees in [0, 360) with 4 decimals and
// the degree sign, otherwise the azimuth in degrees, minutes and seconds.
std::string angleText(const Editor& editor, double radians);

// The dashed light-grey preview segment between two drawing points (drawing and transform
// commands); the form without an editor draws in the view of the current editor.
void drawRubberBand(const Editor& editor, Painter& painter, Vec2 a, Vec2 b);
void drawRubberBand(Painter& painter, Vec2 a, Vec2 b);

} // namespace kz
