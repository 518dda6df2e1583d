// The plan annotation of a platform: station marks across it, the cut line of every drawn section
// with its symbols and 3D lines, the longitudinal lines of the axis and edges, and the grade and
// cross-fall arrows at the middle section. Every object takes an elevation, so that the plan also
// reads in 3D.
#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_draw.h"
#include "core/design/platform/platform_report.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// The first surface of that name, or null, in which case the drawing functions leave out the
// ground lines. The pointer refers into doc.surfaces and holds only while that list is unchanged.
const Surface* reportTerrain(const Document& doc, const PlatformReport& r) {
    for (const Surface& s : doc.surfaces)
        if (s.name == r.terrainName) return &s;
    return nullptr;
}

// first is the entity count noted before the drawing calls, which works because new objects are
// appended. Hatches are left as they are.
void setElevationSince(Document& doc, size_t first, double z) {
    for (size_t i = first; i < doc.entities.size(); ++i) {
        if (doc.entities.items()[i].type == EntHatch) continue;
        for (Vec3& v : doc.entities[i].vertices) v.z = z;
    }
}

// Uses the same count convention as setElevationSince; with nothing added since, the box stays as
// constructed.
Box extentsSince(const Document& doc, size_t first) {
    Box box;
    const std::vector<Entity>& items = doc.entities.items();
    for (size_t i = first; i < items.size(); ++i) box.add(entityExtents(items[i]));
    return box;
}

namespace {

// Offsets are positive to the left of the axis and negative to the right, so right widths are
// negated by the callers.
Vec2 at(const PlatformSection& s, double o) { return {s.axisPoint.x + o * s.dir.x, s.axisPoint.y + o * s.dir.y}; }
// dir turned a quarter clockwise: with dir (0,1), left being north, it gives (1,0), the sense in
// which stations increase.
Vec2 forward(const PlatformSection& s) { return {s.dir.y, -s.dir.x}; }
Vec2 plus(Vec2 p, Vec2 d, double k) { return {p.x + k * d.x, p.y + k * d.y}; }
Vec2 neg(Vec2 d) { return {-d.x, -d.y}; }

// The design line across a section: toes, edges and, for a two-way cross-fall, the axis.
std::vector<Vec3> designLine(const PlatformSection& s) {
    // Points run from left to right: left width 5 with slope length 3, right width 4 without a
    // slope and cross 1 give offsets 8, 5 and -4.
    std::vector<Vec3> out;
    auto add = [&](double o, double z) {
        const Vec2 p = at(s, o);
        out.push_back({p.x, p.y, z});
    };
    // A toe without slope length would only repeat the edge point.
    if (s.leftSlopeLength > 0) add(s.leftWidth + s.leftSlopeLength, s.leftToeZ);
    add(s.leftWidth, s.leftEdgeZ);
    // With a one-way fall the line is straight from edge to edge; only codes 3 and up bend at the
    // axis.
    if (s.cross >= 3) add(0, s.axisZ);
    add(-s.rightWidth, s.rightEdgeZ);
    if (s.rightSlopeLength > 0) add(-(s.rightWidth + s.rightSlopeLength), s.rightToeZ);
    return out;
}

void stationMarks(PlatformPen& pen, const PlatformReport& r) {
    const VolAxisParams& p = *r.params;
    const std::vector<PlatformSection>& sections = *r.sections;
    const double h = pen.h;
    // An interval that is zero or negative falls back to 20.
    for (size_t i : sectionsAtInterval(sections, p.stInt > 0 ? p.stInt : 20)) {
        const PlatformSection& s = sections[i];
        const size_t first = pen.doc.entities.size();
        const Vec2 a = at(s, s.leftWidth + s.leftSlopeLength + 0.6 * h);
        addPlatformLine(pen, "VE-ESTACAS", a, at(s, -(s.rightWidth + s.rightSlopeLength + 0.6 * h)));
        double angle = std::atan2(s.dir.y, s.dir.x);
        bool folded = false;
        // Keeps the text from standing on its head: a direction of 135 degrees is written at -45.
        if (angle > kPi / 2) angle -= kPi, folded = true;
        else if (angle < -kPi / 2) angle += kPi, folded = true;
        const std::string text = stationTextShort(r.startStation + s.station);
        // A folded text runs back toward the mark, so it starts its own width further out and
        // still ends 0.4 h from the line.
        const double push = 0.4 * h + (folded ? textWidth(text, 0.9 * h) : 0);
        addPlatformText(pen, "VE-ESTACAS", plus(a, s.dir, push), text, 0.9 * h, angle, 0);
        setElevationSince(pen.doc, first, s.axisZ);
    }
}

void sectionCutLines(PlatformPen& pen, const PlatformReport& r, const Surface* terrain) {
    const VolAxisParams& p = *r.params;
    const double h = pen.h;
    Document& doc = pen.doc;
    for (const DrawnSection& d : *r.drawn) {
        const PlatformSection& s = (*r.sections)[d.index];
        // Lives to the end of the loop body, so the scope covers the symbols and the 3D lines of
        // this section.
        GroupScope group(doc, doc.addGroup("Corte " + d.name + " [" + r.name + "]", true));
        const size_t first = doc.entities.size();
        const std::string station = stationTextShort(r.startStation + s.station);
        // Beyond the station's mark (0.9 h high, stationMarks) as it is drawn.
        const Vec2 left = at(s, s.leftWidth + s.leftSlopeLength + textWidth(station, 0.9 * h) + 1.5 * h + p.secExt);
        // No station text stands on this side, so its width is left out: with toes at 10, h 1,
        // text width 6 and secExt 2, the left end lies at 19.5 and the right one at -13.5.
        const Vec2 right = at(s, -(s.rightWidth + s.rightSlopeLength + 1.5 * h + p.secExt));
        addPlatformLine(pen, "VE-CORTES", left, right, "DASHED");
        const Vec2 t = forward(s);
        // Each symbol gets the direction back along the cut line, hence the opposite signs, and
        // both get the same forward vector.
        addSectionCutSymbol(pen, left, neg(s.dir), t, d.name, false);
        addSectionCutSymbol(pen, right, s.dir, t, d.name, false);
        // Must come before the 3D lines are added, or it would flatten their elevations to the
        // axis level.
        setElevationSince(doc, first, s.axisZ);

        if (terrain) {
            const double from = -(s.rightWidth + s.rightSlopeLength + 2 * h);
            const double to = s.leftWidth + s.leftSlopeLength + 2 * h;
            // At most about 120 steps, none finer than 0.25: a width of 60 is sampled every 0.5, a
            // width of 20 every 0.25 rather than 0.167.
            const double step = std::max(0.25, (to - from) / 120);
            std::vector<Vec3> line;
            for (int64_t k = 0;; ++k) {
                // Computed from k rather than summed up, so rounding does not build up; the
                // negated test below also ends the loop on a NaN.
                const double o = from + double(k) * step;
                if (!(o <= to + 1e-9)) break;
                const Vec2 q = at(s, o);
                double z = 0;
                // Samples without a terrain elevation are left out, so the line crosses such a gap
                // straight.
                if (terrain->elevationAt(q, z)) line.push_back({q.x, q.y, z});
            }
            addPlatformPolyline3d(pen, "VE-3D-TN", line, false);
        }
        addPlatformPolyline3d(pen, "VE-3D-PROJ", designLine(s), false);
    }
}

void longitudinalLines(PlatformPen& pen, const PlatformReport& r, const Surface* terrain) {
    const VolAxisParams& p = *r.params;
    const std::vector<PlatformSection>& sections = *r.sections;
    const double h = pen.h;
    Document& doc = pen.doc;
    // kind is 0 for the axis, 1 for the left edge and 2 for the right; offsetOf and zOf choose by
    // it. name points into r.params.
    struct Line {
        int kind;
        const std::string* name;
    };
    std::vector<Line> lines{{0, &p.an0}};
    if (r.hasLeft) lines.push_back({1, &p.an1});
    if (r.hasRight) lines.push_back({2, &p.an2});
    const size_t n = sections.size();
    auto offsetOf = [](const PlatformSection& s, int kind) {
        return kind == 0 ? 0.0 : kind == 1 ? s.leftWidth : -s.rightWidth;
    };
    auto zOf = [](const PlatformSection& s, int kind) {
        return kind == 0 ? s.axisZ : kind == 1 ? s.leftEdgeZ : s.rightEdgeZ;
    };
    for (const Line& line : lines) {
        // Needs at least one section, which drawPlatformPlanMarks checks before calling.
        const PlatformSection &s0 = sections.front(), &s1 = sections.back();
        // Runs 8 h past the first and last sections; these outer vertices repeat the elevation of
        // the nearest section, so the extensions are level.
        const Vec2 start = plus(at(s0, offsetOf(s0, line.kind)), forward(s0), -8 * h);
        const Vec2 end = plus(at(s1, offsetOf(s1, line.kind)), forward(s1), 8 * h);
        Entity e = makeEntity(EntPolyline, "VE-CORTES");
        e.color = 256;
        e.linetype = "DASHED";
        e.linetypeScale = platformLinetypeScale(pen, "DASHED");
        e.vertices.reserve(n + 2);
        e.vertices.push_back({start.x, start.y, zOf(s0, line.kind)});
        for (const PlatformSection& s : sections) {
            const Vec2 q = at(s, offsetOf(s, line.kind));
            e.vertices.push_back({q.x, q.y, zOf(s, line.kind)});
        }
        e.vertices.push_back({end.x, end.y, zOf(s1, line.kind)});
        doc.addEntity(std::move(e));

        if (terrain) {
            std::vector<Vec3> ground;
            for (const PlatformSection& s : sections) {
                const Vec2 q = at(s, offsetOf(s, line.kind));
                double z = 0;
                if (terrain->elevationAt(q, z)) ground.push_back({q.x, q.y, z});
            }
            addPlatformPolyline3d(pen, "VE-3D-TN", ground, false);
        }
        // Counted anew for each symbol, so that each takes the elevation of its own end and the
        // sloping lines drawn before keep theirs.
        size_t first = doc.entities.size();
        addSectionCutSymbol(pen, start, forward(s0), s0.dir, *line.name, true);
        setElevationSince(doc, first, zOf(s0, line.kind));
        first = doc.entities.size();
        addSectionCutSymbol(pen, end, neg(forward(s1)), s1.dir, *line.name, true);
        setElevationSince(doc, first, zOf(s1, line.kind));
    }
}

void gradeArrows(PlatformPen& pen, const PlatformReport& r) {
    const VolAxisParams& p = *r.params;
    const std::vector<PlatformSection>& sections = *r.sections;
    const double h = pen.h;
    const PlatformSection& s = sections[sections.size() / 2];
    const size_t first = pen.doc.entities.size();
    const double wl = s.leftWidth, wr = s.rightWidth;
    double o = (wl - wr) / 2;
    // An arrow too near the axis moves toward the wider side, left on a tie, by 2 h but at most
    // 0.4 of that width: widths 5 and 5 with h 1 give o = 2.
    if (std::fabs(o) < 2 * h) o += (wl >= wr ? 1 : -1) * std::min(0.4 * std::max(wl, wr), 2 * h);
    // A sixth of the length, held between 5 h and 9 h: length 120 with h 1 gives 20, cut to 9.
    const double A = std::max(std::min(r.length / 6, 9 * h), 5 * h);
    const Vec2 t = forward(s), c = at(s, o);
    if (std::fabs(p.slope) > 1e-9) {
        // A positive slope points the arrow along the stationing, a negative one against it; the
        // label shows the amount with a minus either way.
        const double k = p.slope > 0 ? 1 : -1;
        addLabelledArrow(pen, plus(c, t, -k * A / 2), plus(c, t, k * A / 2),
                         "i = -" + formatComma(std::fabs(p.slope), 2) + "%");
    } else {
        addPlatformText(pen, "VE-TEXTO", plus(c, t, 0.5 * h), "i = 0%", 0.75 * h, 0, 1);
    }
    if (p.cross != 0 && p.xs > 1e-9) {
        const std::string label = "i = -" + formatComma(p.xs, 2) + "%";
        // The grade arrow reaches A / 2 ahead of the section, so 0.9 A puts the cross-fall arrows
        // beyond its tip.
        const Vec2 B = plus(s.axisPoint, t, 0.9 * A);
        const double a = std::max(wl, 0.0), b = std::max(wr, 0.0);
        auto arrow = [&](double from, double to) {
            addLabelledArrow(pen, plus(B, s.dir, from), plus(B, s.dir, to), label);
        };
        if (p.cross == 1 || p.cross == 2) {
            // Code 1 points from left to right, code 2 the other way.
            double from = 0.8 * a, to = -0.8 * b;
            if (p.cross == 2) std::swap(from, to);
            // Stretches a short arrow to 3 h about its middle: a = b = 1 and h = 1 give 0.8 to
            // -0.8, redrawn as 1.5 to -1.5.
            if (std::fabs(from - to) < 3 * h) {
                const double m = (from + to) / 2, k = to >= from ? 1 : -1;
                from = m - k * 1.5 * h;
                to = m + k * 1.5 * h;
            }
            arrow(from, to);
        } else if (p.cross == 3 || p.cross == 4) {
            // Code 3 points outward from the axis, code 4 inward; a side no wider than h gets no
            // arrow.
            const bool out = p.cross == 3;
            if (a > h) out ? arrow(0.4 * h, 0.85 * a) : arrow(0.85 * a, 0.4 * h);
            if (b > h) out ? arrow(-0.4 * h, -0.85 * b) : arrow(-0.85 * b, -0.4 * h);
        }
    }
    setElevationSince(pen.doc, first, s.axisZ);
}

} // namespace

void drawPlatformPlanMarks(Editor& editor, const PlatformReport& r) {
    // The section lookups further down take the first, middle and last element, so an empty list
    // must stop here.
    if (!r.params->plan || !r.sections || r.sections->empty()) return;
    PlatformPen pen{editor.doc, r.h};
    const Surface* terrain = reportTerrain(editor.doc, r);
    stationMarks(pen, r);
    sectionCutLines(pen, r, terrain);
    if (r.params->profile) longitudinalLines(pen, r, terrain);
    gradeArrows(pen, r);
}

} // namespace kz
