#pragma once

namespace kz {

class Editor;
class Painter;
struct Alignment;

// One alignment: its elements, the dashed PI polygon with markers, station ticks and labels,
// and its longitudinal profile when it is placed in the drawing. Not culled; the painter clips.
void drawAlignment(const Editor& editor, Painter& painter, const Alignment& alignment);

} // namespace kz
