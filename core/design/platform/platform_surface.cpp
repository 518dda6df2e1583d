/*
 * Finds the slopes beyond the cross sections and turns sections and slopes into the design mesh
 * and the plan drawing. Across the axis, offsets are positive to the left edge and negative to the
 * right. The slopes come either from the sections' own side slopes, with optional end fans, or
 * from a toe ring that replaces both. Without a ring, the closed toe line is always walked in one
 * order: left side forward, last fan, right side back, first fan. The fans are filled to suit that
 * order, so changing the order of their rays would make the line cross itself.
 */
#include "core/design/platform/platform_surface.h"

#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_draw.h"
#include "core/design/platform/platform_geometry.h"
#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// In contour mode p.left holds the contour and is returned without a test, so it may be null. Side
// lines are tested for being closed, the left one first, and an open pair gives null.
const Entity* platformEdgeRing(const Document& doc, const VolAxisParams& p) {
    if (p.contour) return doc.findEntity(p.left);
    if (!p.lines) return nullptr;
    if (const Entity* l = doc.findEntity(p.left); isClosedPolyline(l)) return l;
    if (const Entity* r = doc.findEntity(p.right); isClosedPolyline(r)) return r;
    return nullptr;
}

namespace {

// station is counted from 0 at the start of the axis, as in PlatformSection, so the axis's own
// startStation is added before asking. The result has length 1.
Vec2 tangentAt(const Alignment& axis, double station) {
    Vec2 p;
    double direction = 0;
    axis.pointAtStation(axis.startStation + station, 0, p, &direction);
    return {std::cos(direction), std::sin(direction)};
}

Vec2 mix(double a, Vec2 u, double b, Vec2 v) { return {a * u.x + b * v.x, a * u.y + b * v.y}; }

// Keeps the rays at most 1 m apart up to a width of 60 m: 10.5 m gives ceil 11 and 12 rays, 0.95 m
// apart. The minimum of 3 also keeps the n - 1 that the callers divide by from being zero.
int edgeRayCount(const PlatformSection& s) {
    const double c = std::ceil(s.leftWidth + s.rightWidth);
    return c < 2 ? 3 : c <= 60 ? int(c) + 1 : 61;
}

// Point at offset o from the axis along the section direction; a right edge is therefore passed as
// -rightWidth.
Vec3 at(const PlatformSection& s, double o, double z) {
    return {s.axisPoint.x + o * s.dir.x, s.axisPoint.y + o * s.dir.y, z};
}

} // namespace

// Each fan turns a corner, runs along the end edge and turns the other corner. The corner angles
// are 22.5, 45 and 67.5 degrees only, because 0 is the section's own side slope and 90 is the
// first or last ray of the edge. Both fans are emptied first, so with no sections they come back
// empty.
void makeEndFans(const Surface& terrain, const VolAxisParams& p, const Alignment& axis,
                 const std::vector<PlatformSection>& sections, std::vector<SlopeRay>& first,
                 std::vector<SlopeRay>& last) {
    first.clear();
    last.clear();
    if (sections.empty()) return;
    const double angles[] = {kPi / 8, kPi / 4, 3 * kPi / 8};
    {
        const PlatformSection& s = sections.front();
        const Vec2 t = tangentAt(axis, s.station), back{-t.x, -t.y}, d = s.dir;
        // Right corner: turns from straight right (-d) towards back. At 22.5 degrees the direction
        // is about -0.92 d + 0.38 back.
        for (double a : angles)
            addSlopeRay(terrain, p, s, -s.rightWidth, mix(-std::cos(a), d, std::sin(a), back), false, first);
        const int n = edgeRayCount(s);
        // Runs from the right edge to the left, both ends included, so each corner also gets a ray
        // along the axis direction.
        for (int i = 0; i < n; ++i)
            addSlopeRay(terrain, p, s, -s.rightWidth + (s.leftWidth + s.rightWidth) * i / (n - 1), back, true, first);
        for (double a : angles)
            addSlopeRay(terrain, p, s, s.leftWidth, mix(std::cos(a), back, std::sin(a), d), false, first);
    }
    {
        const PlatformSection& s = sections.back();
        const Vec2 fwd = tangentAt(axis, s.station), d = s.dir;
        // The far end goes the other way round, left corner first, since the toe line arrives here
        // along the left side and leaves along the right.
        for (double a : angles)
            addSlopeRay(terrain, p, s, s.leftWidth, mix(std::cos(a), d, std::sin(a), fwd), false, last);
        const int n = edgeRayCount(s);
        for (int i = 0; i < n; ++i)
            addSlopeRay(terrain, p, s, s.leftWidth - (s.leftWidth + s.rightWidth) * i / (n - 1), fwd, true, last);
        for (double a : angles)
            addSlopeRay(terrain, p, s, -s.rightWidth, mix(std::cos(a), fwd, -std::sin(a), d), false, last);
    }
}

// Follows one ray per line and end, straight out along the axis. With no sections all values stay
// 0.
EndSlopeValues endSlopeValues(const Surface& terrain, const VolAxisParams& p, const Alignment& axis,
                              const std::vector<PlatformSection>& sections, bool ringSlopes,
                              const std::vector<Vec3>& toeRing) {
    EndSlopeValues v;
    if (sections.empty()) return v;
    for (int end = 0; end < 2; ++end) {
        const PlatformSection& s = end == 0 ? sections.front() : sections.back();
        Vec2 u = tangentAt(axis, s.station);
        // The tangent points along increasing stations, so it is reversed at the start to lead
        // away from the platform.
        if (end == 0) u = {-u.x, -u.y};
        const double offsets[3] = {0, s.leftWidth, -s.rightWidth};
        for (int k = 0; k < 3; ++k) {
            const double z = s.platformZ(offsets[k]);
            const Vec2 e{s.axisPoint.x + offsets[k] * s.dir.x, s.axisPoint.y + offsets[k] * s.dir.y};
            // With ring slopes the toe is read off the ring already built, so the profiles agree
            // with the drawn toe; otherwise the ray is followed to the terrain.
            const SlopeHit h = ringSlopes ? toeRingHit(toeRing, e, u, z) : platformDaylight(terrain, p, e, u, z);
            v.startZ[end][k] = z;
            v.length[end][k] = h.length > 0 ? h.length : 0;
            v.toeZ[end][k] = h.length > 0 ? h.toeZ : z;
        }
    }
    return v;
}

// Counts slopes in two groups, each worded as a share of the same total. Ring slopes are reported
// from their census alone, since the sections' slopes are not used then.
std::string platformSlopesShortText(const std::vector<PlatformSection>& sections, const PlatformSlopeSet& slopes,
                                    const SlopeCensus& ring) {
    if (slopes.ringSlopes) return slopeCensusText(ring);
    // A slope short of the terrain with a length ran off the terrain's edge; one without never
    // met it within its 300 m.
    int32_t count = 0, atEdge = 0, none = 0;
    // A slope of length 0 that did meet the terrain needs no earthwork and is not counted at all.
    // Length 12 and unreached counts as ending at the edge; length 0 and unreached counts as never
    // meeting the terrain.
    auto take = [&](double length, bool unreached) {
        count += length > 0 || unreached;
        atEdge += unreached && length > 0;
        none += unreached && !(length > 0);
    };
    for (const PlatformSection& x : sections) {
        take(x.leftSlopeLength, x.leftUnreached);
        take(x.rightSlopeLength, x.rightUnreached);
    }
    for (const std::vector<SlopeRay>* fan : {&slopes.firstFan, &slopes.lastFan})
        for (const SlopeRay& r : *fan) take(r.length, r.unreached != 0);
    std::string text;
    if (atEdge > 0)
        text = std::to_string(atEdge) + " de " + std::to_string(count) +
            " taludes das seções saem da superfície antes de encontrar o terreno: terminam na borda dela, e o volume "
            "conta o talude até ali";
    if (none > 0)
        text += std::string(text.empty() ? "" : "; ") + std::to_string(none) + " de " + std::to_string(count) +
            " não encontram o terreno em 300 m: ali o talude fica fora do volume";
    return text.empty() ? text : text + ".";
}

// Puts down one row of points per section, from left to right, then either joins the rows directly
// or triangulates from breaklines inside a boundary. The direct strip needs every row to have the
// same number of points, which is why the columns are fixed before the loop.
Surface platformDesignMesh(const VolAxisParams& p, const std::vector<PlatformSection>& sections,
                           const PlatformSlopeSet& slopes, const std::string& name) {
    Surface s;
    s.name = name;
    s.layer = "C-NIVEL";
    const bool sectionSlopes = p.talude && !slopes.ringSlopes;
    const size_t columns = sectionSlopes ? 5 : 3;
    for (const PlatformSection& x : sections) {
        // The toe is kept at least 1 cm outside the edge, so that a section without a slope does
        // not put two points of its row in the same place.
        if (sectionSlopes) s.vertices.push_back(at(x, x.leftWidth + std::max(0.01, x.leftSlopeLength), x.leftToeZ));
        s.vertices.push_back(at(x, x.leftWidth, x.leftEdgeZ));
        // A negative width means that the axis lies outside the platform. The centre point then
        // moves to the middle of the two edges: leftWidth -2 and rightWidth 8 put the edges at -2
        // and -8 and the centre at -5.
        const double c = x.leftWidth >= -1e-9 && x.rightWidth >= -1e-9 ? 0 : (x.leftWidth - x.rightWidth) / 2;
        s.vertices.push_back(at(x, c, x.platformZ(c)));
        s.vertices.push_back(at(x, -x.rightWidth, x.rightEdgeZ));
        if (sectionSlopes)
            s.vertices.push_back(at(x, -(x.rightWidth + std::max(0.01, x.rightSlopeLength)), x.rightToeZ));
    }
    if (!p.contour && !p.lines && !slopes.fans) {
        // The strip of rows, two triangles per cell, each counter-clockwise.
        auto add = [&s](int32_t a, int32_t b, int32_t c) {
            const Vec3 A = s.vertices[size_t(a)], B = s.vertices[size_t(b)], C = s.vertices[size_t(c)];
            // Twice the signed area in plan: almost flat triangles are dropped and clockwise ones
            // have two corners swapped.
            const double twice = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
            if (std::fabs(twice) < 1e-9) return;
            if (twice > 0) s.triangles.insert(s.triangles.end(), {a, b, c});
            else s.triangles.insert(s.triangles.end(), {a, c, b});
        };
        for (size_t r = 0; r + 1 < sections.size(); ++r)
            for (size_t j = 1; j < columns; ++j) {
                // a and b are neighbours in row r, c and d the same columns in the next row. With
                // 5 columns, r = 1 and j = 1 they are 5, 6, 10 and 11.
                const int32_t a = int32_t(r * columns + j - 1), b = int32_t(r * columns + j);
                const int32_t c = int32_t((r + 1) * columns + j - 1), d = int32_t((r + 1) * columns + j);
                add(a, c, b);
                add(b, c, d);
            }
    } else {
        std::vector<Vec3> B;
        // A toe ring of fewer than 3 points encloses nothing, so the boundary then falls back to
        // the sections' toes.
        const bool ring = slopes.ringSlopes && slopes.toeRing && slopes.toeRing->size() >= 3;
        if (ring) B = *slopes.toeRing;
        else {
            // With fans the boundary stays 1 cm clear of the platform edge where a side slope has
            // no length, so the edge breaklines do not lie on it. Without fans it may run along
            // the edge itself.
            const double e = slopes.fans ? 0.01 : 0;
            for (const PlatformSection& x : sections)
                B.push_back(at(x, x.leftWidth + std::max(e, x.leftSlopeLength), x.leftToeZ));
            for (const SlopeRay& r : slopes.lastFan) B.push_back(r.toe);
            for (auto x = sections.rbegin(); x != sections.rend(); ++x)
                B.push_back(at(*x, -(x->rightWidth + std::max(e, x->rightSlopeLength)), x->rightToeZ));
            for (const SlopeRay& r : slopes.firstFan) B.push_back(r.toe);
        }
        std::vector<Vec2> plan;
        for (const Vec3& v : B) plan.push_back(v.xy());
        s.boundaries = {plan};
        s.boundaryKinds = {0};
        std::vector<std::vector<Vec3>> lines;
        // The breakline needs its first point repeated to close; the boundary in plan is stored
        // without the repeat.
        std::vector<Vec3> closedB = B;
        if (!closedB.empty()) closedB.push_back(closedB.front());
        lines.push_back(closedB);
        std::vector<Vec3> ridge;
        // The axis is a breakline only where it lies inside both edges. Sections where it touches
        // or passes an edge are left out, and a single remaining point makes no line.
        if (p.cross >= 3)
            for (const PlatformSection& x : sections)
                if (x.leftWidth > 1e-6 && x.rightWidth > 1e-6) ridge.push_back(at(x, 0, x.axisZ));
        if (ridge.size() < 2) ridge.clear();
        if (slopes.ringSlopes && slopes.topRing && slopes.topRing->size() >= 3) {
            // B and the top ring, closed, and the ridge: the slopes between the two rings stay planar.
            std::vector<Vec3> top;
            // Ring points can repeat in plan where several slopes start from one corner, so a
            // point within 1e-6 of the one before is dropped before the ring is closed.
            for (const Vec3& v : *slopes.topRing)
                if (top.empty() || std::hypot(v.x - top.back().x, v.y - top.back().y) >= 1e-6) top.push_back(v);
            top.push_back(top.front());
            lines.push_back(top);
            if (!ridge.empty()) lines.push_back(ridge);
        } else {
            if (!ridge.empty()) lines.push_back(ridge);
            if (p.talude) {
                std::vector<Vec3> l, r;
                for (const PlatformSection& x : sections) {
                    l.push_back(at(x, x.leftWidth, x.leftEdgeZ));
                    r.push_back(at(x, -x.rightWidth, x.rightEdgeZ));
                }
                lines.push_back(l);
                lines.push_back(r);
            }
            for (const std::vector<SlopeRay>* fan : {&slopes.firstFan, &slopes.lastFan}) {
                std::vector<Vec3> tops;
                // Corner rays all start from the same corner, so only the rays along the end edge
                // add points to this line.
                for (const SlopeRay& r : *fan)
                    if (r.onEdge) tops.push_back(r.top);
                if (tops.size() >= 2) lines.push_back(tops);
            }
        }
        s.build(lines, 0);
    }
    return s;
}

Surface makePlatformDesignSurface(Document& doc, const VolAxisParams& p, const std::vector<PlatformSection>& sections,
                                  const PlatformSlopeSet& slopes, const std::string& name) {
    doc.ensureLayer("C-NIVEL", 3);
    Surface s = platformDesignMesh(p, sections, slopes, name);
    s.styleName = doc.findSurfaceStyle("Curvas 0.25 / 1") ? "Curvas 0.25 / 1" : "Padrao";
    // The style goes first and the two flags after it, so triangles and elevation colours stay off
    // whatever the style says.
    doc.applySurfaceStyle(s);
    s.showTriangles = false;
    s.showElevationColours = false;
    s.buildBorderAndContours();
    return s;
}

std::vector<Vec3> platformPlanOutline(const std::vector<PlatformSection>& sections, const PlatformSlopeSet& slopes) {
    // With ring slopes the outline is the edge ring, at the elevations of the top ring's own points.
    if (slopes.ringSlopes && slopes.topRing && slopes.topRing->size() >= 3) return *slopes.topRing;
    std::vector<Vec3> out;
    for (const PlatformSection& x : sections) out.push_back(at(x, x.leftWidth, x.leftEdgeZ));
    for (auto x = sections.rbegin(); x != sections.rend(); ++x) out.push_back(at(*x, -x->rightWidth, x->rightEdgeZ));
    return out;
}

// Draws the outline in every case and the slopes only with p.talude. Ticks alternate full and half
// length; each branch thins them by its own distance, as slopes may stand much closer than ticks
// should.
void drawPlatformPlan(PlatformPen& pen, const VolAxisParams& p, const std::vector<PlatformSection>& sections,
                      const PlatformSlopeSet& slopes) {
    addPlatformPolyline3d(pen, "VE-PLATO", platformPlanOutline(sections, slopes), true);
    if (!p.talude) return;
    const double h = pen.h;
    if (slopes.ringSlopes) {
        if (!slopes.toeRing || !slopes.topRing || slopes.toeRing->size() < 3) return;
        const std::vector<Vec3>& top = *slopes.topRing;
        const std::vector<Vec3>& toe = *slopes.toeRing;
        addPlatformPolyline3d(pen, "VE-TALUDE", toe, true);
        double walked = 0, mark = 0;
        bool full = true;
        for (size_t i = 0; i < toe.size() && i < top.size(); ++i) {
            if (i > 0) {
                // The step is the larger of the top step and half the toe step. Round a corner the
                // top stands still while the toe moves on, so a toe step of 3 m still counts as
                // 1.5 and the corner gets its ticks.
                const double dt = std::hypot(toe[i].x - toe[i - 1].x, toe[i].y - toe[i - 1].y) / 2;
                const double dp = std::hypot(top[i].x - top[i - 1].x, top[i].y - top[i - 1].y);
                walked += std::max(dt, dp);
            }
            // A slope shorter than 5 cm gets no tick and does not move the mark, so the next long
            // enough one is drawn at once.
            if (std::hypot(toe[i].x - top[i].x, toe[i].y - top[i].y) < 0.05 || walked < mark) continue;
            addPlatformSlopeTick(pen, top[i], toe[i], full ? 1.0 : 0.5);
            full = !full;
            mark = walked + std::max(h, 1.0);
        }
        return;
    }
    if (slopes.fans) {
        std::vector<Vec3> ring;
        // Same order as the mesh boundary, but with the true lengths: a slope of length 0 puts the
        // toe on the edge.
        for (const PlatformSection& x : sections) ring.push_back(at(x, x.leftWidth + x.leftSlopeLength, x.leftToeZ));
        for (const SlopeRay& r : slopes.lastFan) ring.push_back(r.toe);
        for (auto x = sections.rbegin(); x != sections.rend(); ++x)
            ring.push_back(at(*x, -(x->rightWidth + x->rightSlopeLength), x->rightToeZ));
        for (const SlopeRay& r : slopes.firstFan) ring.push_back(r.toe);
        addPlatformPolyline3d(pen, "VE-TALUDE", ring, true);
        for (const std::vector<SlopeRay>* fan : {&slopes.firstFan, &slopes.lastFan}) {
            double walked = 0, mark = 0;
            bool full = true;
            const SlopeRay* prev = nullptr;
            for (const SlopeRay& r : *fan) {
                if (!r.onEdge) continue;
                if (prev) walked += std::hypot(r.top.x - prev->top.x, r.top.y - prev->top.y);
                prev = &r;
                if (walked + 1e-9 < mark) continue;
                // Unlike on the ring, the mark moves before the length test, so a slope too short
                // to draw still uses up its place. With h = 1 the spacing is at least 1.5 m, with
                // h = 2 it is 2.4 m.
                mark = walked + std::max(1.2 * h, 1.5);
                if (r.length < 0.05) continue;
                addPlatformSlopeTick(pen, r.top, r.toe, full ? 1.0 : 0.5);
                full = !full;
            }
        }
    } else {
        std::vector<Vec3> l, r;
        for (const PlatformSection& x : sections) {
            l.push_back(at(x, x.leftWidth + x.leftSlopeLength, x.leftToeZ));
            r.push_back(at(x, -(x.rightWidth + x.rightSlopeLength), x.rightToeZ));
        }
        addPlatformPolyline3d(pen, "VE-TALUDE", l, false);
        addPlatformPolyline3d(pen, "VE-TALUDE", r, false);
    }
    // Side slopes of the sections, reached with or without fans; the ring case has returned by
    // now. Distance is taken from the stations: with h = 1 and a section every metre, ticks fall
    // at 0, 2, 4 and so on.
    for (int side = 0; side < 2; ++side) {
        double mark = 0;
        bool full = true;
        for (const PlatformSection& x : sections) {
            if (x.station + 1e-6 < mark) continue;
            mark = x.station + std::max(1.2 * h, 1.5);
            const bool left = side == 0;
            const double length = left ? x.leftSlopeLength : x.rightSlopeLength;
            if (length < 0.05) continue;
            const Vec3 top = left ? at(x, x.leftWidth, x.leftEdgeZ) : at(x, -x.rightWidth, x.rightEdgeZ);
            const Vec3 toe =
                left ? at(x, x.leftWidth + length, x.leftToeZ) : at(x, -(x.rightWidth + length), x.rightToeZ);
            addPlatformSlopeTick(pen, top, toe, full ? 1.0 : 0.5);
            full = !full;
        }
    }
}

} // namespace kz
