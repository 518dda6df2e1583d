// One whole sheet on any painter: the paper, the main plan, the frame and title block, the
// views with their frames, titles and north indications, the paper entities, and then, each off
// everything drawn before it, the coordinate table, the north arrow and the graphic scale. The
// screen, PDF pages, the plot preview and report figures all draw through here.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/coords/utm_grs80.h"
#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/group_ids.h"
#include "core/document/model/record_names.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/number_text.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/box_noting_painter.h"
#include "core/sheets/draw/sheet_draw.h"
#include "core/sheets/draw/sheet_ink.h"
#include "core/sheets/draw/title_blocks.h"
#include "core/sheets/draw/view_borrow.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/sheets/style/plot_style.h"
#include "core/survey/memorial/coordinate_table.h"

namespace kz {

namespace {

Box deviceBox(const SheetInk& ink, const Box& mm) {
    const Vec2 a = ink.at(mm.xmin, mm.ymin), b = ink.at(mm.xmax, mm.ymax);
    return {a.x, a.y, b.x, b.y};
}

const char* lockTag(const SheetView& v) {
    if (v.frameLocked && v.displayLocked) return "TRAVADA";
    if (v.frameLocked) return "RET. TRAVADO";
    if (v.displayLocked) return "EXIB. TRAVADA";
    return nullptr;
}

// Grid north turned with the view, and true north by the meridian convergence when the drawing
// has a UTM zone.
void northIndication(const SheetInk& ink, const Document& doc, const SheetView& v, double band) {
    const double r = v.rotation;
    const Vec2 P{v.x + v.width - 13, v.y + band + 15};
    const Vec2 d{-std::sin(r), -std::cos(r)}, across{std::cos(r), -std::sin(r)};
    const Vec2 tip = P + d * 7, tail = P - d * 4.2, notch = P - d * 1.75;
    const Vec2 right = tail + across * 2, left = tail - across * 2;
    ink.polygon({tip, right, notch}, kSheetInk);
    ink.polygon({tip, notch, left}, kSheetWhite);
    ink.pen(0.2, 0.5);
    ink.outline({tip, notch, left});
    const bool zoned = doc.utmZone > 0;
    const double g = zoned ? utmScaleConvergence(v.center.x, v.center.y, doc.utmZone, doc.utmSouth).convergence : 0;
    const double s = !zoned ? 0 : g >= 0 ? 3 : -3;
    const Vec2 nq = tip + d * 2.2 + Vec2{s, 1};
    ink.centred(nq.x, nq.y, "NQ", 2.4, true);
    if (!zoned) return;
    const Vec2 t{-std::sin(g + r), -std::cos(g + r)};
    const Vec2 end = P + t * 10.15;
    ink.pen(0.25, 0.5);
    ink.line(P.x, P.y, end.x, end.y);
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        const double a = i * kPi / 5, radius = i % 2 == 0 ? 1.3 : 0.5;
        star.push_back({end.x + radius * std::sin(a), end.y - radius * std::cos(a)});
    }
    ink.polygon(star, kSheetInk);
    const Vec2 nv = end + t * 0.5 + Vec2{g >= 0 ? -3.0 : 3.0, 0.8};
    ink.centred(nv.x, nv.y, "NV", 2.2, true);
    ink.centred(P.x, P.y + 10.5, "conv. " + formatComma(g * 180 / kPi, 3) + " graus", 1.8);
}

void drawViews(const SheetDrawContext& c, const SheetInk& ink, bool output) {
    const Sheet& s = c.sheet;
    const Document& doc = c.editor.doc;
    for (size_t i = 0; i < s.views.size(); ++i) {
        const SheetView& v = s.views[i];
        ink.fill(v.x, v.y, v.x + v.width, v.y + v.height, kSheetWhite);
        SheetViewParams p;
        p.device = deviceBox(ink, viewDrawingRect(v));
        p.center = v.center;
        p.scale = v.scale;
        p.mainRole = !s.mainPlan && v.kind == 0 && i == 0;
        p.kind = v.kind;
        p.annotative = v.annotative;
        p.textFactor = v.textScale;
        p.rotation = v.rotation;
        p.image = v.orthophoto;
        drawSheetView(c, p);
        ink.pen(0.3, 0.6);
        const bool titled = v.decorated && v.titleVisible;
        if (v.decorated && v.frameVisible) {
            ink.rect(v.x, v.y, v.x + v.width, v.y + v.height);
            if (titled) ink.line(v.x, v.y + 6, v.x + v.width, v.y + 6);
        } else if (!output) {
            ink.p.setPen(rgba(170, 175, 185), 1, true);
            ink.rect(v.x, v.y, v.x + v.width, v.y + v.height);
            ink.pen(0.3, 0.6);
        }
        if (const char* tag = output ? nullptr : lockTag(v)) {
            const double w = ink.width(tag, 2.2) + 2;
            const double right = v.x + v.width - 1, bottom = v.y + v.height;
            ink.fill(right - w, bottom - 3.6, right, bottom - 0.6, rgba(255, 230, 160));
            ink.text(right - w + 2, bottom - 1.3, tag, 2.2, false, rgba(120, 70, 0));
        }
        if (titled) ink.text(v.x + 2, v.y + 4.3, shownName(v.name) + "   ESC. 1:" + std::to_string(v.scale), 2.6, true);
        if (v.kind == 0 && std::fabs(v.rotation) > 1e-9) northIndication(ink, doc, v, titled ? 6 : 0);
        if (v.kind == 1) {
            const double X = v.x + v.width, Y = v.y;
            ink.polygon({{X - 6, Y + 9}, {X - 4, Y + 16}, {X - 6, Y + 14}}, kSheetInk);
            ink.pen(0.2, 0.5);
            ink.outline({{X - 6, Y + 9}, {X - 8, Y + 16}, {X - 6, Y + 14}});
        }
    }
}

// Paper entities: one drawing unit is one millimetre, the paper's bottom-left corner the origin,
// y up, never turned.
void drawPaperEntities(Editor& ed, ColorMapPainter& mapped, const Sheet& s, const SheetInk& ink) {
    if (s.paperEntities.empty()) return;
    ViewBorrow borrow(ed);
    ed.viewAnchored = true;
    ed.viewAnchor = ink.at(0, paperHeightMm(s));
    ed.viewCenter = {0, 0};
    ed.viewScale = ink.k;
    ed.planRotation = 0;
    ed.paperSpace.annotationFactor = 1;
    ed.anchoredViewBox = {-1e9, -1e9, 1e9, 1e9};
    for (const Entity& e : s.paperEntities) {
        if (!ed.doc.isVisible(e)) continue;
        const int32_t lw = ed.doc.lineweightOf(e);
        const double pen = std::max((lw < 1 ? 25 : lw) / 100.0 * ink.k, 0.5);
        const uint32_t color = aciColor(ed.doc.colorOf(e));
        if (pen < 3.0) {
            drawEntity(ed, mapped, e, color, pen);
        } else {
            const double f = PenScalePainter::factorFor(pen);
            PenScalePainter wide(mapped, f);
            drawEntity(ed, wide, e, color, pen / f);
        }
    }
}

// The paper boxes (mm) of what the sheet has drawn so far, from what its painter noted in device
// units: each note turned once, as it comes.
struct DrawnOnSheet {
    const std::vector<Box>& device;
    const SheetInk& ink;
    std::vector<Box> paper;

    const std::vector<Box>& sofar() {
        const double k = ink.k > 0 ? ink.k : 1;
        for (size_t i = paper.size(); i < device.size(); ++i) {
            const Box& b = device[i];
            paper.push_back({(b.xmin - ink.origin.x) / k, (b.ymin - ink.origin.y) / k, (b.xmax - ink.origin.x) / k,
                             (b.ymax - ink.origin.y) / k});
        }
        return paper;
    }
};

// What a sheet drawn for output placed over its drawing, no place being free (paper mm): the plot
// says it.
void notePlacedOver(Editor& ed, bool output, const std::string& what, const Box& box) {
    if (output) ed.paperSpace.plotFindings.placedOver.push_back({what, box});
}

// Where something the sheet places by itself on the main plan goes: `box` (paper mm) where it is
// when it covers nothing drawn, else the nearest free place a millimetre inside the plan; where
// none is free, the least covered, noted as `what` placed over the drawing.
Vec2 freeOnPlan(Editor& ed, bool output, DrawnOnSheet& drawn, const Box& plan, const Box& box, double gap, Vec2 prefer,
                const std::string& what) {
    FreePlaceSearch search;
    search.step = 1;
    search.gap = gap;
    search.within = {plan.xmin + 1, plan.ymin + 1, plan.xmax - 1, plan.ymax - 1};
    search.prefer = prefer;
    if (!search.within.valid()) return {0, 0};
    bool free = true;
    const Vec2 d = freePlaceShift(drawn.sofar(), box, search, &free);
    if (!free) notePlacedOver(ed, output, what, movedBox(box, d));
    return d;
}

double lowerBand(const Sheet& s) { return s.frameTemplate == 1 || s.frameTemplate == 4 ? 6 : 0; }

void northArrow(Editor& ed, bool output, const SheetInk& ink, const Sheet& s, const Box& view, DrawnOnSheet& drawn) {
    bool free = true;
    const Vec2 place = northArrowPlace(view, lowerBand(s), drawn.sofar(), &free);
    if (!free) notePlacedOver(ed, output, "indicação do norte", northArrowBox(place));
    const double bx = place.x, by = place.y;
    ink.polygon({{bx, by}, {bx + 4.5, by + 16}, {bx, by + 11.52}}, kSheetInk);
    const std::vector<Vec2> mirrored{{bx, by}, {bx - 4.5, by + 16}, {bx, by + 11.52}};
    ink.polygon(mirrored, kSheetWhite);
    ink.pen(0.25, 0.6);
    ink.outline(mirrored);
    ink.centred(bx, by - 1.5, "N", 5, true);
}

// The bar's left end where it is usually drawn, and the paper box the bar takes with its texts.
struct ScaleBar {
    double metres = 0, b = 0, x = 0, y = 0, titleWidth = 0;
    std::string length, title;
    Box box() const { return {x - 3, y - 3.5, x + std::max(b + 6, titleWidth), y + 7}; }
};

ScaleBar scaleBar(const SheetInk& ink, const Sheet& s, const Box& f, const std::string& scaleText) {
    ScaleBar bar;
    const double m = 1000.0 / std::max(s.scale, 1);
    bar.metres = niceLength(60 / m);
    bar.b = m * bar.metres;
    bar.x = f.xmin + 8;
    bar.y = f.ymax - 12 - lowerBand(s);
    bar.length = formatComma(bar.metres, bar.metres < 1 ? 2 : 0) + " m";
    bar.title = "ESCALA " + scaleText;
    bar.titleWidth = ink.width(bar.title, 2.4, true);
    return bar;
}

void graphicScale(const SheetInk& ink, const ScaleBar& bar) {
    const double b = bar.b, x = bar.x, y = bar.y;
    for (int i = 0; i < 4; ++i)
        ink.fill(x + i * b / 4, y, x + (i + 1) * b / 4, y + 2, i % 2 == 0 ? kSheetInk : kSheetWhite);
    ink.pen(0.2, 0.6);
    ink.rect(x, y, x + b, y + 2);
    ink.centred(x - 1, y - 1.5, "0", 2.2);
    ink.centred(x + b, y - 1.5, bar.length, 2.2);
    ink.text(x, y + 6, bar.title, 2.4, true);
}

} // namespace

void Editor::drawSheet(Painter& target, const Sheet& s, Vec2 origin, double k, bool output) {
    const double W = paperWidthMm(s), H = paperHeightMm(s);
    const Box f = frameRect(s);
    const Box plan = mainViewRect(s);
    const double R = plan.xmax;
    // A title the program made ("PLANTA DO IMOVEL - ...") is printed in correct Portuguese, as stored
    // otherwise.
    const TitleTexts texts{shownName(s.title.empty() ? s.name : s.title), "1:" + std::to_string(s.scale),
                           paperName(s.paperIndex) + (s.landscape ? " paisagem" : " retrato")};
    const int32_t mode = output ? std::max(paperSpace.plotStyleOverride, 1) : std::clamp(s.plotStyle + 1, 1, 7);
    // Everything the sheet draws is noted, so that what it then places by itself (the coordinate
    // table, the north arrow, the graphic scale) covers none of it.
    std::vector<Box> drawn;
    BoxNotingPainter painter(target, drawn, 2 * k);
    painter.pause(true);
    ColorMapPainter mapped(painter, mode, k, !output);
    const SheetInk ink{painter, origin, k};
    SheetDrawContext context{*this, k, painter, output, mapped, s};
    context.notes = &painter;
    context.origin = origin;
    const Held<bool> page(paperSpace.plotOutput, output);
    const bool figure = paperSpace.sheetAsFigure;

    if (!figure) {
        if (!output) painter.fillRect(origin.x + 6, origin.y + 8, W * k, H * k, rgba(0, 0, 0, 90));
        ink.fill(0, 0, W, H, kSheetWhite);
    }
    painter.pause(false);
    if (s.mainPlan) {
        SheetViewParams main;
        main.device = deviceBox(ink, plan);
        main.center = s.mainCenter;
        main.scale = s.scale;
        main.mainRole = true;
        main.annotative = s.mainAnnotative;
        drawSheetView(context, main);
    }
    bool frameDrawn = !figure;
    if (frameDrawn && s.frameTemplate == 7) {
        Box own;
        for (const Entity& e : s.paperEntities) own.add(entityExtents(e));
        if (own.valid() && own.xmax - own.xmin > 0.8 * W) frameDrawn = false;
    }
    if (frameDrawn) {
        ink.pen(0.5, 0.8);
        ink.rect(f.xmin, f.ymin, R, f.ymax);
    }
    ink.pen(0.25, 0.6);
    drawTitleBlock(ink, s, doc, f, R, texts);
    drawViews(context, ink, output);
    drawPaperEntities(*this, mapped, s, ink);
    // Placed last, each off everything drawn before it, the one placed before it included.
    DrawnOnSheet sofar{drawn, ink, {}};
    if (s.perimeterId != 0) {
        const double x = f.xmin + 4, y = f.ymin + 4 + lowerBand(s), room = f.ymax - f.ymin - 60;
        const Box usual = coordinateTableBox(*this, s, x, y, room);
        if (usual.valid()) {
            const Vec2 d = freeOnPlan(*this, output, sofar, plan, usual, 1, {0, 1}, "quadro de coordenadas");
            drawCoordinateTable(*this, painter, s, origin, k, x + d.x, y + d.y, room);
        }
    }
    if (s.northArrow && s.mainPlan) northArrow(*this, output, ink, s, plan, sofar);
    if (s.graphicScale && s.mainPlan) {
        ScaleBar bar = scaleBar(ink, s, f, texts.scale);
        const Vec2 d = freeOnPlan(*this, output, sofar, plan, bar.box(), 1, {0, -1}, "escala gráfica");
        bar.x += d.x;
        bar.y += d.y;
        graphicScale(ink, bar);
    }
}

} // namespace kz
