#include <algorithm>

#include "core/geometry/alignment/alignment.h"

namespace kz {

bool Alignment::gradeElevationAt(double station, double& elevation) const {
    note(kAlignmentGrade);
    const size_t n = pvis.size();
    if (n < 2) return false;
    if (!(station >= pvis.front().station - 1e-6) || !(station <= pvis.back().station + 1e-6)) return false;

    // Symmetric parabola over [s_i - L/2, s_i + L/2]:
    // z = z_i - g1 L/2 + g1 x + (g2 - g1)/(2L) x², x measured from the curve's start.
    // The first curve that holds the station wins, so overlapping curves never blend.
    for (size_t i = 1; i + 1 < n; ++i) {
        const Pvi& v = pvis[i];
        const double len = v.curveLength;
        if (!(len > 0) || station < v.station - len / 2 || station > v.station + len / 2) continue;
        const Pvi& a = pvis[i - 1];
        const Pvi& b = pvis[i + 1];
        const double g1 = (v.elevation - a.elevation) / std::max(v.station - a.station, 1e-9);
        const double g2 = (b.elevation - v.elevation) / std::max(b.station - v.station, 1e-9);
        const double x = station - (v.station - len / 2);
        elevation = v.elevation - g1 * len / 2 + g1 * x + (g2 - g1) / (2 * len) * x * x;
        return true;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Pvi& a = pvis[i];
        const Pvi& b = pvis[i + 1];
        if (b.station + 1e-9 >= station) {
            elevation = a.elevation +
                (station - a.station) * (b.elevation - a.elevation) / std::max(b.station - a.station, 1e-9);
            return true;
        }
    }
    return false;
}

} // namespace kz
