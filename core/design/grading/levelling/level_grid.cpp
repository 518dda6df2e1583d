// NIVELAMENTO's levelling grid: nodes on whole multiples of the spacing inside an outline and on
// the terrain, a design plane through the outline's centre (typed or compensated), three labels
// per node, the cut and fill of each cell, a summary table and one line.
#include <algorithm>
#include <cmath>

#include "core/design/grading/balance_verdict.h"
#include "core/design/grading/levelling/level_grid.h"
#include "core/design/grading/levelling/level_sections.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_scope.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

// Inside by the even-odd rule, or within tolerance of an edge (the closing edge included), as the
// sections of levelled areas take it.
bool insideOrOnEdge(const std::vector<Vec2>& outline, Vec2 p, double tolerance) {
    return grading::polygonContains(outline, p, tolerance);
}

struct Box2 {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

Box2 boxOf(const std::vector<Vec2>& outline) {
    Box2 b;
    for (Vec2 p : outline) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Grid candidates of the box at spacing g, counted without walking them.
double candidatesInBox(const Box2& b, double g) {
    const double nx = std::floor(b.x1 / g) - std::ceil(b.x0 / g) + 1,
                 ny = std::floor(b.y1 / g) - std::ceil(b.y0 / g) + 1;
    return std::max(nx, 0.0) * std::max(ny, 0.0);
}

// Nodes inside the outline at spacing g, counting stops past `limit`.
size_t nodesInside(const std::vector<Vec2>& outline, const Box2& b, double g, size_t limit) {
    size_t n = 0;
    for (double iy = std::ceil(b.y0 / g);; ++iy) {
        const double y = iy * g;
        if (y > b.y1) break;
        for (double ix = std::ceil(b.x0 / g);; ++ix) {
            const double x = ix * g;
            if (x > b.x1) break;
            if (insideOrOnEdge(outline, {x, y}, g * 1e-6) && ++n > limit) return n;
        }
    }
    return n;
}

// The smallest spacing, in centimetres, whose grid holds at most kMaxLevelGridNodes nodes.
double spacingThatFits(const std::vector<Vec2>& outline, const Box2& b, double g) {
    double s = std::max(g, std::sqrt(std::max((b.x1 - b.x0) * (b.y1 - b.y0), 0.0) / double(kMaxLevelGridNodes)));
    for (int guard = 0; guard < 200; ++guard) {
        s = std::ceil(s * 100 - 1e-9) / 100;
        if (candidatesInBox(b, s) <= double(kMaxLevelGridNodes) ||
            nodesInside(outline, b, s, kMaxLevelGridNodes) <= kMaxLevelGridNodes)
            return s;
        s *= 1.02;
    }
    return s;
}

struct Node {
    double x, y, z;
};

} // namespace

namespace {

int32_t levelGridOn(Editor& ed, const std::vector<Vec2>& outline, const std::string& levelText,
                    const SourceReading& reading) {
    const int32_t terrainIndex = terrainSurfaceIndex(ed);
    if (terrainIndex < 0 || outline.size() < 3) {
        ed.warn("Nenhum no da malha sobre o terreno dentro da area.");
        return kFinish;
    }
    const Surface& terrain = ed.doc.surfaces[size_t(terrainIndex)];
    const LevelGridValues& v = processState().levelGrid;
    const double g = v.spacing > 0.5 ? v.spacing : 0.5;
    const Box2 b = boxOf(outline);
    const Vec2 c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    const double sx = v.slopeX, sy = v.slopeY;

    // However fine the spacing asked for, the grid stays within a bounded number of nodes; a
    // finer one is refused before anything is drawn, with the spacing that would fit.
    const bool tooMany = candidatesInBox(b, g) > 1e8 ||
        (candidatesInBox(b, g) > double(kMaxLevelGridNodes) &&
         nodesInside(outline, b, g, kMaxLevelGridNodes) > kMaxLevelGridNodes);
    if (tooMany) {
        ed.warn("Malha com mais de " + std::to_string(kMaxLevelGridNodes) + " nos: use um espacamento de pelo menos " +
                 formatComma(spacingThatFits(outline, b, g), 2) + " m.");
        return kFinish;
    }

    std::vector<Node> nodes;
    for (double iy = std::ceil(b.y0 / g);; ++iy) {
        const double y = iy * g;
        if (y > b.y1) break;
        for (double ix = std::ceil(b.x0 / g);; ++ix) {
            const double x = ix * g;
            if (x > b.x1) break;
            double z = 0;
            if (insideOrOnEdge(outline, {x, y}, g * 1e-6) && terrain.elevationAt({x, y}, z)) nodes.push_back({x, y, z});
        }
    }
    if (nodes.empty()) {
        ed.warn("Nenhum no da malha sobre o terreno dentro da area.");
        return kFinish;
    }

    double z0 = 0;
    const bool compensated = !parseNum(levelText, z0) || !std::isfinite(z0);
    if (compensated) {
        double sum = 0;
        for (const Node& n : nodes) sum += n.z - (n.x - c.x) * sx / 100 - (n.y - c.y) * sy / 100;
        z0 = sum / double(nodes.size());
    }

    ed.pushUndo();
    Document& doc = ed.doc;
    const int32_t firstId = doc.nextId;
    const std::string layer = "NIVELAMENTO";
    doc.ensureLayer(layer, 7);
    const double h = 0.8 * doc.labelTextHeight();
    double cut = 0, fill = 0;
    {
        GroupScope scope(doc, doc.addGroup("Malha de nivelamento", true));
        auto text = [&](double x, double y, const std::string& t, int32_t colour) {
            Entity e = makeEntity(EntText, layer);
            e.vertices = {{x, y, 0}};
            e.text = t;
            e.height = h;
            e.color = colour;
            doc.addEntity(std::move(e));
        };
        for (const Node& n : nodes) {
            const double zd = z0 + (n.x - c.x) * sx / 100 + (n.y - c.y) * sy / 100;
            const double d = zd - n.z;
            (d < 0 ? cut : fill) += g * g * std::fabs(d);
            Entity p = makeEntity(EntPoint, layer);
            p.vertices = {{n.x, n.y, n.z}};
            doc.addEntity(std::move(p));
            text(n.x + 0.4 * h, n.y + 0.4 * h, formatComma(n.z, 2), 8);
            text(n.x + 0.4 * h, n.y - 1.1 * h, formatComma(zd, 2), 3);
            text(n.x + 0.4 * h, n.y - 2.6 * h, (d < 0 ? "C " : "A ") + formatComma(std::fabs(d), 2), d < 0 ? 5 : 1);
        }
        // Compensated where the grid's own cut and fill, just summed, agree: the mean level makes
        // them so, but the verdict is what was measured, to the cent.
        const BalanceVerdict verdict = balanceVerdict(cut, fill, kBalanceFloor);
        const bool balanced = compensated && verdict.balanced;
        const std::string level = formatComma(z0, 3) + (balanced ? " (compensada)" : "");
        const std::vector<double> widths{14, 12};
        // The items are the program's words in correct Portuguese ("nos" is also "in the": the
        // nodes are written with their accent).
        insertTableBeside(ed, {b.x1 + g, b.y1}, {b.x0, b.y0, b.x1, b.y1}, "NIVELAMENTO", {"Item", "Valor"},
                    ownWordsAccented({{"Malha", formatComma(g, 2) + " m"},
                                      {"Nós", std::to_string(nodes.size())},
                                      {"Cota de projeto (centro)", level},
                                      {"Declividade X / Y", formatComma(sx, 2) + "% / " + formatComma(sy, 2) + "%"},
                                      {"Corte", formatComma(cut, 2) + " m3"},
                                      {"Aterro", formatComma(fill, 2) + " m3"},
                                      {"Liquido", formatComma(netVolume(cut, fill), 2) + " m3"}},
                                     {0}),
                    widths, doc.labelTextHeight(), layer);
        ed.print("Nivelamento: " + std::to_string(nodes.size()) + " nós, cota de projeto " + level +
                 " no centro, corte " + formatComma(cut, 2) + " m3, aterro " + formatComma(fill, 2) +
                 " m3 (por malha).");
        if (compensated && !balanced) ed.warn("; " + unbalancedText(verdict, "Corte e aterro"));
    }
    // Made from the terrain and the outline: marked out of date when either changes.
    recordDrawingSince(doc, firstId, "NIVELAMENTO", "malha de nivelamento", "NIVELAMENTO", reading);
    ed.markChanged(Change::Drawing);
    return kFinish;
}

} // namespace

int32_t buildLevelGrid(Editor& ed, const std::vector<Vec2>& outline, const std::string& levelText) {
    const SourceReading reading(ed.doc);
    return levelGridOn(ed, outline, levelText, reading);
}

int32_t buildLevelGrid(Editor& ed, int32_t outlineId, const std::string& levelText) {
    const SourceReading reading(ed.doc);
    std::vector<Vec2> outline;
    if (const Entity* e = ed.doc.findEntity(outlineId))
        for (const Vec3& p : e->vertices) outline.push_back(p.xy());
    return levelGridOn(ed, outline, levelText, reading);
}

} // namespace kz
