// The typical cross-section of a reach at full size: channel, pipe or gutter with its lining or
// bedding, the ground, the design water level, dimensions, notes, title and hydraulic results.
#include <algorithm>
#include <cmath>

#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_labels.h"
#include "core/design/drainage/drn_network.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// Rounds metres to whole centimetres, so that a wall thickness is drawn at the same value its note
// prints: 0.062 becomes 0.06.
double toCentimetre(double v) { return std::round(100 * v) / 100; }

// The drawing helpers work in local coordinates in metres around O, and the methods here add O
// before anything reaches the document. Calls made directly on a pen need k.at, k.pts, k.shift or
// an explicit k.O, or the part would land near the drawing's origin.
struct Sketch {
    Document& doc;
    Vec2 O;
    DrnPen outline, water, ground, text, pipe;

    Sketch(Document& d, Vec2 origin)
        : doc(d), O(origin), outline{&d, "DRN-DETALHE", 256}, water{&d, "DRN-DETALHE-NA", 256},
          ground{&d, "DRN-DETALHE-SOLO", 256}, text{&d, "DRN-DETALHE", 7}, pipe{&d, "DRN-DETALHE-TUBO", 256} {}

    Vec2 at(double x, double y) const { return O + Vec2{x, y}; }
    std::vector<Vec2> pts(std::initializer_list<Vec2> local) const {
        std::vector<Vec2> out;
        for (Vec2 p : local) out.push_back(O + p);
        return out;
    }
    std::vector<Vec2> shift(std::vector<Vec2> local) const {
        for (Vec2& p : local) p = O + p;
        return local;
    }
    // The loops form one hatch. They can be an outline with the opening inside it, as for the
    // gallery wall, or separate shapes side by side, as for the curb and the gutter.
    void hatch(const std::vector<std::vector<Vec2>>& localLoops, const std::string& pattern, double scale,
               const std::string& layer = "DRN-DETALHE-HACH") const {
        std::vector<std::vector<Vec2>> loops;
        for (const auto& l : localLoops) loops.push_back(shift(l));
        addDetailHatch(doc, loops, pattern, scale, layer);
    }
    // The two points are moved by O, but d is a direction and off a distance, so they pass
    // unchanged.
    void dim(Vec2 a, Vec2 b, Vec2 d, double off, const std::string& t = {}) const {
        drnDimension(doc, O + a, O + b, d, off, t);
    }
    void leader(Vec2 target, Vec2 elbow, const std::vector<std::string>& lines, bool right) const {
        drnLeaderNote(doc, O + target, O + elbow, lines, right);
    }
    void gravel(const std::vector<Vec2>& local, const std::vector<Vec3>& clear, double size) const {
        std::vector<Vec3> moved = clear;
        // x and y are the centre of a circle to leave clear and are moved; z is its radius and is
        // not.
        for (Vec3& c : moved) c = {c.x + O.x, c.y + O.y, c.z};
        drnGravelFill(doc, shift(local), moved, size);
    }
};

// What a section function hands back for drawTypicalSection to write under the drawing, once the
// extents are known.
struct Drawn {
    std::string title;
    std::vector<std::string> notes;
};

// Draws the triangular or trapezoidal ditch with the centre of its bottom at the local origin. a
// is half the bottom width and f half the top width: b = 0.6, z = 1.5 and S = 0.4 give a = 0.3 and
// f = 0.9, a top of 1.8.
Drawn ditch(const Sketch& k, const DrnReach& r, const DrnLining& lining, double S, double y) {
    const double a = r.t == 1 ? 0 : r.b / 2, f = r.z * S + a;
    // Linings 0 and 5 are drawn as a 7 cm layer with a lower outline; the others appear as a 6 cm
    // hatched strip without one.
    const bool lined = r.rv == 0 || r.rv == 5;
    const double M = lined ? 0.07 : 0;
    // With no bottom width the two bottom corners coincide, so a single vertex is used instead of
    // a doubled one.
    const std::vector<Vec2> line = a == 0 ? std::vector<Vec2>{{-f, S}, {0, 0}, {f, S}}
                                          : std::vector<Vec2>{{-f, S}, {-a, 0}, {a, 0}, {f, S}};
    const auto down = [&line](double by) {
        std::vector<Vec2> out = line;
        for (Vec2& p : out) p.y -= by;
        return out;
    };
    k.outline.polyline(k.shift(line), false);
    const std::vector<Vec2> under = down(lined ? M : 0.06);
    std::vector<Vec2> band = line;
    // The lower line is added backwards, so the band closes as a ring without crossing itself.
    band.insert(band.end(), under.rbegin(), under.rend());
    if (lined) {
        k.outline.polyline(k.shift(under), false);
        k.hatch({band}, "ANSI31", 0.33);
    } else {
        k.hatch({band}, r.rv == 3 ? "GRASS" : "EARTH", 0.15, "DRN-DETALHE-SOLO");
    }
    k.ground.groundLine(k.at(-f - 0.6, S), k.at(-f, S));
    k.ground.groundLine(k.at(f, S), k.at(f + 0.6, S));
    // At depth y the half width of the water is z * y + a: for y = 0.2 in the ditch above, 1.5 *
    // 0.2 + 0.3 = 0.6. waterLevel takes drawing coordinates, hence the added O.
    if (y > 0) k.water.waterLevel(k.O.x - (r.z * y + a), k.O.x + r.z * y + a, k.O.y + y);
    if (r.b > 0 && r.t == 0) k.dim({-a, 0}, {a, 0}, {0, -1}, 0.096 + M);
    k.dim({-f, S}, {f, S}, {0, 1}, 0.084);
    k.dim({f, 0}, {f, S}, {1, 0}, 0.084);
    drnSlopeMark(k.doc, k.at(-f + 0.3 * r.z * S, 0.7 * S - M), r.z);
    const std::string name = accentuateEveryWord(upperAscii(std::string(lining.name)));
    // The middle of the left bank, lowered into the thickness of the lining so that the leader
    // points at the material.
    const Vec2 mid = (line[0] + line[1]) / 2 - Vec2{0, M / 2 + 0.01};
    if (lined) k.leader(mid, {-f - 0.35, -0.25}, {"REVESTIMENTO EM " + name, "e = 7 cm"}, false);
    else k.leader(mid, {-f - 0.35, -0.25}, {"REVESTIMENTO: " + name}, false);
    k.leader({f + 0.3, S - 0.02}, {f + 0.45, S + 0.35}, {"TERRENO NATURAL"}, true);
    return {r.t == 1 ? "VALETA TRIANGULAR" : "VALETA TRAPEZOIDAL",
            {"Revestimento: " + accentuateEveryWord(std::string(lining.name)) + (lined ? ", espessura 7 cm" : "")}};
}

// Draws the half pipe with the inside bottom at local height 0 and its rim at m. The wall e is
// estimated from the diameter and is at least 5 cm: D = 0.4 gives 0.062, rounded to 0.06, so m =
// 0.2 and the outer radius g = 0.26.
Drawn halfPipe(const Sketch& k, const DrnReach& r, double y) {
    const double m = r.D / 2, e = toCentimetre(std::max(0.05, 0.08 * r.D + 0.03)), g = m + e;
    const Vec2 C{0, m};
    std::vector<Vec2> ring = drnArcPoints(C, g, 32, kPi, kTwoPi);
    const std::vector<Vec2> inner = drnArcPoints(C, m, 32, kPi, kTwoPi);
    // The outer arc runs from left to right and the inner one is added in reverse, which closes
    // the wall as a single ring.
    ring.insert(ring.end(), inner.rbegin(), inner.rend());
    k.hatch({ring}, "ANSI31", 0.33);
    k.outline.lowerHalfArc(k.at(0, m), m);
    k.outline.lowerHalfArc(k.at(0, m), g);
    k.outline.line(k.at(-m, m), k.at(-g, m));
    k.outline.line(k.at(m, m), k.at(g, m));
    std::vector<Vec2> bed{{g + 0.1, m}};
    // The bed follows the outside of the pipe from right to left and then returns through its
    // lower corners, 10 cm under the pipe and 10 cm beyond each side.
    for (Vec2 p : drnArcPoints(C, g, 32, kTwoPi, kPi)) bed.push_back(p);
    bed.insert(bed.end(), {{-g - 0.1, m}, {-g - 0.1, -e - 0.1}, {g + 0.1, -e - 0.1}});
    k.gravel(bed, {{C.x, C.y, g}}, 0.012);
    k.ground.polyline(k.shift(bed), true);
    k.ground.groundLine(k.at(-g - 0.7, m), k.at(-g - 0.1, m));
    k.ground.groundLine(k.at(g + 0.1, m), k.at(g + 0.7, m));
    // Square of half the water width, from the circle's chord: with m = 0.2 and y = 0.1 it is 0.04
    // - 0.01 = 0.03, a half width of about 0.17. A depth above the diameter makes it negative, and
    // the test below then skips the water line instead of taking the root.
    const double c2 = m * m - (m - y) * (m - y);
    if (y > 0 && c2 > 0) k.water.waterLevel(k.O.x - std::sqrt(c2), k.O.x + std::sqrt(c2), k.O.y + y);
    k.dim({-m, m}, {m, m}, {0, 1}, 0.084, "Ø" + fmtComma(100 * r.D, 0));
    k.dim({m, m}, {g, m}, {0, 1}, 0.084);
    k.dim({-g - 0.1, -e - 0.1}, {-g - 0.1, -e}, {-1, 0}, 0.072);
    k.leader({m + e / 2, -0.15 * m}, {g + 0.35, -e - 0.3}, {"MEIA-CANA DE CONCRETO Ø" + fmtComma(100 * r.D, 0)}, true);
    k.leader({-g - 0.05, -e - 0.05}, {-g - 0.45, -e - 0.35}, {"BERÇO DE BRITA"}, false);
    return {"MEIA-CANA",
            {"Meia-cana de concreto pré-moldada, e ~" + fmtComma(100 * e, 0) + " cm, assentada sobre berço de brita",
             "Juntas tomadas com argamassa 1:3"}};
}

// Shared by the open channel (3), the channel with a lid (4) and the buried gallery (5), with the
// middle of the inside bottom at the local origin. S is the inside height and U the cover of soil,
// which matters for the gallery alone.
Drawn rectangular(const Sketch& k, const DrnReach& r, double S, double y, double U) {
    const double u = r.b / 2;
    const bool gallery = r.t == 5;
    // The gallery wall is 8% of the width, rounded up to a multiple of 5 cm and at least 15 cm: b
    // = 2 gives 0.16, drawn as 0.20. The small 1e-9 stops rounding noise from pushing an exact
    // multiple up a step. The other two types have 10 cm walls.
    const double L = gallery ? std::max(0.15, 0.05 * std::ceil(0.08 * r.b / 0.05 - 1e-9)) : 0.10;
    // Raises the outer outline to the top of the roof slab; the open types have none and stop at
    // S.
    const double o = gallery ? L : 0;
    if (gallery) {
        k.hatch({drnRect({-u - L, -L}, {u + L, S + L}), drnRect({-u, 0}, {u, S})}, "CONCRETO", 0.072);
    } else {
        k.hatch({{{-u - L, S}, {-u - L, -L}, {u + L, -L}, {u + L, S}, {u, S}, {u, 0}, {-u, 0}, {-u, S}}}, "ANSI31", 0.33);
    }
    k.outline.polyline(k.pts({{-u, S}, {-u, 0}, {u, 0}, {u, S}}), false);
    // Both outlines are left open at the top; the gallery closes them with the two roof lines
    // further down.
    k.outline.polyline(k.pts({{-u - L, S + o}, {-u - L, -L}, {u + L, -L}, {u + L, S + o}}), false);
    const std::vector<Vec2> bed = drnRect({-u - L - 0.05, -L - 0.1}, {u + L + 0.05, -L});
    k.gravel(bed, {}, 0.012);
    k.ground.polyline(k.shift(bed), true);
    if (gallery) {
        k.outline.line(k.at(-u, S), k.at(u, S));
        k.outline.line(k.at(-u - L, S + L), k.at(u + L, S + L));
        // G is the ground level, the cover U above the roof slab, and w is half the trench width,
        // 40 cm beyond the wall. The backfill hatch takes the trench with the gallery's outer
        // rectangle as its second loop.
        const double G = S + L + U, w = u + L + 0.4;
        k.hatch({drnRect({-w, -L}, {w, G}), drnRect({-u - L, -L}, {u + L, S + L})}, "ANSI31", 0.462);
        k.ground.polyline(k.pts({{-w, G}, {-w, -L - 0.1}, {w, -L - 0.1}, {w, G}}), false);
        k.ground.groundLine(k.at(-w - 0.6, G), k.at(-w, G));
        k.ground.groundLine(k.at(w, G), k.at(w + 0.6, G));
        k.dim({w, S + L}, {w, G}, {1, 0}, 0.084, "VAR. (mín. " + fmtComma(100 * U, 0) + ")");
        k.leader({0, S + L + U / 2}, {w + 0.4, G + 0.1}, {"REATERRO COMPACTADO", "GRAU 95% PN"}, true);
    }
    if (r.t == 4) {
        const std::vector<Vec2> lid = drnRect({-u - L, S}, {u + L, S + 0.08});
        k.hatch({lid}, "ANSI31", 0.198);
        k.outline.polyline(k.shift(lid), true);
        k.leader({r.b / 4, S + 0.04}, {u + L + 0.35, S + 0.45}, {"TAMPA DE CONCRETO OU GRELHA", "REMOVÍVEL e = 8 cm"},
                 true);
    }
    if (!gallery) {
        // The ground meets the top of the lid when there is one, 8 cm above the channel's edge,
        // and the edge itself otherwise.
        const double G = r.t == 4 ? S + 0.08 : S;
        k.ground.groundLine(k.at(-u - L - 0.6, G), k.at(-u - L, G));
        k.ground.groundLine(k.at(u + L, G), k.at(u + L + 0.6, G));
    }
    if (y > 0) k.water.waterLevel(k.O.x - u, k.O.x + u, k.O.y + y);
    k.dim({-u, -L - 0.1}, {u, -L - 0.1}, {0, -1}, 0.084);
    k.dim({-u - L, -L - 0.1}, {-u, -L - 0.1}, {0, -1}, 0.084);
    k.dim({u, -L - 0.1}, {u + L, -L - 0.1}, {0, -1}, 0.084);
    k.dim({-u - L, 0}, {-u - L, S}, {-1, 0}, 0.084);
    k.dim({-u - L, -L}, {-u - L, 0}, {-1, 0}, 0.084);
    const std::string thick = fmtComma(100 * L, 0);
    k.leader({-u - L / 2, 0.35 * S}, {-u - L - 0.55, 0.75 * S},
             {gallery ? "CONCRETO ARMADO" : "CONCRETO", "e = " + thick + " cm"}, false);
    k.leader({r.b / 4, -L - 0.05}, {u + L + 0.35, -L - 0.35}, {"LASTRO DE BRITA e = 10 cm"}, true);
    if (gallery)
        return {"GALERIA CELULAR",
                {"Galeria celular de concreto armado (aduela pré-moldada), paredes e lajes ~" + thick + " cm"}};
    if (r.t == 4)
        return {"CANALETA COM TAMPA", {"Canaleta de concreto, paredes 10 cm; tampa de concreto ou grelha removível"}};
    return {"CANALETA RETANGULAR", {"Canaleta de concreto, paredes 10 cm"}};
}

Drawn pipeSection(const Sketch& k, const DrnReach& r, const DrnLining& lining, double y, double U) {
    const double rr = r.D / 2, J = toCentimetre(std::max(0.05, 0.1 * r.D + 0.02)), w = rr + J;
    const double W = std::max(0.3, w + 0.2), G = r.D + J + U;
    const Vec2 C{0, rr};
    // The bed is 15 cm thick and ends at -J, the underside of the pipe wall, so the pipe rests on
    // it.
    k.gravel(drnRect({-W, -0.15 - J}, {W, -J}), {}, 0.0132);
    k.ground.polyline(k.pts({{-W, G}, {-W, -0.15 - J}, {W, -0.15 - J}, {W, G}}), false);
    k.ground.line(k.at(-W, -J), k.at(W, -J));
    // The pipe's outer circle is the second loop of the backfill hatch, which runs from the top of
    // the bed to the ground.
    k.hatch({drnRect({-W, -J}, {W, G}), drnArcPoints(C, w, 48, 0, kTwoPi)}, "ANSI31", 0.33);
    k.pipe.circle(k.at(0, rr), rr);
    k.pipe.circle(k.at(0, rr), w);
    k.ground.groundLine(k.at(-W - 0.6, G), k.at(-W, G));
    k.ground.groundLine(k.at(W, G), k.at(W + 0.6, G));
    const double c2 = rr * rr - (rr - y) * (rr - y);
    if (y > 0 && c2 > 0) k.water.waterLevel(k.O.x - std::sqrt(c2), k.O.x + std::sqrt(c2), k.O.y + y);
    const double yb = -0.15 - J;
    k.dim({-W, yb}, {-w, yb}, {0, -1}, 0.096);
    // The text adds both walls in centimetres to the nominal diameter: J = 0.06 prints "Ø + 12".
    k.dim({-w, yb}, {w, yb}, {0, -1}, 0.096, "Ø + " + fmtComma(200 * J, 0));
    k.dim({w, yb}, {W, yb}, {0, -1}, 0.096);
    // The full trench width goes on a second line, farther out than the three partial widths at
    // 0.096.
    k.dim({-W, yb}, {W, yb}, {0, -1}, 0.204);
    k.dim({-W, yb}, {-W, -J}, {-1, 0}, 0.096);
    k.dim({-W, -J}, {-W, r.D + J}, {-1, 0}, 0.096, "Ø" + fmtComma(100 * r.D, 0));
    k.dim({-W, r.D + J}, {-W, G}, {-1, 0}, 0.096, "VAR. (mín. " + fmtComma(100 * U, 0) + ")");
    const std::string name(lining.name);
    k.leader({0.7 * w, rr - 0.7 * w}, {W + 0.25, -0.4 - J}, {accentuateEveryWord(drnPipeLabel(name)) + " Ø" + fmtComma(100 * r.D, 0)},
             true);
    k.leader({W / 2, r.D + J + 0.6 * U}, {W + 0.25, r.D + J + 0.8 * U}, {"REATERRO COMPACTADO", "GRAU 95% PN"}, true);
    k.leader({-W / 2, -0.075 - J}, {-W - 0.35, -0.45 - J}, {"BERÇO DE BRITA"}, false);
    k.leader({0, -0.19 - J}, {W + 0.25, -0.6 - J}, {"SOLO COMPACTADO"}, true);
    // Lining names that already begin with "Tubo" are used as they are, so the word is not written
    // twice.
    const std::string pipeName = accentuateEveryWord(name.rfind("Tubo", 0) == 0 ? name : "Tubo de " + name);
    return {"TUBO COLETOR",
            {pipeName + " (NBR 8890), parede ~" + fmtComma(100 * J, 0) + " cm",
             "Berço de brita/areia e = 15 cm; reaterro compactado em camadas de 20 cm"}};
}

// The local origin is the foot of the curb's face. The gutter rises to the left at 1:z and is
// drawn up to 1.3 times the curb height, hence a width of 1.3 * z * h: h = 0.15 and z = 10 give
// 1.95.
Drawn gutter(const Sketch& k, const DrnReach& r, double y) {
    const double h = r.h, Wg = 1.3 * r.z * h;
    const std::vector<Vec2> curb{{0, h}, {0.15, h}, {0.15, -0.15}, {0, -0.15}};
    k.hatch({curb, {{0, 0}, {-Wg, 1.3 * h}, {-Wg, 1.3 * h - 0.08}, {0, -0.08}}}, "ANSI31", 0.33);
    k.outline.polyline(k.pts({{0, h}, {0, 0}, {-Wg, 1.3 * h}}), false);
    k.outline.polyline(k.shift(curb), false);
    k.outline.polyline(k.pts({{0, -0.08}, {-Wg, 1.3 * h - 0.08}}), false);
    k.ground.groundLine(k.at(0.15, h), k.at(0.75, h));
    // The water rests against the curb and spreads to the left by z * y, so y = 0.1 with z = 10
    // wets 1 m.
    if (y > 0) k.water.waterLevel(k.O.x - r.z * y, k.O.x, k.O.y + y);
    k.dim({0.15, 0}, {0.15, h}, {1, 0}, 0.084);
    k.dim({0, -0.15}, {0.15, -0.15}, {0, -1}, 0.072);
    // The cross slope is written as a ratio and as a percentage: z = 12.5 is 1:12,5 and 8%. A z
    // near zero prints a huge fixed figure instead of dividing by it.
    k.text.text(k.at(-Wg / 2, 0.65 * h + 0.09),
                "1:" + fmtComma(r.z, 1) + " (" + fmtComma(r.z <= 1e-6 ? 100000000 : 100 / r.z, 1) + "%)", 0.048,
                kDrnCentreBase, 0);
    k.leader({0.075, h / 2}, {0.5, h + 0.3}, {"MEIO-FIO DE CONCRETO 15 x 30"}, true);
    k.leader({-Wg / 2, 0.65 * h - 0.04}, {-Wg - 0.2, -0.3}, {"SARJETA DE CONCRETO"}, false);
    return {"SARJETA E MEIO-FIO", {"Meio-fio de concreto 15 x 30 cm; sarjeta junto à guia"}};
}

} // namespace

// Works out the values the shapes share, lets one function per section type draw around origin,
// then adds title, results and notes below. The reach must come from a calculated network, since
// flow, depth, velocity and capacity are printed as they stand.
void drawTypicalSection(Document& doc, const DrnReach& r, const DrnConfig& config, Vec2 origin, int32_t number) {
    ensureDetailLayers(doc);
    // The title and the centring of the texts look only at entities from this index on, so the
    // rest of the drawing does not affect them.
    const size_t first = doc.entities.size();
    const double S = drnSectionDepth(r);
    // The water never stands above the section: a depth of 0.5 in a section 0.4 deep is drawn and
    // printed as 0.4. Zero or negative depths become 0, and the shapes then leave out the water
    // line.
    double y = std::min(S, r.depth);
    if (!(y > 0)) y = 0;
    // A negative cover in the reach means that it has none of its own and takes the network's
    // setting; 0 is a real value.
    const double U = r.cov >= 0 ? r.cov : config.cov;
    const auto linings = drainageLinings();
    // The lining code indexes the list, so a code below 0 takes the first lining and one past the
    // end the last.
    const DrnLining& lining = linings[size_t(std::clamp<int32_t>(r.rv, 0, int32_t(linings.size()) - 1))];
    const Sketch k(doc, origin);
    Drawn drawn;
    switch (r.t) {
    case 0:
    case 1: drawn = ditch(k, r, lining, S, y); break;
    case 2: drawn = halfPipe(k, r, y); break;
    case 3:
    case 4:
    case 5: drawn = rectangular(k, r, S, y, U); break;
    case 6: drawn = pipeSection(k, r, lining, y, U); break;
    case 7: drawn = gutter(k, r, y); break;
    // An unknown type leaves before the title, with no entity added, so DrnDetailRow::place has
    // nothing to move.
    default: return;
    }
    // The half pipe takes its title from the section vocabulary, replacing the short one its
    // function returned.
    if (r.t == 2) drawn.title = accentuateEveryWord(upperAscii(drnSectionName(r.t)));
    const double y0 = drnDetailTitle(doc, first, number, drawn.title + " " + drnSectionDimText(r),
                                     "CORTE TÍPICO - ESCALA 1:25");
    // Measured again after the title is in place, so the results are centred on the drawing and
    // title together.
    const Box box = drnExtentsFrom(doc, first);
    const double cx = (box.xmin + box.xmax) / 2;
    // Flow and capacity are multiplied by 1000 to print litres per second and the slope by 100 to
    // print a percentage: 0.0525 shows as 52,5 L/s and 0.005 as 0,50%. y is the limited depth used
    // for the water line, not r.depth.
    k.text.text({cx, y0 - 0.108},
                "n = " + fmtComma(r.manning(), 3) + "   Q = " + fmtComma(1000 * r.flow, 1) +
                    " L/s   i = " + fmtComma(100 * r.slope, 2) + "%   y = " + fmtComma(y, 2) +
                    " m   V = " + fmtComma(r.velocity, 2) + " m/s   Qcap = " + fmtComma(1000 * r.capacity, 1) + " L/s",
                0.045, kDrnCentreBase, 0);
    // The notes follow under the results, one row every 0.072: the first lies 0.18 below y0 and
    // the second 0.252.
    for (size_t i = 0; i < drawn.notes.size(); ++i)
        k.text.text({cx, y0 - 0.108 - double(i + 1) * 0.072}, drawn.notes[i], 0.042, kDrnCentreBase, 0);
}

} // namespace kz
