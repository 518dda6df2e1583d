#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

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

// The regions of the frame and of the cached panels, and the one under the pointer. The Editor
// derives from this record, so that the panels of every module reach them by these names.
struct HitRegionState {
    // Regions registered by the panels during the current frame, in registration order; the
    // chrome list keeps those of the cached chrome.
    std::vector<HitRegion> hitRegions, chromeHitRegions;
    Box hitClip;             // clips new regions; the inverted (invalid) box clips nothing
    int32_t hoveredHit = -1; // index in hitRegions of the region under the pointer
    std::vector<HitRegion> panelHitRegions[5]; // what each panel registered when last drawn

    // Appends a region clipped to hitClip; nothing when the clip leaves nothing of it.
    void addHit(double x, double y, double w, double h, const std::string& action, const std::string& tooltip);
    // Index of the last registered region holding the point, -1 for none.
    int32_t hitAt(double x, double y) const;
};

} // namespace kz
