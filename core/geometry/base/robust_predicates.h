#pragma once
#include "core/geometry/base/vec.h"

// Orientation and in-circle signs that are always right for the doubles given. A plain
// double evaluation answers when its result is larger than its rounding error can be (the
// usual case, a few operations more than the plain formula); below that bound the
// determinant is evaluated exactly in floating-point expansions (sums of non-overlapping
// doubles). Needs IEEE double arithmetic with round-to-nearest and no fused or reordered
// operations (no -ffast-math); finite inputs. Overflow in the filter makes it fall back,
// and the exact stage then answers only as far as its own products stay finite.
namespace kz {

// Sign of cross(b - a, c - a): positive when a, b, c turn counter-clockwise, 0 on a line.
int orientSign(Vec2 a, Vec2 b, Vec2 c);

// Sign of the in-circle determinant: positive when d lies inside the circle through a, b, c
// taken counter-clockwise (negative inside when they run clockwise), 0 on it.
int inCircleSign(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

// The exact stages alone, for tests that check the filters against them.
int orientSignExact(Vec2 a, Vec2 b, Vec2 c);
int inCircleSignExact(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

namespace predicates_detail {
// Error bounds of the double evaluations (eps = 2^-53, as derived for these exact formulas).
inline constexpr double kEps = 1.0 / 9007199254740992.0;
inline constexpr double kOrientBound = (3.0 + 16.0 * kEps) * kEps;
inline constexpr double kInCircleBound = (10.0 + 96.0 * kEps) * kEps;
// The in-circle filter's first bound uses a cheaper upper bound of the permanent (see
// inCircleSignFast), with room for that bound's own rounding.
inline constexpr double kInCircleQuickBound = kInCircleBound * (1.0 + 1e-12);

// The same filters' slow paths, kept out of line so the hot loops stay tight.
[[gnu::noinline]] int orientSignSlow(Vec2 a, Vec2 b, Vec2 c);
[[gnu::noinline]] int inCircleSignSlow(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
} // namespace predicates_detail

// The filters inline, for the hot loops of the triangulation.
inline int orientSignFast(Vec2 a, Vec2 b, Vec2 c) {
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double det = left - right;
    const double bound = predicates_detail::kOrientBound * (std::fabs(left) + std::fabs(right));
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return predicates_detail::orientSignSlow(a, b, c);
}

inline int inCircleSignFast(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det =
        alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) + clift * (adx * bdy - bdx * ady);
    // The error is below kInCircleBound times the permanent, the sum of alift (|bdx cdy| +
    // |cdx bdy|) and its two turns; |bdx cdy| + |cdx bdy| <= sqrt(blift clift) <= (blift +
    // clift) / 2, so the pairwise products of the lifts bound the permanent at less cost.
    const double bound = predicates_detail::kInCircleQuickBound * (alift * blift + blift * clift + clift * alift);
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return predicates_detail::inCircleSignSlow(a, b, c, d);
}

} // namespace kz
