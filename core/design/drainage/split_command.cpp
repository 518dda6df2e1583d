// DRENDIVIDIR: a reach cut in two at a clicked point, so that a box can stand there and each
// part can take its own section.
#include <cmath>

#include "core/commands/api/step_machine.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_network.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

// Distance in plan: heights are left out, so two vertices one above the other count as the same
// place when the pieces are built.
double planDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Copies the reach record of one entity to another with the name cleared. The record is read into
// r before anything is written, so both ids may be the same, as in the second call of the split.
// Without a stored record the defaults are written.
void rewriteWithoutName(Document& doc, int32_t fromId, int32_t toId) {
    const auto it = doc.meta.find("DRN:T:" + std::to_string(fromId));
    DrnReach r;
    if (it != doc.meta.end()) r.fromText(it->second);
    r.nm.clear();
    doc.meta["DRN:T:" + std::to_string(toId)] = drainageReachToText(r);
}

} // namespace

// Finds the reach under the click, projects the click on it and divides the vertices there. The
// original entity keeps its id and the first part; the rest becomes a new entity. Bad clicks
// return before the undo step, so they leave no trace.
int32_t splitDrainageReach(Editor& ed, const Input& answer) {
    if (answer.kind != kInputPoint) return kFinish;
    const Vec2 c = answer.point;
    const double tolerance = ed.viewScale > 1e-9 ? std::max(12 / ed.viewScale, 1.0) : 1.2e10;
    const int32_t id = nearestDrainageReach(ed.doc, c, tolerance);
    if (id == 0) {
        ed.warn("Nenhum trecho de drenagem aqui.");
        return kStay;
    }
    const Entity* found = ed.doc.findEntity(id);
    std::vector<Vec3> p = found ? found->vertices : std::vector<Vec3>{};
    // Repeating the first vertex at the end turns the closing side into an ordinary segment that
    // can be cut. Both parts are then stored as open lines.
    if (found && found->closed && !p.empty()) p.push_back(p.front());

    size_t k = 0;
    // k is the segment nearest to the click, f the place along it from 0 to 1, and q the point
    // itself.
    double f = 0, best = 1e300;
    Vec2 q;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Vec2 a = p[i].xy(), d = p[i + 1].xy() - a;
        const double L = dot(d, d);
        double fi = 0;
        Vec2 qi = a;
        if (L > 1e-9) {
            // Projects the click on the segment and holds it between the ends. For a segment from
            // (0,0) to (10,0) and a click at (4,1), fi is 0.4 and qi is (4,0). A segment of almost
            // no length skips this and uses its start, which avoids dividing by zero.
            fi = dot(c - a, d) / L;
            if (fi < 0) fi = 0, qi = a;
            else if (fi > 1) fi = 1, qi = p[i + 1].xy();
            else qi = a + d * fi;
        }
        const double dist = distance(qi, c);
        if (dist < best) best = dist, k = i, f = fi, q = qi;
    }
    // A cut at either end of the line would leave a part without length. The size test comes first
    // and also protects the vertex reads below. A cut on an inner vertex is allowed.
    if (p.size() < 2 || (k == 0 && f < 1e-6) || (k + 2 == p.size() && f > 0.999999)) {
        ed.warn("Clique fora das pontas do trecho.");
        return kStay;
    }

    // The height is interpolated along the segment: between 10 and 12 with f = 0.25 the cut lies
    // at 10.5.
    const Vec3 cut{q.x, q.y, p[k].z + f * (p[k + 1].z - p[k].z)};
    std::vector<Vec3> first(p.begin(), p.begin() + std::ptrdiff_t(k) + 1);
    // When the cut falls on vertex k, that vertex already ends the first part, and adding the cut
    // would double it.
    if (planDistance(cut, p[k]) >= 1e-6) first.push_back(cut);
    std::vector<Vec3> second{cut};
    size_t from = k + 1;
    // The same care for the second part: a next vertex lying on the cut is skipped, but only if
    // another follows, so the part keeps at least two vertices.
    if (p.size() - from > 1 && planDistance(p[from], cut) < 1e-6) ++from;
    second.insert(second.end(), p.begin() + std::ptrdiff_t(from), p.end());

    ed.pushUndo();
    // Copied before the original is shortened, so the new part inherits its layer and other
    // properties.
    Entity copy = *ed.doc.findEntity(id);
    {
        Entity& own = *ed.doc.findEntity(id);
        own.type = EntPolyline;
        own.closed = false;
        own.vertices = std::move(first);
    }
    copy.type = EntPolyline;
    copy.closed = false;
    copy.vertices = std::move(second);
    copy.id = 0;
    const int32_t newId = ed.doc.addEntity(std::move(copy)).id;
    rewriteWithoutName(ed.doc, id, newId);
    // The name is cleared on the original too, so that neither part carries the name of the former
    // whole.
    rewriteWithoutName(ed.doc, id, id);
    ed.selection = {newId};
    ed.print("Trecho dividido: a parte nova esta selecionada. Use DRENTRECHO nela para trocar a secao (ex.: valeta "
             "aberta -> tubo); a caixa do encontro sai no DRENCALC.");
    return kFinish;
}

} // namespace kz
