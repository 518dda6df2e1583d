// The model inside one rectangle of a sheet. The Editor's own model view is pointed at the
// rectangle for the call, so that the ordinary scene and entity drawing make the picture; what
// only sheets have (annotative sizes, culling for screen or paper, the property polygon, the
// coordinate grid of the topographic frames) is added here.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/text/typed_values.h"
#include "core/document/text/text_metrics.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/drawn_boxes.h"
#include "core/document/view/surface_box_memo.h"
#include "core/document/view/surface_boxes.h"
#include "core/paint/box_noting_painter.h"
#include "core/paint/short_lines.h"
#include "core/paint/small_text.h"
#include "core/geometry/base/geom2d.h"
#include "core/host/clock.h"
#include "core/paint/rgba.h"
#include "core/sheets/draw/sheet_draw.h"
#include "core/sheets/draw/view_borrow.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/sheets/style/plot_style.h"
#include "core/survey/memorial/memorial_sides.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

constexpr double kInteractMs = 300;

// Group id -> reference scale from the "ANNOREF:" properties: "scale" or "scale|group name",
// taken when the name is absent, names the group exactly, or is empty for a group that is gone.
std::map<int32_t, double> annotationReferences(const Document& doc) {
    std::map<int32_t, double> out;
    const std::string prefix = "ANNOREF:";
    for (auto it = doc.meta.lower_bound(prefix); it != doc.meta.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        double id = 0;
        if (!parseNum(it->first.substr(prefix.size()), id) || id != std::floor(id) || std::fabs(id) > 2e9) continue;
        const std::string& value = it->second;
        const size_t bar = value.find('|');
        double scale = 0;
        if (!parseNum(value.substr(0, bar), scale) || !(scale > 0) || !std::isfinite(scale)) continue;
        const int32_t group = int32_t(id);
        if (bar != std::string::npos) {
            const std::string name = value.substr(bar + 1);
            auto g = doc.groups.find(group);
            const bool fits = g != doc.groups.end() ? g->second == name : name.empty();
            if (!fits) continue;
        }
        out[group] = scale;
    }
    return out;
}

// The pen of the ink (20, 20, 20) in a plot style, as the vertex marks are drawn.
double inkPenWidth(int32_t mode, double k) {
    if (mode == 4 || mode == 5 || mode == 7) return std::max(0.18 * k, 0.35);
    if (mode == 6) return std::max(0.13 * k, 0.3);
    return std::max(0.25 * k, 0.6);
}

void circle(Painter& p, Vec2 c, double r, int32_t segments) {
    std::vector<Vec2> pts;
    pts.reserve(size_t(segments));
    for (int32_t i = 0; i < segments; ++i) {
        const double a = 2 * kPi * i / segments;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    p.polyline(pts, true);
}

// What the sheet has noted so far, without the run [first, last) of it (the property's outline).
std::vector<Box> notedBut(const SheetDrawContext& c, std::pair<size_t, size_t> run) {
    if (!c.notes) return {};
    const std::vector<Box>& all = c.notes->noted();
    const size_t first = std::min(run.first, all.size()), last = std::clamp(run.second, first, all.size());
    std::vector<Box> out(all.begin(), all.begin() + std::ptrdiff_t(first));
    out.insert(out.end(), all.begin() + std::ptrdiff_t(last), all.end());
    return out;
}

// `outline` is the run of the sheet's notes the property's own polygon made: its side labels
// stand beside it by their rule and keep off everything else the view drew; the vertex names keep
// off all of it.
void drawPropertyPolygon(const SheetDrawContext& c, const SheetViewParams& v, std::pair<size_t, size_t> outline) {
    Editor& ed = c.editor;
    const int32_t id = c.sheet.perimeterId;
    if (v.kind == 1) {
        const Entity* e = std::as_const(ed.doc).findEntity(id);
        if (!e || e->vertices.empty()) return;
        std::vector<Vec2> pts;
        Box box;
        for (const Vec3& q : e->vertices) {
            pts.push_back(ed.worldToScreen({q.x, q.y}));
            box.add(pts.back());
        }
        const int32_t mode = c.ink.mode();
        const uint32_t fill = mode == 6 || mode == 7 ? rgba(234, 234, 234, 90)
            : mode >= 2 && mode <= 4                 ? rgba(205, 205, 205, 90)
                                                     : rgba(220, 40, 40, 90);
        c.raw.fillPolygon(pts, fill);
        c.ink.setPen(rgba(200, 20, 20), std::max(0.6 * c.k, 1.0), false);
        c.ink.polyline(pts, true);
        if (box.xmax - box.xmin < 6 * c.k && box.ymax - box.ymin < 6 * c.k)
            circle(c.ink, {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2}, 4 * c.k, 24);
        return;
    }
    if (!v.mainRole) return;
    const int32_t mode = c.ink.mode();
    const uint32_t ink = plotColor(mode, rgba(20, 20, 20));
    c.raw.setPen(ink, inkPenWidth(mode, c.k), false);
    for (const MemorialVertexLabel& label : memorialVertexLabels(ed, id)) circle(c.raw, ed.worldToScreen(label.position), 1 * c.k, 16);
    std::vector<PlacedOver> over;
    drawMemorialVertexNames(ed, c.raw, id, c.k, ink, notedBut(c, {0, 0}), &over);
    if (c.sheet.perimeterSides) {
        const std::vector<Box> keepOff = notedBut(c, outline);
        ed.drawMemorialSides(c.raw, id, c.k, &keepOff, &over);
    }
    // What found no free place, said by the plot in paper millimetres.
    if (!c.output || !(c.k > 0)) return;
    for (const PlacedOver& o : over)
        ed.paperSpace.plotFindings.placedOver.push_back(
            {o.what, {(o.box.xmin - c.origin.x) / c.k, (o.box.ymin - c.origin.y) / c.k, (o.box.xmax - c.origin.x) / c.k,
                      (o.box.ymax - c.origin.y) / c.k}});
}

// Crosses at every multiple of the grid spacing inside the window, then the E and N labels along
// the rectangle's edges (outside the clip).
void drawCoordinateGrid(const SheetDrawContext& c, const SheetViewParams& v, const Box& window) {
    Editor& ed = c.editor;
    const double g = niceLength((window.xmax - window.xmin) / 6);
    if (!(g > 0) || !std::isfinite(g)) return;
    const double e0 = std::ceil(window.xmin / g) * g, n0 = std::ceil(window.ymin / g) * g;
    // A window wider than a few hundred lines would only fill the rectangle with ink.
    if ((window.xmax - e0) / g > 400 || (window.ymax - n0) / g > 400) return;
    c.ink.setPen(rgba(120, 120, 120), std::max(0.18 * c.k, 0.5), false);
    const double arm = 3 * c.k;
    for (double e = e0; e <= window.xmax; e += g)
        for (double n = n0; n <= window.ymax; n += g) {
            const Vec2 s = ed.worldToScreen({e, n});
            c.ink.line(s.x - arm, s.y, s.x + arm, s.y);
            c.ink.line(s.x, s.y - arm, s.x, s.y + arm);
        }
    c.raw.popClip();
    const uint32_t label = rgba(30, 30, 30);
    const double size = 2.2 * c.k, tick = 2.5 * c.k;
    c.raw.setPen(label, std::max(0.25 * c.k, 0.5), false);
    const Box& d = v.device;
    for (double e = e0; e <= window.xmax; e += g) {
        const double x = ed.worldToScreen({e, 0}).x;
        if (x < d.xmin || x > d.xmax) continue;
        c.raw.line(x, d.ymin, x, d.ymin + tick);
        c.raw.line(x, d.ymax, x, d.ymax - tick);
        const std::string t = "E " + formatFixed(e, 0);
        const double w = textAdvance(t, size);
        placedText(c.raw, x - w / 2, d.ymin + 5.5 * c.k, t, size, 0, label);
        placedText(c.raw, x - w / 2, d.ymax - 3.5 * c.k, t, size, 0, label);
    }
    for (double n = n0; n <= window.ymax; n += g) {
        const double y = ed.worldToScreen({0, n}).y;
        if (y < d.ymin || y > d.ymax) continue;
        c.raw.line(d.xmin, y, d.xmin + tick, y);
        c.raw.line(d.xmax, y, d.xmax - tick, y);
        const std::string t = "N " + formatFixed(n, 0);
        const double w = textAdvance(t, size);
        // A quarter turn: the text runs upward, so its baseline start lies below the centre.
        placedText(c.raw, d.xmin + 4.5 * c.k, y + w / 2, t, size, kPi / 2, label);
        placedText(c.raw, d.xmax - 2.5 * c.k, y + w / 2, t, size, kPi / 2, label);
    }
}

// The part of a view's rectangle inside the drawing area, widened to whole device pixels (the
// device scale as the surface image takes it) so that image pixels fall on screen pixels; empty
// when they do not meet.
Box shownPart(const Box& view, const Box& area, double deviceScale) {
    const double b = std::clamp(deviceScale, 1.0, 4.0);
    const double x0 = std::max(view.xmin, area.xmin), x1 = std::min(view.xmax, area.xmax);
    const double y0 = std::max(view.ymin, area.ymin), y1 = std::min(view.ymax, area.ymax);
    if (!(x1 > x0) || !(y1 > y0)) return {};
    return {std::floor(x0 * b) / b, std::floor(y0 * b) / b, std::ceil(x1 * b) / b, std::ceil(y1 * b) / b};
}

// What drawScene drew (the surfaces with their contours, elevation colours and labels, the points,
// the alignments), as drawnBoxes knows it, noted in device units: the painting itself, a surface's
// one image or its many triangles, would be noted by the box of the whole image or of each
// triangle, not by what it covers.
void noteScene(const SheetDrawContext& c, const Box& window, double factor, int32_t scale) {
    Editor& ed = c.editor;
    const Document& doc = ed.doc;
    DrawnQuery q;
    q.area = window;
    q.entities = false;
    q.surfaces = false;
    q.textFactor = factor;
    // 2 mm of paper, taken from the view's scale alone, so that the surfaces' boxes kept for one
    // zoom of the paper serve every other (surface_box_memo.h).
    q.piece = 2.0 * scale / 1000;
    std::vector<Box> boxes = drawnBoxes(ed, q);
    // The surfaces: on the screen from the boxes kept of them while they show what they were
    // made from, so that a pan does not measure a terrain again; on a page measured afresh.
    for (const Surface& s : doc.surfaces) {
        if (c.output) surfaceDrawnBoxes(doc, s, window, q.piece, boxes);
        else surfaceDrawnBoxes(ed, s, window, q.piece, boxes);
    }
    // A view that is not turned maps a box's opposite corners onto its device box's, by
    // worldToScreen's own arithmetic (the anchor plus the offset from the centre times the scale).
    const bool turned = !(ed.planRotation == 0);
    const Vec2 anchor = ed.worldToScreen(ed.viewCenter), centre = ed.viewCenter;
    const double L = ed.viewScale;
    for (const Box& b : boxes) {
        Box device;
        if (!turned) {
            device = {anchor.x + (b.xmin - centre.x) * L, anchor.y - (b.ymax - centre.y) * L,
                      anchor.x + (b.xmax - centre.x) * L, anchor.y - (b.ymin - centre.y) * L};
        } else {
            for (Vec2 corner : {Vec2{b.xmin, b.ymin}, Vec2{b.xmax, b.ymin}, Vec2{b.xmax, b.ymax}, Vec2{b.xmin, b.ymax}})
                device.add(ed.worldToScreen(corner));
        }
        c.notes->note(device);
    }
}

} // namespace

SheetCulling sheetCulling(bool output, double viewChangeMs, double nowMs) {
    if (output) return {0.3, 0.05, true};
    if (viewChangeMs > 0 && nowMs - viewChangeMs < kInteractMs) return {4.0, 0.5, false};
    return {1.2, 0.5, true};
}

void drawSheetView(const SheetDrawContext& c, const SheetViewParams& v) {
    Editor& ed = c.editor;
    const Document& doc = ed.doc;
    const int32_t scale = std::max(v.scale, 1);
    const Box& d = v.device;
    if (!(d.xmax > d.xmin) || !(d.ymax > d.ymin)) return;
    ViewBorrow borrow(ed);
    const Vec2 mid{(d.xmin + d.xmax) / 2, (d.ymin + d.ymax) / 2};
    const double L = 1000.0 / scale * c.k;
    ed.viewAnchored = true;
    ed.viewAnchor = mid;
    ed.viewCenter = v.center;
    ed.planRotation = v.rotation;
    ed.viewScale = L;
    // A drawing never given an annotation scale (1:1, the new drawing's) has its sizes taken as
    // meant for the scale each annotative view shows, so its labels and markers keep their
    // paper size instead of growing by the view's scale.
    const bool standsIn = v.annotative && doc.annotationScale == 1;
    if (standsIn) ed.doc.annotationScale = scale;
    const double viewFactor = annotativeFactor(v.annotative, scale, doc.annotationScale, v.textFactor);
    ed.paperSpace.annotationFactor = viewFactor;
    Box window;
    for (Vec2 corner : {Vec2{d.xmin, d.ymin}, Vec2{d.xmax, d.ymin}, Vec2{d.xmax, d.ymax}, Vec2{d.xmin, d.ymax}})
        window.add(ed.screenToWorld(corner));
    ed.anchoredViewBox = window;

    ClipScope clip(c.raw, d);
    // Of a view other than the main plan only its rectangle is noted; of the main plan what the
    // scene draws by the boxes drawnBoxes gives it (noteScene), the image under it not at all.
    NotesPaused otherView(v.mainRole ? nullptr : c.notes);
    NotesPaused ground(c.notes);
    if (!v.image.empty()) ed.plotOrthophoto(c.raw, d, v.image, c.output);
    // On the screen a surface's elevation colours are one image over what the drawing area shows
    // of the view, as in the model view, instead of a filled triangle each.
    ed.paperSpace.viewImages = !c.output;
    if (!c.output) ed.paperSpace.viewImageArea = shownPart(d, ed.drawingArea(), c.ink.scale());
    ed.drawScene(c.ink);
    ground.resume();
    if (c.notes && !c.notes->paused()) noteScene(c, window, viewFactor, scale);

    const SheetCulling cull = sheetCulling(c.output, ed.paperSpace.viewChangeMs, steadyMs());
    const bool annotative = v.annotative && doc.annotationScale >= 1;
    std::map<int32_t, double> references = annotative ? annotationReferences(doc) : std::map<int32_t, double>{};
    // A group's reference scale is its texts' height over the label height times the annotation
    // scale it was drawn under: for such a drawing that was 1:1, which the view's scale stands
    // for here as well. Taken as it was, every text of a profile or section drawn by a command
    // grew by the view's scale (2000 times at 1:2000: letters as large as the sheet).
    if (standsIn)
        for (auto& entry : references) entry.second *= scale;
    const bool hidesMemorial = c.sheet.perimeterId != 0;
    std::pair<size_t, size_t> outline{0, 0}; // the notes the property's polygon made
    // A drawn table's rules at its row height as shown: the finest line a page draws is 0.1 pt.
    const std::map<int32_t, double> tableHeights = tableTextHeights(doc);
    const double thinnest = c.output ? 0.1 / 0.75 : 0.5;
    std::vector<int32_t> found;
    ed.queryRect(window, found);
    // On the screen, runs of lines too short to show their order go to the painter by pen.
    ShortLines shortLines;
    for (int32_t index : found) {
        if (index < 0 || size_t(index) >= doc.entities.size()) continue;
        const Entity& e = doc.entities[size_t(index)];
        double factor = viewFactor;
        if (annotative && e.group != 0)
            if (auto r = references.find(e.group); r != references.end())
                factor = std::max(scale / r->second, 0.05) * v.textFactor;
        ed.paperSpace.annotationFactor = factor;
        if (!doc.isVisible(e) || (hidesMemorial && e.layer == "MEMORIAL") || e.layer.rfind("VE-3D-", 0) == 0) continue;
        if (e.type == EntText) {
            // What the page makes of it, by the em the painters draw it at (paint/small_text.h).
            if (c.output) {
                const double em = textEmPx(ed, e);
                ed.paperSpace.plotFindings.noteText(tableHeights.count(e.group) ? e.group : 0, e.text,
                                                    em / kTextEmPerHeight / c.k, printedText(em, c.k));
            }
            if (e.height * factor * L < cull.text) continue;
        } else if (e.type == EntHatch) {
            if (!cull.hatches) continue;
        }
        if (e.type != EntPoint && e.type != EntInsert && e.type != EntText) {
            const Box b = entityExtents(e);
            if (b.valid() && std::max(b.xmax - b.xmin, b.ymax - b.ymin) * L < cull.size) continue;
        }
        if (ed.paperSpace.plottedIds) ed.paperSpace.plottedIds->push_back(e.id);
        double pen = std::max(doc.lineweightOf(e) / 100.0 * c.k * (v.mainRole ? 1.0 : 0.6), 0.5);
        if (e.type == EntLine && e.group != 0)
            if (const auto t = tableHeights.find(e.group); t != tableHeights.end()) {
                const TableRule rule = tableRule(pen, 2.2 * t->second * factor * L, thinnest);
                pen = rule.pen;
                if (!rule.readable && c.output) ed.paperSpace.plotFindings.noteCoveredByRules(e.group);
            }
        const bool property = hidesMemorial && e.id == c.sheet.perimeterId;
        Vec2 a, b;
        if (!c.output && pen < 3.0 && !property && shortLine(ed, e, a, b)) {
            shortLines.add(aciColor(doc.colorOf(e)), pen, a, b);
            continue;
        }
        shortLines.draw(c.ink);
        if (property && c.notes) outline.first = c.notes->noted().size();
        if (pen < 3.0) {
            drawEntity(ed, c.ink, e, aciColor(doc.colorOf(e)), pen);
        } else {
            const double f = PenScalePainter::factorFor(pen);
            PenScalePainter wide(c.ink, f);
            drawEntity(ed, wide, e, aciColor(doc.colorOf(e)), pen / f);
        }
        if (property && c.notes) outline.second = c.notes->noted().size();
    }
    shortLines.draw(c.ink);
    ed.paperSpace.annotationFactor = viewFactor;

    if (c.sheet.perimeterId != 0) drawPropertyPolygon(c, v, outline);
    if (v.mainRole && (c.sheet.frameTemplate == 1 || c.sheet.frameTemplate == 4)) {
        drawCoordinateGrid(c, v, window);
        clip.released();
    }
}

} // namespace kz
