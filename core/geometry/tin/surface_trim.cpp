#include <algorithm>
#include <cmath>

#include "core/geometry/tin/surface_build_steps.h"
#include "core/geometry/tin/tin_edge_table.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// The first look at every triangle runs side by side in pieces of at least this many.
constexpr size_t kTrianglesPerPiece = size_t(1) << 17;

double planLength(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

double longestEdge(const Vec3& a, const Vec3& b, const Vec3& c) {
    return std::max({planLength(a, b), planLength(b, c), planLength(c, a)});
}

// Smallest angle in degrees by the law of cosines; negative when a side has zero length.
double smallestAngle(const Vec3& A, const Vec3& B, const Vec3& C) {
    const double a = planLength(B, C), b = planLength(C, A), c = planLength(A, B);
    if (a == 0 || b == 0 || c == 0) return -1;
    auto angle = [](double opposite, double s1, double s2) {
        const double cs = std::clamp((s1 * s1 + s2 * s2 - opposite * opposite) / (2 * s1 * s2), -1.0, 1.0);
        return std::acos(cs);
    };
    const double m = std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
    return m * (180.0 / kPi);
}

} // namespace

int32_t trimTriangles(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles,
                      const std::vector<int32_t>& neighbour, const std::vector<VertexPair>& constraintEdges,
                      double maxEdge, bool fromBorderOnly, double minAngle, std::vector<uint8_t>& removed) {
    const int32_t count = static_cast<int32_t>(triangles.size() / 3);
    int32_t trimmed = 0;
    auto corner = [&](int32_t t, int k) -> const Vec3& { return vertices[triangles[3 * static_cast<size_t>(t) + k]]; };

    if (maxEdge > 0 && !fromBorderOnly) {
        for (int32_t t = 0; t < count; ++t)
            if (!removed[t] && longestEdge(corner(t, 0), corner(t, 1), corner(t, 2)) > maxEdge) {
                removed[t] = 1;
                ++trimmed;
            }
    }
    const bool lengthTest = maxEdge > 0 && fromBorderOnly;
    if (!lengthTest && !(minAngle > 0)) return trimmed;

    EdgeSet constrained(constraintEdges.size());
    for (const VertexPair& e : constraintEdges) constrained.insert(edgeKey(e.first, e.second));
    auto across = [&](int32_t t, int k) { return neighbour[3 * static_cast<size_t>(t) + k]; };

    // Peel from the border inward: a triangle goes when an exposed, unconstrained edge
    // fails the rules; its neighbours are then looked at again.
    auto fails = [&](int32_t t) {
        const Vec3 &A = corner(t, 0), &B = corner(t, 1), &C = corner(t, 2);
        for (int k = 0; k < 3; ++k) {
            const int32_t o = across(t, k);
            if (o >= 0 && !removed[o]) continue;
            const int32_t a = triangles[3 * t + k], b = triangles[3 * t + (k + 1) % 3];
            if (constrained.contains(edgeKey(a, b))) continue;
            const double L = planLength(vertices[a], vertices[b]);
            if (lengthTest && L > maxEdge) return true;
            if (minAngle > 0 && L >= longestEdge(A, B, C) - 1e-12) {
                const double m = smallestAngle(A, B, C);
                if (m < 0 || minAngle > m) return true;
            }
        }
        return false;
    };
    // Exposure only grows as triangles go, so what fails with the flags as they came in
    // still fails later and the peeled set is the same in any order: the first look at every
    // triangle runs side by side against the incoming flags (read only), and the peel goes
    // on from the triangles it found, one at a time.
    const size_t pieces = std::max<size_t>(1, rangeCount(static_cast<size_t>(count), kTrianglesPerPiece));
    std::vector<std::vector<int32_t>> failing(pieces);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c)
            for (size_t t = count * c / pieces, end = count * (c + 1) / pieces; t < end; ++t)
                if (!removed[t] && fails(static_cast<int32_t>(t))) failing[c].push_back(static_cast<int32_t>(t));
    });
    std::vector<int32_t> stack;
    auto peel = [&](int32_t t) {
        removed[t] = 1;
        ++trimmed;
        for (int k = 0; k < 3; ++k) {
            const int32_t o = across(t, k);
            if (o >= 0 && !removed[o]) stack.push_back(o);
        }
    };
    for (const std::vector<int32_t>& list : failing)
        for (const int32_t t : list) peel(t);
    while (!stack.empty()) {
        const int32_t t = stack.back();
        stack.pop_back();
        if (!removed[t] && fails(t)) peel(t);
    }
    return trimmed;
}

} // namespace kz
