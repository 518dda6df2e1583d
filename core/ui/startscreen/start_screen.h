#pragma once

namespace kz {

class Editor;
class Painter;

// The welcome panel over the empty drawing area: first actions, recent drawings and the guide
// from field data to a plotted sheet. Draws nothing when the free area is too small.
void drawStartScreen(Editor& ed, Painter& p);

} // namespace kz
