#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document/model/hatch/hatch_segments.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// Work one frame may spend generating hatch patterns (candidate lines, crossings, dash steps):
// a view of many hatches or a crafted pattern slows a frame to this much at most.
inline constexpr int64_t kFrameHatchWork = 40000000;
// Segments the cache may hold in all; beyond it the cache starts afresh.
inline constexpr size_t kHatchCacheSegments = 6000000;

// The pattern lines generated for the part of each hatch in view, kept while the hatch's content,
// its pattern's definition and the view leave them valid, so that an unchanged hatch costs
// nothing on the next frame. The Editor holds it through `hatchDraw`; drawing only fills it.
struct HatchDrawCache {
    struct Entry {
        Box window;     // drawing area the lines were generated for (the view, grown)
        double scale = 0; // view scale then: the too-dense choice follows it
        std::vector<HatchSeg> segments;
        uint64_t usedFrame = 0;
    };
    // By the hatch's content and pattern revision.
    mutable std::unordered_map<uint64_t, Entry> entries;
    mutable size_t heldSegments = 0;
    mutable uint64_t frame = UINT64_MAX; // the frame `work` belongs to
    mutable HatchWork work;
    mutable bool workRanOut = false;  // in the frame being drawn
    mutable bool toldRanOut = false;  // the message about it was printed and still holds
    mutable bool pendingNotice = false;
};

// A hatch's content as the cache keys it: loops, origin and every pattern field.
uint64_t hatchContentKey(const Entity& hatch);

// Prints, once per spell, that the last frame ran out of hatch work and left patterns out;
// called at the start of a frame.
void reportHatchWork(Editor& ed);

} // namespace kz
