/*
 * Turns a platform's record into its axis, a straight-element alignment with a two-point profile,
 * and the sorted stations of its sections. buildPlatformAxis refuses unusable values first, then
 * lets fitToContour and fitToSideLines move the axis ends before the alignment is built, because
 * length, profile and stations all follow from the fitted points. Stations from several sources
 * are gathered in one list and only then snapped, sorted and thinned. A failure returns false with
 * its message in error.
 */
#include "core/design/platform/platform_axis.h"

#include <algorithm>
#include <cmath>

#include "core/design/platform/platform_geometry.h"
#include "core/document/model/document.h"
#include "core/document/text/number_scan.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

std::string platformValuesError(const VolAxisParams& p) {
    const std::pair<const char*, double> values[] = {
        {"z0", p.z0},       {"slope", p.slope},   {"wl", p.wl},       {"wr", p.wr},
        {"step", p.step},   {"secInt", p.secInt}, {"stInt", p.stInt}, {"tCut", p.tCut},
        {"tFill", p.tFill}, {"xs", p.xs},         {"txtH", p.txtH},
    };
    // Stops at the first bad value and names its key; the finite test is needed because NaN would
    // pass the magnitude comparison.
    for (const auto& [key, v] : values)
        if (!std::isfinite(v) || std::fabs(v) > kMaxPlatformValue)
            return std::string("Valor invalido no registro da plataforma: ") + key + ".";
    return {};
}

// "S1@20/S2@35!" gives S1 at 20, drawn, and S2 at 35, not drawn. The last item needs no closing
// "/", and a name ends at its first "@".
std::vector<PlatformSectionSpec> parseSectionList(const std::string& text) {
    std::vector<PlatformSectionSpec> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('/', pos);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t at = item.find('@');
        if (at == std::string::npos) continue;
        PlatformSectionSpec entry;
        entry.name = item.substr(0, at);
        std::string rest = item.substr(at + 1);
        if (!rest.empty() && rest.back() == '!') {
            entry.graphic = false;
            rest.pop_back();
        }
        entry.station = leadingNumber(rest);
        out.push_back(entry);
    }
    return out;
}

namespace {

std::vector<Vec2> planPoints(const Entity& e) {
    std::vector<Vec2> out;
    for (const Vec3& v : e.vertices) out.push_back(v.xy());
    return out;
}

// The contour's end edges: the axis becomes the line between their midpoints and the end sections
// follow the edges, unless the edges turn by more than about 78 degrees from each other.
void fitToContour(const Document& doc, const VolAxisParams& p, PlatformAxis& a) {
    // In contour mode the record's left id is that of the closed outline.
    const Entity* outline = doc.findEntity(p.left);
    if (!p.secFit || !p.contour || a.points.size() < 2 || !isClosedPolyline(outline)) return;
    const std::vector<Vec2> ring = outlineRing(*outline);
    if (ring.size() <= 2) return;
    const int s = nearestRingEdge(ring, a.points.front()), e = nearestRingEdge(ring, a.points.back());
    // Both axis ends nearest to the same edge leave no pair of end edges to join.
    if (s < 0 || e < 0 || s == e) return;
    auto edge = [&ring](int i, Vec2& mid) {
        const Vec2 u = ring[size_t(i)], v = ring[(size_t(i) + 1) % ring.size()];
        mid = {(u.x + v.x) / 2, (u.y + v.y) / 2};
        return unitVector(v.x - u.x, v.y - u.y);
    };
    Vec2 A, B;
    Vec2 d1 = edge(s, A), d2 = edge(e, B);
    const Vec2 ab{B.x - A.x, B.y - A.y};
    if (std::hypot(ab.x, ab.y) <= 0.01) return;
    // n is the normal to the left of the new axis. Both edge directions are flipped to its side,
    // since a ring runs its opposite edges in opposite senses and their dot product would
    // otherwise not measure the turn between them.
    const Vec2 n{-ab.y, ab.x};
    if (d1.x * n.x + d1.y * n.y < 0) d1 = {-d1.x, -d1.y};
    if (d2.x * n.x + d2.y * n.y < 0) d2 = {-d2.x, -d2.y};
    if (d1.x * d2.x + d1.y * d2.y <= 0.2) return;
    // Reached only when every test has passed, so a refused fit leaves the axis untouched. The
    // inner vertices of a bent centre line are dropped here.
    a.points = {A, B};
    a.fitEnds = true;
    a.startDir = d1;
    a.endDir = d2;
}

// Moves each axis end onto the line joining the side lines' nearest ends, when that line crosses
// the axis squarely enough and close to the end.
void fitToSideLines(const Document& doc, const VolAxisParams& p, PlatformAxis& a) {
    const Entity* l = doc.findEntity(p.left);
    const Entity* r = doc.findEntity(p.right);
    if (!p.lines || p.contour || a.fitEnds || a.points.size() < 2 || !l || !r || p.left == p.right ||
        isClosedPolyline(l) || isClosedPolyline(r) || l->vertices.size() < 2 || r->vertices.size() < 2)
        return;
    const std::vector<Vec2> lp = planPoints(*l), rp = planPoints(*r);
    // Each end is judged alone, so one may be fixed and the other not. On a two-point axis the
    // second pass already sees the first end moved.
    for (int end = 0; end < 2; ++end) {
        Vec2& P = end == 0 ? a.points.front() : a.points.back();
        const Vec2 Q = end == 0 ? a.points[1] : a.points[a.points.size() - 2];
        const double D = std::hypot(P.x - Q.x, P.y - Q.y);
        if (D < 1e-6) continue;
        const Vec2 Lend = nearestPolylineEnd(P, lp), Rend = nearestPolylineEnd(P, rp);
        const double span = std::hypot(Rend.x - Lend.x, Rend.y - Lend.y);
        if (span < 0.01) continue;
        const Vec2 dir{(P.x - Q.x) / D, (P.y - Q.y) / D};
        const double cosine = ((Rend.x - Lend.x) * dir.x + (Rend.y - Lend.y) * dir.y) / span;
        // The limit is the cosine of 60 degrees: the joining line may lean at most 30 degrees from
        // square to the axis.
        if (std::fabs(cosine) > 0.49999999999999994) continue;
        Vec2 X;
        double t = 0, u = 0;
        if (!lineSegIntersect(Q, P, Lend, Rend, X, t, u) || u < 0.01 || u > 0.99) continue;
        const double along = (X.x - Q.x) * dir.x + (X.y - Q.y) * dir.y;
        // The end may move by a tenth of the span, at most 1: a span of 8 allows 0.8, a span of 30
        // allows 1. The crossing must also lie ahead of Q, so that the end segment neither
        // collapses nor reverses.
        if (std::fabs(along - D) > std::min(0.1 * span, 1.0) || along < 0.05 * D) continue;
        if (std::hypot(X.x - P.x, X.y - P.y) > 1e-9) P = X;
        a.endFixed[end] = true;
        a.endPointA[end] = Lend;
        a.endPointB[end] = Rend;
    }
}

// Multiples of spacing below L - 1e-6, the spacing raised when they would be too many: a stored
// spacing the dialog would refuse now, as for a centre line lengthened after it was typed. The
// note says so, with the figures.
void addMultiples(std::vector<double>& out, double L, double spacing, const char* what, std::string& note) {
    // A zero or negative spacing means that this kind of station is not wanted.
    if (!(spacing > 0)) return;
    if (L / spacing > kMaxPlatformStations) {
        // An axis of 50000 with a spacing of 1 would need 50000 stations, so the spacing becomes
        // 2.5.
        const double raised = L / kMaxPlatformStations;
        note += std::string(note.empty() ? "" : " ") + "Espaçamento " + what + " de " + groupedFigureText(spacing, 6) +
            " m elevado para " + groupedFigureText(raised, 6) + " m: o eixo de " + formatComma(L, 3) +
            " m teria mais de " + groupedFigureText(kMaxPlatformStations, 6) + " seções.";
        spacing = raised;
    }
    for (int64_t k = 0;; ++k) {
        // Multiplied rather than summed, so that rounding does not build up along a long axis. The
        // end itself is left out here and added once by the caller.
        const double v = double(k) * spacing;
        if (!(v < L - 1e-6)) break;
        out.push_back(v);
    }
}

} // namespace

bool buildPlatformAxis(const Document& doc, const VolAxisParams& p, PlatformAxis& a, std::string& error) {
    a = PlatformAxis{};
    error = platformValuesError(p);
    if (!error.empty()) return false;
    const Entity* centre = doc.findEntity(p.axis);
    if (!centre || centre->vertices.size() < 2) {
        error = "Linha de centro nao encontrada.";
        return false;
    }
    a.points = planPoints(*centre);
    if (p.rev) std::reverse(a.points.begin(), a.points.end());
    fitToContour(doc, p, a);
    fitToSideLines(doc, p, a);

    Alignment& al = a.alignment;
    al.name = p.an0.empty() ? "EIXO-PLATO" : p.an0;
    al.pis = a.points;
    // Zero radii and spiral lengths, one for each point, keep the elements straight.
    al.radii.assign(a.points.size(), 0);
    al.spiralLengths.assign(a.points.size(), 0);
    al.startStation = 0;
    al.rebuildElements();
    a.length = al.endStation() - al.startStation;
    if (!(a.length > 0.01)) {
        error = "Linha de centro muito curta.";
        return false;
    }
    const double L = a.length;
    // A positive slope falls along the axis: z0 = 100 with 2 % over 50 ends at 99.
    al.pvis = {{0, p.z0, 0}, {L, p.z0 - p.slope / 100 * L, 0}};
    // Without a step of its own the platform takes a fortieth of the length between 0.5 and 5: a
    // length of 100 gives 2.5, and 400 gives 5.
    a.step = p.step > 0 ? p.step : std::clamp(L / 40, 0.5, 5.0);

    std::vector<double> st;
    addMultiples(st, L, a.step, "das seções de cálculo", a.note);
    st.push_back(L);
    if (p.sections) addMultiples(st, L, p.secInt, "das seções transversais", a.note);
    addMultiples(st, L, p.stInt, "das estacas", a.note);
    if (p.sections && !p.secList.empty())
        for (const PlatformSectionSpec& entry : parseSectionList(p.secList))
            if (std::isfinite(entry.station)) st.push_back(std::clamp(entry.station - al.startStation, 0.0, L));
    if (p.contour || p.lines)
        for (int32_t id : {p.left, p.right}) {
            const Entity* e = id ? doc.findEntity(id) : nullptr;
            if (!e || (id == p.right && p.right == p.left)) continue;
            // Projects the boundary's vertices onto the axis, so that its corners get a section
            // instead of falling between two.
            for (const Vec3& v : e->vertices) {
                double s = 0, o = 0;
                if (al.stationOffsetOf(v.xy(), s, o)) st.push_back(std::clamp(s - al.startStation, 0.0, L));
            }
        }
    // Values within rounding of an end become exactly that end, which the thinning below relies on
    // to keep both.
    for (double& v : st) {
        if (v < 1e-6) v = 0;
        if (v > L - 1e-6) v = L;
    }
    std::sort(st.begin(), st.end());
    std::vector<double> unique;
    // Needs the sorted order: each value is compared only with the last one kept.
    for (double v : st)
        if (unique.empty() || v - unique.back() > 1e-6) unique.push_back(v);
    // Drops stations closer than 0.05 to an end but not the ends themselves: on a length of 100,
    // 0.03 and 99.97 go while 0 and 100 stay.
    for (double v : unique)
        if (!((v > 1e-9 && v < 0.05) || (v > L - 0.05 && v < L - 1e-9))) a.stations.push_back(v);
    return true;
}

} // namespace kz
