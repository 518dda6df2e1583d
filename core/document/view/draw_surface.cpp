#include "core/document/view/draw_surface.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/aci_color.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/view/point_marks_find.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/dot_run.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr size_t kChunk = 128;

struct SurfaceColors {
    uint32_t triangles, border, major, minor, labels;
};

// A style's contour colour over the elevation map, 40 % toward black: a mid grey (colour 8) or a
// pale colour keeps its hue and stands out from the map's mid tones instead of vanishing in them.
uint32_t overMap(uint32_t c) {
    const auto dark = [c](int shift) { return uint32_t(((c >> shift) & 0xFFu) * 6 / 10) << shift; };
    return (c & 0xFF000000u) | dark(16) | dark(8) | dark(0);
}

SurfaceColors colorsOf(const SurfaceStyle& st, bool raster) {
    SurfaceColors c;
    c.triangles = st.triangleColor > 0 ? aciColor(st.triangleColor) : 0xFF5F5046u;
    c.border = st.borderColor > 0 ? aciColor(st.borderColor) : 0xD2EBE4E1u;
    const auto contour = [raster](int32_t aci) { return raster ? overMap(aciColor(aci)) : aciColor(aci); };
    c.major = st.majorColor > 0 ? contour(st.majorColor) : (raster ? 0xEB142846u : 0xFF3F85CDu);
    c.minor = st.minorColor > 0 ? contour(st.minorColor) : (raster ? 0x96223446u : 0xFF465F78u);
    c.labels = st.majorColor > 0 ? c.major : (raster ? 0xFF0A1932u : 0xFF64AAE6u);
    return c;
}

bool meets(const Box& v, const Box& b) {
    return b.valid() && !(v.xmin > b.xmax || b.xmin > v.xmax || v.ymin > b.ymax || b.ymin > v.ymax);
}

double penWidth(double mm) { return std::clamp(4.3 * mm, 0.7, 5.0); }

// The normal contours are drawn while they lie at least 3 pixels apart on screen. Their spacing
// in plan is the surface's area over their length (the length summed from their runs' boxes);
// their interval alone would take every slope for 1:1 and hide them on gentle ground, where they
// lie far apart.
bool minorContoursShown(Surface& s, const Box& bounds, double scale) {
    if (s.minorInterval * scale >= 2.5) return true;
    double length = 0;
    for (Contour& c : s.contours) {
        if (c.major) continue;
        ensureContourBoxes(c);
        for (const Box& b : c.chunkBoxes) length += (b.xmax - b.xmin) + (b.ymax - b.ymin);
    }
    const double area = (bounds.xmax - bounds.xmin) * (bounds.ymax - bounds.ymin);
    return length > 0 && area / length * scale >= 3;
}

using Gap = std::pair<double, double>;

// Thinned and culled: runs break where a chunk lies outside the view; inside a chunk a point
// joins the run when it is the chunk's last or more than 0.7 pixel (Manhattan) from the last.
void drawPlainContour(const ScreenPlacement& ed, Painter& p, const Contour& c, const Box& view, std::vector<Vec2>& run) {
    run.clear();
    size_t n = c.points.size();
    auto flush = [&] {
        if (run.size() >= 2) p.polyline(run, false);
        run.clear();
    };
    for (size_t k = 0; k < c.chunkBoxes.size(); ++k) {
        if (!meets(view, c.chunkBoxes[k])) {
            flush();
            continue;
        }
        size_t first = k * kChunk;
        if (first >= n) break;
        size_t last = std::min(first + kChunk, n - 1);
        for (size_t i = first; i <= last; ++i) {
            Vec2 s = ed.toScreen(c.points[i]);
            if (i == last || run.empty() || std::fabs(s.x - run.back().x) + std::fabs(s.y - run.back().y) > 0.7)
                run.push_back(s);
        }
    }
    flush();
}

// Pieces whose middle lies strictly inside a gap are left out; the rest is drawn unthinned, but
// culled as a plain contour is: runs break where a chunk lies outside the view. A labelled contour
// of a large surface drawn whole, thousands of pixels past a close view, cost a screen painter
// most of a minute a frame.
void drawGappedContour(const ScreenPlacement& ed, Painter& p, const Contour& c, const std::vector<Gap>& gaps,
                       const Box& view, std::vector<Vec2>& run) {
    run.clear();
    auto flush = [&] {
        if (run.size() >= 2) p.polyline(run, false);
        run.clear();
    };
    std::vector<double> cuts;
    double along = 0;
    for (size_t i = 1; i < c.points.size(); ++i) {
        Vec2 a = c.points[i - 1], b = c.points[i];
        double len = distance(a, b);
        if (!(len > 0)) continue;
        if (const size_t k = (i - 1) / kChunk; k < c.chunkBoxes.size() && !meets(view, c.chunkBoxes[k])) {
            flush();
            along += len;
            continue;
        }
        cuts.assign({0.0, 1.0});
        for (const Gap& g : gaps) {
            for (double end : {g.first, g.second}) {
                double t = (end - along) / len;
                if (t > 0 && t < 1) cuts.push_back(t);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 1; k < cuts.size(); ++k) {
            double t0 = cuts[k - 1], t1 = cuts[k];
            if (t1 - t0 < 1e-12) continue;
            double mid = along + len * (t0 + t1) / 2;
            bool gapped = false;
            for (const Gap& g : gaps)
                if (mid > g.first && mid < g.second) {
                    gapped = true;
                    break;
                }
            if (gapped) {
                flush();
                continue;
            }
            if (run.empty()) run.push_back(ed.toScreen(a + (b - a) * t0));
            run.push_back(ed.toScreen(a + (b - a) * t1));
        }
        along += len;
    }
    flush();
}

} // namespace

void ensureContourBoxes(Contour& c) {
    if (!c.chunkBoxes.empty()) return;
    size_t n = c.points.size();
    if (n == 0) return;
    Box all;
    for (size_t first = 0; first + 1 < n || first == 0; first += kChunk) {
        size_t last = std::min(first + kChunk, n - 1);
        Box b;
        for (size_t i = first; i <= last; ++i) b.add(c.points[i]);
        c.chunkBoxes.push_back(b);
        all.add(b);
        if (last + 1 >= n) break;
    }
    c.minX = all.xmin;
    c.minY = all.ymin;
    c.maxX = all.xmax;
    c.maxY = all.ymax;
}

void drawSurface(Editor& ed, Painter& p, Surface& s, const Box& view) {
    Box bounds = pointsBounds(s);
    if (!meets(view, bounds)) return;
    const Document& doc = ed.doc;
    if (const Layer* l = doc.findLayer(s.layer); l && !l->on) return;
    // A plot notes what it shows: a surface that is a drawing made from others (a cut and fill
    // map) is warned of as its entities are.
    if (ed.paperSpace.plottedIds && s.id != 0) ed.paperSpace.plottedIds->push_back(s.id);
    const SurfaceStyle& st = doc.surfaceStyleOf(s);
    SurfaceColors col = colorsOf(st, s.showElevationColours);
    double scale = ed.viewScale;

    if (s.showElevationColours) ed.drawSurfaceRaster(p, s, 0);

    size_t nv = s.vertices.size();
    if (s.showTriangles) {
        p.setPen(col.triangles, 1.0, false);
        std::vector<Vec2> tri(3);
        for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
            bool seen = false, sound = true;
            for (size_t k = 0; k < 3; ++k) {
                int32_t v = s.triangles[t + k];
                if (v < 0 || size_t(v) >= nv) {
                    sound = false;
                    break;
                }
                Vec2 q = s.vertices[size_t(v)].xy();
                seen = seen || view.contains(q);
                tri[k] = q;
            }
            if (!sound || !seen) continue;
            for (Vec2& q : tri) q = ed.worldToScreen(q);
            p.polyline(tri, true);
        }
    }

    if (s.showBorder) {
        p.setPen(col.border, 1.3, false);
        for (const auto& e : s.borderEdges) {
            if (e.first < 0 || e.second < 0 || size_t(e.first) >= nv || size_t(e.second) >= nv) continue;
            ed.drawWorldLine(p, s.vertices[size_t(e.first)].xy(), s.vertices[size_t(e.second)].xy());
        }
    }

    if (!s.showContours) return;
    bool labels = st.labelMajorContours;
    double labelHeight = st.labelHeight > 0 ? st.labelHeight : doc.labelTextHeight();
    int32_t decimals = st.labelDecimals();
    const bool minorShown = minorContoursShown(s, bounds, scale);

    std::vector<std::vector<Gap>> gaps;
    double gapSize = scale * ed.paperSpace.annotationFactor * labelHeight;
    if (labels && gapSize >= 6) {
        gaps.resize(s.contours.size());
        for (const ContourLabel& l : s.contourLabels) {
            if (l.contour < 0 || size_t(l.contour) >= s.contours.size() || !view.contains({l.x, l.y})) continue;
            double w = textAdvance(formatComma(l.level, decimals), gapSize);
            double g = (0.5 * w + 0.45 * gapSize) / scale;
            gaps[size_t(l.contour)].push_back({l.distance - g, l.distance + g});
        }
    }

    thread_local std::vector<Vec2> run;
    // The view's placement taken once: a contour's points are many.
    const ScreenPlacement place = screenPlacement(ed);
    bool first = true, lastMajor = false;
    for (size_t i = 0; i < s.contours.size(); ++i) {
        Contour& c = s.contours[i];
        if (!c.major && !minorShown) continue;
        ensureContourBoxes(c);
        if (!meets(view, Box{c.minX, c.minY, c.maxX, c.maxY})) continue;
        if (first || c.major != lastMajor) {
            if (c.major) p.setPen(col.major, penWidth(st.majorLineweightMm), false);
            else p.setPen(col.minor, penWidth(st.minorLineweightMm), false);
            first = false;
            lastMajor = c.major;
        }
        if (!gaps.empty() && !gaps[i].empty()) drawGappedContour(place, p, c, gaps[i], view, run);
        else drawPlainContour(place, p, c, view, run);
    }

    double size = scale * labelHeight;
    if (!labels || size < 6) return;
    for (const ContourLabel& l : s.contourLabels) {
        if (!view.contains({l.x, l.y})) continue;
        std::string text = formatComma(l.level, decimals);
        double w = textAdvance(text, size);
        double a = l.angle + ed.planRotation;
        Vec2 q = ed.worldToScreen({l.x, l.y});
        placedText(p, q.x - w / 2 * std::cos(a) - size / 2 * std::sin(a),
                   q.y + w / 2 * std::sin(a) - size / 2 * std::cos(a), text, size, a, col.labels);
    }
}

void drawSurfacePoints(const Editor& ed, Painter& p, const Surface& s, const Box& view) {
    const SurfaceStyle& st = ed.doc.surfaceStyleOf(s);
    if (!st.showVertexElevations || !meets(view, pointsBounds(s))) return;
    double sp = ed.doc.labelTextHeight() * 0.8 * ed.viewScale;
    // The main view's marks go in one run, the labels over them; a sheet view, printed too,
    // draws each mark and its label in turn.
    const bool mainView = !ed.viewAnchored && !ed.projAnchored;
    thread_local DotRun marks;
    marks.dots.clear();
    int32_t labelled = 0;
    auto label = [&](const Vec3& v, Vec2 q) {
        placedText(p, q.x + 3, q.y - sp - 1, formatComma(v.z, st.vertexElevationDecimals), sp, 0, 0xFF96E1FFu);
        ++labelled;
    };
    for (const Vec3& v : s.vertices) {
        if (!view.contains(v.xy())) continue;
        Vec2 q = ed.worldToScreen(v.xy());
        if (mainView) {
            marks.add(q.x - 1.5, q.y - 1.5, 3.0, 0xFF3CC8FFu);
            continue;
        }
        p.fillRect(q.x - 1.5, q.y - 1.5, 3.0, 3.0, 0xFF3CC8FFu);
        if (sp >= 6 && labelled < 5999) label(v, q);
    }
    if (!mainView) return;
    marks.draw(p, ed.windowWidth, ed.windowHeight, true);
    if (sp < 6) return;
    for (const Vec3& v : s.vertices) {
        if (labelled >= 5999) break;
        if (view.contains(v.xy())) label(v, ed.worldToScreen(v.xy()));
    }
}

} // namespace kz
