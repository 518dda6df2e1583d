/*
 * Turns the loose reaches of a network into a connected one: it sets each reach's direction and
 * length, joins ends that fall within the snap distance into nodes, and records which reaches
 * enter and leave each node. Nodes are made anew on every run, so node indexes from an earlier run
 * no longer hold; their stored settings come back by position. Directions must be settled before
 * nodes are made, and links need the nodes in place.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_node_grid.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

double groundAt(const Surface* terrain, Vec2 p) {
    double z = 0;
    // NaN marks ground that is not known, as 0 is a valid elevation.
    return terrain && terrain->elevationAt(p, z) ? z : kDrnNaN;
}

// Skips non-finite coordinates, so one bad point cannot make the grid's span infinite.
double spanOf(double span, Vec2 p) {
    if (std::isfinite(p.x)) span = std::max(span, std::fabs(p.x));
    if (std::isfinite(p.y)) span = std::max(span, std::fabs(p.y));
    return span;
}

void resetResults(DrnReach& r) {
    const DrnReach fresh;
    r.label = fresh.label;
    r.areaAcc = r.caAcc = r.qxAcc = 0;
    r.tcIn = r.tcOut = r.rain = 0;
    r.flow = r.slope = r.depth = r.velocity = r.capacity = r.froude = r.depthMax = 0;
    r.invertUp = r.invertDown = 0;
    r.ok = true;
    r.problems.clear();
    r.resize.clear();
}

} // namespace

void assembleDrainageNetwork(DrnNetwork& net, const Surface* terrain) {
    net.messages.clear();
    net.relativeLevels = false;
    net.problemCount = 0;
    net.unplacedNodes.clear();
    std::vector<DrnNode> stored = std::move(net.nodes);
    net.nodes.clear();

    for (DrnReach& r : net.reaches) {
        // Starts again from the entity's own points, so a reversed reach is not turned back on the
        // next run.
        r.points = r.entityPoints;
        // A reach needs a place; one without vertices sits at the origin with both ends on one node.
        if (r.points.empty()) r.points.push_back({});
        if (r.entityClosed) r.points.push_back(r.points.front());
        if (r.inv != 0) std::reverse(r.points.begin(), r.points.end());
        r.length = 0;
        for (size_t k = 1; k < r.points.size(); ++k) {
            const double dx = r.points[k].x - r.points[k - 1].x, dy = r.points[k].y - r.points[k - 1].y;
            r.length += std::sqrt(dx * dx + dy * dy);
        }
    }

    double endSpan = 0, storedSpan = 0;
    for (const DrnReach& r : net.reaches)
        endSpan = spanOf(spanOf(endSpan, r.points.front().xy()), r.points.back().xy());
    for (const DrnNode& n : stored) storedSpan = spanOf(storedSpan, {n.x, n.y});
    const double snap = net.config.snap;
    // A reach adds at most two nodes, hence twice the count.
    DrnPointGrid made(snap, endSpan, 2 * net.reaches.size()), records(snap, storedSpan, stored.size());
    for (const DrnNode& n : stored) records.add({n.x, n.y});
    std::vector<bool> taken(stored.size(), false);

    const auto nodeAt = [&](Vec2 p) -> int32_t {
        // The grid's index is used as the index in net.nodes, so a node pushed there must be
        // followed by its add.
        if (const int32_t k = made.find(p); k >= 0) return k;
        DrnNode node;
        node.x = p.x;
        node.y = p.y;
        if (const int32_t s = records.find(p); s >= 0) {
            node.t = stored[size_t(s)].t;
            node.s = stored[size_t(s)].s;
            node.nm = stored[size_t(s)].nm;
            taken[size_t(s)] = true;
        }
        net.nodes.push_back(std::move(node));
        made.add(p);
        return int32_t(net.nodes.size() - 1);
    };

    for (DrnReach& r : net.reaches) {
        r.nodeUp = nodeAt(r.points.front().xy());
        r.nodeDown = nodeAt(r.points.back().xy());
        resetResults(r);
        r.groundUp = groundAt(terrain, r.points.front().xy());
        r.groundDown = groundAt(terrain, r.points.back().xy());
    }

    for (size_t i = 0; i < net.reaches.size(); ++i) {
        DrnReach& r = net.reaches[i];
        if (r.nodeUp == r.nodeDown) {
            // Left unlinked, as it would feed itself; a closed entity ends up here, its first and
            // last points being the same.
            r.problems.push_back("trecho com as duas pontas no mesmo nó");
            continue;
        }
        net.nodes[size_t(r.nodeDown)].inReaches.push_back(int32_t(i));
        DrnNode& up = net.nodes[size_t(r.nodeUp)];
        // The first reach in the list keeps the outlet; a later one only adds the warning, though
        // it already counts as an inlet of its lower node.
        if (up.outReach >= 0)
            net.messages.push_back("Aviso: um nó tem mais de uma saida; a agua deve seguir por um trecho so para "
                                   "jusante (confira o sentido dos trechos).");
        else up.outReach = int32_t(i);
    }

    // Stored nodes that no reach end matched are handed over whole, so their settings are not lost
    // when a reach moves away.
    for (size_t s = 0; s < stored.size(); ++s)
        if (!taken[s]) net.unplacedNodes.push_back(std::move(stored[s]));
}

} // namespace kz
