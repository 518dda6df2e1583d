/*
 * Turns one entity into painter calls, choosing how much detail the current scale deserves.
 * drawEntity sets the pen, tries the linetype pattern for lines and curves, and otherwise
 * dispatches by type; lines of a multi-line text come back through it one by one. The other public
 * functions tell a caller beforehand whether an entity can join a batch of dots or short lines, or
 * draws nothing. They repeat the sizes and conditions of the single drawing, so a change to one
 * side must be made on the other, or an entity would look different in a batch. Several scratch
 * buffers are thread_local and are refilled at each use.
 */
#include "core/document/view/draw_entity.h"
#include "core/paint/short_lines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/document/view/feature_line_marks.h"
#include "core/document/model/aci_color.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/text_place.h"
#include "core/document/model/entity_segments.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/dot_run.h"
#include "core/paint/line_run.h"
#include "core/paint/painter.h"
#include "core/paint/small_text.h"
#include "core/paint/stroke_figures.h"
#include "core/document/model/dim_geom.h"
#include "core/document/text/text_metrics.h"

namespace kz {

namespace {

// Level of detail: something under 1.2 pixels becomes one small square at its centre.
bool dotAt(const Editor& ed, const Box& b, Vec2& centre) {
    if (!b.valid()) return false;
    // The larger side decides, so a long thin shape is still drawn: 3 units at scale 0.3 is 0.9
    // pixel and becomes a dot, while 4 units is 1.2 and does not.
    if (std::max(b.xmax - b.xmin, b.ymax - b.ymin) * ed.viewScale >= 1.2) return false;
    centre = ed.worldToScreen({(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2});
    return true;
}

bool drawnAsDot(const Editor& ed, Painter& p, const Box& b, uint32_t color) {
    Vec2 c;
    if (!dotAt(ed, b, c)) return false;
    p.fillRect(c.x - 0.5, c.y - 0.5, kEntityDotPx, kEntityDotPx, color);
    return true;
}

bool drawnAsDot(const Editor& ed, Painter& p, const Entity& e, uint32_t color) {
    return drawnAsDot(ed, p, entityExtents(e), color);
}

// A box around what a dimension's geometry draws (arcs as their whole circles).
Box dimensionBox(const DimGeom& g) {
    Box b;
    for (const Segment& s : g.segments) {
        b.add(s.a);
        b.add(s.b);
    }
    // A whole circle can make the box larger than the arc, which at worst keeps a small dimension
    // drawn in full.
    for (const DimArc& a : g.arcs) {
        b.add(a.centre - Vec2{a.radius, a.radius});
        b.add(a.centre + Vec2{a.radius, a.radius});
    }
    for (const std::vector<Vec2>& poly : g.polygons)
        for (Vec2 q : poly) b.add(q);
    for (const DimText& t : g.texts) {
        // Half the width plus one height in both directions holds the text at any rotation: width
        // 10 and height 2 give 7 each way.
        const double half = 0.5 * textWidth(t.text, t.height) + t.height;
        b.add(t.position - Vec2{half, half});
        b.add(t.position + Vec2{half, half});
    }
    return b;
}

void drawPolyline(const Editor& ed, Painter& p, const Entity& e, uint32_t color, double width) {
    thread_local std::vector<Vec2> pts;
    pts.clear();
    pts.reserve(e.vertices.size());
    size_t n = e.vertices.size();
    // Distance is the sum of both axes, measured from the last point kept. For x at 10, 10.3, 10.6
    // and further points, 10.3 is dropped and 10.6 kept, so slow drift is not lost.
    const auto apart = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) > 0.5; };
    for (size_t i = 0; i < n; ++i) {
        Vec2 s = ed.worldToScreen(e.vertices[i].xy());
        if (i + 1 == n) {
            // The true end, in place of the points kept just before it: a last side too short to
            // have a direction of its own would turn the line's last join off the line.
            while (pts.size() > 1 && !apart(pts.back(), s)) pts.pop_back();
            pts.push_back(s);
        } else if (pts.empty() || apart(pts.back(), s)) {
            pts.push_back(s);
        }
    }
    // A single vertex has no length to stroke, so it gets half a pixel. The closed flag below
    // needs three points left after thinning, as two would just be drawn over twice.
    if (pts.size() == 1) pts.push_back({pts[0].x + 0.5, pts[0].y});
    // A highlight's wide pen would draw a sharp vertex as a spike: it is broken there.
    if (width >= 3.0) strokeInFigures(p, pts, e.closed && pts.size() > 2, kBreakSharp);
    else p.polyline(pts, e.closed && pts.size() > 2);
    if (e.style == 1 && width < 3.0) drawFeatureLineMarks(ed, p, e, color);
}

void drawCurve(const Editor& ed, Painter& p, const Entity& e) {
    if (e.vertices.empty()) return;
    double sweep = kTwoPi, start = 0;
    if (e.type == EntArc) {
        sweep = arcSweep(e);
        start = e.angle1;
    }
    // The count grows with the square root of the radius in pixels, which keeps the gap between
    // chord and curve near 0.14 pixel. A radius of 100 pixels gives 10 x 6 = 60 chords for a
    // circle and 15 for a quarter arc.
    int32_t n = segmentCount(std::sqrt(e.radius * ed.viewScale) * 6 * (sweep / kTwoPi), 8, 720);
    Vec2 c = e.vertices[0].xy();
    std::vector<Vec2> pts;
    pts.reserve(size_t(n) + 1);
    // Both ends are included, so a circle comes back to its starting point and the polyline can be
    // passed as open.
    for (int32_t i = 0; i <= n; ++i) {
        double a = start + i * sweep / n;
        pts.push_back(ed.worldToScreen({c.x + e.radius * std::cos(a), c.y + e.radius * std::sin(a)}));
    }
    p.polyline(pts, false);
}

void drawText(const Editor& ed, Painter& p, const Entity& e, uint32_t color, double width) {
    if (e.text.find('\n') != std::string::npos) {
        // Each line goes through the whole drawing again, with its own size test and anchor.
        for (const Entity& line : splitTextLines(e)) drawEntity(ed, p, line, color, width);
        return;
    }
    if (e.vertices.empty() || textLeftOut(ed, e)) return;
    double scale = ed.viewScale;
    double size = textEmPx(ed, e);
    Vec2 anchor = ed.worldToScreen(e.vertices[0].xy());
    // The width is measured in pixels and brought back to drawing units, since textBaseline works
    // with the entity's own coordinates. The lower limit on the scale avoids dividing by zero.
    if (e.style != 0) {
        // Aligned by the width it is drawn at: the one measure of text_metrics.h.
        double w = textAdvance(e.text, size) / std::max(scale, 1e-9);
        if (ed.paperSpace.annotationFactor != 1.0) {
            // The baseline must follow the height the text is drawn at, so the factor is applied
            // to a copy and the document's entity keeps its height.
            Entity scaled = e;
            scaled.height *= ed.paperSpace.annotationFactor;
            anchor = ed.worldToScreen(textBaseline(scaled, w));
        } else {
            anchor = ed.worldToScreen(textBaseline(e, w));
        }
    }
    placedText(p, anchor.x, anchor.y, e.text, size, e.rotation + ed.planRotation, color);
}

// Only these three spellings are the definition-points layer; any other keeps its marker.
bool definitionPoint(const Entity& e) {
    return e.layer == "Defpoints" || e.layer == "DEFPOINTS" || e.layer == "defpoints";
}

void drawPoint(const Editor& ed, Painter& p, const Entity& e, uint32_t color) {
    if (e.vertices.empty()) return;
    Vec2 s = ed.worldToScreen(e.vertices[0].xy());
    if (definitionPoint(e)) {
        // The same square pointInRun adds to its dots, centred on the point.
        p.fillRect(s.x - 0.75, s.y - 0.75, 1.5, 1.5, color);
        return;
    }
    drawPointSymbol(p, ed.doc.pointDisplay, s.x, s.y, ed.pointSymbolPx(), color);
}

// Built once per frame and dimension: the level of detail is decided from the same geometry.
void drawDimension(const Editor& ed, Painter& p, const Entity& e, uint32_t color, double width) {
    thread_local DimGeom g; // reused from dimension to dimension
    const DimStyle& stored = ed.doc.dimStyleOf(e);
    const double f = ed.paperSpace.annotationFactor;
    if (f != 1.0 && stored.annotative) {
        // Sizes are multiplied in a copy, so the document's style stays as stored. A style that is
        // not annotative keeps its sizes whatever the factor.
        DimStyle style = stored;
        style.textHeight *= f;
        style.arrowSize *= f;
        style.extensionOffset *= f;
        style.extensionBeyond *= f;
        style.textGap *= f;
        style.fixedExtensionLength *= f;
        style.dimLineExtension *= f;
        buildDimGeom(g, e, style);
    } else {
        buildDimGeom(g, e, stored);
    }
    // Decided before the first stroke, so a dimension is either one square or drawn in parts.
    if (drawnAsDot(ed, p, dimensionBox(g), color)) return;
    double scale = ed.viewScale;
    for (const Segment& s : g.segments) ed.drawWorldLine(p, s.a, s.b);
    std::vector<Vec2> pts;
    for (const DimArc& arc : g.arcs) {
        // The sweep may be negative, so its size sets the count while the signed value below sets
        // the direction.
        int32_t n = segmentCount(std::sqrt(arc.radius * scale) * 6 * (std::fabs(arc.sweep) / kTwoPi), 6, 360);
        pts.clear();
        for (int32_t i = 0; i <= n; ++i) {
            double a = arc.start + i * arc.sweep / n;
            pts.push_back(
                ed.worldToScreen({arc.centre.x + arc.radius * std::cos(a), arc.centre.y + arc.radius * std::sin(a)}));
        }
        p.polyline(pts, false);
    }
    for (const std::vector<Vec2>& poly : g.polygons) {
        pts.clear();
        for (Vec2 q : poly) pts.push_back(ed.worldToScreen(q));
        p.fillPolygon(pts, color);
        // An arrow's tip would stick out of a wide pen's mitre (a filled arrow's is under 19 degrees).
        if (width > 1.5) strokeInFigures(p, pts, true, kBreakSharp);
    }
    for (const DimText& t : g.texts) {
        double size = t.height * scale * kTextEmPerHeight;
        if (!smallTextDrawn(size, ed.paperSpace.plotOutput)) continue;
        double a = t.rotation + ed.planRotation;
        double w = textAdvance(t.text, size);
        Vec2 s = ed.worldToScreen(t.position);
        // Moves from the text's middle to the start of its baseline: back half the width along the
        // text and 0.36 em across it. At angle 0 with width 40 and size 10, a middle of (100, 50)
        // gives (80, 53.6).
        double x = s.x - w / 2 * std::cos(a) + 0.36 * size * std::sin(a);
        double y = s.y + w / 2 * std::sin(a) + 0.36 * size * std::cos(a);
        // A text's own colour counts within 1 to 255 and outside a highlight; otherwise it takes
        // the dimension's.
        uint32_t c = (t.color >= 1 && t.color <= 255 && width < 3.0) ? aciColor(t.color) : color;
        placedText(p, x, y, t.text, size, a, c);
    }
}

} // namespace

void drawEntity(const Editor& ed, Painter& p, const Entity& e, uint32_t color, double width) {
    // Set before the dispatch because lines and curves are stroked with whatever pen is current.
    p.setPen(color, width, false);
    int32_t type = e.type;

    // The range test relies on the order of the type values: lines, polylines, circles and arcs
    // must stay together.
    if (type >= EntLine && type <= EntArc) {
        if (const Linetype* lt = ed.doc.linetypeOf(e)) {
            thread_local std::vector<Vec2> path;
            traceForLinetype(e, ed.viewScale, path);
            // An entity scale of zero or less counts as unset, leaving the document's scale alone.
            double ps = e.linetypeScale > 0 ? e.linetypeScale * ed.doc.linetypeScale : ed.doc.linetypeScale;
            double pattern = 0;
            for (double d : lt->dashes) pattern += std::fabs(d);
            pattern *= ps;
            // A pattern under 3 pixels long is drawn solid: dashes 0.5, -0.25 and 0.25 add up to
            // 1, and at pattern scale 2 and view scale 1 that is 2 pixels. When drawDashed
            // refuses, control falls through to the solid drawing as well.
            if (path.size() >= 2 && !lt->dashes.empty() && pattern > 0 && pattern * ed.viewScale >= 3.0 &&
                drawDashed(ed, p, path, lt->dashes, ps)) {
                // The early return skips drawPolyline, so the feature line's marks have to be
                // added here.
                if (type == EntPolyline && e.style == 1 && width < 3.0) drawFeatureLineMarks(ed, p, e, color);
                return;
            }
        }
    }

    switch (type) {
    case EntLine:
        if (e.vertices.size() >= 2) ed.drawWorldLine(p, e.vertices[0].xy(), e.vertices[1].xy());
        break;
    case EntPolyline:
        if (drawnAsDot(ed, p, e, color)) break;
        drawPolyline(ed, p, e, color, width);
        break;
    case EntCircle:
    case EntArc: drawCurve(ed, p, e); break;
    case EntText: drawText(ed, p, e, color, width); break;
    case EntPoint: drawPoint(ed, p, e, color); break;
    case EntDimension: drawDimension(ed, p, e, color, width); break;
    case EntHatch: ed.drawHatch(p, e, color, width); break;
    case EntInsert: drawInsert(ed, p, e, color, width); break;
    default: break;
    }
}

// Too small to read: left out, or on a page kept as the text; never a mark standing for it.
double textEmPx(const Editor& ed, const Entity& e) {
    return e.height * ed.paperSpace.annotationFactor * ed.viewScale * kTextEmPerHeight;
}

bool textLeftOut(const Editor& ed, const Entity& e) {
    // The type is tested first, so any entity may be asked about; all but texts give false.
    return e.type == EntText && !smallTextDrawn(textEmPx(ed, e), ed.paperSpace.plotOutput);
}

bool entityDot(const Editor& ed, const Entity& e, Vec2& corner, double& side) {
    if (e.type == EntInsert) {
        if (!insertDrawnAsDot(ed, e, corner)) return false;
        side = kInsertDotPx;
        return true;
    }
    // A polyline with a linetype may be drawn dashed first, whatever its size; a text is drawn as
    // the text or left out (smallTextDrawn), never as a square.
    if (e.type != EntPolyline || ed.doc.linetypeOf(e) != nullptr) return false;
    Vec2 c;
    if (!dotAt(ed, entityExtents(e), c)) return false;
    // The corner drawnAsDot uses, so a polyline looks the same alone or in a run.
    corner = {c.x - 0.5, c.y - 0.5};
    side = kEntityDotPx;
    return true;
}

bool pointInRun(const Editor& ed, const Entity& e, uint32_t color, DotRun& dots, LineRun& lines) {
    if (e.type != EntPoint) return false;
    // Nothing to draw still counts as handled, so the entity need not be drawn alone.
    if (e.vertices.empty()) return true;
    const Vec2 s = ed.worldToScreen(e.vertices[0].xy());
    if (definitionPoint(e)) {
        dots.add(s.x - 0.75, s.y - 0.75, 1.5, color);
        return true;
    }
    // As drawPointSymbol draws them: the filled square of "Ponto", or the lines of a cross.
    const int32_t kind = ed.doc.pointDisplay;
    if (kind == 0) {
        dots.add(s.x - 1.6, s.y - 1.6, 3.2, color);
        return true;
    }
    return addPointSymbolLines(lines, kind, s.x, s.y, ed.pointSymbolPx(), color);
}

bool shortLine(const Editor& ed, const Entity& e, Vec2& a, Vec2& b) {
    if (e.type != EntLine || e.vertices.size() < 2) return false;
    a = ed.worldToScreen(e.vertices[0].xy());
    b = ed.worldToScreen(e.vertices[1].xy());
    // Each axis is tested by itself, so a diagonal may be somewhat longer than the limit. The ends
    // are already written when this gives false, so they mean something only on true.
    if (std::abs(b.x - a.x) >= kShortLinePx || std::abs(b.y - a.y) >= kShortLinePx) return false;
    return ed.doc.linetypeOf(e) == nullptr;
}

int32_t segmentCount(double raw, int32_t lo, int32_t hi) {
    // The negated test sends NaN to lo, and the next one stops large values before the cast could
    // overflow. With limits 8 and 720, 5 gives 8, 240.7 gives 240 and infinity gives 720.
    if (!(raw >= lo)) return lo;
    if (raw >= hi) return hi;
    return int32_t(raw);
}

} // namespace kz
