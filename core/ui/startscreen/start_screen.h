#pragma once
#include <string>
#include <vector>

namespace kz {

class Editor;
class Painter;

// Whether each recent file is missing, asked of the disk only when the list differs from the
// one asked about last time, so that painting never touches the disk.
const std::vector<bool>& recentFilesMissing(const std::vector<std::string>& recent);

// The welcome panel over the empty drawing area: first actions, recent drawings and the guide
// from field data to a plotted sheet. Draws nothing when the free area is too small.
void drawStartScreen(Editor& ed, Painter& p);

} // namespace kz
