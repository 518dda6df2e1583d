#pragma once
#include <cstdint>
#include <string>

#include "core/coords/crs_def.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The value with at most `decimals` decimals, "." as the point, trailing zeros after the point
// removed and a bare point dropped ("12.5", "100", "-0"). Used for the numbers the
// coordinate-system dialog shows.
std::string fmtNumTrim(double value, int decimals);

// Carries a plan point from one coordinate system to another through geographic coordinates.
// A point that either system cannot convert comes back as it went in, and is counted in
// `failures` so that the caller can report it and refuse to relabel the drawing. Both systems
// must outlive every call.
struct ReprojectionMapping {
    const CrsDef& source;
    const CrsDef& target;
    int32_t failures = 0;

    ReprojectionMapping(const CrsDef& from, const CrsDef& to) : source(from), target(to) {}
    Vec2 operator()(Vec2 p);
};

} // namespace kz
