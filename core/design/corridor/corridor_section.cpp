/*
 * Computes one cross-section of a corridor at a station: where its points lie in plan and
 * elevation, how wide the pavement is, and how much cut and fill area lies between design and
 * terrain. The template in force at the station gives the widths and slopes, and superelevation
 * may then replace the lane slopes. Each side is built outward from the axis until its slope meets
 * the terrain. The two sides are then joined left to right and sampled against the terrain for the
 * areas. The point count depends only on whether benches are on, so the rebuild can join equal
 * indices of successive sections into lines and triangles.
 */
#include <algorithm>
#include <cmath>

#include "core/document/records/corridor.h"
#include "core/document/records/norm_profile.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/norms/norm_formulas.h"

namespace kz {

namespace {

// The twelve values a region replaces.
struct Template {
    // Both braced lists in templateAt fill these fields by position, so a change of order or a new
    // field must be made there too.
    double laneWidth, laneCrossfall, shoulderWidth, shoulderCrossfall, stripWidth, stripCrossfall, curbHeight;
    int32_t stripSides;
    double cutSlope, fillSlope, ditchDepth, ditchBottomWidth;
};

Template templateAt(const Corridor& c, double station) {
    Template t{c.laneWidth, c.laneCrossfall, c.shoulderWidth, c.shoulderCrossfall, c.stripWidth, c.stripCrossfall,
               c.curbHeight, c.stripSides, c.cutSlope, c.fillSlope, c.ditchDepth, c.ditchBottomWidth};
    for (const CorridorRegion& r : c.regions) {
        // A region holds its start but not its end: for 100 to 200, station 200 already has the
        // next template. The rebuild adds stations 0.01 before each limit, so both templates are
        // sampled there. Where regions overlap, the first in the list wins.
        if (!(r.startStation - 1e-9 <= station && station < r.endStation - 1e-9)) continue;
        t = {r.laneWidth, r.laneCrossfall, r.shoulderWidth, r.shoulderCrossfall, r.stripWidth, r.stripCrossfall,
             r.curbHeight, r.stripSides, r.cutSlope, r.fillSlope, r.ditchDepth, r.ditchBottomWidth};
        break;
    }
    return t;
}

// Lane slopes (%) of the left and right side at the station: the normal crossfall, or the
// superelevation of the curve whose runoff holds the station.
void laneSlopes(const Corridor& c, const Alignment& a, const NormProfile& norm, const Template& t, double station,
                double& left, double& right) {
    const double n = t.laneCrossfall;
    left = right = n;
    if (!c.superelevation) return;
    // The corridor's own values win when positive; otherwise the norm supplies them.
    const double speed = c.designSpeed > 0 ? c.designSpeed : norm.velocidade;
    const double emax = c.maxSuperelevation > 0 ? c.maxSuperelevation : norm.superelevacaoMax;
    const double normal = std::fabs(n);
    bool kept = false;
    double best = 0;
    int32_t turn = 1;
    for (size_t i = 0; i < a.elements.size(); ++i) {
        const AlignElement& arc = a.elements[i];
        if (!arc.isArc || arc.isSpiral) continue;
        const double e = superelevationFor(arc.radius, speed, emax, 0);
        // A curve that needs no more than the normal crossfall keeps it. The negated test also
        // drops a result that is not a number.
        if (!(e > normal + 1e-9)) continue;
        const double r = e + normal;
        // The runoff covers the whole turn from normal crossfall to full superelevation, hence the
        // sum r, and is never shorter than 10.
        const double runoff = std::max(t.laneWidth * r / maxRelativeRamp(speed), 10.0);
        const double arcStart = arc.station, arcEnd = arc.station + arc.length;
        double ts, os, hs, ms;
        if (i > 0 && a.elements[i - 1].isSpiral) {
            ts = a.elements[i - 1].station;
            os = arcStart;
        } else {
            // Without a spiral, two thirds of the runoff lie before the arc and one third inside
            // it. With a runoff of 30, the change starts 20 before the arc and is complete 10
            // after its start. An adjoining spiral takes the whole change instead.
            ts = arcStart - 2 * runoff / 3;
            os = arcStart + runoff / 3;
        }
        if (i + 1 < a.elements.size() && a.elements[i + 1].isSpiral) {
            hs = arcEnd;
            ms = arcEnd + a.elements[i + 1].length;
        } else {
            hs = arcEnd - runoff / 3;
            ms = arcEnd + 2 * runoff / 3;
        }
        if (!(ts < station && station < ms)) continue;
        double f = 1;
        if (station < os) f = (station - ts) / std::max(os - ts, 1e-9);
        else if (station > hs) f = (ms - station) / std::max(ms - hs, 1e-9);
        f = std::clamp(f, 0.0, 1.0);
        // With a lane slope of -2 and e = 6, r is 8: f = 0 gives -2, f = 0.25 gives a level lane
        // and f = 1 gives 6.
        const double g = r * f - normal;
        // Where the runoffs of neighbouring curves overlap, the one giving the outer lane the
        // greater slope decides, and its turn picks the sides.
        if (!kept || g > best) {
            kept = true;
            best = g;
            turn = arc.turn;
        }
    }
    if (!kept) return;
    // A clockwise (right-hand) curve has its outer side on the left.
    double& outer = turn < 0 ? left : right;
    double& inner = turn < 0 ? right : left;
    outer = best;
    // The inner lane holds the normal crossfall until the outer one exceeds it: at best = 0 it
    // stays at -2, at best = 5 it falls at -5.
    inner = -std::max(best, normal);
}

// The lane width an edge polyline gives along the ray from the axis, or `fallback`.
double edgeWidth(const std::vector<Vec2>& edge, Vec2 axis, Vec2 dir, double fallback) {
    // Solves axis + t * dir = p + s * e for each edge segment. Since dir has unit length, t is the
    // distance from the axis, and s within 0 to 1 means the hit lies on the segment. The nearest
    // hit ahead wins; a width outside 0.3 to 80, or no hit at all, gives the fallback.
    if (edge.size() < 2) return fallback;
    double best = 1e300;
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        const Vec2 p = edge[i], e = edge[i + 1] - edge[i];
        const double den = cross(dir, e);
        if (!(std::fabs(den) >= 1e-12)) continue;
        const Vec2 w = p - axis;
        const double t = cross(w, e) / den;
        const double s = cross(w, dir) / den;
        if (s >= -1e-9 && s <= 1.000000001 && t > 0.05 && t < best) best = t;
    }
    return best > 0.3 && best < 80 ? best : fallback;
}

// One side of the section as (offset outward, elevation) pairs.
struct SidePoint {
    double offset = 0, z = 0;
};

} // namespace

// Returns false when the axis or grade cannot be evaluated, the terrain runs out, or no daylight
// is found. By then `out` may be partly overwritten, so a caller must use it only on true, as the
// rebuild does when it skips the station.
bool Corridor::sectionAt(const Alignment& a, const Surface& terrain, double station, const NormProfile& norm,
                         const std::vector<Vec2>& leftEdge, const std::vector<Vec2>& rightEdge,
                         CorridorSection& out) const {
    const Template t = templateAt(*this, station);
    double grade = 0, theta = 0;
    Vec2 axis;
    if (!std::isfinite(station) || !a.gradeElevationAt(station, grade) || !a.pointAtStation(station, 0, axis, &theta))
        return false;
    if (!std::isfinite(grade) || !std::isfinite(axis.x) || !std::isfinite(axis.y) || !std::isfinite(theta))
        return false;
    // The plan point at an offset (positive to the right), as the alignment gives it.
    const Vec2 right{std::sin(theta), -std::cos(theta)};
    auto planAt = [&](double offset) { return Vec2{axis.x + offset * right.x, axis.y + offset * right.y}; };

    double slopes[2];
    laneSlopes(*this, a, norm, t, station, slopes[0], slopes[1]);
    const bool benches = benchHeight > 0;
    // The search for the terrain advances by a quarter of the surface's index cell, but by no less
    // than 0.25. A cell size that is not finite falls back to 0.25.
    const double step = std::max(terrain.indexCellSize() / 4, 0.25);
    const double march = std::isfinite(step) ? step : 0.25;

    std::vector<SidePoint> sides[2];
    double halfPavement[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? -1 : 1;
        std::vector<SidePoint>& list = sides[side];
        list.reserve(benches ? 23 : 7);
        // Lane, with its width from an edge polyline when one is given.
        Vec2 dir = planAt(sign) - axis;
        const double len = kz::length(dir);
        dir = len < 1e-9 ? Vec2{1, 0} : Vec2{dir.x / len, dir.y / len};
        const double w = edgeWidth(side == 0 ? leftEdge : rightEdge, axis, dir, t.laneWidth);
        const double s = slopes[side];
        const SidePoint lane{w, grade + s / 100 * w};
        list.push_back(lane);
        // Shoulder: the inner side of a superelevated curve keeps falling with its lane.
        const double shoulderSlope =
            s < t.laneCrossfall - 1e-9 && s < t.shoulderCrossfall ? s : t.shoulderCrossfall;
        // On a lane falling at -6 with normal crossfall -2 and shoulder -5, the shoulder takes -6;
        // beside a raised lane at +6 it keeps -5.
        const SidePoint shoulder{w + t.shoulderWidth, lane.z + shoulderSlope / 100 * t.shoulderWidth};
        list.push_back(shoulder);
        halfPavement[side] = w + t.shoulderWidth;
        // Curb and side strip.
        const bool strip = t.stripWidth > 0 && (t.stripSides == 0 || t.stripSides == side + 1);
        // Sides are coded 0 for both, 1 for left and 2 for right.
        if (strip) {
            const SidePoint curb{shoulder.offset, shoulder.z + t.curbHeight};
            list.push_back(curb);
            list.push_back({curb.offset + t.stripWidth, curb.z + t.stripCrossfall / 100 * t.stripWidth});
        } else {
            // Absent parts still add their points, repeated in place. Dropping them would shift
            // the later indices and make the rebuild join unlike points.
            list.push_back(shoulder);
            list.push_back(shoulder);
        }
        const SidePoint edge = list.back();
        double ground = 0;
        // The terrain under the outermost template point decides between cut and fill for the
        // whole side, and so the ditch, the slope and the benches.
        if (!terrain.elevationAt(planAt(sign * edge.offset), ground)) return false;
        const bool cut = edge.z < ground;
        // Ditch, only in cut: its inner side drops 1 m per metre.
        if (cut && t.ditchDepth > 0) {
            const SidePoint bottom{edge.offset + t.ditchDepth, edge.z - t.ditchDepth};
            list.push_back(bottom);
            list.push_back({bottom.offset + t.ditchBottomWidth, bottom.z});
        } else {
            list.push_back(edge);
            list.push_back(edge);
        }
        const double b = list.back().offset, zb = list.back().z;
        if (!std::isfinite(b) || !std::isfinite(zb)) return false;

        // Slope to the terrain, with benches where they apply.
        const double k = std::max(cut ? t.cutSlope : t.fillSlope, 0.05);
        const bool benchHere = benches && (benchSides == 0 || (benchSides == 1 && cut) || (benchSides == 2 && !cut));
        const double cycle = benchHere ? std::max(benchWidth, 0.0) + benchHeight * k : 0;
        const bool cycles = benchHere && cycle > 1e-9 && std::isfinite(cycle);
        // Height gained at distance x from the slope's foot. With bench height 8, k = 1 and width
        // 4, a cycle is 12 long: x = 10 lies on the flat at 8, and x = 15 is one cycle plus 3,
        // giving 11.
        auto rise = [&](double x) {
            if (!cycles) return x / k;
            const double q = std::floor(x / cycle);
            return q * benchHeight + std::min(benchHeight * k, x - q * cycle) / k;
        };
        auto slopeAt = [&](double x) { return cut ? zb + rise(x) : zb - rise(x); };
        // Gives 1 where the slope has met or passed the terrain, 0 where it has not, and -1 off
        // the terrain.
        auto reached = [&](double x, double& terrainZ) {
            if (!terrain.elevationAt(planAt(sign * (b + x)), terrainZ)) return -1; // off the terrain
            const double gap = cut ? terrainZ - slopeAt(x) : slopeAt(x) - terrainZ;
            return gap <= 0 ? 1 : 0;
        };
        double shortX = 0, metX = -1, metZ = zb;
        // Brackets the meeting point between the last step short of the terrain and the first one
        // past it, up to 400 out. Leaving the surface on the way fails the section.
        for (double x = march; x <= 400; x += march) {
            double z = 0;
            const int r = reached(x, z);
            if (r < 0) return false;
            if (r > 0) {
                metX = x;
                metZ = z;
                break;
            }
            shortX = x;
        }
        if (metX < 0) return false;
        // Halves the bracket 40 times. metX and metZ change only on a hit, so the daylight point
        // takes its elevation from the terrain itself.
        for (int i = 0; i < 40; ++i) {
            const double mid = (shortX + metX) / 2;
            double z = 0;
            if (reached(mid, z) > 0) {
                metX = mid;
                metZ = z;
            } else {
                shortX = mid;
            }
        }
        const SidePoint daylight{b + metX, metZ};
        // A benched side has 16 slots for bench corners, two for each of at most eight cycles.
        // With the cycle of 12 above and daylight at 21, the corners fall at 8, 12 and 20, and 13
        // copies of the daylight point fill the rest. The rebuild recognises those copies by their
        // plan position and ends its bench lines there.
        if (benches) {
            const double reach = metX - 1e-6, run = benchHeight * k;
            const size_t first = list.size();
            if (cycles && run < reach) {
                for (int i = 1;; ++i) {
                    const double d1 = (i - 1) * cycle + run;
                    list.push_back({b + d1, slopeAt(d1)});
                    if (i * cycle >= reach) break;
                    list.push_back({b + i * cycle, slopeAt(i * cycle)});
                    if (i == 8 || i * cycle + run >= reach) break;
                }
            }
            while (list.size() - first < 16) list.push_back(daylight);
        }
        list.push_back(daylight);
    }

    // Left daylight to right daylight.
    std::vector<SidePoint> combined;
    combined.reserve(sides[0].size() + sides[1].size() + 1);
    // The left side is reversed and its offsets negated, so offsets run upward from left to right,
    // which the sampling below relies on.
    for (auto it = sides[0].rbegin(); it != sides[0].rend(); ++it) combined.push_back({-it->offset, it->z});
    combined.push_back({0, grade});
    combined.insert(combined.end(), sides[1].begin(), sides[1].end());
    out.points.clear();
    out.points.reserve(combined.size());
    for (const SidePoint& p : combined) {
        const Vec2 q = planAt(p.offset);
        out.points.push_back({q.x, q.y, p.z});
    }
    out.pavementWidth = halfPavement[0] + halfPavement[1];

    // Cut and fill between the design line and the terrain, sampled across.
    const double leftEnd = combined.front().offset;
    const double width = combined.back().offset - leftEnd;
    // The negated tests also refuse a width that is not a number, and the upper limit bounds the
    // sample count.
    if (!(width >= 0) || !(width <= 1e5)) return false;
    // About four samples per unit of width, but at least 20: a width of 30 gives 120 intervals of
    // 0.25.
    const int64_t samples = std::max<int64_t>(int64_t(4 * width), 20);
    const double spacing = width / double(samples);
    const double pavement = surfacingThickness + baseThickness + subbaseThickness;
    const bool subgrade = cutToSubgrade && pavement > 0;
    out.cutArea = out.fillArea = 0;
    size_t seg = 0;
    double previous = 0;
    bool previousValid = false;
    for (int64_t i = 0; i <= samples; ++i) {
        const double o = leftEnd + double(i) * width / double(samples);
        // The first segment whose offsets hold the sample: offsets only grow along the section,
        // so every segment before it ends short of the sample.
        while (seg + 2 < combined.size() && !(o <= combined[seg + 1].offset + 1e-9)) ++seg;
        const SidePoint& p0 = combined[seg];
        const SidePoint& p1 = combined[seg + 1];
        const double span = p1.offset - p0.offset;
        // A vertical step such as the curb has no span, so its first point's elevation is used
        // rather than dividing by zero.
        double design = span < 1e-12 ? p0.z : p0.z + (p1.z - p0.z) * (o - p0.offset) / span;
        // Only the paved width is lowered by the layer thicknesses, so there the areas are
        // measured to the underside of the layers.
        if (subgrade && o >= -halfPavement[0] - 1e-9 && o <= halfPavement[1] + 1e-9) design -= pavement;
        double ground = 0;
        const bool valid = terrain.elevationAt(planAt(o), ground);
        // A positive d is fill, a negative one cut. A sample off the terrain leaves out both
        // intervals that touch it.
        const double d = valid ? design - ground : previous;
        if (valid && previousValid) {
            const double d0 = previous, d1 = d;
            // The interval is split where the design crosses the terrain, so cut and fill do not
            // cancel. With d0 = -1, d1 = 3 and spacing 0.2, f is 0.25: cut gains 0.025 and fill
            // 0.225.
            if (d0 * d1 < 0) {
                const double f = d0 / (d0 - d1);
                const double a0 = std::fabs(d0) * f * spacing / 2, a1 = std::fabs(d1) * (1 - f) * spacing / 2;
                (d0 < 0 ? out.cutArea : out.fillArea) += a0;
                (d1 < 0 ? out.cutArea : out.fillArea) += a1;
            } else {
                const double mean = (d0 + d1) / 2;
                (mean < 0 ? out.cutArea : out.fillArea) += std::fabs(mean) * spacing;
            }
        }
        previous = d;
        previousValid = valid;
    }
    return true;
}

} // namespace kz
