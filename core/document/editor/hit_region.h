#pragma once
#include <string>

namespace kz {

// One clickable rectangle a panel registers while it paints: device pixels, y down. A click
// sends the action (a prefix, a colon and an argument, or a "#" word) to Editor::uiAction; the
// tooltip shows while the pointer rests on it and may be empty.
struct HitRegion {
    double x = 0, y = 0, w = 0, h = 0;
    std::string action;
    std::string tooltip;

    // Edges inclusive.
    constexpr bool contains(double px, double py) const { return x <= px && px <= x + w && y <= py && py <= y + h; }
    bool operator==(const HitRegion&) const = default;
};

} // namespace kz
