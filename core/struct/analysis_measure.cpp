// Drawn structural elements measured as oriented rectangles or circles and related to a
// reference object or axis.
#include "core/struct/analysis_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/text/accents.h"
#include "core/geometry/alignment/alignment.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// The point of segment a-b nearest to p: the clamped perpendicular foot, the start of a segment
// of squared length up to 1e-9.
Vec2 nearestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 u = b - a;
    const double l2 = dot(u, u);
    if (l2 <= 1e-9) return a;
    // Clamping t keeps the result on the segment. For a = (0,0), b = (10,0) and p = (12,3), the
    // quotient is 120 / 100 = 1.2, cut to 1, so the end b is returned.
    const double t = std::clamp(dot(p - a, u) / l2, 0.0, 1.0);
    return a + u * t;
}

// Gives a line one direction whichever way it was drawn: (-1,0) becomes (1,0) and (0,-1) becomes
// (0,1). With an x part within 1e-12 of zero the sign of y decides, so rounding noise in x cannot
// turn a vertical direction south.
Vec2 eastOrNorth(Vec2 g) {
    if (g.x < -1e-12 || (std::fabs(g.x) <= 1e-12 && g.y < 0)) return -g;
    return g;
}

struct SegBox {
    double xmin, ymin, xmax, ymax;
};

SegBox boxOf(const Segment& s) {
    return {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)};
}

// A lower bound of the distance between anything in the two boxes.
double boxGap(const SegBox& p, const SegBox& q) {
    // At most one of the two differences is positive, and overlapping ranges leave 0. Boxes 3
    // apart in x and 4 apart in y give hypot(3, 4) = 5.
    const double dx = std::max({0.0, q.xmin - p.xmax, p.xmin - q.xmax});
    const double dy = std::max({0.0, q.ymin - p.ymax, p.ymin - q.ymax});
    return std::hypot(dx, dy);
}

// The smallest gap offered so far with the point it has on the object and on the reference. The
// start value 1e300 stands for nothing offered, which relateToReference tests before it reports a
// clearance.
struct Gap {
    double value = 1e300;
    Vec2 object, reference;
    void offer(double v, Vec2 o, Vec2 r) {
        // The strict comparison keeps the first of equal gaps, so the reported points depend on
        // the order of the segments.
        if (v < value) value = v, object = o, reference = r;
    }
};

// Circle against segments: gaps measured from the circle's edge.
void circleAgainst(Gap& gap, Vec2 centre, double radius, const std::vector<Segment>& segments, bool circleIsObject) {
    for (const Segment& s : segments) {
        const Vec2 q = nearestOnSegment(centre, s.a, s.b);
        const Vec2 d = q - centre;
        const double l = length(d);
        // With the nearest point at the centre there is no direction to follow to the edge, so the
        // circle's east point is taken.
        const Vec2 edge = l <= 1e-9 ? centre + Vec2{radius, 0} : centre + d * (radius / l);
        // The value is negative when the segment reaches inside the circle: distance 3 and radius
        // 5 give -2. It stays negative here so that the deepest overlap wins; relateToReference
        // raises it to 0 at the end.
        if (circleIsObject) gap.offer(l - radius, edge, q);
        else gap.offer(l - radius, q, edge);
    }
}

// Crossing segments offer a gap of 0 at the shared point. For two that do not cross, the shortest
// distance touches an end of one of them, so testing the four ends against the other segment is
// enough; parallel pairs also go that way.
void segmentPair(Gap& gap, const Segment& o, const Segment& r) {
    const Vec2 a0 = o.a, a1 = o.b, b0 = r.a, b1 = r.b;
    const double den = cross(a1 - a0, b1 - b0);
    if (std::fabs(den) >= 1e-12) {
        // s and t are the positions of the crossing along o and r, and both must lie in 0..1. For
        // o from (0,0) to (4,0) and r from (1,-1) to (1,1), den is 8, s = 2/8 and t = 4/8, so they
        // cross at (1,0).
        const double s = cross(b0 - a0, b1 - b0) / den, t = cross(b0 - a0, a1 - a0) / den;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1) {
            const Vec2 x = a0 + (a1 - a0) * s;
            gap.offer(0, x, x);
            return;
        }
    }
    Gap local;
    Vec2 q = nearestOnSegment(a0, b0, b1);
    local.offer(length(q - a0), a0, q);
    q = nearestOnSegment(a1, b0, b1);
    local.offer(length(q - a1), a1, q);
    // From here the ends belong to the reference, so the foot q is the object's point and is
    // passed first.
    q = nearestOnSegment(b0, a0, a1);
    local.offer(length(q - b0), q, b0);
    q = nearestOnSegment(b1, a0, a1);
    local.offer(length(q - b1), q, b1);
    gap.offer(local.value, local.object, local.reference);
}

} // namespace

// An axis has a direction but no segments, so relateToReference finds no clearance against it. Its
// place is not settled here: analysisRows and the preview move the base point to an object's
// centre.
AnalyzedObject analysisAxis(bool vertical) {
    AnalyzedObject a;
    a.valid = true;
    a.direction = vertical ? Vec2{0, 1} : Vec2{1, 0};
    a.typeName = vertical ? "Eixo vertical (norte)" : "Eixo horizontal (leste)";
    return a;
}

// One segment is chosen as principal and sets the direction; the ends of the kept segments are
// then projected on it and on its normal, and the extents give length, width and centre. The
// result is invalid for an unknown id, a text, point or dimension, and an outline without a usable
// segment.
AnalyzedObject measureForAnalysis(Editor& editor, int32_t id, std::optional<Vec2> pickPoint) {
    AnalyzedObject r;
    ProcessState& state = processState();
    state.currentBlocks = &editor.doc.blocks;
    std::vector<Segment> segments;
    if (const Entity* e = std::as_const(editor.doc).findEntity(id)) {
        if (e->type == EntText || e->type == EntPoint || e->type == EntDimension) return r;
        segments = entitySegments(*e);
        switch (e->type) {
        case EntLine: r.typeName = "Linha"; break;
        case EntPolyline: r.typeName = e->closed ? "Polilinha fechada" : "Polilinha"; break;
        case EntCircle: r.typeName = "Circulo"; break;
        case EntArc: r.typeName = "Arco"; break;
        case EntHatch: r.typeName = "Hachura"; break;
        case EntInsert:
            r.typeName = "Bloco " + e->text;
            r.named = e->text;
            break;
        default: break;
        }
        if (!e->vertices.empty()) {
            // The mean of the z values: 10 and 12 give 11. An entity without vertices, and an
            // alignment, keep elevation 0.
            double z = 0;
            for (const Vec3& v : e->vertices) z += v.z;
            r.elevation = z / double(e->vertices.size());
        }
        // A circle takes its size and centre from its own radius and vertex and not from the
        // segments, which would only approximate them. Its direction stays the default east, and
        // relateToReference computes no angle for it.
        if (e->type == EntCircle) {
            if (e->vertices.empty()) return AnalyzedObject{};
            r.valid = r.circular = true;
            r.centre = r.basePoint = {e->vertices[0].x, e->vertices[0].y};
            r.length = r.width = 2 * e->radius;
            if (segments.size() > kAnalysisMaxSegments) segments.resize(kAnalysisMaxSegments);
            r.segments = std::move(segments);
            return r;
        }
    } else if (const Alignment* a = std::as_const(editor.doc).findAlignment(id)) {
        // An alignment is measured on the straight lines between successive points of pis. Fewer
        // than two points give no segment and so an invalid result.
        for (size_t i = 1; i < a->pis.size(); ++i) segments.push_back({a->pis[i - 1], a->pis[i]});
        r.typeName = "Alinhamento " + a->name;
        r.named = a->name;
    } else {
        return r;
    }
    if (segments.empty()) return AnalyzedObject{};
    // The cut comes before the principal segment is chosen, so the choice, the extents and the
    // stored outline rest on the same segments.
    if (segments.size() > kAnalysisMaxSegments) segments.resize(kAnalysisMaxSegments);

    size_t principal = 0;
    if (pickPoint) {
        double best = 1e300;
        bool found = false;
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            // A segment of no length has no direction to offer, even when it lies nearest to the
            // pick.
            if (length(s.b - s.a) <= 1e-9) continue;
            const double d = length(nearestOnSegment(*pickPoint, s.a, s.b) - *pickPoint);
            if (!found || d < best) best = d, principal = i, found = true;
        }
    } else {
        double best = -1;
        for (size_t i = 0; i < segments.size(); ++i) {
            const double l = length(segments[i].b - segments[i].a);
            // The first of equally long segments wins, so a square takes its direction from the
            // first side listed.
            if (l > best) best = l, principal = i;
        }
    }
    const Segment& p = segments[principal];
    const Vec2 u = p.b - p.a;
    const double ul = length(u);
    if (ul < 1e-12) return AnalyzedObject{};
    Vec2 g = ul > 1e-9 ? u / ul : Vec2{1, 0};
    // This has to precede the normal: n is g turned left, and g must have its final sense for the
    // two to form one frame.
    g = eastOrNorth(g);
    const Vec2 n{-g.y, g.x};
    r.direction = g;
    // Positions along a reference count from this point: where the user clicked, brought onto the
    // side, or the segment's start when nothing was picked.
    r.basePoint = pickPoint ? nearestOnSegment(*pickPoint, p.a, p.b) : p.a;
    double amin = 1e300, amax = -1e300, cmin = 1e300, cmax = -1e300;
    for (const Segment& s : segments)
        for (Vec2 q : {s.a, s.b}) {
            const double a = dot(q, g), c = dot(q, n);
            amin = std::min(amin, a), amax = std::max(amax, a);
            cmin = std::min(cmin, c), cmax = std::max(cmax, c);
        }
    // For a rectangle from (1,1) to (5,3) with g = (1,0), a runs from 1 to 5 and c from 1 to 3:
    // length 4, width 2 and centre (3,2).
    r.length = amax - amin;
    r.width = cmax - cmin;
    r.centre = g * ((amin + amax) / 2) + n * ((cmin + cmax) / 2);
    r.valid = true;
    // The longest single segment need not run along the longer extent, as in a zigzag of many
    // short steps. Without a pick the direction then turns to the normal so that length stays the
    // larger figure; the centre is the same either way.
    if (!pickPoint && r.width > r.length + 1e-9) {
        std::swap(r.length, r.width);
        r.direction = eastOrNorth(n);
    }
    r.segments = std::move(segments);
    return r;
}

AnalysisRelation relateToReference(const AnalyzedObject& ref, const AnalyzedObject& o) {
    AnalysisRelation rel;
    if (!o.circular) {
        // atan2 gives the signed turn from reference to object. A line has no sense, so half turns
        // are taken off or added until the angle lies in (-90, 90] degrees: 160 becomes -20 and
        // -90 becomes 90.
        double a = std::atan2(cross(ref.direction, o.direction), dot(ref.direction, o.direction));
        const double half = std::numbers::pi / 2;
        if (a > half)
            while (a > half) a -= std::numbers::pi;
        else
            while (a <= -half) a += std::numbers::pi;
        rel.angle = a;
    }
    const Vec2 d = o.centre - ref.basePoint;
    // along and offset are the centre's coordinates in the reference's frame. With the base at the
    // origin and direction (1,0), a centre at (3,2) gives along 3, offset 2 and foot (3,0).
    rel.along = dot(d, ref.direction);
    rel.offset = cross(ref.direction, d);
    rel.footPoint = ref.basePoint + ref.direction * rel.along;
    rel.centreDistance = length(o.centre - ref.centre);
    rel.elevationDifference = o.elevation - ref.elevation;

    Gap gap;
    if (o.circular) {
        const double ro = o.length / 2;
        if (ref.circular) {
            const double rr = ref.length / 2;
            const Vec2 between = ref.centre - o.centre;
            const double l = length(between);
            // Concentric circles have no line between their centres, so east is used to place the
            // two points.
            const Vec2 v = l <= 1e-9 ? Vec2{1, 0} : between / l;
            gap = Gap{};
            // Centres 10 apart with radii 3 and 2 give a gap of 5. Overlapping circles give a
            // negative value, cut to 0 below.
            gap.offer(l - rr - ro, o.centre + v * ro, ref.centre - v * rr);
        } else {
            circleAgainst(gap, o.centre, ro, ref.segments, true);
        }
    } else if (ref.circular) {
        circleAgainst(gap, ref.centre, ref.length / 2, o.segments, false);
    } else if (!ref.segments.empty() && !o.segments.empty()) {
        // The reference's boxes are built once because each of them is compared with every object
        // segment.
        std::vector<SegBox> refBoxes;
        refBoxes.reserve(ref.segments.size());
        for (const Segment& s : ref.segments) refBoxes.push_back(boxOf(s));
        for (const Segment& os : o.segments) {
            const SegBox ob = boxOf(os);
            for (size_t j = 0; j < ref.segments.size(); ++j) {
                // No point of the pair can come closer than its boxes; an equal gap would not
                // replace the one found first anyway.
                if (boxGap(ob, refBoxes[j]) >= gap.value) continue;
                segmentPair(gap, os, ref.segments[j]);
            }
        }
    }
    // The gap is still at its start value when either side has no segments to compare, as with an
    // axis; the object then has no clearance, which differs from a clearance of 0.
    if (gap.value < 1e299) {
        rel.hasClearance = true;
        rel.clearance = std::max(gap.value, 0.0);
        rel.objectPoint = gap.object;
        rel.referencePoint = gap.reference;
    }
    return rel;
}

std::vector<AnalysisRow> analysisRows(Editor& editor, AnalyzedObject& reference, bool axis,
                                      const std::vector<int32_t>& ids) {
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // unique drops neighbours only, hence the sort before it. An id given twice gets one row.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<AnalysisRow> rows;
    for (int32_t id : sorted) {
        AnalyzedObject o = measureForAnalysis(editor, id);
        if (o.valid) rows.push_back({id, std::move(o), {}});
    }
    if (rows.empty()) return rows;
    // The axis is laid through the centre of the first row, which therefore gets offset 0 and
    // along 0. This must happen while the rows are still in id order and before any relation is
    // computed. It changes the caller's reference.
    if (axis) {
        reference.centre = reference.basePoint = rows.front().object.centre;
        reference.segments.clear();
    }
    for (AnalysisRow& row : rows) row.relation = relateToReference(reference, row.object);
    // Rows are in id order already; a stable sort keeps equal positions in that order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const AnalysisRow& a, const AnalysisRow& b) { return a.relation.along < b.relation.along; });
    return rows;
}

std::optional<AnalysisSummary> summarizeAnalysis(const std::vector<AnalysisRow>& rows) {
    if (rows.size() < 2) return std::nullopt;
    AnalysisSummary s;
    double amin = 1e300, amax = -1e300;
    for (const AnalysisRow& r : rows)
        if (!r.object.circular) {
            s.hasAngleSpread = true;
            amin = std::min(amin, r.relation.angle), amax = std::max(amax, r.relation.angle);
        }
    if (s.hasAngleSpread) s.angleSpread = amax - amin;
    s.minSpacing = 1e300, s.maxSpacing = -1e300;
    // The rows must be sorted by along, so each difference is the spacing of neighbours and not
    // negative. Positions 0, 5 and 11 give a minimum of 5 and a maximum of 6.
    for (size_t i = 1; i < rows.size(); ++i) {
        const double d = rows[i].relation.along - rows[i - 1].relation.along;
        s.minSpacing = std::min(s.minSpacing, d), s.maxSpacing = std::max(s.maxSpacing, d);
    }
    double omin = 1e300, omax = -1e300;
    for (const AnalysisRow& r : rows) omin = std::min(omin, r.relation.offset), omax = std::max(omax, r.relation.offset);
    s.misalignment = omax - omin;
    return s;
}

std::string shownTypeName(const AnalyzedObject& object) {
    const std::string& t = object.typeName;
    // The size test keeps the subtraction below from wrapping around when the type is shorter than
    // the name.
    if (object.named.empty() || t.size() < object.named.size()) return accentuate(t);
    // The name is cut from the end and passed apart from the program's words: "Bloco P1" with the
    // name "P1" becomes "Bloco {}" and "P1".
    return accentuateAround(t.substr(0, t.size() - object.named.size()) + "{}", {object.named});
}

} // namespace kz
