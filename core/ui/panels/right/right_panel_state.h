#pragma once
#include <string>

namespace kz {

// What the right panel keeps between frames; the Editor holds it as Editor::rightPanelState.
struct RightPanelState {
    std::string hoverCommand; // the command the panel's summary describes
    std::string search;       // what the panel's search hands the palette ("rp:search")
};

} // namespace kz
