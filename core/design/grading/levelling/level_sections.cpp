/*
 * Cuts each levelled area with straight lines, samples terrain and design along them, and draws
 * the resulting profiles as sheets. The first stage picks radial or perpendicular cuts, gives them
 * one common half width, and stores the profiles and their areas in the area's result. The second
 * stage reads those results, so it must run after the first, and stacks one block per area
 * downward, each placed from the measured extent of the one before. Offsets along a cut are in
 * metres from its centre, and a profile point holds the offset in x and the elevation in y.
 */
#include "core/design/grading/levelling/level_sections.h"

#include <algorithm>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/text/accents.h"
#include "core/document/model/document.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/tables/insert_table.h"

namespace kz::grading {

// Solves p + t r = a + s e for each edge and keeps t where s falls on the edge. With p (0, 0), r
// (1, 0) and an edge from (2, -1) to (2, 1), m is 2, t is 2 and s is 0.5. As t counts lengths of
// r, callers pass a unit vector to get metres.
std::vector<double> lineCrossings(const std::vector<Vec2>& polygon, Vec2 p, Vec2 r) {
    std::vector<double> out;
    const size_t n = polygon.size();
    if (n < 2) return out;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        const Vec2 e{b.x - a.x, b.y - a.y};
        const double m = e.y * r.x - r.y * e.x;
        if (!(std::fabs(m) >= 1e-14)) continue;
        const double t = (e.y * (a.x - p.x) - e.x * (a.y - p.y)) / m;
        const double s = ((a.x - p.x) * r.y - (a.y - p.y) * r.x) / m;
        // The slack on s keeps a line through a vertex from slipping between its two edges by
        // rounding, at the price of possible duplicates.
        if (s >= -1e-12 && s <= 1 + 1e-12) out.push_back(t);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The edge test matters for points computed to lie on the boundary, which rounding may put just
// outside.
bool polygonContains(const std::vector<Vec2>& polygon, Vec2 p, double tolerance) {
    if (pointInPolygon(polygon, p)) return true;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
        if (distanceToSegment(p, {polygon[i], polygon[(i + 1) % n]}) <= tolerance) return true;
    return false;
}

namespace {

// One planned cut before sampling. The offsets are the outermost crossings with the clip polygon,
// so on a concave one the stretch between them may leave the area and come back.
struct SectionCut {
    Vec2 centre;
    Vec2 direction; // offset d is centre + d direction
    double minOffset = 0, maxOffset = 0;
    std::string label, name;
    double station = 0; // along the main axis, or the azimuth in degrees of a radial cut
};

double perimeterOf(const std::vector<Vec2>& poly) {
    double p = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        p += std::hypot(b.x - a.x, b.y - a.y);
    }
    return p;
}

// Shoelace sum over the closed polygon; the absolute value makes the winding direction irrelevant.
double areaOf(const std::vector<Vec2>& poly) {
    double s = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return std::fabs(s) / 2;
}

// The principal axis of the outline's boundary, sampled in pieces of about P / 400.
Vec2 principalAxis(const std::vector<Vec2>& outline, Vec2 c, double P) {
    double sxx = 0, syy = 0, sxy = 0;
    const double piece = std::max(P / 400, 0.01);
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        // At least one piece per edge, so l / n never divides by zero; a zero-length edge gets
        // weight 0 and adds nothing.
        const int32_t n = int32_t(std::clamp(std::floor(l / piece), 1.0, 1e6));
        const double w = l / n;
        for (int32_t k = 0; k < n; ++k) {
            const double f = (k + 0.5) / n;
            const double dx = a.x + (b.x - a.x) * f - c.x, dy = a.y + (b.y - a.y) * f - c.y;
            // Weighting by piece length makes the moments depend on the boundary's shape and not
            // on how many vertices describe it.
            sxy += dx * dy * w;
            sxx += dx * dx * w;
            syy += dy * dy * w;
        }
    }
    // Direction of greatest spread: a 20 by 10 rectangle along x, taken about its centre, has sxx
    // above syy and sxy 0, which gives angle 0 and the axis (1, 0).
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return {std::cos(angle), std::sin(angle)};
}

// The interval between perpendicular cuts over an axis of length T.
double cutInterval(double T, double asked) {
    // An interval that was asked for is still held to T / 60, which bounds the number of cuts: 1 m
    // asked over 120 m becomes 2 m.
    if (asked > 0) return std::max(asked, T / 60);
    const double o = T / 6;
    // Rounds a sixth of the axis down to 1, 2, 2.5 or 5 times a power of ten: T = 100 gives o =
    // 16.7, X = 10 and U = 10, while T = 150 gives o = 25 and U = 25. The 1e-6 floor keeps log10
    // away from zero.
    const double X = std::pow(10.0, std::floor(std::log10(std::max(o, 1e-6))));
    double U = X;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * X <= o) U = m * X;
    return std::max(U, T / 60);
}

// Elevation of a line ordered by offset at x (first segment holding x within 1e-9).
bool lineAt(const std::vector<Vec2>& line, double x, double& z) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], b = line[i + 1];
        if (!(x >= a.x - 1e-9 && x <= b.x + 1e-9)) continue;
        const double span = b.x - a.x;
        // A nearly vertical step has no usable slope, so the elevation of its first point is
        // taken.
        z = span < 1e-12 ? a.y : a.y + (b.y - a.y) * (x - a.x) / span;
        return true;
    }
    return false;
}

// Adds up the area between the lines, one design segment at a time. Terrain is read only at the
// design points, so the design line must still have its dense samples here.
void sectionAreas(SectionResult& s) {
    if (s.terrain.size() < 2 || s.design.size() < 2) return;
    for (size_t i = 0; i + 1 < s.design.size(); ++i) {
        const double x0 = s.design[i].x, x1 = s.design[i + 1].x, L = x1 - x0;
        if (!(L >= 1e-9)) continue;
        double t0 = 0, t1 = 0;
        if (!lineAt(s.terrain, x0, t0) || !lineAt(s.terrain, x1, t1)) continue;
        const double a = s.design[i].y - t0, b = s.design[i + 1].y - t1;
        // Both ends are on the same side, or one touches the terrain: a single trapezoid, counted
        // as fill when positive and as cut when negative. The branch below therefore has strictly
        // opposite signs, and a - b cannot be zero.
        if (a * b >= 0) {
            const double v = (a + b) / 2 * L;
            if (v > 0) s.fillArea += v;
            else s.cutArea += -v;
            continue;
        }
        // The segment splits into two triangles: a = 1, b = -3 and L = 4 give c = 1, hence 0.5 of
        // fill and 4.5 of cut.
        const double c = a / (a - b) * L; // where design meets terrain
        (a < 0 ? s.cutArea : s.fillArea) += std::fabs(a / 2 * c);
        (b < 0 ? s.cutArea : s.fillArea) += std::fabs(b / 2 * (L - c));
    }
}

// Keeps the interior points of the design line that leave the straight line between the last
// kept point and the next one by more than 1 mm.
void thin(std::vector<Vec2>& line) {
    if (line.size() <= 2) return;
    std::vector<Vec2> kept{line.front()};
    // The comparison starts from the last kept point, not the last one visited, so the chord grows
    // longer as points are dropped. Both end points stay, which preserves the line's extent.
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        const Vec2 a = kept.back(), b = line[i + 1], p = line[i];
        const double span = std::max(b.x - a.x, 1e-12);
        const double onLine = a.y + (b.y - a.y) * (p.x - a.x) / span;
        if (std::fabs(p.y - onLine) > 0.001) kept.push_back(p);
    }
    kept.push_back(line.back());
    line = std::move(kept);
}

Entity textAt(Vec2 at, const std::string& text, double height, const std::string& layer) {
    Entity e = makeEntity(EntText, layer);
    e.vertices = {{at.x, at.y, 0}};
    e.text = text;
    e.height = height;
    return e;
}

} // namespace

void buildLevelSections(Editor& editor, const LevelSettings& params, const std::string& terrainName,
                        const std::string& designName, const std::vector<Vec2>& outline, const std::vector<Vec2>& clip,
                        Vec2 centroid, bool isCircle, LevelResult& result) {
    Document& doc = editor.doc;
    if (clip.size() < 3 || !doc.findSurfaceByName(terrainName) || !doc.findSurfaceByName(designName)) return;
    const double P = perimeterOf(outline);
    const double A = P > 0 ? areaOf(outline) : 0;
    // Automatic choice: 4 pi A / P^2 is 1 for a circle and about 0.79 for a square. A regular
    // octagon reaches about 0.95 but still gets perpendicular cuts, because 12 vertices are
    // required as well.
    const bool radial = params.sectionDirection == 2 ||
        (params.sectionDirection == 0 && (isCircle || (P > 0 && 4 * kPi * A / (P * P) > 0.88 && outline.size() >= 12)));
    result.radialSections = radial;
    const double h = doc.labelTextHeight();

    std::vector<SectionCut> cuts;
    auto addSectionCut = [&](SectionCut cut) {
        const std::vector<double> t = lineCrossings(clip, cut.centre, cut.direction);
        // Drops a line that misses the clip polygon or only grazes it. Names are given out before
        // this test, so a dropped cut leaves a gap in the numbering.
        if (t.size() < 2 || t.back() - t.front() < 0.001) return;
        cut.minOffset = t.front();
        cut.maxOffset = t.back();
        cuts.push_back(std::move(cut));
    };
    if (!radial) {
        Vec2 a;
        if (params.method == 3) a = longestEdgeDirection(outline);
        else if (params.method == 2) {
            const double f = params.fallAzimuth * kPi / 180;
            // The axis is square to the fall direction (sin f, cos f), which makes the cut
            // direction set below equal to the fall itself: these cuts run straight downhill
            // toward positive offsets.
            a = {-std::cos(f), std::sin(f)};
        } else a = principalAxis(outline, centroid, P);
        double uMin = 1e300, uMax = -1e300;
        for (Vec2 v : clip) {
            const double u = (v.x - centroid.x) * a.x + (v.y - centroid.y) * a.y;
            uMin = std::min(uMin, u);
            uMax = std::max(uMax, u);
        }
        // T is the length of the clip polygon along the axis and g its middle, which need not be
        // at the centroid.
        const double T = uMax - uMin, g = (uMin + uMax) / 2;
        const double U = cutInterval(T, params.sectionInterval);
        // Cuts go out evenly from the middle, and the outermost stay at least 0.05 U from the
        // ends. T = 100 and U = 10 give k = 4, so nine cuts at stations 10 to 90. With U very
        // large k is -1, the loop adds nothing and the single middle cut below takes over.
        const double k = std::clamp(std::floor((T / 2 - 0.05 * U) / U), -1.0, 1000.0);
        std::vector<double> positions;
        for (int32_t j = -int32_t(k); j <= int32_t(k); ++j) {
            const double q = g + j * U;
            if (q > uMin + 1e-6 && q < uMax - 1e-6) positions.push_back(q);
        }
        if (positions.empty()) positions.push_back(g);
        for (size_t n = 0; n < positions.size(); ++n) {
            const double q = positions[n];
            SectionCut cut;
            cut.name = "S" + std::to_string(n + 1);
            cut.station = q - uMin;
            cut.label = cut.name + "  Est " + stationText(q - uMin);
            cut.centre = {centroid.x + q * a.x, centroid.y + q * a.y};
            // The axis turned a quarter to the right, still of unit length, so offsets remain
            // metres.
            cut.direction = {a.y, -a.x};
            addSectionCut(std::move(cut));
        }
        doc.ensureLayer("NIV-SECOES", 6);
        Entity axis = makeEntity(EntLine, "NIV-SECOES");
        axis.color = 1;
        axis.linetype = "DASHED";
        axis.vertices = {{centroid.x + (uMin - h) * a.x, centroid.y + (uMin - h) * a.y, 0},
                         {centroid.x + (uMax + h) * a.x, centroid.y + (uMax + h) * a.y, 0}};
        doc.addEntity(std::move(axis));
    } else {
        const int32_t n = std::clamp(params.radialCount, 1, 36);
        for (int32_t i = 0; i < n; ++i) {
            // Each cut runs through the centre to both sides, so half a turn covers the area: four
            // cuts stand at 0, 45, 90 and 135 degrees.
            const double z = i * 180.0 / n, zr = z * kPi / 180;
            SectionCut cut;
            cut.name = "R" + std::to_string(i + 1);
            cut.label = cut.name + "  (az " + formatComma(z, 1) + " graus)";
            cut.station = z;
            cut.centre = centroid;
            // Points away from the azimuth, so negative offsets lie on the side the azimuth names.
            cut.direction = {-std::sin(zr), -std::cos(zr)};
            addSectionCut(std::move(cut));
        }
    }
    if (cuts.empty()) return;

    double V = 0;
    for (const SectionCut& c : cuts) V = std::max({V, std::fabs(c.minOffset), std::fabs(c.maxOffset)});
    // The margin beyond the farthest crossing is 15 %, but at least 2 m: V = 10 gives W = 12 and V
    // = 40 gives W = 46. All cuts of the area share W.
    const double W = V + std::max(0.15 * V, 2.0);
    result.sectionHalfWidth = W;
    doc.ensureLayer("NIV-SECOES", 6);
    // About 300 even steps across the full width, fewer when W is under 7.5 m and the 5 cm minimum
    // applies.
    const double step = std::max(W / 150, 0.05);
    for (const SectionCut& c : cuts) {
        auto at = [&c](double d) { return Vec2{c.centre.x + d * c.direction.x, c.centre.y + d * c.direction.y}; };
        Entity line = makeEntity(EntLine, "NIV-SECOES");
        const Vec2 a = at(-W), b = at(W);
        line.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
        doc.addEntity(std::move(line));
        for (double s : {-1.0, 1.0}) {
            const Vec2 p = at(s * (0.4 * h + W));
            doc.addEntity(textAt({p.x, p.y - h / 2}, c.name, h, "NIV-SECOES"));
        }

        std::vector<double> offsets;
        for (int32_t i = 0;; ++i) {
            // Multiplying by i, not adding step repeatedly, keeps rounding from building up; the
            // 1e-9 below lets the last sample land on W.
            const double d = -W + i * step;
            if (d > W + 1e-9) break;
            offsets.push_back(d);
        }
        // The exact crossings join the even samples so that the profile has a point at the toe and
        // at the outline edge, where the slope may break. Clip and outline can give the same
        // crossing, which the merge below reduces to one.
        for (const std::vector<Vec2>* poly : {&clip, &outline})
            for (double t : lineCrossings(*poly, c.centre, c.direction)) offsets.push_back(t);
        std::sort(offsets.begin(), offsets.end());
        std::vector<double> kept;
        for (double d : offsets)
            if (kept.empty() || d - kept.back() > 1e-6) kept.push_back(d);

        // Looked up again for every cut: adding entities never moves the surfaces, but a lookup
        // by name is what holds across the whole call.
        const Surface& terrain = *doc.findSurfaceByName(terrainName);
        const Surface& design = *doc.findSurfaceByName(designName);
        SectionResult s;
        s.station = c.station;
        s.label = c.label;
        for (double d : kept) {
            const Vec2 p = at(d);
            double z = 0;
            if (terrain.elevationAt(p, z)) s.terrain.push_back({d, z});
            // Terrain is sampled over the whole width, but design only inside the clip polygon.
            // The tolerances admit the samples placed exactly on its edge.
            if (d >= c.minOffset - 1e-6 && d <= c.maxOffset + 1e-6 && polygonContains(clip, p, 1e-4) &&
                design.elevationAt(p, z))
                s.design.push_back({d, z});
        }
        // Areas come before thinning: a flat design would shrink to its two ends, and the terrain
        // between them would no longer be read.
        sectionAreas(s);
        s.valid = !s.design.empty();
        double zc = 0;
        // The centre is offset 0 of the cut. It can fall outside a concave area, and then no grade
        // elevation is set.
        if (polygonContains(clip, c.centre, 1e-4) && design.elevationAt(c.centre, zc)) {
            s.valid = true;
            s.gradeElevation = zc;
        }
        thin(s.design);
        // A section without samples on both surfaces would reach the sheets as an empty frame.
        if (s.terrain.empty() || s.design.empty()) continue;
        result.sections.push_back(std::move(s));
    }
}

void drawLevelSectionSheets(Editor& editor, const std::vector<LevelResult>& results, Vec2 corner, double exaggeration) {
    Document& doc = editor.doc;
    // The loop overwrites the drawing's style for each area, so a copy is held until every sheet
    // is drawn; an early return added in between would have to restore it too.
    const SectionStyle saved = doc.sectionStyle;
    doc.sectionStyle.adaptiveExaggeration = false;
    const double m = doc.labelTextHeight();
    double y = corner.y - 8;
    int32_t count = 0;
    for (const LevelResult& r : results) {
        if (r.sections.empty()) continue;
        const std::string& N = r.surfaceName;
        // The trailing dash in the prefix keeps areas apart: without it, erasing the sheets of
        // NIV-1 would also match the layers of NIV-10.
        const std::string P = "SEC-" + N, prefix = P + "-", txt = P + "-TXT";
        double ex = exaggeration;
        if (!(ex > 0)) {
            double lo = 1e300, hi = -1e300;
            for (const SectionResult& s : r.sections)
                for (const std::vector<Vec2>* line : {&s.terrain, &s.design})
                    for (Vec2 p : *line) {
                        lo = std::min(lo, p.y);
                        hi = std::max(hi, p.y);
                    }
            // The 0.5 m minimum stops an almost flat area from asking for an extreme scale. A half
            // width of 46 and a height range of 4 give a target of 5.75, so 5 is chosen; a target
            // below 1 leaves 1.
            const double K = std::max(0.5, hi - lo);
            const double target = r.sectionHalfWidth * 0.5 / K;
            ex = 1;
            for (double c : {1.0, 2.0, 2.5, 4.0, 5.0, 10.0, 20.0})
                if (c <= target) ex = c;
        }
        doc.sectionStyle.verticalExaggeration = ex;

        // Ids are gathered first and erased afterwards, so the entity list is not changed while it
        // is being walked.
        std::vector<int32_t> old;
        for (const Entity& e : doc.entities)
            if (e.layer.compare(0, prefix.size(), prefix) == 0) old.push_back(e.id);
        std::sort(old.begin(), old.end());
        doc.eraseObjects(old);
        Alignment sheet;
        sheet.name = P;
        const std::vector<int32_t> drawn =
            editor.drawSectionSheet(sheet, r.sections, r.sectionHalfWidth, {corner.x, y - 3}, P);
        // The title stands over the sheet's first captions, however high their text is drawn.
        double sheetTop = y - 3;
        for (int32_t id : drawn)
            if (const Entity* e = doc.findEntity(id); e && e->type == EntText)
                sheetTop = std::max(sheetTop, textExtents(*e).ymax);

        doc.ensureLayer(txt, doc.sectionStyle.textColor);
        doc.addEntity(textAt({corner.x, std::max(y, sheetTop + 0.5)},
                             accentuate("SECOES TRANSVERSAIS - ") + N +
                                 (r.radialSections ? " (radiais pelo centro)" : " (perpendiculares ao eixo maior)"),
                             1.3, txt));
        // Measures what now stands on this area's layers, from vertices and loops. The table goes
        // to the right of that extent and the next area starts below it, so this must follow the
        // drawing of sheet and title.
        double lowest = y, rightmost = corner.x;
        for (const Entity& e : doc.entities) {
            if (e.layer.compare(0, prefix.size(), prefix) != 0) continue;
            for (const Vec3& v : e.vertices) {
                lowest = std::min(lowest, v.y);
                rightmost = std::max(rightmost, v.x);
            }
            for (const std::vector<Vec2>& loop : e.loops)
                for (Vec2 v : loop) {
                    lowest = std::min(lowest, v.y);
                    rightmost = std::max(rightmost, v.x);
                }
        }
        std::vector<std::vector<std::string>> rows;
        for (const SectionResult& s : r.sections)
            rows.push_back({s.label.substr(0, s.label.find(' ')),
                            r.radialSections ? formatComma(s.station, 1) : stationText(s.station),
                            formatComma(s.cutArea, 2), formatComma(s.fillArea, 2)});
        const std::vector<double> widths{7, 9, 9, 9};
        insertTableBeside(editor, {rightmost + 10, y}, {corner.x, lowest, rightmost, y}, OwnText("AREAS DAS SECOES - {}", {N}),
                    {"Secao", r.radialSections ? "Azimute" : "Estaca", "A.corte m2", "A.aterro m2"}, rows, widths, m,
                    txt);
        // Becomes the top of the next area's block, 8 m under the lowest point measured.
        y = lowest - 8;
        count += int32_t(r.sections.size());
    }
    doc.sectionStyle = saved;
    editor.markChanged();
    if (count > 0)
        editor.print("  " + std::to_string(count) +
                     " secao(oes) transversal(is) desenhada(s) abaixo das areas (linhas de corte na camada "
                     "NIV-SECOES). O volume do quadro vem da superficie (mais preciso que a media das areas).");
}

} // namespace kz::grading
