#include "core/document/model/point_numbers.h"

#include <limits>

namespace kz {

PointNumbers::PointNumbers(const std::vector<CogoPoint>& points) {
    taken_.reserve(points.size() * 2 + 16);
    for (const CogoPoint& p : points) add(p.number);
}

int32_t PointNumbers::next() {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    if (highest_ < top) return highest_ + 1;
    while (lowestFree_ < top && taken(lowestFree_)) ++lowestFree_;
    return taken(lowestFree_) ? 0 : lowestFree_;
}

int32_t PointNumbers::take() {
    const int32_t n = next();
    if (n != 0) add(n);
    return n;
}

int32_t PointNumbers::keepOrTake(int32_t wanted) {
    if (wanted >= 1 && !taken(wanted)) {
        add(wanted);
        return wanted;
    }
    return take();
}

void PointNumbers::add(int32_t number) {
    if (!taken_.insert(number).second) return;
    if (number >= 1) ++positive_;
    if (number > highest_) highest_ = number;
}

bool PointNumbers::roomFor(uint64_t count) const {
    return count <= uint64_t(std::numeric_limits<int32_t>::max()) - positive_;
}

} // namespace kz
