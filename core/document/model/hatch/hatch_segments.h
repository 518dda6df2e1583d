#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/hatch/hatch_pattern.h"

namespace kz {

struct Document;

// One stroke of a pattern in drawing coordinates; a dot has a == b.
struct HatchSeg {
    Vec2 a, b;
    bool operator==(const HatchSeg&) const = default;
};

// Bounds of the generation: at most this many candidate lines per family (a family needing more
// is dropped) and this many dash steps per inside span.
inline constexpr int64_t kMaxHatchLinesPerFamily = 400000;
inline constexpr int64_t kMaxDashStepsPerSpan = 200000;

// Segment counts the callers cap the output at: the screen, explode and export, the preview.
inline constexpr size_t kScreenHatchSegments = 300000;
inline constexpr size_t kMaxHatchSegments = 200000;
inline constexpr size_t kPreviewHatchSegments = 20000;

// A budget of work (candidate lines, crossings and dash steps) shared by several generations,
// so that a frame of many hatches or one crafted pattern stays bounded as a whole.
struct HatchWork {
    int64_t left = INT64_MAX;
    bool exhausted = false;
    bool spend(int64_t n) {
        if (left < n) {
            left = 0;
            exhausted = true;
            return false;
        }
        left -= n;
        return true;
    }
};

// The work one generation may do when no budget is given (explode, export): enough for any
// pattern a drawing shows, and a bound on what a crafted one can cost.
inline constexpr int64_t kDefaultHatchWork = 50000000;

// The hatch's pattern clipped to its loops by the even-odd rule: family by family in pattern
// order, line by line from the lowest line number, span by span, dash by dash. `out` is cleared
// first; generation stops after the span at which `out` holds `maxSegments` or more.
void hatchSegments(const Entity& hatch, std::vector<HatchSeg>& out, size_t maxSegments, const Document* doc = nullptr);

// The same for given families, loops and base point, and only for what lies in `window` (drawing
// coordinates; null: everywhere): lines outside it are not visited and spans are cut to it, so
// that the count and the cap measure only the visible part. `work` (kDefaultHatchWork when null) is
// spent, and generation stops when it runs out. Appends to `out`.
void hatchSegmentsIn(const std::vector<PatLine>& families, const std::vector<std::vector<Vec2>>& loops, Vec2 origin,
                     const Box* window, size_t maxSegments, HatchWork* work, std::vector<HatchSeg>& out);

} // namespace kz
