#pragma once
#include "core/geometry/base/vec.h"

#include <cstddef>
#include <vector>

namespace kz {

// The parts of a screen to draw again, as a short list of rectangles on whole pixels. A
// rectangle added near another is merged with it when their union wastes little, and past
// kMaxRects the two whose union grows least are merged, so that a frame draws a handful of
// areas however many small changes it had.
class DamageList {
public:
    static constexpr size_t kMaxRects = 16;

    // Everything added is cut to the bounds; nothing is kept outside them.
    explicit DamageList(const Box& bounds) : bounds_(bounds) {}

    // Grown outward to whole pixels; an empty or invalid box adds nothing.
    void add(const Box& box);
    const std::vector<Box>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    // Sum of the rectangles' areas.
    double area() const;

private:
    Box bounds_;
    std::vector<Box> rects_;
};

} // namespace kz
