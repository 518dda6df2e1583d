#include "core/geometry/alignment/section.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/alignment/profile.h"

namespace kz {

namespace {

// polylineYAt for a polyline whose x never decreases (a terrain section is built that way):
// the first segment with x <= x_(i+1) + 1e-12 found by bisection, the same answer as the scan.
bool sortedYAt(const std::vector<Vec2>& poly, double x, double& y) {
    if (poly.empty() || x < poly.front().x - 1e-9 || x > poly.back().x + 1e-9) return false;
    size_t lo = 0, hi = poly.size() - 1; // first i in [0, n-2] passing, or n-1 for none
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (x <= poly[mid + 1].x + 1e-12) hi = mid;
        else lo = mid + 1;
    }
    if (lo + 1 >= poly.size()) {
        y = poly.back().y;
        return true;
    }
    const Vec2 a = poly[lo], b = poly[lo + 1];
    const double t = b.x - a.x > 1e-12 ? (x - a.x) / (b.x - a.x) : 0.0;
    y = a.y + (b.y - a.y) * t;
    return true;
}

// Edge point of one side and, where the terrain reaches it, the catch point of the slope. False
// when the slope starts from the edge but meets the terrain neither within the half width nor
// before the terrain ends.
bool sideLine(const std::vector<Vec2>& terrain, const SectionTemplate& tpl, double b, double d, double side,
              double halfWidth, std::vector<Vec2>& out) {
    out.push_back({side * b, d});
    double g = 0;
    if (!sortedYAt(terrain, side * b, g)) return true;
    const bool cut = d < g;
    const double ratio = cut ? tpl.cutSlope : tpl.fillSlope;
    const double rise = cut ? 1.0 : -1.0;
    // A slope ratio of 0 or less is a vertical face: it meets the terrain above the edge.
    if (!(ratio > 0)) {
        out.push_back({side * b, g});
        return true;
    }
    const auto slopeAt = [&](double m) { return d + rise * (m - b) / ratio; };
    double prevM = b, prev = g - d;
    for (int k = 1;; ++k) {
        const double m = b + 0.05 * k;
        if (!(m <= halfWidth)) return false;
        double tm = 0;
        if (!sortedYAt(terrain, side * m, tm)) return false;
        const double t = tm - slopeAt(m);
        if ((t > 0) != (prev > 0) || std::fabs(t) < 1e-9) {
            const double den = prev - t;
            const double at = den != 0 ? prevM + (m - prevM) * prev / den : prevM;
            out.push_back({side * at, slopeAt(at)});
            return true;
        }
        prevM = m;
        prev = t;
    }
}

} // namespace

std::vector<Vec2> terrainSection(const Surface& surface, const Alignment& alignment, double station, double halfWidth,
                                 double step, std::string* error) {
    std::vector<Vec2> out;
    if (!(step > 0)) {
        if (error) *error = "O passo de amostragem da secao deve ser maior que zero.";
        return out;
    }
    if (!(halfWidth >= 0)) return out;
    const double n = std::ceil(halfWidth / step);
    if (!(2 * n + 1 <= kMaxSectionSamples)) {
        if (error) *error = "Meia largura da faixa grande demais para o passo de amostragem da secao.";
        return out;
    }
    const int count = static_cast<int>(n);
    for (int i = -count; i <= count; ++i) {
        const double offset = std::clamp(i * step, -halfWidth, halfWidth);
        Vec2 p;
        double z = 0;
        if (alignment.pointAtStation(station, offset, p) && surface.elevationAt(p, z)) out.push_back({offset, z});
    }
    return out;
}

SectionResult computeSection(const Surface& surface, const Alignment& alignment, double station,
                             const SectionTemplate& tpl, double halfWidth) {
    SectionResult r;
    r.station = station;
    r.terrain = terrainSection(surface, alignment, station, halfWidth, 0.5);
    if (!alignment.gradeElevationAt(station, r.gradeElevation) || r.terrain.size() < 2) return r;

    const double b = tpl.width / 2;
    const double d = r.gradeElevation + tpl.crossSlope * b;
    std::vector<Vec2> left, right;
    const bool leftMet = sideLine(r.terrain, tpl, b, d, -1, halfWidth, left);
    const bool rightMet = sideLine(r.terrain, tpl, b, d, +1, halfWidth, right);
    r.cutShort = !leftMet || !rightMet;
    r.design.assign(left.rbegin(), left.rend());
    r.design.push_back({0, r.gradeElevation});
    r.design.insert(r.design.end(), right.begin(), right.end());

    // Strips of 0.02 m from the first design offset to the last; only those over the terrain
    // can count, so the walk skips the rest (a very wide platform costs nothing extra).
    const double first = r.design.front().x, last = r.design.back().x;
    const double kFrom = std::max(0.0, std::floor((r.terrain.front().x - 0.011 - first) / 0.02));
    const double kTo = std::floor((r.terrain.back().x + 0.001 - first) / 0.02) + 1;
    if (std::isfinite(kFrom) && std::isfinite(kTo)) {
        for (double k = kFrom; k <= kTo; ++k) {
            const double e = first + 0.02 * k;
            if (!(e < last)) break;
            const double x = std::min(last, e + 0.01);
            const double w = std::min(last - e, 0.02);
            double tz = 0, dz = 0;
            if (!sortedYAt(r.terrain, x, tz) || !polylineYAt(r.design, x, dz)) continue;
            if (tz > dz) r.cutArea += (tz - dz) * w;
            else r.fillArea += (dz - tz) * w;
        }
    }
    r.valid = true;
    return r;
}

std::vector<SectionVolumeRow> computeSections(const Surface& surface, const Alignment& alignment,
                                              const SectionTemplate& tpl, double interval, double halfWidth,
                                              std::vector<SectionResult>* sections, std::string* error) {
    std::vector<SectionVolumeRow> rows;
    if (!(interval > 0)) {
        if (error) *error = "O intervalo entre secoes deve ser maior que zero.";
        return rows;
    }
    const double start = alignment.startStation, end = alignment.endStation();
    if (!((end - start) / interval <= kMaxSections)) {
        if (error) *error = "Intervalo entre secoes pequeno demais para a extensao do eixo.";
        return rows;
    }
    std::vector<double> stations;
    for (double k = 0;; ++k) {
        const double s = k == 0 ? start : start + k * interval;
        if (!(s < end - 1e-6)) break;
        stations.push_back(s);
    }
    stations.push_back(end);

    bool chained = false;
    SectionVolumeRow prev;
    double totalCut = 0, totalFill = 0;
    for (double s : stations) {
        SectionResult sec = computeSection(surface, alignment, s, tpl, halfWidth);
        if (!sec.valid) {
            chained = false;
            continue;
        }
        SectionVolumeRow row;
        row.station = s;
        row.cutArea = sec.cutArea;
        row.fillArea = sec.fillArea;
        row.cutShort = sec.cutShort;
        if (chained) {
            row.cutVolume = (sec.cutArea + prev.cutArea) / 2 * (s - prev.station);
            row.fillVolume = (sec.fillArea + prev.fillArea) / 2 * (s - prev.station);
        }
        totalCut += row.cutVolume;
        totalFill += row.fillVolume;
        row.cumulativeCut = totalCut;
        row.cumulativeFill = totalFill;
        rows.push_back(row);
        prev = row;
        chained = true;
        if (sections) sections->push_back(std::move(sec));
    }
    return rows;
}

} // namespace kz
