/*
 * Clips the clickable rectangles of a painted frame to the current clip box as they are
 * registered, and finds the topmost one under a point.
 */
#include "core/document/editor/hit_region.h"

#include <algorithm>

namespace kz {

void HitRegionState::addHit(double x, double y, double w, double h, const std::string& action,
                            const std::string& tooltip) {
    if (hitClip.valid()) {
        const double x0 = std::max(hitClip.xmin, x), x1 = std::min(hitClip.xmax, x + w);
        // A region that only touches the clip's edge is dropped; with a clip from 0 to 100, x 90
        // and width 20 are stored as 90 and 10.
        if (x0 >= x1) return;
        const double y0 = std::max(hitClip.ymin, y), y1 = std::min(hitClip.ymax, y + h);
        if (y0 >= y1) return;
        x = x0;
        y = y0;
        w = x1 - x0;
        h = y1 - y0;
    }
    hitRegions.push_back({x, y, w, h, action, tooltip});
}

// Regions registered later lie on top.
int32_t HitRegionState::hitAt(double x, double y) const {
    for (size_t i = hitRegions.size(); i-- > 0;)
        if (hitRegions[i].contains(x, y)) return int32_t(i);
    return -1;
}

} // namespace kz
