#include "core/geometry/edit/pair_fit.h"

#include <algorithm>
#include <cmath>

namespace kz {

Vec2 PairFit::apply(Vec2 p) const {
    const Vec2 s = p - sourceCentroid;
    const double c = std::cos(rotation), n = std::sin(rotation);
    return destinationCentroid + Vec2{c * s.x - n * s.y, n * s.x + c * s.y} * scale;
}

// With s, d the centred pairs: A = sum(s x d), B = sum(s . d), S = sum |s|^2; the rotation
// atan2(A, B) and the scale sqrt(A^2 + B^2) / S minimise sum |d - k R s|^2.
PairFit fitPointPairs(const std::vector<Vec2>& sources, const std::vector<Vec2>& destinations, bool withScale) {
    PairFit fit;
    const size_t n = std::min(sources.size(), destinations.size());
    if (n == 0) return fit;
    // Means taken about the first pair: survey coordinates of millions of metres keep their
    // last digits that a plain sum would round away.
    Vec2 ms, md;
    for (size_t i = 0; i < n; ++i) {
        ms += sources[i] - sources[0];
        md += destinations[i] - destinations[0];
    }
    const Vec2 cs = sources[0] + ms / double(n), cd = destinations[0] + md / double(n);
    fit.sourceCentroid = cs;
    fit.destinationCentroid = cd;
    double a = 0, b = 0, ss = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 s = sources[i] - cs, d = destinations[i] - cd;
        a += cross(s, d);
        b += dot(s, d);
        ss += dot(s, s);
    }
    if (n != 1 && ss > 1e-18) {
        fit.rotation = std::atan2(a, b);
        if (withScale) fit.scale = std::sqrt(a * a + b * b) / ss;
    }
    double sum2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = distance(fit.apply(sources[i]), destinations[i]);
        fit.maxResidual = std::max(fit.maxResidual, v);
        sum2 += v * v;
    }
    fit.rms = std::sqrt(sum2 / double(n));
    return fit;
}

} // namespace kz
