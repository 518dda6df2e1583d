/*
 * Cuts a block into lots and draws the result: planLots does the geometry, and divideBlock turns
 * its parallel arrays of rings, areas, frontages and depths into outlines, records and labels.
 * Every refusal comes before the undo step and the first change, so a refused call leaves the
 * drawing as it was. The ids, names, total and extent collected while drawing then feed the
 * dimensions, the printed summary and the table, which therefore have to come after the loop.
 */
#include "core/lots/lot_division.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/text_place.h"
#include "core/document/text/text.h"
#include "core/geometry/tin/surface.h"
#include "core/lots/lot_geometry.h"
#include "core/lots/lot_records.h"
#include "core/lots/lot_table.h"
#include "core/lots/lot_text.h"

namespace kz {

namespace {

// At least two digits: 7 gives "07" and 123 gives "123". The limit of 63 applies to prefix and
// digits together.
std::string lotName(const std::string& prefix, int64_t number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(number));
    return cutUtf8(prefix + digits, 63);
}

// The lot's name above its area, both level, about the ring's interior point. In a lot too narrow
// for them level (a 6 m frontage holds no "360,00 m²") they run along its longest side instead,
// when more of them fits inside that way, so that they stay off the neighbours' names and areas.
std::vector<Entity> lotLabels(const std::vector<Vec2>& ring, const std::string& name, const std::string& area,
                              double h) {
    const Vec2 p = interiorPoint(ring);
    // The two centres lie 0.75 h either side of p, across the reading direction. With h = 2 and
    // theta = 0 the name is 1.5 above p and the area 1.5 below; at a quarter turn the name is to
    // the left of p.
    auto labels = [&](double theta) {
        const Vec2 up{-std::sin(theta) * 0.75 * h, std::cos(theta) * 0.75 * h};
        return std::vector<Entity>{centredText(kLotTextLayer, {p.x + up.x, p.y + up.y}, name, h, theta),
                                   centredText(kLotTextLayer, {p.x - up.x, p.y - up.y}, area, 0.75 * h, theta)};
    };
    // Scores a layout by how many text corners fall in the lot: two texts of four corners give at
    // most 8, the value that accepts the level layout at once.
    auto cornersInside = [&ring](const std::vector<Entity>& texts) {
        size_t n = 0;
        for (const Entity& t : texts)
            for (Vec2 corner : textOutline(t)) n += pointInPolygon(ring, corner) ? 1 : 0;
        return n;
    };
    std::vector<Entity> level = labels(0);
    const size_t levelInside = cornersInside(level);
    if (levelInside == 8) return level;
    double longest = 0, theta = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // The strict comparison keeps the first of equally long sides; length and angle must
        // change together.
        if (length > longest) longest = length, theta = std::atan2(b.y - a.y, b.x - a.x);
    }
    // Read from the left or from below, never upside down.
    if (theta > std::numbers::pi / 2 + 1e-9) theta -= std::numbers::pi;
    else if (theta <= -std::numbers::pi / 2 + 1e-9) theta += std::numbers::pi;
    // By now a side running at 135 degrees has become -45, and one at -90 has become 90. If the
    // longest side is level, turning the texts would only give the same layout again.
    if (std::fabs(theta) < 1e-9) return level;
    std::vector<Entity> along = labels(theta);
    // A tie goes to the level texts.
    return cornersInside(along) > levelInside ? along : level;
}

// What the division did with the block's remainder, as the summary says it; names are those of
// the lots as drawn, the last being the plan's last.
std::string remainderText(const LotPlan& plan, const LotParams& params, const std::vector<std::string>& names) {
    switch (plan.remainder) {
    case kRemainderJoined: return "sobra juntada ao ultimo";
    case kRemainderShared: return "lotes iguais (sobra redistribuida)";
    case kRemainderAlone: {
        // The remainder's lots are the last n names: n = 2 of 01 to 05 gives "04, 05". Without the
        // min, a count above names.size() would wrap the unsigned start index.
        const size_t n = std::min(plan.remainderLots, names.size());
        std::string lots;
        for (size_t i = names.size() - n; i < names.size(); ++i) lots += (lots.empty() ? "" : ", ") + names[i];
        // Under the joining rule a remainder of half a lot or more is not joined: it stands alone.
        const std::string why = params.remainder == kJoinRemainder
            ? " (" + commaFixed(100 * params.joinFraction, 0) + "% de um lote ou mais: nao juntada ao ultimo)"
            : std::string();
        return "sobra de " + commaFixed(plan.remainderArea, 2) + " m\xC2\xB2 virou " +
            (n == 1 ? "o lote " : "os lotes ") + lots + why;
    }
    default: return "sem sobra";
    }
}

} // namespace

bool lotNameFits(const std::string& text) { return text.find(';') == std::string::npos; }

void divideBlock(Editor& editor, int32_t blockId, Vec2 first, Vec2 second, const LotParams& params,
                 const std::string& quadra, const std::string& prefix, int32_t firstNumber, bool dimensions,
                 bool table, bool takeUndo) {
    Document& doc = editor.doc;
    const Entity* block = doc.findEntity(blockId);
    if (!block) return;
    // Names are the prefix plus digits, so testing the prefix covers every lot name made below.
    if (!lotNameFits(quadra) || !lotNameFits(prefix)) {
        editor.warn(kNoSemicolon);
        return;
    }
    // The last use of block: the drawing below works from the plan alone and does not depend on
    // the pointer while entities are added.
    const LotPlan plan = planLots(polylineRing(*block), first, second, params);
    if (plan.lots.empty()) {
        editor.warn("Nao foi possivel dividir a quadra (confira a frente e os valores).");
        return;
    }
    // With takeUndo false no step is pushed here, and undo is left to the caller.
    if (takeUndo) editor.pushUndo();
    doc.ensureLayer(kLotsLayer, 3);
    doc.ensureLayer(kLotTextLayer, 7);
    const double amin = editor.numSetting("LOT:AMIN", 125), fmin = editor.numSetting("LOT:FMIN", 5),
                 pmin = editor.numSetting("LOT:PMIN", 0);
    const double h = doc.labelTextHeight();
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    std::string red;
    int32_t below = 0;
    double total = 0;
    Box extent;
    {
        // The scope ends with the loop, before COTARLOTES runs, as that command opens a group of
        // its own.
        GroupScope scope(doc, doc.addGroup("Lotes " + (quadra.empty() ? prefix : quadra), true));
        for (size_t k = 0; k < plan.lots.size(); ++k) {
            const std::vector<Vec2>& ring = plan.lots[k];
            const double area = plan.areas[k], frontage = plan.frontages[k], depth = plan.depths[k];
            // Widened before adding, so a first number near the int32_t limit does not overflow.
            const std::string name = lotName(prefix, int64_t(firstNumber) + int64_t(k));
            names.push_back(name);
            // One failed minimum is enough: with minimums of 125 and 5, a lot of 4.80 by 30 has
            // 144 m² but is still marked. A frontage of zero or less is not judged, and depth is
            // judged only when its minimum is above zero.
            const bool isBelow = area < amin - 1e-6 || (frontage > 0 && frontage < fmin - 1e-6) ||
                (pmin > 0 && depth < pmin - 1e-6);
            Entity lot = makeEntity(EntPolyline, kLotsLayer);
            lot.closed = true;
            for (Vec2 p : ring) {
                lot.vertices.push_back({p.x, p.y, 0});
                extent.add(p);
            }
            lot.color = isBelow ? 1 : 256;
            // The id exists only once the entity is added, and the record's key is made from it,
            // so the record has to be written afterwards.
            const int32_t id = doc.addEntity(std::move(lot)).id;
            ids.push_back(id);
            if (isBelow) {
                red += (below ? ", " : "") + name;
                ++below;
            }
            doc.meta[lotRecordKey(id)] = lotRecordText(quadra, name, frontage, depth, ring);
            for (Entity& label : lotLabels(ring, name, commaFixed(area, 2) + " m\xC2\xB2", h))
                doc.addEntity(std::move(label));
            total += area;
        }
    }
    if (dimensions) {
        // COTARLOTES takes its lots from the selection, so the new ids replace whatever the user
        // had selected. "D" answers its prompt with distances.
        editor.selection = std::set<int32_t>(ids.begin(), ids.end());
        editor.runCommandWith("COTARLOTES", {"D"}, false);
    }
    // At least 1, since an empty plan has already returned, so the mean never divides by zero.
    const size_t n = ids.size();
    editor.print(std::to_string(n) + " lote(s) na camada LOTES" + (quadra.empty() ? "" : " (quadra " + quadra + ")") +
                 ": total " + commaFixed(total, 2) + " m\xC2\xB2, media " + commaFixed(total / double(n), 2) +
                 " m\xC2\xB2, " +
                 (plan.capped ? "parou no limite de " + std::to_string(kMaxLotCuts) +
                          " lotes: " + commaFixed(plan.undividedArea, 2) + " m\xC2\xB2 da quadra ficaram sem dividir"
                              : remainderText(plan, params, names)) +
                 ".");
    if (below > 0)
        editor.warn("ATENCAO: " + std::to_string(below) + " lote(s) abaixo do minimo (area " + commaFixed(amin, 2) +
                     " m\xC2\xB2, frente " + commaFixed(fmin, 2) + " m" +
                     (pmin > 0 ? ", profundidade " + commaFixed(pmin, 2) + " m" : std::string()) +
                     "), em vermelho: " + red + ". Ajuste em CONFIGLOTES.");
    if (table) {
        // Set again because the dimensions may have been skipped. The table's point is 6 h right
        // of the lots at their top: xmax = 100 and h = 2 give x = 112.
        editor.selection = std::set<int32_t>(ids.begin(), ids.end());
        insertLotTable(editor, ids, {extent.xmax + 6 * h, extent.ymax});
    }
    editor.markChanged();
}

} // namespace kz
