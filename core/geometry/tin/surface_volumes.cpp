/*
 * Measures cut and fill in two ways. Against a level plane, each usable triangle is split exactly
 * by the prism routine and its parts are summed. Against another surface or a level, heights are
 * sampled at the centres of a square grid over the first surface's bounds, so that result depends
 * on the cell size, which grows when the samples would exceed the cap.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>

#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/tin_volumes.h"

namespace kz {

void Surface::volumesAtElevation(double z0, double& above, double& below, double& area) const {
    noteWholeRead();
    above = below = area = 0;
    const size_t count = triangles.size() / 3;
    const size_t nv = vertices.size();
    for (size_t t = 0; t < count; ++t) {
        const int32_t ia = triangles[3 * t], ib = triangles[3 * t + 1], ic = triangles[3 * t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= nv || static_cast<size_t>(ib) >= nv ||
            static_cast<size_t>(ic) >= nv)
            continue;
        const Vec3 &A = vertices[ia], &B = vertices[ib], &C = vertices[ic];
        const double s = std::fabs(cross(B.xy() - A.xy(), C.xy() - A.xy())) / 2;
        const double h[3] = {A.z - z0, B.z - z0, C.z - z0};
        // The negated test drops NaN areas as well as zero ones, and one sum catches a NaN or
        // infinite height at any corner.
        if (!(s > 0) || !std::isfinite(s) || !std::isfinite(h[0] + h[1] + h[2])) continue;
        // Level minus terrain: where the terrain stands above the plane the difference is
        // negative, which the prism split counts as cut.
        ClipPolygon tri;
        tri.n = 3;
        tri.v[0] = A.xy();
        tri.v[1] = B.xy();
        tri.v[2] = C.xy();
        const double d[3] = {-h[0], -h[1], -h[2]};
        addPrismVolumes(tri, d, below, above, area);
    }
}

namespace {

// Samples along a side of length len: the centres min + (k + 1/2) c below min + len, with
// one more for rounding.
double samplesAlong(double len, double c) { return std::max(0.0, std::ceil(len / c - 0.5)) + 1; }

std::string shortNumber(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

} // namespace

GridVolume gridVolume(const Surface& s, const Surface* other, double level, double cell) {
    GridVolume r;
    const Box b = pointsBounds(s);
    if (!b.valid() || !(cell > 0) || !std::isfinite(cell)) return r;
    const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    r.cell = cell;
    if (!std::isfinite(w) || !std::isfinite(h)) return r; // a box wider than any double
    if (samplesAlong(w, cell) * samplesAlong(h, cell) > kMaxGridVolumeSamples) {
        // The square root alone ignores the extra sample per side and is zero for a box of no
        // height, hence the other bounds and the 1% growth below.
        double c = std::max({cell, std::sqrt(w * h / kMaxGridVolumeSamples), std::max(w, h) / kMaxGridVolumeSamples});
        while (samplesAlong(w, c) * samplesAlong(h, c) > kMaxGridVolumeSamples) c *= 1.01;
        r.message = "celula de volume aumentada de " + shortNumber(cell) + " para " + shortNumber(c) + ": no maximo " +
            std::to_string(static_cast<int64_t>(kMaxGridVolumeSamples)) + " amostras";
        r.cell = cell = c;
    }
    const double cellArea = cell * cell;
    const double rows = samplesAlong(h, cell), columns = samplesAlong(w, cell);
    for (double j = 0; j < rows; ++j) {
        const double y = b.ymin + (j + 0.5) * cell;
        // The count may run one over: a side of 10 with cell 4 gives 3, with centres at 2, 6 and
        // 10, and the last is rejected here.
        if (!(y < b.ymax)) break;
        for (double i = 0; i < columns; ++i) {
            const double x = b.xmin + (i + 0.5) * cell;
            if (!(x < b.xmax)) break;
            double z1, z2 = level;
            if (!s.elevationAt({x, y}, z1)) continue;
            // A place where either surface has no height adds to neither area nor volumes.
            if (other && !other->elevationAt({x, y}, z2)) continue;
            r.area += cellArea;
            // With cell 2 and heights 5 over 3, d is 8 and goes to cut; swapped, fill grows by 8.
            const double d = (z1 - z2) * cellArea;
            if (d > 0) r.cut += d;
            else r.fill -= d;
        }
    }
    return r;
}

} // namespace kz
