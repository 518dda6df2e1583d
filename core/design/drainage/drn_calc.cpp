/*
 * Calculates a drainage network held in a DrnNetwork: flows, invert levels, depths and sizes of
 * the reaches first, then the nodes, then labels and messages. Accumulated area, rain time and
 * inverts pass downstream, because a reach reads the finished results of those entering its
 * upstream node; computeReach must therefore run in the order calculationOrder gives. Within a
 * reach the inverts give the slope, the slope gives capacity and depth, and a section that is too
 * small is enlarged and the chain repeated. Nodes follow the reaches, as their size, bottom and
 * kind come from final sections and inverts.
 */
#include "core/design/drainage/drn_calc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// Two digits at least: 1 gives "01", 10 gives "10".
std::string twoDigits(int32_t k) {
    std::string s = std::to_string(k);
    if (k <= 9) s.insert(s.begin(), '0');
    return s;
}

// NaN marks a ground level that is not known, so levels are tested with this and not compared with
// zero.
bool hasValue(double v) { return !std::isnan(v); }

// Heads first: a reach is ready once every reach entering its upstream node is done; of the
// ready ones the lowest index goes first. Reaches never ready are left out.
std::vector<int32_t> calculationOrder(const DrnNetwork& net) {
    const size_t n = net.reaches.size();
    std::vector<std::vector<int32_t>> startingAt(net.nodes.size());
    std::vector<int32_t> pending(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const DrnReach& r = net.reaches[i];
        startingAt[size_t(r.nodeUp)].push_back(int32_t(i));
        // Counts the reaches still to be finished before this one may run; zero means its upstream
        // node is a head. Members of a cycle wait for one another, so their count never gets to
        // zero and they stay out of the order.
        pending[i] = int32_t(net.nodes[size_t(r.nodeUp)].inReaches.size());
    }
    // std::greater turns the queue into a min-heap, which makes the order, and with it the
    // automatic labels, repeatable for the same network.
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<int32_t>> ready;
    for (size_t i = 0; i < n; ++i)
        if (pending[i] == 0) ready.push(int32_t(i));
    std::vector<bool> done(n, false);
    std::vector<int32_t> order;
    order.reserve(n);
    while (!ready.empty()) {
        const int32_t i = ready.top();
        ready.pop();
        order.push_back(i);
        done[size_t(i)] = true;
        for (int32_t j : startingAt[size_t(net.reaches[size_t(i)].nodeDown)])
            if (!done[size_t(j)] && --pending[size_t(j)] == 0) ready.push(j);
    }
    return order;
}

// Height of an entering closed section for lining up crowns: D for a pipe, h for a box.
double crownHeight(const DrnReach& r) { return r.t == 6 ? r.D : r.h; }

// Sets both inverts and the slope. With el 2 the levels are the typed ones, with el 1 they are the
// z of the end points, which needs a non-empty point list; otherwise they follow from ground,
// cover and entering reaches. It reads the inverts of entering reaches, so those must be final,
// and it must run again whenever the section changes.
void computeInverts(DrnReach& r, const DrnNetwork& net, double effectiveCover) {
    const DrnConfig& cfg = net.config;
    const double full = drnSectionDepth(r);
    const bool closed = drnIsClosedSection(r.t);
    // Depth of the invert below ground. A closed section 0.60 deep with 0.80 of cover lies 1.40
    // down, an open one of that depth 0.60, and type 7 has its invert at ground level.
    const double c = r.t == 7 ? 0 : closed ? full + effectiveCover : full;
    double fall = cfg.Smin / 100;
    // With relative levels there is no ground to follow, so the reach falls at least 1 %, even if
    // Smin is smaller.
    if (net.relativeLevels) fall = std::max(fall, 0.01);
    if (r.el == 2) {
        r.invertUp = r.zi;
        r.invertDown = r.zf;
    } else if (r.el == 1) {
        r.invertUp = r.points.front().z;
        r.invertDown = r.points.back().z;
    } else {
        bool has = false;
        double g = 0;
        if (hasValue(r.groundUp)) g = r.groundUp - c, has = true;
        else if (net.relativeLevels) g = 100, has = true;
        // The start is the lowest of the ground-based level and the levels the entering reaches
        // ask for, so water does not have to climb at the node.
        for (int32_t k : net.nodes[size_t(r.nodeUp)].inReaches) {
            const DrnReach& in = net.reaches[size_t(k)];
            double v = in.invertDown;
            // Lines up crowns when the leaving section is taller: a 0.40 pipe arriving at 98.00
            // puts a 0.60 pipe at 97.80, both crowns at 98.40. The max with zero keeps a smaller
            // leaving section from being raised above the entering invert.
            if (closed && drnIsClosedSection(in.t)) v -= std::max(0.0, full - crownHeight(in));
            if (!has || v < g) g = v, has = true;
        }
        r.invertUp = has ? g : 100 - c;
        // The end first takes the minimum fall, for example 0.25 m over 50 m at 0.5 %. The next
        // line lowers it further where the ground at the end needs more depth, so the reach gets
        // steeper but not flatter.
        r.invertDown = r.invertUp - fall * r.length;
        if (hasValue(r.groundDown) && r.groundDown - c < r.invertDown) r.invertDown = r.groundDown - c;
    }
    // A reach of no length gets slope 0 instead of a division by zero, and computeReach then
    // reports it.
    r.slope = r.length > 1e-9 ? (r.invertUp - r.invertDown) / r.length : 0;
}

// Needs the slope from computeInverts. Capacity is the Manning flow at the allowed depth, a
// fraction yD or yO of the full depth, and not at a brim-full section.
void computeHydraulics(DrnReach& r, const DrnConfig& cfg) {
    // A flat or adverse slope is raised to 1e-6 so that the Manning formulas get a positive value.
    // r.slope itself is untouched, so the slope check still sees the real one.
    const double s = std::max(r.slope, 1e-6);
    const double full = drnSectionDepth(r);
    r.depthMax = (drnIsClosedSection(r.t) ? cfg.yD : cfg.yO) * full;
    r.capacity = r.manningFlow(r.depthMax, s);
    r.depth = r.normalDepth(r.flow, s);
    // The normal depth may exceed the section, so the wetted area is taken at no more than full
    // depth.
    const DrnReach::Wet w = r.wetGeometry(std::min(full, r.depth));
    r.velocity = w.area > 0 ? r.flow / w.area : 0;
    // Velocity over the root of g times the mean depth, area / width. The tests on area and width
    // avoid a division by zero in a dry section.
    r.froude = r.velocity > 0 && w.area > 0 && w.width > 0 ? r.velocity / std::sqrt(9.81 * w.area / w.width) : 0;
}

// One step up the section's catalogue; false when there is no larger size.
bool enlarge(DrnReach& r) {
    switch (r.t) {
    case 0:
    case 1:
    case 3:
        if (!(r.h < 2.0)) return false;
        // Goes to the first multiple of 0.05 that is at least 0.05 higher: 0.50 gives 0.55 and
        // 0.52 gives 0.60. The 1e-9 keeps rounding noise in the quotient from adding a further
        // step.
        r.h = std::ceil((r.h + 0.05) / 0.05 - 1e-9) * 0.05;
        // Type 3 is kept at least as wide as it is high.
        if (r.t == 3 && r.b < r.h) r.b = std::ceil(r.h / 0.05 - 1e-9) * 0.05;
        return true;
    case 2:
    case 6:
        // The first diameter larger than the present one wins, so the lists have to be in
        // ascending order for this to be a single step.
        for (double d : r.t == 2 ? drnHalfPipeDiameters() : drnPipeDiameters())
            if (d > r.D + 1e-9) {
                r.D = d;
                return true;
            }
        return false;
    case 4:
    case 5:
        // Takes the first box with more area whose sides are both no smaller than now. A box with
        // more area but a lower height is passed over.
        for (const DrnBox& box : drnBoxSections())
            if (box.b * box.h > r.b * r.h + 1e-9 && box.b >= r.b - 1e-9 && box.h >= r.h - 1e-9) {
                r.b = box.b;
                r.h = box.h;
                return true;
            }
        return false;
    default: return false;
    }
}

void coverTest(DrnReach& r, const char* where, double ground, double invert, double effectiveCover) {
    if (std::isnan(ground)) return;
    const double cover = ground - (invert + drnSectionDepth(r));
    if (effectiveCover - 0.01 > cover)
        r.problems.push_back("recobrimento " + fmtComma(cover, 2) + " m no " + where + " (minimo " +
                             fmtComma(effectiveCover, 2) + " m)");
}

// Calculates one reach from its own data and the reaches entering its upstream node. It expects
// freshly reset results, since problems are appended, and net.relativeLevels already decided.
void computeReach(DrnNetwork& net, int32_t index) {
    const DrnConfig& cfg = net.config;
    DrnReach& r = net.reaches[size_t(index)];
    const std::vector<int32_t>& entering = net.nodes[size_t(r.nodeUp)].inReaches;

    // A negative C on the reach means the network's default; the cover below works the same way.
    const double coefficient = r.C >= 0 ? r.C : cfg.C;
    r.areaAcc = r.A;
    r.caAcc = coefficient * r.A;
    // Qx is in L/s and flows are in m3/s.
    r.qxAcc = r.Qx / 1000;
    r.tcIn = cfg.tc0;
    for (int32_t k : entering) {
        const DrnReach& in = net.reaches[size_t(k)];
        r.areaAcc += in.areaAcc;
        r.caAcc += in.caAcc;
        r.qxAcc += in.qxAcc;
        // Times are not added up: the longest arrival rules, and it is no less than tc0. With
        // arrivals of 12 and 15 minutes and tc0 of 10, the rain is taken at 15.
        if (in.tcOut > r.tcIn) r.tcIn = in.tcOut;
    }
    r.rain = cfg.intensity(r.tcIn);
    // For example 1 ha with C 0.9 under 100 mm/h gives 90 / 360 = 0.25 m3/s.
    r.flow = r.caAcc * r.rain / 360 + r.qxAcc; // rational method, area in hectares
    if (r.flow <= 0) r.problems.push_back("sem vazao: informe a area de contribuicao (DRENTRECHO)");

    const double effectiveCover = r.cov >= 0 ? r.cov : cfg.cov;
    const bool closed = drnIsClosedSection(r.t);
    const std::string before = drnSectionLabel(r);
    if (cfg.autoSize && r.t == 6) {
        // A pipe never narrows downstream.
        double least = cfg.Dmin;
        for (int32_t k : entering)
            if (net.reaches[size_t(k)].t == 6) least = std::max(least, net.reaches[size_t(k)].D);
        if (r.D < least - 1e-9) r.D = least;
    }
    computeInverts(r, net, effectiveCover);
    computeHydraulics(r, cfg);
    // A larger section lies deeper, which can change the slope, so inverts and hydraulics are both
    // redone after each step. The loop ends when the flow fits, when the catalogue has nothing
    // larger or after 40 steps.
    for (int steps = 0; cfg.autoSize && r.flow > r.capacity && steps < 40; ++steps) {
        if (!enlarge(r)) break;
        computeInverts(r, net, effectiveCover);
        computeHydraulics(r, cfg);
    }
    // Compared with the label taken before the minimum diameter was applied, so that raise is
    // reported as a resize too.
    if (const std::string after = drnSectionLabel(r); after != before) r.resize = before + " -> " + after;

    // NaN passes every comparison below: a value that is not finite is a problem of its own.
    for (double v : {r.flow, r.depth, r.velocity, r.capacity, r.slope, r.invertUp, r.invertDown})
        if (!std::isfinite(v)) {
            r.ok = false;
            r.problems.push_back("calculo sem valor finito (vazao, lamina ou velocidade): confira area, C, "
                                 "vazao extra, dimensoes e cotas (DRENTRECHO)");
            break;
        }
    if (r.length < 1e-6) r.problems.push_back("comprimento nulo");
    // A slope of zero or less fails the reach, while one that is merely below the minimum adds a
    // note and leaves ok alone.
    if (r.slope <= 0) {
        r.ok = false;
        r.problems.push_back("declividade nula ou negativa (" + fmtPercent(r.slope) +
                             "): confira o sentido ou as cotas");
    } else if (r.slope < cfg.Smin / 100 - 1e-9) {
        r.problems.push_back("declividade " + fmtPercent(r.slope) + " abaixo da minima " + fmtComma(cfg.Smin, 2) + "%");
    }
    if (r.flow > r.capacity + 1e-12) {
        r.ok = false;
        if (r.t == 7) {
            // Width of water across the gutter, with the depth held to h: 0.10 m deep with z 20
            // spreads over 2.00 m.
            const double width = r.flow > 0 ? std::min(r.h, r.depth) * r.z : 0;
            r.problems.push_back("sarjeta nao comporta (largura " + fmtComma(width, 2) +
                                 " m): prever boca de lobo e passar para tubo");
        } else {
            r.problems.push_back("secao insuficiente: Q " + fmtComma(1000 * r.flow, 1) + " L/s > capacidade " +
                                 fmtComma(1000 * r.capacity, 1) + " L/s");
        }
    }
    if (r.flow > 0 && r.velocity > 0 && r.velocity < cfg.vmin)
        r.problems.push_back("velocidade " + fmtComma(r.velocity, 2) + " m/s abaixo da minima (deposicao)");
    if (r.velocity > r.vmax()) {
        r.ok = false;
        r.problems.push_back("velocidade " + fmtComma(r.velocity, 2) + " m/s acima da maxima do revestimento (" +
                             fmtComma(r.vmax(), 1) + " m/s): erosao; use degraus/dissipador ou outro revestimento");
    }
    if (closed) {
        coverTest(r, "inicio", r.groundUp, r.invertUp, effectiveCover);
        coverTest(r, "fim", r.groundDown, r.invertDown, effectiveCover);
        if (r.length > cfg.esp + 1e-6)
            r.problems.push_back("trecho de " + fmtComma(r.length, 1) + " m sem caixa (maximo " + fmtComma(cfg.esp, 0) +
                                 " m): divida com DRENDIVIDIR");
    }

    // std::min returns its first argument when the second is NaN, so a NaN depth counts here as
    // the full section.
    const double y = std::max(1e-9, std::min(drnSectionDepth(r), r.depth));
    const double area = r.wetGeometry(y).area;
    // Without flow a speed of 0.6 m/s is assumed, and a real one counts as at least 0.05, which
    // keeps the travel time bounded. At 1 m/s a reach of 60 m adds one minute to tcOut.
    const double travel = area > 0 && r.flow > 0 ? std::max(0.05, r.flow / area) : 0.6;
    r.tcOut = r.tcIn + r.length / travel / 60;
    // Counts failed reaches, not messages: a reach with three problems adds one, and a reach with
    // notes alone adds none.
    if (!r.ok) ++net.problemCount;
}

// Rounds up to the next tenth: up(v) = ceil(v / 0.1 - 1e-9) x 0.1.
double upTenth(double v) { return std::ceil(v / 0.1 - 1e-9) * 0.1; }

// Sets bottom, top, height, kind, size and label of one node from the reaches that meet there.
// perCode needs eight counters and is shared by all calls of one calculation, so the order of the
// calls decides the numbers.
void computeNode(DrnNetwork& net, DrnNode& node, const Surface* terrain, std::vector<int32_t>& perCode) {
    double bottom = 0, depth = 0, width = 0;
    bool touched = false, openIn = false, closedIn = false, closedOut = false;
    // Collects the lowest invert, the deepest section and the widest closed section. Open sections
    // add depth but no width.
    const auto take = [&](const DrnReach& r, double invert) {
        if (!touched || invert < bottom) bottom = invert;
        touched = true;
        depth = std::max(depth, drnSectionDepth(r));
        if (r.t == 6) width = std::max(width, r.D);
        else if (r.t == 4 || r.t == 5) width = std::max(width, r.b);
    };
    for (int32_t k : node.inReaches) {
        const DrnReach& r = net.reaches[size_t(k)];
        take(r, r.invertDown);
        (drnIsClosedSection(r.t) ? closedIn : openIn) = true;
    }
    if (node.outReach >= 0) {
        const DrnReach& r = net.reaches[size_t(node.outReach)];
        take(r, r.invertUp);
        closedOut = drnIsClosedSection(r.t);
    }
    node.bottom = touched ? bottom : 0;
    double z = 0;
    // Without a terrain level the top is built up from the bottom, adding the network's cover if a
    // closed section meets the node.
    if (terrain && terrain->elevationAt({node.x, node.y}, z)) node.top = z;
    else node.top = node.bottom + depth + (closedIn || closedOut ? net.config.cov : 0);
    node.height = std::max(0.0, node.top - node.bottom);

    // For a width of 0.80 the three rules give 1.2, 1.1 and 1.2; with no closed section the width
    // is 0 and the first two fall back to 0.6.
    const double boxRule = std::max(0.6, upTenth(width + 0.4));
    const double inletRule = std::max(0.6, upTenth(width + 0.3));
    const double manholeRule = width <= 0.6 ? 1.0 : width <= 1.0 ? 1.2 : upTenth(width + 0.6);
    const bool entered = !node.inReaches.empty();
    // A type stored on the node wins. Otherwise the kind follows from what enters and leaves, and
    // the order of the tests matters: closedOut with open inflow has to be tested before the plain
    // closedOut case.
    if (node.t != 0) {
        node.kind = node.t;
        node.size = node.t == 2 ? manholeRule : node.t == 3 ? inletRule : node.t == 6 || node.t == 7 ? 0 : boxRule;
    } else if (node.outReach < 0) {
        node.kind = 6, node.size = 0;
    } else if (closedOut && !entered) {
        node.kind = 3, node.size = inletRule;
    } else if (closedOut && openIn) {
        node.kind = 4, node.size = boxRule;
    } else if (closedOut) {
        // The 0.61 lets a 0.60 pipe stay with kind 1 despite rounding; a wider conduit or a height
        // above 1.5 m gives kind 2.
        if (width > 0.61 || node.height > 1.5) node.kind = 2, node.size = manholeRule;
        else node.kind = 1, node.size = boxRule;
    } else if (closedIn) {
        node.kind = 5, node.size = boxRule;
    } else {
        node.kind = 7, node.size = 0;
    }
    // A stored size replaces the calculated one for any kind, even those whose size would be 0.
    if (node.s > 0) node.size = node.s;
    if (!node.nm.empty()) node.label = node.nm;
    else
        node.label = drnNodeTypeCode(node.kind) + "-" +
            twoDigits(++perCode[node.kind >= 0 && node.kind < 8 ? size_t(node.kind) : 0]);
}

} // namespace

void drainageCalc(DrnNetwork& net, const Surface* terrain) {
    assembleDrainageNetwork(net, terrain);
    const std::vector<int32_t> order = calculationOrder(net);
    if (order.size() < net.reaches.size())
        net.messages.push_back("Aviso: há trechos em ciclo (a agua voltaria ao mesmo ponto); confira o sentido dos "
                               "trechos.");

    // Levels are relative when no reach has ground at its start or levels of its own. This must be
    // settled before the loop below, because computeInverts reads it.
    net.relativeLevels = !net.reaches.empty();
    for (const DrnReach& r : net.reaches)
        if (hasValue(r.groundUp) || r.el != 0) net.relativeLevels = false;

    for (int32_t i : order) computeReach(net, i);

    // Reaches the order never reached would read "OK" with no flow at all.
    std::vector<bool> ordered(net.reaches.size(), false);
    for (int32_t i : order) ordered[size_t(i)] = true;
    for (size_t i = 0; i < net.reaches.size(); ++i)
        if (!ordered[i]) {
            DrnReach& r = net.reaches[i];
            r.ok = false;
            r.problems.push_back("fora do calculo: trecho em ciclo ou abaixo de um ciclo (confira o sentido dos "
                                 "trechos)");
            ++net.problemCount;
        }

    std::vector<bool> seen(net.nodes.size(), false);
    std::vector<int32_t> nodeOrder;
    nodeOrder.reserve(net.nodes.size());
    // Nodes are numbered from the heads down, in the order the calculated reaches touch them.
    // Nodes no such reach touches follow in index order.
    const auto visit = [&](int32_t k) {
        if (!seen[size_t(k)]) seen[size_t(k)] = true, nodeOrder.push_back(k);
    };
    for (int32_t i : order) {
        visit(net.reaches[size_t(i)].nodeUp);
        visit(net.reaches[size_t(i)].nodeDown);
    }
    for (size_t k = 0; k < net.nodes.size(); ++k) visit(int32_t(k));
    std::vector<int32_t> perCode(8, 0);
    for (int32_t k : nodeOrder) computeNode(net, net.nodes[size_t(k)], terrain, perCode);

    // Unnamed reaches outside the order keep "T-?", as they have no position to be numbered by.
    for (DrnReach& r : net.reaches) r.label = r.nm.empty() ? "T-?" : r.nm;
    int32_t position = 0;
    for (int32_t i : order) {
        // Named reaches also use up a position: if the second reach has a name, the labels run
        // T-01, the name, T-03.
        ++position;
        DrnReach& r = net.reaches[size_t(i)];
        if (r.nm.empty()) r.label = "T-" + twoDigits(position);
    }

    if (net.relativeLevels)
        net.messages.push_back("Sem superficie de terreno nem cotas nos trechos: cotas de fundo relativas (inicio em "
                               "100,00).");
    // What the calculation says is the program's own text (figures, command names, no labels):
    // in correct Portuguese wherever it is shown, the memorial's PDF as the command line.
    for (DrnReach& r : net.reaches)
        for (std::string& p : r.problems) p = accentuate(p);
    for (std::string& m : net.messages) m = accentuate(m);
}

void recalcDrainageNetwork(Document& doc, DrnNetwork& net) {
    // Must come before drainageTerrain is used below, since the calculation reads its levels from
    // the height grids built here.
    prepareDrainageTerrain(doc);
    loadDrainageNetwork(doc, net);
    drainageCalc(net, drainageTerrain(doc));
    for (std::string& line : saveDrainageNetwork(doc, net)) net.messages.push_back(std::move(line));
}

void computeDrainageNetwork(Document& doc, DrnNetwork& net) {
    prepareDrainageTerrain(doc);
    loadDrainageNetwork(doc, net);
    drainageCalc(net, drainageTerrain(doc));
}

} // namespace kz
