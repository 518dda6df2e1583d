#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// A 2D Helmert fit of source points onto destination points: a point p maps to
// destinationCentroid + scale * R(rotation)(p - sourceCentroid).
struct PairFit {
    Vec2 sourceCentroid;
    Vec2 destinationCentroid;
    double rotation = 0; // radians, counter-clockwise
    double scale = 1;
    double rms = 0; // sqrt(mean of the squared residuals)
    double maxResidual = 0;

    Vec2 apply(Vec2 p) const;
};

// Least-squares rotation (and scale when withScale, else 1) over the first min(n, m) pairs.
// One pair, or sources all on one spot, give a pure move of the centroids; no pair gives the
// identity.
PairFit fitPointPairs(const std::vector<Vec2>& sources, const std::vector<Vec2>& destinations, bool withScale);

} // namespace kz
