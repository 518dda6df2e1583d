// DRENPERFIL: the longitudinal profile of the network from a reach down to the outfall.
#include <algorithm>
#include <cmath>

#include "core/commands/api/step_machine.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_labels.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_reach_pick.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/sheet_labels.h"
#include "core/document/model/text_place.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// The pick step uses start only while its own network exists; startEntity is what passes to the
// insertion step, because an index may mean another reach once the network is computed again.
class ProfileCommand : public W {
public:
    int32_t start = -1;      // index into the computed network's reaches
    int32_t startEntity = 0; // that reach's entity, to find it again in a network computed anew
};

// The exaggeration as the ratio it is, to the hundredth, with a decimal comma: 2.5 reads "2,5".
std::string exaggerationText(double ex) { return withDecimalComma(fmtNumTrim(ex, 2)); }

} // namespace

// Chooses the level spacing and the lowest and highest levels, all multiples of the step, with at
// least one step of margin at both ends. From 101.3 to 138.3 the range is 37, so the step is 5,
// the base 95 and the top 145.
DrnProfileGrid drnProfileGrid(double zmin, double zmax) {
    DrnProfileGrid g;
    const double range = zmax - zmin;
    // Half the power of ten at or below the range: 37 gives 5 and 120 gives 50, so the range spans
    // between 2 and 20 steps. A range of almost nothing gets 0, which keeps the logarithm away
    // from zero and falls to the half-metre grid below.
    const double step = range > 0.001 ? 0.5 * std::pow(10.0, std::floor(std::log10(range))) : 0;
    if (step > 0.5) {
        g.base = step * std::floor((zmin - step) / step);
        g.top = step * std::ceil((zmax + step) / step);
        g.step = step;
    } else {
        // Ranges under 10 m use a fixed 0.5 step, never a finer one: 100.2 to 103.7 gives a base
        // of 99.5 and a top of 104.5.
        g.base = 0.5 * std::floor(2 * (zmin - 0.5));
        g.top = 0.5 * std::ceil(2 * (zmax + 0.5));
        g.step = 0.5;
    }
    return g;
}

// Two steps: the first settles the starting reach, by pick or by the longest path, and the second
// takes the insertion point and draws. Nothing is drawn or saved before that point is given.
std::unique_ptr<Command> cDrnProfile() {
    auto c = std::make_unique<ProfileCommand>();
    ProfileCommand* self = c.get();
    c->onStart = [](Editor& ed) { return drnRequireReaches(ed); };
    c->addStep(
        kStepPick,
        [] { return std::string("Selecione o trecho inicial (Enter = caminho mais longo ate o lancamento)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            // Looking is not changing: the records stay until the profile is drawn.
            DrnNetwork net;
            computeDrainageNetwork(ed.doc, net);
            if (in.kind == kInputPoint || in.kind == kInputPicked) {
                const int32_t id = drnReachAtClick(ed, in);
                // Cleared first, so a missed pick after an earlier try cannot keep the old reach.
                // An id of 0 skips the search and ends in the warning, and the step asks again.
                self->start = -1;
                for (size_t k = 0; id != 0 && k < net.reaches.size(); ++k)
                    if (net.reaches[k].entityId == id) self->start = int32_t(k);
                if (self->start < 0) {
                    ed.warn("Isto nao é um trecho de drenagem.");
                    return kStay;
                }
            } else if (in.kind == kInputEnter || (in.kind == kInputText && in.text.empty())) {
                // Enter or empty text lets the network choose the head; a negative result means
                // there is none, and the command ends because asking again would not help.
                self->start = drnLongestPathHead(net);
                if (self->start < 0) {
                    ed.warn("Rede sem cabeceira (confira o sentido dos trechos).");
                    return kFinish;
                }
            } else {
                return kFinish;
            }
            self->startEntity = net.reaches[size_t(self->start)].entityId;
            return 1;
        });
    c->addP("Ponto de insercao do perfil (canto inferior esquerdo)", [self](Editor& ed, const Input& in) -> int32_t {
        // Any input other than a point ends the command with the drawing unchanged.
        if (in.kind == kInputPoint) drawDrainageProfile(ed, self->startEntity, in.point);
        return kFinish;
    });
    return c;
}

// Computes and saves the network, follows it downstream from the starting reach, and draws the
// framed profile with P at its lower left corner and the data band below. Distances run to the
// right at true scale; elevations are multiplied by the exaggeration. The box names are placed
// after the reach labels because they must avoid them.
void drawDrainageProfile(Editor& ed, int32_t startEntity, Vec2 P) {
    Document& doc = ed.doc;
    const SourceReading reading(doc); // the network, its lines and terrain: what the profile is made from
    DrnNetwork net;
    computeDrainageNetwork(doc, net);
    // The drawing may have changed since the pick: the start is found again in this network.
    int32_t start = -1;
    for (size_t k = 0; k < net.reaches.size(); ++k)
        if (net.reaches[k].entityId == startEntity) start = int32_t(k);
    if (start < 0) {
        ed.warn("Isto nao é um trecho de drenagem.");
        return;
    }
    // Comes after the check of the start, so a reach that is gone leaves neither an undo step nor
    // saved records.
    ed.pushUndo();
    for (std::string& line : saveDrainageNetwork(doc, net)) net.messages.push_back(std::move(line));
    const std::vector<int32_t> path = drnDownstreamPath(net, start);
    const Surface* terrain = drainageTerrain(doc);
    const double ex = net.config.ex;
    // The unit of the sheet: text heights, gaps and band rows are multiples of X, so the profile
    // follows the label height. When the document gives none, 1.5 is used.
    const double X = doc.labelTextHeight() > 0 ? doc.labelTextHeight() : 1.5;
    ensureStyledLayer(doc, "DRN-PERFIL", 7, "");
    ensureStyledLayer(doc, "DRN-PERFIL-TN", 3, "");
    ensureStyledLayer(doc, "DRN-PERFIL-FUNDO", 5, "");
    ensureStyledLayer(doc, "DRN-PERFIL-NA", 4, "");

    // Returns null for a node index outside the network, so every use tests the pointer. The
    // pointers lead into net.nodes, which must not grow or shrink while the profile is drawn.
    const auto node = [&](int32_t j) -> const DrnNode* {
        return j >= 0 && size_t(j) < net.nodes.size() ? &net.nodes[size_t(j)] : nullptr;
    };
    // The limits start inverted so that the first reach replaces both.
    double zmin = 1e300, zmax = -1e300, total = 0;
    for (int32_t i : path) {
        const DrnReach& r = net.reaches[size_t(i)];
        const double full = drnSectionDepth(r);
        zmin = std::min({zmin, r.invertUp, r.invertDown});
        // The upper limit covers the full section at both ends, not just the water, and then the
        // box tops that are known; a top that is not finite counts as unknown throughout.
        zmax = std::max({zmax, r.invertUp + full, r.invertDown + full});
        for (const DrnNode* n : {node(r.nodeUp), node(r.nodeDown)})
            if (n && std::isfinite(n->top)) zmax = std::max(zmax, n->top);
        total += r.length;
    }
    const DrnProfileGrid grid = drnProfileGrid(zmin, zmax);
    const double zb = grid.base, zt = grid.top;
    // Maps an elevation to a drawing ordinate: with P.y = 0, a base of 95 and an exaggeration of
    // 10, level 101.3 lands at 63. Anything placed by elevation must go through it.
    const auto Y = [&](double z) { return P.y + (z - zb) * ex; };
    const double ytop = Y(zt);

    // Read before anything is drawn, because entities with this id or a higher one are taken as
    // the profile's own, both when measuring its texts and when recording it at the end.
    const int32_t firstId = doc.nextId;
    const int32_t group = doc.addGroup("Perfil da rede de drenagem", true);
    {
        GroupScope scope(doc, group);
        const DrnPen frame{&doc, "DRN-PERFIL", 8}, gridPen{&doc, "DRN-PERFIL", 9}, text{&doc, "DRN-PERFIL", 7};
        const DrnPen ground{&doc, "DRN-PERFIL-TN", 3}, invert{&doc, "DRN-PERFIL-FUNDO", 5};
        const DrnPen water{&doc, "DRN-PERFIL-NA", 4}, box{&doc, "DRN-CAIXA", 30};
        frame.polyline({P, {P.x + total, P.y}, {P.x + total, ytop}, {P.x, ytop}}, true);
        // Every level is marked; labelled every `every`-th, where the labels stand apart: the round
        // levels, or, in a grid that holds none, its lowest and every `every`-th from it.
        const int64_t every = gridLabelStride(grid.step * ex, 0.7 * X, 0.25 * X);
        const double origin = gridLabelOrigin(zb, zt, grid.step, every);
        // The small tolerance keeps the top level when repeated addition lands just above it.
        for (double z = zb; z <= zt + 1e-9; z += grid.step) {
            const double y = Y(z);
            frame.line({P.x - 0.6 * X, y}, {P.x, y});
            if (gridLabelled(z, grid.step, every, origin))
                text.text({P.x - X, y}, fmtComma(z, 2), 0.7 * X, kDrnRightMiddle, 0, 7);
            // The base and top levels are left out, since the frame already draws those lines.
            if (z > zb + 1e-9 && z < zt - 1e-9) gridPen.line({P.x, y}, {P.x + total, y});
        }

        std::vector<Vec2> groundPoints;
        // Distance from the start of the path to the current reach; it must grow by r.length at
        // the end of each turn for the reaches to join.
        double s0 = 0;
        for (int32_t i : path) {
            const DrnReach& r = net.reaches[size_t(i)];
            const double xa = P.x + s0, xb = xa + r.length, full = drnSectionDepth(r);
            if (terrain && r.points.size() >= 2) {
                double ck = 0;
                for (size_t k = 1; k < r.points.size(); ++k) {
                    const Vec2 a = r.points[k - 1].xy(), b = r.points[k].xy();
                    const double gk = distance(a, b);
                    // Samples stand no further apart than a fortieth of the reach or 1 m,
                    // whichever is larger. In a 100 m reach that is 2.5 m, so a 60 m segment is
                    // split in 24. The minimum of 1 keeps the divisions by n valid for a segment
                    // of no length.
                    const int32_t n = std::max(1, int32_t(std::ceil(gk / std::max(r.length / 40, 1.0))));
                    // Only the first segment samples its own start; later ones begin at 1 so that
                    // a shared vertex is not added twice.
                    for (int32_t m = k == 1 ? 0 : 1; m <= n; ++m) {
                        double z = 0;
                        // A sample the terrain gives no elevation for is skipped, and the ground
                        // line runs straight across the gap.
                        if (terrain->elevationAt(a + (b - a) * (double(m) / n), z))
                            groundPoints.push_back({P.x + s0 + ck + m * gk / n, Y(z)});
                    }
                    ck += gk;
                }
            } else if (!terrain) {
                // Without a terrain the ground is known only at the boxes, so the line joins their
                // finite tops.
                if (const DrnNode* n = node(r.nodeUp); n && std::isfinite(n->top))
                    groundPoints.push_back({xa, Y(n->top)});
                if (const DrnNode* n = node(r.nodeDown); n && std::isfinite(n->top))
                    groundPoints.push_back({xb, Y(n->top)});
            }
            invert.line({xa, Y(r.invertUp)}, {xb, Y(r.invertDown)});
            // A gutter, type 7, gets no upper line. Open sections, 0 to 3, have it dashed because
            // nothing closes them there; covered channels, culverts and pipes have it plain.
            if (r.t >= 0 && r.t <= 6)
                invert.polyline({{xa, Y(r.invertUp + full)}, {xb, Y(r.invertDown + full)}}, false,
                                r.t <= 3 ? "DASHED" : "");
            // The design depth is capped at the section: a depth of 0.8 in a 0.6 pipe is drawn at
            // 0.6. With no depth there is no water line.
            const double w = std::min(full, r.depth);
            if (w > 0) water.line({xa, Y(r.invertUp + w)}, {xb, Y(r.invertDown + w)});
            const double xm = xa + r.length / 2, yl = Y((r.invertUp + r.invertDown) / 2) - 1.4 * X;
            // A reach that fails its checks has both label lines in colour 1 instead of 7.
            const int32_t colour = r.ok ? 7 : 1;
            text.text({xm, yl}, r.label + "  " + drnPlanSectionLabel(r), 0.75 * X, kDrnCentreBase, 0, colour);
            text.text({xm, yl - 1.2 * X},
                      "i=" + fmtComma(100 * r.slope, 2) + "%  L=" + fmtComma(r.length, 2) +
                          " m  Q=" + fmtComma(1000 * r.flow, 1) + " L/s",
                      0.65 * X, kDrnCentreBase, 0, colour);
            s0 += r.length;
        }
        if (groundPoints.size() >= 2) ground.polyline(groundPoints, false);

        // The boxes of the path: the upper node of each reach, then the outfall end.
        std::vector<std::pair<const DrnNode*, double>> stations;
        s0 = 0;
        // Gives one station more than there are reaches: lengths of 30 and 45 put them at 0, 30
        // and 75. A missing node still takes its place as a null pointer, so the band keeps its
        // divisions and distances.
        for (int32_t i : path) {
            stations.push_back({node(net.reaches[size_t(i)].nodeUp), s0});
            s0 += net.reaches[size_t(i)].length;
        }
        if (!path.empty()) stations.push_back({node(net.reaches[size_t(path.back())].nodeDown), total});
        // A box's name stands over the box where it keeps clear of the texts written beside it (the
        // captions over the frame, the reaches' labels, the names before it), each measured as it
        // is drawn, else under the box, else higher over it: at its fixed place a box near the top
        // of the frame wrote its name into the caption.
        const auto caption = [&](double y, const std::string& t, double height) {
            // Built only to be measured and never added to the document.
            Entity e = makeEntity(EntText, text.layer);
            e.vertices = {toVec3({P.x, y})};
            e.text = t;
            e.height = height;
            e.style = kDrnLeftBase;
            return e;
        };
        const std::string exaggerationLine = "EXAGERO VERTICAL " + exaggerationText(ex) +
            "x  -  terreno (verde), fundo e geratriz (azul), lâmina de projeto (ciano)";
        SheetLabelRoom names(0.25 * X);
        // Both captions are reserved here although they are drawn at the very end. Position, text
        // and height must match those later calls, or the names would avoid the wrong space.
        names.take(textExtents(caption(ytop + 2.4 * X, "PERFIL LONGITUDINAL - REDE DE DRENAGEM", 1.3 * X)));
        names.take(textExtents(caption(ytop + 0.8 * X, exaggerationLine, 0.6 * X)));
        // At this moment the profile's texts are the level labels and the reach labels; the band's
        // texts come later and take no part.
        for (const Entity& e : doc.entities.items())
            if (e.id >= firstId && e.type == EntText) names.take(textExtents(e));
        for (const auto& station : stations) {
            // A plain pointer, not a structured binding: the lambda below reads it, which not
            // every compiler of the fuzz build allows of a binding.
            const auto* n = station.first;
            if (!n) continue;
            const double xi = P.x + station.second;
            // A box of unknown top is drawn from its bottom, which leaves only the 0.1 below the
            // invert visible.
            const double top = std::isfinite(n->top) ? n->top : n->bottom;
            if (n->kind == 7) {
                box.line({xi, Y(top)}, {xi, Y(n->bottom)});
            } else {
                // The box has its real width along the path, but never less than 0.3 X, so that a
                // small one can still be seen.
                const double w = std::max(0.3 * X, n->size);
                box.polyline(drnRect({xi - w / 2, Y(n->bottom - 0.1)}, {xi + w / 2, Y(top)}), true);
            }
            std::vector<Entity> places;
            // Half of the width drawn above, or zero where the box is a single line, so the names
            // at the sides start just clear of it.
            const double half = n->kind == 7 ? 0 : std::max(0.3 * X, n->size) / 2;
            auto at = [&](Vec2 q, int32_t style) {
                Entity e = makeEntity(EntText, text.layer);
                e.vertices = {toVec3(q)};
                e.text = n->label;
                e.height = 0.8 * X;
                e.style = style;
                places.push_back(std::move(e));
            };
            // The places offered are over the box, under it, right and left of its upper part, and
            // lower under it. All are measured at 0.8 X, the height the chosen one is drawn with.
            at({xi, Y(top) + 0.8 * X}, kDrnCentreBase);
            at({xi, Y(n->bottom - 0.1) - 1.4 * X}, kDrnCentreBase);
            at({xi + half + 0.4 * X, Y(top) - 1.2 * X}, kDrnLeftBase);
            at({xi - half - 0.4 * X, Y(top) - 1.2 * X}, 2); // right-aligned on its baseline
            at({xi, Y(n->bottom - 0.1) - 2.8 * X}, kDrnCentreBase);
            const size_t k = names.placeOrOver(places);
            text.text(places[k].vertices[0].xy(), n->label, 0.8 * X, places[k].style, 0);
        }
        if (const std::string line = sheetLabelsWarning(names.over(), false, "nomes de caixa do perfil da rede",
                                                        "dos textos do perfil");
            !line.empty())
            ed.warn(line);

        // The data band under the frame.
        ensureStyledLayer(doc, "DRN-PERFIL-QUADRO", 8, "");
        const DrnPen band{&doc, "DRN-PERFIL-QUADRO", 256};
        constexpr const char* kTitles[6] = {"CAIXA",
                                            "COTA DO TERRENO (m)",
                                            "COTA DE FUNDO (m)",
                                            "PROFUNDIDADE (m)",
                                            "TRECHO / EXTENSÃO / DECLIV.",
                                            "DISTÂNCIA ACUMULADA (m)"};
        // Row heights in units of X, 26 in all. The fifth row can be lower because its texts lie
        // flat, while the station values in the others are turned upright.
        constexpr double kHeights[6] = {4.6, 4.6, 4.6, 4.6, 3, 4.6};
        double rows[7];
        // Six rows need seven edges. With X = 1.5 the band starts 1.8 below P.y and ends 40.8
        // below it.
        rows[0] = P.y - 1.2 * X;
        for (int32_t k = 0; k < 6; ++k) rows[k + 1] = rows[k] - kHeights[k] * X;
        const double left = P.x - 13 * X, right = P.x + total;
        for (double y : rows) band.line({left, y}, {right, y});
        for (double x : {left, P.x, right}) band.line({x, rows[0]}, {x, rows[6]});
        // The first and last stations are skipped, as the verticals at P.x and at the right edge
        // already stand there.
        for (size_t k = 1; k + 1 < stations.size(); ++k)
            band.line({P.x + stations[k].second, rows[0]}, {P.x + stations[k].second, rows[6]});
        // Rows are counted from 1, so the row number names its lower edge; 0 would read before the
        // array.
        const auto middle = [&](int32_t row) { return (rows[row - 1] + rows[row]) / 2; };
        for (int32_t k = 1; k <= 6; ++k)
            text.text({P.x - 12.5 * X, middle(k)}, kTitles[k - 1], 0.62 * X, kDrnLeftMiddle, 0, 2);
        for (size_t k = 0; k < stations.size(); ++k) {
            const DrnNode* n = stations[k].first;
            const double d = stations[k].second;
            // The first station writes to the right of its vertical and the others to the left,
            // which keeps the first and last values inside the band.
            const double x = k == 0 ? P.x + 0.5 * X : P.x + d - 0.5 * X;
            const auto column = [&](int32_t row, const std::string& value) {
                text.text({x, middle(row)}, value, 0.6 * X, kDrnCentreMiddle, kPi / 2);
            };
            // A station without a node shows only its accumulated distance.
            if (n) {
                column(1, n->label);
                column(2, std::isfinite(n->top) ? fmtComma(n->top, 3) : std::string("-"));
                column(3, fmtComma(n->bottom, 3));
                column(4, fmtComma(n->height, 2));
            }
            column(6, fmtComma(d, 2));
        }
        s0 = 0;
        for (int32_t i : path) {
            const DrnReach& r = net.reaches[size_t(i)];
            const double xm = P.x + s0 + r.length / 2;
            // The two lines sit above and below the middle of the fifth row, 0.45 X up and 0.85 X
            // down, and so fit in its height of 3 X.
            text.text({xm, middle(5) + 0.45 * X}, r.label + "  " + drnPlanSectionLabel(r), 0.6 * X, kDrnCentreBase, 0);
            text.text({xm, middle(5) - 0.85 * X},
                      "L=" + fmtComma(r.length, 2) + " m  i=" + fmtComma(100 * r.slope, 2) + "%", 0.55 * X,
                      kDrnCentreBase, 0);
            s0 += r.length;
        }

        text.text({P.x, ytop + 2.4 * X}, "PERFIL LONGITUDINAL - REDE DE DRENAGEM", 1.3 * X, kDrnLeftBase, 0, 4);
        text.text({P.x, ytop + 0.8 * X}, exaggerationLine, 0.6 * X, kDrnLeftBase, 0, 2);
    }
    // Made from the network and its terrain: marked out of date when they change.
    recordDrawingSince(doc, firstId, "DRNPERFIL", "perfil da rede de drenagem", "DRENPERFIL", reading);
    ed.print("Perfil da rede: " + std::to_string(path.size()) + " trecho(s), " + fmtComma(total, 1) + " m, de " +
             net.reaches[size_t(path.front())].label + " ate o lancamento.");
}

} // namespace kz
