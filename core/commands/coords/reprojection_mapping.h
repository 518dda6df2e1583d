#pragma once
#include <atomic>
#include <cstdint>

#include "core/coords/crs_def.h"
#include "core/geometry/base/vec.h"

namespace kz {

// Carries a plan point from one coordinate system to another through geographic coordinates.
// A point that either system cannot convert comes back as it went in, and is counted in
// `failures` so that the caller can report it and refuse to relabel the drawing. Safe to call
// from several threads at once; both systems must outlive every call.
struct ReprojectionMapping {
    const CrsDef& source;
    const CrsDef& target;
    std::atomic<int64_t> failures{0};

    ReprojectionMapping(const CrsDef& from, const CrsDef& to) : source(from), target(to) {}
    // The image of p, or p itself when it does not convert.
    Vec2 operator()(Vec2 p);
    // The image of p; false, `out` untouched and nothing counted when it does not convert.
    bool convert(Vec2 p, Vec2& out) const;
};

} // namespace kz
