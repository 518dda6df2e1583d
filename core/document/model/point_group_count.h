#pragma once
#include <cstddef>
#include <vector>

namespace kz {

struct CogoPoint;
struct PointGroup;

// How many of the points the group contains (PointGroup::contains), with the group's range
// texts read once instead of once per point.
size_t countGroupPoints(const PointGroup& group, const std::vector<CogoPoint>& points);

} // namespace kz
