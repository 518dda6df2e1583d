/*
 * Turns the platform's plan, section and stake-out graphics into entities and appends them to the
 * pen's document. Small makers build one line, text, polyline or fill, and the symbols and labels
 * are assembled from them with lengths that are multiples of the text height or of a size the
 * caller gives, so a symbol scales as a whole. The pen only refers to the document, which must
 * outlive it. Section grade labels pass through a label room before they are added, while
 * stake-out points also extend a text stream and a counter that the caller carries from one call
 * to the next.
 */
#include "core/design/platform/platform_draw.h"

#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_section.h"
#include "core/document/model/document.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

// The drawing's own scale is divided out, so dashes keep their size relative to the text whatever
// that scale is. With h = 2 and a drawing scale of 10, DASHED gets 2 x 1.6 / 10 = 0.32 and another
// linetype 0.1. The floor of 1e-9 avoids a division by zero.
double platformLinetypeScale(const PlatformPen& pen, const std::string& linetype) {
    return pen.h * (linetype == "DASHED" ? 1.6 : 0.5) / std::max(pen.doc.linetypeScale, 1e-9);
}

namespace {

Entity made(int32_t type, const std::string& layer) {
    Entity e = makeEntity(type, layer);
    e.color = 256;
    return e;
}

} // namespace

void addPlatformLine(PlatformPen& pen, const std::string& layer, Vec2 a, Vec2 b, const std::string& linetype,
                     int32_t lineweight) {
    Entity e = made(EntLine, layer);
    e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    e.lineweight = lineweight;
    // An empty name leaves the linetype and its scale as makeEntity set them.
    if (!linetype.empty()) {
        e.linetype = linetype;
        e.linetypeScale = platformLinetypeScale(pen, linetype);
    }
    pen.doc.addEntity(std::move(e));
}

Entity platformText(const std::string& layer, Vec2 at, const std::string& text, double height, double rotation,
                    int32_t justification) {
    Entity e = made(EntText, layer);
    e.vertices = {{at.x, at.y, 0}};
    e.text = text;
    e.height = height;
    e.rotation = rotation;
    // A text entity carries its justification code in the style field.
    e.style = justification;
    return e;
}

void addPlatformText(PlatformPen& pen, const std::string& layer, Vec2 at, const std::string& text, double height,
                     double rotation, int32_t justification) {
    pen.doc.addEntity(platformText(layer, at, text, height, rotation, justification));
}

void addPlatformPolyline(PlatformPen& pen, const std::string& layer, const std::vector<Vec2>& points, bool closed) {
    // A single point draws nothing, so callers may pass a short run without testing it first.
    if (points.size() < 2) return;
    Entity e = made(EntPolyline, layer);
    for (Vec2 p : points) e.vertices.push_back({p.x, p.y, 0});
    e.closed = closed;
    pen.doc.addEntity(std::move(e));
}

void addPlatformPolyline3d(PlatformPen& pen, const std::string& layer, const std::vector<Vec3>& points, bool closed) {
    if (points.size() < 2) return;
    Entity e = made(EntPolyline, layer);
    e.vertices = points;
    e.closed = closed;
    pen.doc.addEntity(std::move(e));
}

void addSolidFill(PlatformPen& pen, const std::string& layer, const std::vector<Vec2>& loop, double transparency) {
    Entity e = made(EntHatch, layer);
    // A hatch keeps its pattern name in text and its transparency in radius; the loop is stored as
    // given, with no check of its point count.
    e.text = "SOLID";
    e.radius = transparency;
    e.loops = {loop};
    pen.doc.addEntity(std::move(e));
}

void addPlatformSlopeTick(PlatformPen& pen, Vec3 top, Vec3 toe, double f) {
    Entity e = made(EntLine, "VE-TALUDE");
    e.vertices = {top, {top.x + f * (toe.x - top.x), top.y + f * (toe.y - top.y), top.z + f * (toe.z - top.z)}};
    pen.doc.addEntity(std::move(e));
}

void flushDashedRun(PlatformPen& pen, std::vector<Vec2>& pending) {
    if (pending.size() >= 2) {
        Entity e = made(EntPolyline, "VE-PROJ");
        for (Vec2 p : pending) e.vertices.push_back({p.x, p.y, 0});
        e.linetype = "DASHED";
        // Half the factor platformLinetypeScale gives DASHED, so these dashes come out shorter.
        e.linetypeScale = 0.8 * pen.h / std::max(pen.doc.linetypeScale, 1e-9);
        pen.doc.addEntity(std::move(e));
    }
    // A lone point is dropped too; left in place, it would be joined to the first point of the
    // next run.
    pending.clear();
}

void addSectionMarker(PlatformPen& pen, Vec2 c, const std::string& label, bool square, double a) {
    if (square)
        addPlatformPolyline(pen, "VE-CORTES",
                            {{c.x - a, c.y - a}, {c.x + a, c.y - a}, {c.x + a, c.y + a}, {c.x - a, c.y + a}}, true);
    else {
        Entity e = made(EntCircle, "VE-CORTES");
        e.vertices = {{c.x, c.y, 0}};
        e.radius = a;
        pen.doc.addEntity(std::move(e));
    }
    addPlatformText(pen, "VE-CORTES", c, label, 0.8 * a, 0, 21);
}

// Distances along e count from p and assume g and e are unit vectors. The tip t lies at 3 h, the
// line ends at 2.1 h and the arrowhead's base lies at 1.9 h, so line and head overlap without a
// gap. The marker's centre is at 4.4 h with size 1.05 h, so it starts at 3.35 h, clear of the tip.
void addSectionCutSymbol(PlatformPen& pen, Vec2 p, Vec2 g, Vec2 e, const std::string& label, bool square) {
    const double h = pen.h;
    addPlatformLine(pen, "VE-CORTES", p, {p.x + 2.5 * h * g.x, p.y + 2.5 * h * g.y}, "", 70);
    const Vec2 t{p.x + 3 * h * e.x, p.y + 3 * h * e.y};
    addPlatformLine(pen, "VE-CORTES", p, {t.x - 0.9 * h * e.x, t.y - 0.9 * h * e.y});
    const Vec2 b{t.x - 1.1 * h * e.x, t.y - 1.1 * h * e.y}, w{-0.45 * h * e.y, 0.45 * h * e.x};
    addSolidFill(pen, "VE-CORTES", {t, {b.x + w.x, b.y + w.y}, {b.x - w.x, b.y - w.y}}, 0);
    addSectionMarker(pen, {t.x + 1.4 * h * e.x, t.y + 1.4 * h * e.y}, label, square, 1.05 * h);
}

void addLabelledArrow(PlatformPen& pen, Vec2 s, Vec2 t, const std::string& label) {
    const double h = pen.h;
    // Coincident ends have no direction; the x axis stands in, so the unit vector is not taken
    // from a zero length.
    const Vec2 u = std::hypot(t.x - s.x, t.y - s.y) < 1e-9 ? Vec2{1, 0} : unitVector(t.x - s.x, t.y - s.y);
    addPlatformLine(pen, "VE-TEXTO", s, {t.x - 0.8 * h * u.x, t.y - 0.8 * h * u.y});
    const Vec2 n{-u.y, u.x}, base{t.x - 0.9 * h * u.x, t.y - 0.9 * h * u.y};
    addSolidFill(
        pen, "VE-TEXTO",
        {t, {base.x + 0.32 * h * n.x, base.y + 0.32 * h * n.y}, {base.x - 0.32 * h * n.x, base.y - 0.32 * h * n.y}}, 0);
    // The text angle is brought within a quarter turn of horizontal: an arrow at 135 degrees gets
    // its label at -45. Only the label turns; the arrowhead keeps the direction u.
    double v = std::atan2(u.y, u.x);
    if (v > kPi / 2) v -= kPi;
    else if (v < -kPi / 2) v += kPi;
    // The shift uses the corrected angle v, not u, so the label sits on the upper side of its own
    // baseline for arrows pointing either way.
    const Vec2 m{(s.x + t.x) / 2 - 0.35 * h * std::sin(v), (s.y + t.y) / 2 + 0.35 * h * std::cos(v)};
    addPlatformText(pen, "VE-TEXTO", m, label, 0.75 * h, v, 1);
}

// With X = 100, Y = 50, zb = 10 and e = 2, offset 4 at elevation 12.5 lands on (96, 55): only
// heights above the base are exaggerated.
Vec2 sectionSheetPoint(const SectionCell& cell, double o, double z) {
    return {cell.X - o, cell.Y + (z - cell.zb) * cell.e};
}

Entity placedLabel(SheetLabelRoom& room, const std::vector<Entity>& candidates) {
    if (candidates.empty()) return {};
    return candidates[room.placeOrOver(candidates)];
}

void addSectionGradeLabel(PlatformPen& pen, const PlatformSection& s, const SectionCell& cell, double a, double b,
                          SheetLabelRoom& room) {
    const double h = pen.h;
    if (a - b < 2 * h) return;
    const double za = s.platformZ(a), zb = s.platformZ(b);
    const Vec2 A = sectionSheetPoint(cell, a, za), B = sectionSheetPoint(cell, b, zb);
    // Since a > b, A lies left of B on the sheet, so the angle stays within a quarter turn and the
    // text reads left to right. It follows the line as drawn, exaggeration included.
    const double theta = std::atan2(B.y - A.y, B.x - A.x);
    // The grade comes from true elevations, not sheet ones, and is positive when the platform
    // rises from a towards b: from 100.0 at offset 5 to 100.1 at offset 0 it is 0.1 / 5 x 100 =
    // +2%.
    const double g = (zb - za) / (a - b) * 100;
    std::string text = g >= 0 ? "+" : "";
    text += formatComma(g, 2);
    text += '%';
    const Vec2 m{(A.x + B.x) / 2, (A.y + B.y) / 2};
    // Over the line, else under it, else further from it on either side: off the cell's labels.
    std::vector<Entity> places;
    // G is the baseline's distance from the line, positive above it. The text is 0.75 h high, so
    // -1.2 h leaves the same 0.45 h gap below as the first place leaves above; the later places
    // step out by another 1.2 h on each side.
    for (double G : {0.45 * h, -1.2 * h, 1.65 * h, -2.4 * h, 2.85 * h})
        places.push_back(
            platformText("VE-TEXTO", {m.x - G * std::sin(theta), m.y + G * std::cos(theta)}, text, 0.75 * h, theta, 1));
    pen.doc.addEntity(placedLabel(room, places));
}

void addStakeoutPoint(PlatformPen& pen, Vec2 p, double z, const std::string& description, int32_t& n,
                      std::string& stream) {
    const double h = pen.h;
    // Advanced before use, so a caller starting at 0 gets point 1, and the label and the stream
    // line share that number.
    ++n;
    Entity point = made(EntPoint, "VE-LOCACAO");
    point.vertices = {{p.x, p.y, z}};
    pen.doc.addEntity(std::move(point));
    Entity label = made(EntText, "VE-LOCACAO");
    label.vertices = {{p.x + 0.25 * h, p.y + 0.15 * h, z}};
    label.text = std::to_string(n);
    label.text += "  ";
    label.text += formatComma(z, 3);
    label.height = 0.45 * h;
    pen.doc.addEntity(std::move(label));
    // North (y) is written before east (x), and every field, the elevation included, is followed
    // by a semicolon before the description closes the line.
    for (const std::string& field : {std::to_string(n), formatFixed(p.y, 4), formatFixed(p.x, 4), formatFixed(z, 3)}) {
        stream += field;
        stream += ';';
    }
    stream += description;
    stream += '\n';
}

} // namespace kz
