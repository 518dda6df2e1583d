// Section drawings of the structural members, in metres: sizes of members are centimetres and
// bar diameters millimetres.
#include "core/struct/struct_section.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/number_text.h"
#include "core/struct/struct_design.h"

namespace kz {

void addStructPolyline(Editor& editor, const std::vector<Vec2>& points, const std::string& layer, bool closed,
                       int32_t lineweight) {
    Entity e = makeEntity(EntPolyline, layer);
    for (Vec2 p : points) e.vertices.push_back({p.x, p.y, 0});
    e.closed = closed;
    if (lineweight != -1) e.lineweight = lineweight;
    editor.doc.addEntity(std::move(e));
}

void addStructBar(Editor& editor, Vec2 centre, double diameterMm) {
    Entity e = makeEntity(EntHatch, kStructSteelLayer);
    e.text = "SOLID";
    e.height = 1;
    // Millimetres of diameter to metres of radius in one step: a 16 mm bar gives 0.008.
    const double r = diameterMm / 2000;
    std::vector<Vec2> loop;
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees make the full turn; the first point is not repeated at the
        // end.
        const double a = i * std::numbers::pi / 8;
        loop.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    e.loops.push_back(std::move(loop));
    editor.doc.addEntity(std::move(e));
}

void addStructText(Editor& editor, Vec2 at, const std::string& text, double height) {
    // A design that found no steel (a member without dimensions) has no steel line: no empty text
    // is left lying under the others.
    if (text.empty()) return;
    Entity e = makeEntity(EntText, kStructTextLayer);
    e.vertices.push_back({at.x, at.y, 0});
    e.text = text;
    e.height = height;
    editor.doc.addEntity(std::move(e));
}

namespace {

// Corners run counterclockwise from (x0, y0) when x1 and y1 are the larger values. The last side
// is missing from the list, so callers pass closed = true.
std::vector<Vec2> rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

void beamColumnSection(Editor& ed, const StructMember& m, const StructDesign& d, double x0, double y0) {
    const double B = m.b / 100, H = m.h / 100, phi = d.barDia, phiT = d.stirrupDia;
    // Text height and spacing unit, 12% of the shorter side but at least 3 cm: a 20 x 50 section
    // gives 0.024 and so uses 0.03.
    const double S = std::max(0.12 * std::min(B, H), 0.03);
    addStructPolyline(ed, rectangle(x0, y0, x0 + B, y0 + H), kStructConcreteLayer, true, 50);
    // The member's cover runs to the bar axis, so half a bar and one stirrup diameter are taken
    // off to reach the outer face of the stirrup. Cover 4 cm with a 16 mm bar and a 5 mm stirrup
    // gives 4 - 0.8 - 0.5 = 2.7 cm; it is held at 2 cm or more.
    const double c = std::max((m.cover - phi / 20 - phiT / 10) / 100, 0.02);
    addStructPolyline(ed, rectangle(x0 + c, y0 + c, x0 + B - c, y0 + H - c), kStructSteelLayer, true, -1);
    // k is the inner face of the stirrup and r the bar radius, so bar centres lie k + r from the
    // concrete. In the same example 0.027 + 0.005 + 0.008 gives back the 4 cm of cover.
    const double k = phiT / 1000 + c, r = phi / 2000;
    const double xL = x0 + k + r, xR = x0 + B - k - r, yB = y0 + k + r, yT = y0 + H - k - r;
    const double w = xR - xL;
    if (structKind(m.kind) != 0) {
        const int32_t n = d.nBars;
        // The four corner bars are drawn whatever the count says; the faces take what remains
        // above four.
        for (Vec2 p : {Vec2{xL, yB}, Vec2{xR, yB}, Vec2{xL, yT}, Vec2{xR, yT}}) addStructBar(ed, p, phi);
        // Bars beyond the corners come in pairs on opposite faces, and the long faces take the odd
        // pair. Ten bars leave 3 pairs: 2 on the long faces and 1 on the short ones, 4 + 4 + 2 in
        // all.
        const int32_t mm = (std::max(n, 4) - 4) / 2, c1 = (mm + 1) / 2, c2 = mm - c1;
        // The long faces first: a square column counts its left and right faces as the long ones.
        const bool sidesLong = H >= B;
        // Puts `count` bars on each of two opposite faces, evenly between the corner bars: one
        // lands at the middle, two at 1/3 and 2/3. A count of 0 draws nothing.
        auto face = [&](bool leftRight, int32_t count) {
            for (int32_t j = 1; j <= count; ++j) {
                const double f = double(j) / (count + 1);
                if (leftRight) {
                    const double y = yB + (yT - yB) * f;
                    addStructBar(ed, {xL, y}, phi);
                    addStructBar(ed, {xR, y}, phi);
                } else {
                    const double x = xL + w * f;
                    addStructBar(ed, {x, yB}, phi);
                    addStructBar(ed, {x, yT}, phi);
                }
            }
        };
        face(sidesLong, c1);
        if (n >= 8) face(!sidesLong, c2);
    } else {
        // Clear gap between bars, both sideways and between layers: one bar diameter, at least 2
        // cm.
        const double s = std::max(phi / 1000, 0.02);
        // Bars that fit in one layer. With w = 0.12 m and 16 mm bars the pitch is 0.036, so
        // floor(3.33) + 1 = 4. The minimum of 2 also covers a section too narrow for the formula.
        const int32_t q = std::max(int32_t(std::floor(w / (phi / 1000 + s))) + 1, 2);
        int32_t left = std::max(d.nBars, 0);
        // Fills layers upwards from the bottom: six bars at four per layer give 4 and then 2, the
        // last two spread to the sides.
        for (int32_t layer = 0; left > 0; ++layer) {
            const int32_t count = std::min(q, left);
            const double y = yB + layer * (phi / 1000 + s);
            // A lone bar goes to the middle; the spacing below divides by count - 1, which would
            // be zero for it.
            if (count == 1) addStructBar(ed, {(xL + xR) / 2, y}, phi);
            else
                for (int32_t j = 0; j < count; ++j) addStructBar(ed, {xL + j * w / (count - 1), y}, phi);
            left -= count;
        }
        // At least two top bars are drawn even when the design has none, at 6.3 mm if it gives no
        // diameter. The minimum also keeps t - 1 from being zero.
        const int32_t t = std::max(d.nBars2, 2);
        const double top = d.barDia2 > 0 ? d.barDia2 : 6.3;
        for (int32_t j = 0; j < t; ++j) addStructBar(ed, {xL + j * w / (t - 1), yT}, top);
    }
    const double tx = x0 + B + 0.6 * S, ty = y0 + 0.6 * H;
    addStructText(ed, {x0, y0 + H + 0.6 * S}, m.name + "  " + formatComma(m.b, 0) + " x " + formatComma(m.h, 0),
                  1.2 * S);
    addStructText(ed, {tx, ty}, d.steelText, S);
    addStructText(ed, {tx, ty - 1.6 * S}, "Estribos " + d.stirrupText, S);
    std::string materials = "C";
    materials += formatComma(m.fck, 0) + "  CA-" + formatComma(m.fyk / 10, 0) + "  " + d.status;
    addStructText(ed, {tx, ty - 3.2 * S}, materials, 0.8 * S);
}

void footingPlan(Editor& ed, const StructMember& m, const StructDesign& d, double x0, double y0) {
    // The design gives the sides in centimetres, the drawing needs metres. A runs along x together
    // with the larger column side, the same pairing designFooting uses.
    const double A = d.resultA / 100, Bf = d.resultB / 100;
    const double cl = std::max(m.b, m.h) / 100, cs = std::min(m.b, m.h) / 100;
    addStructPolyline(ed, rectangle(x0, y0, x0 + A, y0 + Bf), kStructConcreteLayer, true, 50);
    const double cx = x0 + A / 2, cy = y0 + Bf / 2;
    addStructPolyline(ed, rectangle(cx - cl / 2, cy - cs / 2, cx + cl / 2, cy + cs / 2), kStructConcreteLayer, true,
                      35);
    for (int32_t k = 0; k < d.nBars; ++k) {
        // Bars parallel to A are spread over side B, 5 cm in from each edge. For B = 1.40 m and 8
        // bars the step is 1.30 / 7, about 0.186 m. The lower limit of 1 on the divisor lets a
        // single bar sit at the first position.
        const double y = y0 + 0.05 + k * (Bf - 0.1) / std::max(d.nBars - 1, 1);
        addStructPolyline(ed, {{x0 + 0.05, y}, {x0 + A - 0.05, y}}, kStructSteelLayer, false, -1);
    }
    for (int32_t k = 0; k < d.nBars2; ++k) {
        const double x = x0 + 0.05 + k * (A - 0.1) / std::max(d.nBars2 - 1, 1);
        addStructPolyline(ed, {{x, y0 + 0.05}, {x, y0 + Bf - 0.05}}, kStructSteelLayer, false, -1);
    }
    const double t = std::max(0.05 * Bf, 0.05);
    addStructText(ed, {x0, y0 + Bf + 0.6 * t},
                  m.name + "  " + formatComma(d.resultA, 0) + " x " + formatComma(d.resultB, 0) + " x h " +
                      formatComma(d.resultC, 0) + " cm",
                  1.2 * t);
    addStructText(ed, {x0, y0 - 1.8 * t}, d.steelText, t);
}

void slabPlan(Editor& ed, const StructMember& m, const StructDesign& d, double x0, double y0) {
    const double Lg = std::max(m.p4, m.p5), Ls = std::min(m.p4, m.p5);
    addStructPolyline(ed, rectangle(x0, y0, x0 + Lg, y0 + Ls), kStructConcreteLayer, true, 50);
    // One line per direction stands for the whole mesh; the real diameter and spacing are in the
    // steel text.
    addStructPolyline(ed, {{x0 + 0.35 * Lg, y0 + 0.1}, {x0 + 0.35 * Lg, y0 + Ls - 0.1}}, kStructSteelLayer, false, -1);
    addStructPolyline(ed, {{x0 + 0.1, y0 + 0.4 * Ls}, {x0 + Lg - 0.1, y0 + 0.4 * Ls}}, kStructSteelLayer, false, -1);
    const double f = std::max(0.035 * Ls, 0.08);
    addStructText(ed, {x0, y0 + Ls + 0.6 * f},
                  m.name + "  " + formatComma(Ls, 2) + " x " + formatComma(Lg, 2) + " m  h = " + formatComma(m.h, 0) +
                      " cm",
                  1.2 * f);
    // Starts just right of the vertical bar at 0.35 Lg and above the horizontal one at 0.4 Ls, so
    // it crosses neither.
    addStructText(ed, {x0 + 0.36 * Lg, y0 + 0.6 * Ls}, d.steelText, f);
}

void caissonElevation(Editor& ed, const StructMember& m, const StructDesign& d, double x0, double y0) {
    const double rs = d.resultA / 200, rb = d.resultB / 200, Hb = d.resultC / 100, D = m.p4;
    // The base is at least as wide as the shaft in a valid design, so shifting the axis by the
    // base radius puts the left edge at x0.
    const double xc = x0 + rb;
    // The 20 cm vertical foot exists only under a widened base. Without one the radii are equal
    // and Hb is 0, so the outline's lower points coincide and a plain shaft remains.
    const double y1 = rs < rb ? y0 + 0.2 : y0;
    // The top follows the depth, but stays at least 1.2 m above the base height so that a caisson
    // without a depth still shows some shaft: Hb = 0.6 gives 1.8 m.
    const double yt = y0 + std::max(Hb + 1.2, D);
    addStructPolyline(ed,
                      {{xc - rb, y0},
                       {xc + rb, y0},
                       {xc + rb, y1},
                       {xc + rs, y1 + Hb},
                       {xc + rs, yt},
                       {xc - rs, yt},
                       {xc - rs, y1 + Hb},
                       {xc - rb, y1}},
                      kStructConcreteLayer, true, 50);
    const double o = std::max(0.12 * rb, 0.08);
    addStructPolyline(ed, {{xc, y0 - o}, {xc, yt + o}}, kStructSteelLayer, false, -1);
    const double tx = xc + rb + o;
    addStructText(ed, {tx, yt - o}, m.name + "  fuste " + barDiameterText(d.resultA) + " cm", 1.2 * o);
    addStructText(ed, {tx, y0 + Hb / 2},
                  "base " + barDiameterText(d.resultB) + " cm, H = " + formatComma(d.resultC, 0) + " + 20 cm", o);
    // For a caisson the design's ratio field carries the concrete volume in cubic metres.
    addStructText(ed, {tx, yt - 3 * o}, "prof. " + formatComma(m.p4, 2) + " m   " + formatComma(d.ratio, 2) + " m3", o);
}

} // namespace

void drawStructSection(Editor& editor, const StructMember& member, Vec2 corner) {
    Document& doc = editor.doc;
    const int32_t kind = structKind(member.kind);
    const int32_t group = doc.addGroup(std::string(structKindName(kind)) + " " + member.name, true);
    // Designed afresh from the inputs, so the drawing matches the member as passed and not an
    // earlier report.
    const StructDesign design = designMember(member);
    {
        // The scope must be open while the section is drawn, since it is what puts the new
        // entities into the group; it closes before the change is announced.
        GroupScope scope(doc, group);
        doc.ensureLayer(kStructConcreteLayer, 7);
        doc.ensureLayer(kStructSteelLayer, 1);
        doc.ensureLayer(kStructTextLayer, 3);
        if (kind == 0 || kind == 1) beamColumnSection(editor, member, design, corner.x, corner.y);
        else if (kind == 2) footingPlan(editor, member, design, corner.x, corner.y);
        else if (kind == 3) slabPlan(editor, member, design, corner.x, corner.y);
        else caissonElevation(editor, member, design, corner.x, corner.y);
    }
    editor.markChanged();
}

} // namespace kz
