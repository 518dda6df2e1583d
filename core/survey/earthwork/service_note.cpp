/*
 * Computes, for stations along an alignment, the axis terrain, the grade and the two points where
 * the side slopes meet the ground, then turns those rows into table cells or CSV text. stationRows
 * checks the section, builds the station list and calls sideStake twice per station that has a
 * grade. sideStake samples the surface outward from the platform edge and narrows the crossing by
 * bisection. The two writers read only the finished rows, so the found flags must decide whether a
 * number is shown or a placeholder.
 */
#include "core/survey/earthwork/service_note.h"

#include <cmath>

#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/survey/earthwork/cut_fill_map.h"

namespace kz {

namespace {

// Most stations one note computes: beyond it the interval is refused rather than run for ever.
constexpr double kMaxStations = 1e6;

// The terrain under the point at (station, offset); false when either is missing.
bool terrainAt(const Surface& s, const Alignment& a, double station, double offset, double& z) {
    Vec2 p;
    return a.pointAtStation(station, offset, p) && s.elevationAt(p, z);
}

// Works in x, the unsigned distance from the axis; sigma (-1 left, +1 right) is applied only when
// the terrain is read and when the offset is stored. With grade 100, half width 4.5 and cross
// slope -0.02 the edge is at 99.91; flat terrain at 101.91 makes it a cut, and a cut slope of 1
// meets the ground at x = 6.5, elevation 101.91.
ServiceNoteSide sideStake(const Surface& s, const Alignment& a, double station, double sigma, double grade,
                          const ServiceNoteParams& q) {
    ServiceNoteSide side;
    const double w = q.halfWidth;
    const double e = grade + q.crossSlope * w;
    side.edgeElevation = e;
    double tw = 0;
    // Without terrain at the edge, cut or fill can't be decided: the side goes back not found,
    // with only its edge elevation set.
    if (!terrainAt(s, a, station, sigma * w, tw)) return side;
    side.cut = tw > e;
    const bool cut = side.cut;
    // Dividing by the slope turns horizontal distance into height: 3 m out at a fill slope of 1.5
    // is 2 m below the edge.
    const auto slope = [&](double x) { return cut ? e + (x - w) / q.cutSlope : e - (x - w) / q.fillSlope; };
    const auto place = [&](double x) {
        side.found = true;
        side.offset = sigma * x;
        side.elevation = slope(x);
        return side;
    };
    double d0 = slope(w) - tw;
    // Terrain level with the edge leaves no sign to follow outward, so the edge itself is the
    // stake.
    if (std::fabs(d0) < 1e-6) return place(w);
    double prevX = w;
    // The loop has no condition of its own and relies on a finite search limit. With a limit of 80
    // and a half width of 4.5 the last sample is at x = 84.5.
    for (int k = 1;; ++k) {
        const double x = w + 0.25 * k;
        if (x > w + q.searchLimit) return side;
        double t = 0;
        if (!terrainAt(s, a, station, sigma * x, t)) return side;
        const double d = slope(x) - t;
        // Slope minus terrain starts negative in cut and positive in fill; a change of sign
        // between two samples brackets the crossing.
        if ((d < 0) != (d0 < 0)) {
            double lo = prevX, hi = x, dLo = d0;
            for (int i = 0; i < 40; ++i) {
                const double m = (lo + hi) / 2;
                double tm = 0;
                if (!terrainAt(s, a, station, sigma * m, tm)) return place(m);
                const double dm = slope(m) - tm;
                // lo keeps the sign of the inner sample and hi the opposite one, so the crossing
                // stays between them while the 0.25 m bracket halves.
                if ((dm < 0) != (dLo < 0)) hi = m;
                else {
                    lo = m;
                    dLo = dm;
                }
            }
            return place((lo + hi) / 2);
        }
        prevX = x;
        d0 = d;
    }
}

} // namespace

// sideStake divides by both slopes and needs a finite limit to end its search, so this must hold
// before it is called.
bool serviceNoteParamsUsable(const ServiceNoteParams& q) {
    return std::isfinite(q.halfWidth) && q.halfWidth >= 0 && std::isfinite(q.crossSlope) &&
           std::isfinite(q.cutSlope) && q.cutSlope > 0 && std::isfinite(q.fillSlope) && q.fillSlope > 0 &&
           std::isfinite(q.searchLimit) && q.searchLimit >= 0;
}

std::vector<ServiceNoteRow> stationRows(const Surface& surface, const Alignment& alignment,
                                        const ServiceNoteParams& params, double interval) {
    std::vector<ServiceNoteRow> rows;
    // Written as a negation so that a NaN interval is refused too.
    if (!(interval > 0) || !std::isfinite(interval) || alignment.elements.empty() ||
        !serviceNoteParamsUsable(params))
        return rows;
    const double start = alignment.startStation;
    const AlignElement& last = alignment.elements.back();
    const double end = last.station + last.length;
    // Checked before the list is built, since the count sets both its memory and the run time; a
    // refusal looks like the others, an empty result.
    if (!std::isfinite(start) || !std::isfinite(end) || (end - start) / interval > kMaxStations) return rows;
    std::vector<double> stations;
    for (int64_t k = 0;; ++k) {
        // Multiplying from the start keeps rounding errors from adding up over a long line. From 0
        // to 95 by 20 this gives 0, 20, 40, 60 and 80, and 95 follows as the end.
        const double s = start + double(k) * interval;
        if (!(s < end - 1e-6)) break;
        stations.push_back(s);
    }
    stations.push_back(end);
    rows.reserve(stations.size());
    for (double s : stations) {
        ServiceNoteRow r;
        r.station = s;
        Vec2 p;
        r.terrainFound = alignment.pointAtStation(s, 0, p) && surface.elevationAt(p, r.terrainElevation);
        r.gradeFound = alignment.gradeElevationAt(s, r.gradeElevation);
        if (r.terrainFound && r.gradeFound) r.h = r.gradeElevation - r.terrainElevation;
        // The sides need the grade but not the axis terrain: a hole in the surface at the axis
        // still allows stakes on both sides.
        if (r.gradeFound) {
            r.left = sideStake(surface, alignment, s, -1, r.gradeElevation, params);
            r.right = sideStake(surface, alignment, s, +1, r.gradeElevation, params);
        }
        rows.push_back(r);
    }
    return rows;
}

namespace {

std::string dashOr(bool has, double v, int decimals) { return has ? formatComma(v, decimals) : "-"; }
std::string emptyOr(bool has, double v) { return has ? formatComma(v, 3) : std::string(); }

} // namespace

std::vector<std::vector<std::string>> serviceNoteTableRows(const std::vector<ServiceNoteRow>& rows,
                                                           double stationLength) {
    std::vector<std::vector<std::string>> out;
    out.reserve(rows.size());
    for (const ServiceNoteRow& r : rows) {
        const bool both = r.terrainFound && r.gradeFound;
        const auto side = [](const ServiceNoteSide& s, std::vector<std::string>& cells) {
            cells.push_back(dashOr(s.found, std::fabs(s.offset), 2));
            cells.push_back(dashOr(s.found, s.elevation, 3));
            cells.push_back(s.found ? (s.cut ? "C" : "A") : "-");
        };
        // The height goes into one of two columns: h = -1.5 fills the cut cell with 1.5 and leaves
        // the fill cell blank, while h = 0 counts as fill. Both stay blank when terrain or grade
        // is missing.
        std::vector<std::string> cells = {stationText(r.station, stationLength),
                                          dashOr(r.terrainFound, r.terrainElevation, 3),
                                          dashOr(r.gradeFound, r.gradeElevation, 3),
                                          both && r.h < 0 ? formatComma(-r.h, 3) : "",
                                          both && r.h >= 0 ? formatComma(r.h, 3) : ""};
        side(r.left, cells);
        side(r.right, cells);
        out.push_back(std::move(cells));
    }
    return out;
}

std::string serviceNoteCsv(const std::vector<ServiceNoteRow>& rows, double stationLength) {
    std::string out = "estaca;cota_tn;greide;h;esq_afast;esq_cota;esq_ca;dir_afast;dir_cota;dir_ca\n";
    for (const ServiceNoteRow& r : rows) {
        out += stationText(r.station, stationLength);
        out += ';' + emptyOr(r.terrainFound, r.terrainElevation);
        out += ';' + emptyOr(r.gradeFound, r.gradeElevation);
        // Unlike the table, the CSV keeps one signed height column, negative in cut.
        out += ';' + emptyOr(r.terrainFound && r.gradeFound, r.h);
        // The separator is written even before an empty value, so a row keeps the ten fields of
        // the header; left must come before right to match it.
        for (const ServiceNoteSide* s : {&r.left, &r.right}) {
            out += ';' + emptyOr(s->found, s->offset);
            out += ';' + emptyOr(s->found, s->elevation);
            out += ';' + std::string(s->found ? (s->cut ? "C" : "A") : "");
        }
        out += '\n';
    }
    return out;
}

} // namespace kz
