// The detail of a drainage box at full size: plan and vertical section with walls, slabs, pipes,
// gravel bed, dimensions, levels, notes and its numbered title.
#include <algorithm>
#include <cmath>

#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_network.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr const char* kHatch = "ANSI31";
constexpr const char* kHatchLayer = "DRN-DETALHE-HACH";

std::vector<Vec2> moved(std::vector<Vec2> points, Vec2 by) {
    for (Vec2& p : points) p = p + by;
    return points;
}

} // namespace

// Turns a node's size and height into the measures both views are drawn with. Both are raised to
// 0.5 m so that a tiny box still gives a drawable shape, but the wall goes by the unraised height.
// For size 0.8 and height 1.5, w is 0.15, u is 0.4, a is 0.55 and P is 1.1.
DrnBoxDims drnBoxDims(const DrnNetwork& net, const DrnNode& n) {
    DrnBoxDims d;
    d.s = std::max(0.5, n.size);
    d.u = d.s / 2;
    d.H = std::max(0.5, n.height);
    d.w = n.height > 2 ? 0.20 : 0.15;
    d.a = d.u + d.w;
    d.P = d.s + 2 * d.w;
    // An index of -1 or past the end gives null, so a node without an outlet is handled here.
    const auto reach = [&](int32_t i) -> const DrnReach* {
        return i >= 0 && size_t(i) < net.reaches.size() ? &net.reaches[size_t(i)] : nullptr;
    };
    if (const DrnReach* out = reach(n.outReach)) d.out = drnSectionDepth(*out);
    double inletInvert = 0;
    // The deepest inlet alone sets in and e; among equals the first in the list wins. With no
    // inlet, in stays 0 and the drawing leaves the pipe out.
    for (int32_t i : n.inReaches)
        if (const DrnReach* r = reach(i); r && drnSectionDepth(*r) > d.in) {
            d.in = drnSectionDepth(*r);
            inletInvert = r->invertDown;
        }
    if (d.in > 0) {
        const double rise = inletInvert - n.bottom;
        // Holds the inlet between the floor and the underside of the 10 cm cover. With H 1.5 and
        // in 0.4 the limit is 1.0, so a rise of 1.2 is drawn at 1.0; an invert below the floor is
        // drawn at 0.
        d.e = rise < 0 ? 0 : std::min(rise, std::max(0.0, d.H - 0.10 - d.in));
    }
    return d;
}

void drawBoxDetail(Document& doc, const DrnNetwork& net, const DrnNode& n, Vec2 origin, int32_t number) {
    ensureDetailLayers(doc);
    // Taken before anything is drawn: the title and the extents further down count from this
    // index, so they cover this detail alone and not the rest of the drawing.
    const size_t first = doc.entities.size();
    const DrnBoxDims d = drnBoxDims(net, n);
    const double s = d.s, u = d.u, H = d.H, w = d.w, a = d.a, P = d.P;
    const DrnPen outline{&doc, "DRN-DETALHE", 256}, ground{&doc, "DRN-DETALHE-SOLO", 256};
    const DrnPen text{&doc, "DRN-DETALHE", 7}, pipe{&doc, "DRN-DETALHE-TUBO", 256};
    const DrnPen title{&doc, "DRN-DETALHE-TITULO", 256};
    const Vec2 O = origin;
    const auto hatch = [&](std::vector<std::vector<Vec2>> loops, Vec2 by, double scale) {
        for (auto& loop : loops) loop = moved(std::move(loop), by);
        addDetailHatch(doc, loops, kHatch, scale, kHatchLayer);
    };

    // Plan.
    if (n.kind == 2) {
        hatch({drnArcPoints({0, 0}, a, 48, 0, kTwoPi), drnArcPoints({0, 0}, u, 48, 0, kTwoPi)}, O, 0.33);
        // The 0.3 is the radius of the 0,60 m chimney named in the note below.
        for (double r : {u, a, 0.3}) outline.circle(O, r);
    } else {
        hatch({drnRect({-a, -a}, {a, a}), drnRect({-u, -u}, {u, u})}, O, 0.33);
        outline.polyline(moved(drnRect({-a, -a}, {a, a}), O), true);
        outline.polyline(moved(drnRect({-u, -u}, {u, u}), O), true);
        // Five bars split the inner side into six equal gaps: with s 0.6 they stand at -0.2, -0.1,
        // 0, 0.1 and 0.2 from the centre.
        if (n.kind == 3)
            for (int32_t i = 1; i <= 5; ++i) outline.line(O + Vec2{-u + i * s / 6, -u}, O + Vec2{-u + i * s / 6, u});
    }
    // The outlet goes out to the right and the deepest inlet comes in from the left, whatever
    // their real bearings, so that the plan matches the section beside it.
    if (d.out > 0) {
        pipe.line(O + Vec2{a, -d.out / 2}, O + Vec2{a + 0.8, -d.out / 2});
        pipe.line(O + Vec2{a, d.out / 2}, O + Vec2{a + 0.8, d.out / 2});
    }
    if (d.in > 0) {
        pipe.line(O + Vec2{-a - 0.8, -d.in / 2}, O + Vec2{-a, -d.in / 2});
        pipe.line(O + Vec2{-a - 0.8, d.in / 2}, O + Vec2{-a, d.in / 2});
    }
    if (n.kind == 2) {
        drnDimension(doc, O + Vec2{-u, 0}, O + Vec2{u, 0}, {0, 1}, 0.0001, "Ø" + fmtComma(100 * s, 0));
    } else {
        drnDimension(doc, O + Vec2{-u, a}, O + Vec2{u, a}, {0, 1}, 0.084, "");
        drnDimension(doc, O + Vec2{u, a}, O + Vec2{a, a}, {0, 1}, 0.084, "");
    }
    title.text(O + Vec2{0, -a - 0.132}, "PLANTA", 0.066, kDrnCentreBase, 0);
    title.line(O + Vec2{-0.156, -a - 0.15}, O + Vec2{0.156, -a - 0.15});

    // Section, from the outer face of the left wall at the inner floor.
    const Vec2 R = origin + Vec2{a + 1.6, 0.2 - a};
    // Section coordinates in metres: x from the outer left face, y from the inner floor. R is
    // lifted by 0.2 - a, so the underside of the gravel, at y -0.2, lines up with the lower edge
    // of the plan.
    const auto at = [&R](double x, double y) { return R + Vec2{x, y}; };
    hatch({drnRect({0, -0.1}, {P, 0})}, R, 0.33);
    const auto band = [&](double x0, double x1, double y0, double y1) {
        // Drops bands of 1 mm or less, including the zero or negative heights left where an
        // opening takes the whole wall.
        if (y1 - y0 > 0.001) hatch({drnRect({x0, y0}, {x1, y1})}, R, 0.33);
    };
    const double wallTop = H - 0.1;
    // The left wall is split around the inlet. With H 1.5, e 0.3 and in 0.4 the bands run from 0
    // to 0.3 and from 0.7 to 1.4.
    if (d.in > 0) {
        band(0, w, 0, std::min(d.e, wallTop));
        band(0, w, std::min(d.e + d.in, wallTop), wallTop);
    } else {
        band(0, w, 0, wallTop);
    }
    // The outlet leaves at floor level, so only the wall above it is hatched.
    band(P - w, P, d.out > 0 ? std::min(wallTop, d.out) : 0, wallTop);
    hatch({drnRect({0, H - 0.1}, {P, H})}, R, 0.198);
    outline.polyline({at(0, H), at(0, -0.1), at(P, -0.1), at(P, H)}, false);
    outline.polyline({at(w, H - 0.1), at(w, 0), at(P - w, 0), at(P - w, H - 0.1)}, false);
    outline.polyline({at(0, H - 0.1), at(P, H - 0.1), at(P, H), at(0, H)}, true);
    const std::vector<Vec2> bed = moved(drnRect({-0.05, -0.2}, {P + 0.05, -0.1}), R);
    drnGravelFill(doc, bed, {}, 0.012);
    ground.polyline(bed, true);
    ground.groundLine(at(-0.8, H), at(0, H));
    ground.groundLine(at(P, H), at(P + 0.8, H));
    if (d.out > 0) {
        // The pipe is cut off at the underside of the cover, while its label keeps the full depth
        // in centimetres: 0.4 reads 40.
        const double ho = std::min(H - 0.1, d.out);
        pipe.polyline({at(P + 0.7, 0), at(P - w, 0), at(P - w, ho), at(P + 0.7, ho)}, false);
        pipe.line(at(P + 0.7, -0.03), at(P + 0.7, ho + 0.03));
        drnDimension(doc, at(P + 0.7, 0), at(P + 0.7, ho), {1, 0}, 0.06, "Ø" + fmtComma(100 * d.out, 0));
    }
    if (d.in > 0) {
        pipe.polyline({at(-0.7, d.e), at(w, d.e), at(w, d.e + d.in), at(-0.7, d.e + d.in)}, false);
        pipe.line(at(-0.7, d.e - 0.03), at(-0.7, d.e + d.in + 0.03));
    }
    drnDimension(doc, at(0, -0.2), at(w, -0.2), {0, -1}, 0.084, "");
    drnDimension(doc, at(w, -0.2), at(P - w, -0.2), {0, -1}, 0.084, "");
    drnDimension(doc, at(P - w, -0.2), at(P, -0.2), {0, -1}, 0.084, "");
    // The label gives the node's own height in centimetres, since H may have been raised: a height
    // of 0.3 is drawn at 0.5 and still reads 30.
    drnDimension(doc, at(0, 0), at(0, H), {-1, 0}, 0.084, "h = " + fmtComma(100 * n.height, 0));
    drnDimension(doc, at(0, -0.1), at(0, 0), {-1, 0}, 0.084, "");
    text.text(at(P + 1.2, H), "CT " + fmtComma(n.top, 2), 0.048, kDrnLeftMiddle, 0);
    text.text(at(P + 1.2, 0), "CF " + fmtComma(n.bottom, 2), 0.048, kDrnLeftMiddle, 0);
    text.text(at(P + 1.2, H / 2), "h = " + fmtComma(n.height, 2) + " m", 0.048, kDrnLeftMiddle, 0);
    // Kinds other than 2 and 3 share the concrete cover here and the plain wall note below.
    const char* cover = n.kind == 2   ? "TAMPÃO DE FERRO FUNDIDO"
                        : n.kind == 3 ? "GRELHA DE FERRO / CONCRETO"
                                      : "TAMPA DE CONCRETO e = 10 cm";
    drnLeaderNote(doc, at(P / 2, H - 0.05), at(P + 0.4, H + 0.35), {cover}, true);
    drnLeaderNote(doc, at(w / 2, 0.6 * H), at(-0.45, 0.85 * H), {"PAREDE e = " + fmtComma(100 * w, 0) + " cm"}, false);
    drnLeaderNote(doc, at(0.7 * P, -0.15), at(P + 0.45, -0.4), {"LASTRO DE BRITA e = 10 cm"}, true);
    title.text(at(P / 2, -0.416), "CORTE", 0.066, kDrnCentreBase, 0);
    title.line(at(P / 2 - 0.144, -0.434), at(P / 2 + 0.144, -0.434));

    // Title and notes.
    const double y0 = drnDetailTitle(doc, first, number, accentuateEveryWord(upperAscii(drnNodeTypeName(n.kind))) + " - " + n.label,
                                     "DETALHE TÍPICO - ESCALA 1:25");
    // Read once the title is in place, so the notes are centred on everything drawn for this
    // detail, title included.
    const Box box = drnExtentsFrom(doc, first);
    const double cx = (box.xmin + box.xmax) / 2;
    const std::string note = n.kind == 2
        ? std::string("Poço de visita em anéis de concreto com chaminé D 0,60 m e tampão de ferro fundido")
        : n.kind == 3 ? std::string("Boca de lobo com grelha de ferro/concreto sobre a caixa")
                      : "Paredes de concreto/alvenaria e = " + fmtComma(100 * w, 0) +
                " cm, laje de fundo 10 cm, tampa de concreto 10 cm";
    text.text({cx, y0 - 0.108}, note, 0.042, kDrnCentreBase, 0);
    text.text({cx, y0 - 0.18},
              "Profundidade de cada caixa na tabela (DRENTABELA). Fundo 10 cm abaixo da geratriz inferior de saída.",
              0.042, kDrnCentreBase, 0);
}

} // namespace kz
