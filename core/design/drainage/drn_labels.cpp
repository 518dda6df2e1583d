/*
 * Draws the plan labels of the drainage network and builds the section captions and the summary
 * they share. The command loads the network, recalculates it, and then either redraws the earlier
 * labels with the user's changes carried over or draws them anew. One drawing lambda serves both
 * ways and leaves the number of its new group in a captured variable, which the later steps erase
 * or store. The reach lines are given their section layers only after the labels are settled,
 * because drawing and erasing change positions in the entity list.
 */
#include "core/design/drainage/drn_labels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/entity_positions.h"
#include "core/document/model/group_ids.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/owned_objects.h"
#include "core/document/text/line_kind.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr const char* kLabelGroupName = "Rede de drenagem - rotulos";

// Reach lines on other layers were put there deliberately or by other work, and the relayering
// below leaves them alone.
bool onDrainageLayer(const std::string& layer) { return layer == "0" || layer.compare(0, 4, "DRN-") == 0; }

// Every entity of the group, in place: the others keep their order.
void eraseGroup(Document& doc, int32_t group) {
    // The search reads through a const view, and the writable iterator is taken only once a member
    // is found, so a group without entities does not open the list for writing.
    const EntityList& view = doc.entities;
    const auto same = [group](const Entity& e) { return e.group == group; };
    const auto first = std::find_if(view.begin(), view.end(), same);
    if (first != view.end()) {
        auto from = doc.entities.begin() + (first - view.begin());
        doc.entities.erase(std::remove_if(from, doc.entities.end(), same), doc.entities.end());
    }
    doc.groups.erase(group);
}

void drawReachLabel(const DrnPen& text, const DrnPen& arrow, const DrnReach& r, double H) {
    const DrnPointOnLine mid = polylinePointAt(r.points, 0.5);
    // The angle is brought into -pi to pi and then turned by half a circle when the text would
    // stand upside down. A reach drawn at 135 degrees is labelled at -45, and one drawn due left
    // at 0. The 1e-9 margin keeps rounding from flipping a vertical label.
    double t = std::remainder(std::atan2(mid.direction.y, mid.direction.x), kTwoPi);
    if (t > kPi / 2 + 1e-9) t -= kPi;
    else if (t < -(kPi / 2 + 1e-9)) t += kPi;
    // The normal follows the corrected text angle and not the reach, so the first two lines sit
    // above the line as read and the third below it, whichever way the reach was drawn.
    const Vec2 N{-std::sin(t), std::cos(t)};
    const double full = drnSectionDepth(r);
    // A depth beyond the section is shown as a full one, so a closed section never reads more than
    // y/H=1,00.
    const double y = std::min(full, r.depth);
    const std::string fill =
        drnIsClosedSection(r.t) ? "y/H=" + fmtComma(full > 0 ? y / full : 0, 2) : "y=" + fmtComma(y, 2) + " m";
    text.text(mid.point + N * (2.1 * H), r.label + "  " + drnPlanSectionLabel(r), H, kDrnCentreBase, t);
    text.text(mid.point + N * (0.6 * H), "L=" + fmtComma(r.length, 2) + " m   i=" + fmtComma(100 * r.slope, 2) + "%",
              0.85 * H, kDrnCentreBase, t);
    text.text(mid.point - N * (1.5 * H),
              "Q=" + fmtComma(1000 * r.flow, 1) + " L/s  V=" + fmtComma(r.velocity, 2) + " m/s  " + fill +
                  (r.ok ? "" : "  (!)"),
              0.8 * H, kDrnCentreBase, t);

    // On a reach longer than 12 text heights the arrow moves to three quarters of the length, away
    // from the text at the middle. With H=1.5 that begins above 18.
    const DrnPointOnLine at = polylinePointAt(r.points, 12 * H < r.length ? 0.75 : 0.5);
    // The arrow takes the uncorrected direction, since it has to show the flow even where the text
    // was turned round.
    const Vec2 d = at.direction, side{-d.y, d.x};
    const double L = 1.2 * H;
    const Vec2 base = at.point - d * (0.6 * L);
    arrow.solid({at.point + d * L, base + side * (0.45 * L), base - side * (0.45 * L)});
}

void drawNode(const DrnPen& symbol, const DrnPen& text, const DrnNode& n, double H) {
    const double a = 0.9 * H;
    symbol.nodeSymbol(n.kind, {n.x, n.y}, a);
    // Kind 7 gets its symbol but no text.
    if (n.kind == 7) return;
    const double x = n.x + 1.6 * a, y = n.y + 1.2 * a;
    text.text({x, y}, n.label, H, kDrnLeftBase, 0);
    text.text({x, y - 1.5 * H},
              "CT " + fmtComma(n.top, 2) + "  CF " + fmtComma(n.bottom, 2) + "  h " + fmtComma(n.height, 2), 0.75 * H,
              kDrnLeftBase, 0);
}

} // namespace

std::string drainageLabelsKey() { return "owner.DRNROT"; }

std::string drnPlanSectionLabel(const DrnReach& r) {
    if (r.t == 2 || r.t == 6) return drnSectionShortName(r.t) + " Ø" + drnDiameterCm(r.D);
    return drnSectionLabel(r);
}

std::string drnSectionDimText(const DrnReach& r) {
    switch (r.t) {
    case 2:
    case 6: return "Ø" + drnDiameterCm(r.D);
    case 1: return "h=" + fmtComma(r.h, 2);
    case 7: return "h=" + fmtComma(r.h, 2) + " 1:" + fmtComma(r.z, 1);
    default: return fmtComma(r.b, 2) + "x" + fmtComma(r.h, 2);
    }
}

std::string drnNetworkSummary(const DrnNetwork& net) {
    // Nodes without any reach are not counted, nor are kinds 6 and 7, although those two are still
    // drawn when a reach meets them.
    int32_t boxes = 0;
    for (const DrnNode& n : net.nodes)
        if (n.kind != 6 && n.kind != 7 && (n.outReach >= 0 || !n.inReaches.empty())) ++boxes;
    double outfall = 0;
    // A reach ends at an outfall when its downstream node has no outgoing reach. The largest such
    // flow is reported, not the sum: outfalls of 0.12 and 0.30 give 300,0 L/s. The index is
    // checked before it is used.
    for (const DrnReach& r : net.reaches)
        if (r.nodeDown >= 0 && size_t(r.nodeDown) < net.nodes.size() && net.nodes[size_t(r.nodeDown)].outReach < 0 &&
            r.flow > outfall)
            outfall = r.flow;
    std::string s = std::to_string(net.reaches.size()) + " trecho(s), " + std::to_string(boxes) +
        " caixa(s); vazao no lancamento " + fmtComma(1000 * outfall, 1) + " L/s; ";
    if (net.problemCount != 0) s += std::to_string(net.problemCount) + " trecho(s) com problema";
    else s += "todos os trechos atendem";
    return s;
}

DrnPointOnLine polylinePointAt(const std::vector<Vec3>& v, double f) {
    DrnPointOnLine out;
    if (v.empty()) return out;
    out.point = v.front().xy();
    if (v.size() < 2) return out;
    double total = 0;
    for (size_t k = 1; k < v.size(); ++k) total += distance(v[k - 1].xy(), v[k].xy());
    // For (0,0), (10,0), (10,30) and f=0.5 the target is 20 of 40. The first segment covers 10, so
    // the second answers with g = 10/30, the point (10,10) and the direction (0,1).
    const double target = f * total;
    double walked = 0;
    for (size_t k = 1; k < v.size(); ++k) {
        const Vec2 a = v[k - 1].xy(), b = v[k].xy();
        const double l = distance(a, b);
        // The last segment answers even if rounding leaves the walked length short of the target;
        // the clamp then holds the point at its end.
        if (walked + l >= target || k + 1 == v.size()) {
            const double g = l > 0 ? std::clamp((target - walked) / l, 0.0, 1.0) : 0;
            out.point = a + (b - a) * g;
            out.direction = l > 1e-9 ? (b - a) / l : Vec2{1, 0};
            return out;
        }
        walked += l;
    }
    return out;
}

void labelDrainageNetwork(Editor& ed) {
    Document& doc = ed.doc;
    DrnNetwork net;
    loadDrainageNetwork(doc, net);
    if (net.reaches.empty()) {
        ed.warn("Nenhum trecho de drenagem: use DRENTRECHO em linhas/polilinhas (desenhe de montante para jusante).");
        return;
    }
    // The undo step comes before the recalculation, the first call that may change the document,
    // and after the empty check, so a refused command leaves no step behind.
    ed.pushUndo();
    recalcDrainageNetwork(doc, net);

    const std::string groupKey(kDrainageLabelGroupKey);
    // The previous group is read before the new one overwrites the stored number; 0 stands for
    // none.
    const int32_t oldGroup = [&] {
        const auto it = doc.meta.find(groupKey);
        return it != doc.meta.end() ? groupIdOfText(it->second) : 0;
    }();
    ensureStyledLayer(doc, "DRN-TEXTO", 7, "");
    ensureStyledLayer(doc, "DRN-CAIXA", 30, "");
    ensureStyledLayer(doc, "DRN-SETA", 5, "");
    ensureStyledLayer(doc, "DRN-ERRO", 1, "");

    // The labels in a group of their own, each reach's and each box's a part, drawn where the
    // network puts them and then moved by `at` (the user's move of the whole).
    const double H = doc.labelTextHeight() > 0 ? doc.labelTextHeight() : 1.5;
    int32_t group = 0;
    auto draw = [&](Vec2 at, DrawnObjects& drawn, std::string&) {
        // Entities drawn from here on are recognised afterwards by an id not below this one.
        const int32_t first = doc.nextId;
        group = doc.addGroup(kLabelGroupName, true);
        {
            GroupScope scope(doc, group);
            const DrnPen good{&doc, "DRN-TEXTO", 7}, bad{&doc, "DRN-ERRO", 1}, arrow{&doc, "DRN-SETA", 5};
            for (const DrnReach& r : net.reaches)
                if (r.points.size() >= 2 && r.length > 0) {
                    // The leading T or C keeps a reach and a box with the same label apart as
                    // parts.
                    drawn.parts.begin(doc, "T\x1f" + r.label);
                    drawReachLabel(r.ok ? good : bad, arrow, r, H);
                }
            const DrnPen symbol{&doc, "DRN-CAIXA", 30}, boxText{&doc, "DRN-TEXTO", 30};
            for (const DrnNode& n : net.nodes)
                if (n.outReach >= 0 || !n.inReaches.empty()) {
                    drawn.parts.begin(doc, "C\x1f" + n.label);
                    drawNode(symbol, boxText, n, H);
                }
        }
        drawn.ids.clear();
        for (const Entity& e : std::as_const(doc).entities.items())
            if (e.id >= first) drawn.ids.push_back(e.id);
        if (at.x != 0 || at.y != 0)
            for (int32_t id : drawn.ids) doc.findEntity(id)->move(at);
        return true;
    };
    // Labels drawn before: drawn again as the user left them, moved, turned or scaled as a whole
    // and with the labels the user erased kept erased; left as they are, marked and said once, when
    // the user changed them otherwise. Drawn anew where the network puts them when there were none
    // (or the user erased them all) or when they were marked out of date already: run again, this
    // command draws them afresh.
    const std::string key = drainageLabelsKey();
    std::string why;
    FollowResult result = FollowResult::Forgotten;
    // Without earlier labels, or with labels already marked, the result stays Forgotten and leads
    // to the fresh drawing below.
    if (hasOwnedObjects(doc, key) && !isOutOfDate(doc, key))
        result = redrawKeepingUserWork(ed, key, Vec2{}, draw, why);
    // Here the old labels remain in the drawing, so their group and its stored number must remain
    // too; only the unused new group is removed.
    if (result == FollowResult::NotCarried) {
        if (group != 0) doc.groups.erase(group); // the fresh labels were erased again
        sayOutOfDate(ed, key, "rótulos da rede de drenagem", why, "DRENCALC");
    } else {
        // The old group is erased only now, after the redraw has had its chance to work from the
        // old labels.
        if (oldGroup != 0) eraseGroup(doc, oldGroup);
        if (result == FollowResult::Forgotten) {
            // Ownership is emptied before drawing and then set to the new ids, so the key does not
            // go on naming the labels just erased.
            setOwnedObjectIds(doc, key, {});
            DrawnObjects fresh;
            draw(Vec2{}, fresh, why);
            setOwnedObjectIds(doc, key, fresh.ids);
            recordDrawn(doc, key, fresh.ids, Vec2{}, {}, fresh.parts);
            clearOutOfDate(doc, key);
        }
        // The next run finds the group to replace through this number.
        doc.meta[groupKey] = std::to_string(group);
    }

    std::vector<int32_t> ids;
    ids.reserve(net.reaches.size());
    for (const DrnReach& r : net.reaches) ids.push_back(r.entityId);
    // Positions are looked up after all labels are added and erased, since either could shift
    // them. The loop below changes entities in place and keeps the list's length, so they hold
    // until its end.
    const std::vector<int32_t> at = entityPositions(doc, ids);
    for (size_t k = 0; k < net.reaches.size(); ++k) {
        if (at[k] < 0) continue;
        const Entity& seen = doc.entities.items()[size_t(at[k])];
        if (!onDrainageLayer(seen.layer)) continue;
        const int32_t t = net.reaches[k].t;
        ensureSectionLayer(doc, t);
        const std::string layer = drnSectionLayer(t);
        // Reached for writing only when it changes, so that an undo step shares its chunk.
        if (seen.layer == layer && seen.color == 256 && seen.linetype.empty()) continue;
        Entity& e = doc.entities[size_t(at[k])];
        e.layer = layer;
        e.color = 256;
        e.linetype.clear();
    }

    for (const std::string& m : net.messages) ed.warn(m);
    for (const DrnReach& r : net.reaches) {
        if (!r.resize.empty()) ed.print(r.label + ": secao aumentada " + r.resize + " (dimensionamento automatico).");
        // Each problem is a criterion the reach fails, known here; its words ("secao insuficiente",
        // "velocidade ... acima da maxima") name no failure a reader of words would see.
        for (const std::string& p : r.problems) ed.print(r.label + ": " + p + ".", LineKind::Warning);
    }
    ed.print("Drenagem: " + drnNetworkSummary(net) + ".");
}

} // namespace kz
