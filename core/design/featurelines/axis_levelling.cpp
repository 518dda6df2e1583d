// Levelling along an axis (NIVELAREIXO's last step): a grid of nodes along an alignment or a line
// and across it within a band, design against terrain at each, and the cut and fill they stand for.
#include "core/design/featurelines/axis_levelling.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/commands/api/step_machine.h"
#include "core/design/featurelines/axis_level_params.h"
#include "core/document/editor/editor.h"
#include "core/document/text/accents.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/entity.h"
#include "core/document/model/group_scope.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/geometry/alignment/alignment.h"
#include "core/tables/insert_table.h"

namespace kz {

// Only the address of the alignment is kept, so the source must not be used once the document may
// have moved it; levelAlongAxis asks for its last point before it adds anything.
AxisSource AxisSource::ofAlignment(const Alignment& alignment) {
    AxisSource s;
    s.alignment = &alignment;
    return s;
}

AxisSource AxisSource::ofLine(const std::vector<Vec3>& vertices) {
    AxisSource s;
    s.vertices = vertices;
    double run = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Plan length only, z left out: vertices (0,0), (3,4), (3,10) get chainages 0, 5 and 11.
        if (i > 0) run += std::hypot(vertices[i].x - vertices[i - 1].x, vertices[i].y - vertices[i - 1].y);
        s.chainages.push_back(run);
    }
    return s;
}

bool AxisSource::pointAt(double station, double offset, Vec2& point, double& design) const {
    if (alignment)
        return alignment->pointAtStation(station, offset, point) && alignment->gradeElevationAt(station, design);
    if (vertices.size() < 2) return false;
    // Walks to the segment holding the station, stopping at the last. With chainages 0, 5, 11,
    // station 7 lies a third along the second segment; station 5 stays at the end of the first, so
    // nodes at an inner vertex are offset square to the incoming segment.
    size_t i = 0;
    while (i + 2 < vertices.size() && chainages[i + 1] < station - 1e-9) ++i;
    const Vec3 &a = vertices[i], &b = vertices[i + 1];
    const double span = chainages[i + 1] - chainages[i];
    // Two vertices at one plan point give a zero span; the segment's start is then taken instead
    // of dividing by it.
    const double t = span > 1e-12 ? std::clamp((station - chainages[i]) / span, 0.0, 1.0) : 0.0;
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // The right-hand unit normal of the segment.
    const Vec2 normal = length > 1e-9 ? Vec2{dy / length, -dx / length} : Vec2{0, -1};
    point = {a.x + t * dx + offset * normal.x, a.y + t * dy + offset * normal.y};
    design = a.z + t * (b.z - a.z);
    return true;
}

// c must be above 0 or the loop would not end; levelAlongAxis raises it to at least 0.25. The
// outermost step may be short: 12 by 5 gives -12, -10, -5, 0, 5, 10, 12. The margin keeps a
// multiple of c that lands on w from being laid twice.
std::vector<double> axisLevelOffsets(double w, double c) {
    std::vector<double> out{0};
    for (double s = c; s < w - 1e-9; s += c) {
        out.push_back(s);
        out.push_back(-s);
    }
    if (w > 1e-9) {
        out.push_back(w);
        out.push_back(-w);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

struct AxisRange {
    double start = 0, end = 0;
    // Stations wanted whatever the spacing, such as plan vertices and grade breaks; unsorted and
    // possibly repeated until stationsOf sorts and thins them.
    std::vector<double> bases;
};

AxisRange rangeOf(const AxisSource& src) {
    AxisRange r;
    if (const Alignment* a = src.alignment) {
        r.start = a->startStation;
        r.end = a->elements.empty() ? r.start : a->elements.back().station + a->elements.back().length;
        for (Vec2 pi : a->pis) {
            double s = 0, o = 0;
            if (a->stationOffsetOf(pi, s, o)) r.bases.push_back(s);
        }
        for (const Pvi& p : a->pvis) r.bases.push_back(p.station);
    } else {
        r.end = src.chainages.empty() ? 0 : src.chainages.back();
        r.bases = src.chainages;
    }
    return r;
}

// Upper bounds of the station and offset counts, from arithmetic alone, so that no list is
// made from a spacing before it is known to fit (a margin covers the sums' rounding).
double stationsUpTo(const AxisRange& r, double a) {
    // Counts the multiples of a within the range: 0 to 105 by 20 gives 5 - 0 + 1 = 6. The 3 added
    // below covers both ends and one to spare.
    const double regular = std::floor((r.end + 1e-9) / a) - std::ceil(r.start / a - 1e-9) + 1;
    return double(r.bases.size()) + std::max(regular, 0.0) + 3;
}

double offsetsUpTo(double w, double c) {
    // Offsets strictly between axis and edge on one side: 12 by 5 gives 3 - 1 = 2, so the bound is
    // 1 + 4 + 2 + 2 = 9 against the 7 laid.
    const double inner = w - 1e-9 > c ? std::ceil((w - 1e-9) / c) - 1 : 0;
    return 1 + 2 * inner + (w > 1e-9 ? 2 : 0) + 2;
}

std::vector<double> stationsOf(const AxisRange& r, double a) {
    std::vector<double> all = r.bases;
    // Multiples of a in the axis's own stationing, not steps from its start: 105 to 150 by 20
    // gives 120 and 140, and the two ends are added after.
    for (double s = std::ceil(r.start / a - 1e-9) * a; s <= r.end + 1e-9; s += a) all.push_back(s);
    all.push_back(r.start);
    all.push_back(r.end);
    std::sort(all.begin(), all.end());
    // Relies on the sort. Without this thinning a vertex on a regular station would lay its row of
    // nodes twice.
    std::vector<double> kept;
    for (double s : all)
        if (kept.empty() || s - kept.back() > 1e-6) kept.push_back(s);
    return kept;
}

// The refusal of a grid over the cap, with the smallest common stretch of both spacings whose
// node count surely fits (rounded up to the centimetre).
std::string tooManyNodes(const AxisRange& r, double w, double a, double c) {
    const std::string head = "Nivelamento pelo eixo com mais de " + std::to_string(kMaxAxisLevelNodes) + " nos: ";
    const double cap = double(kMaxAxisLevelNodes);
    auto fits = [&](double k) { return stationsUpTo(r, k * a) * offsetsUpTo(w, k * c) <= cap; };
    // The axis's own vertices count at any spacing, so too many of them cannot be cured by
    // stretching, and the limit ends the search.
    double hi = 2;
    while (!fits(hi) && hi < 1e12) hi *= 2;
    if (!fits(hi)) return head + "o eixo tem vertices demais.";
    // Bisection in which hi is replaced only by a stretch that fits, so hi is usable at the end.
    double lo = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? hi : lo) = mid;
    }
    auto up = [](double v) { return std::ceil(v * 100 - 1e-6) / 100; };
    // A wider spacing can count one station more: 100 to 120 holds one multiple of 11 but two of
    // 12. The rounded values are therefore checked again and raised by a centimetre until they
    // fit.
    double along = up(hi * a), across = up(hi * c);
    while (stationsUpTo(r, along) * offsetsUpTo(w, across) > cap) along += 0.01, across += 0.01;
    if (w <= 1e-9) return head + "use um espacamento ao longo do eixo de pelo menos " + formatComma(along, 2) + " m.";
    return head + "use espacamentos de pelo menos " + formatComma(along, 2) + " m ao longo do eixo e " +
        formatComma(across, 2) + " m transversal.";
}

} // namespace

int32_t levelAlongAxis(int32_t objectId, Editor& ed, const AxisLevelParams& params) {
    const SourceReading reading(ed.doc); // the axis and the terrain, as the levelling reads them
    Document& doc = ed.doc;
    AxisSource src;
    std::string axisName = "linha";
    if (const Alignment* al = objectId != 0 ? doc.findAlignment(objectId) : nullptr) {
        src = AxisSource::ofAlignment(*al);
        axisName = al->name;
    } else if (const Entity* e = objectId != 0 ? doc.findEntity(objectId) : nullptr; e && e->vertices.size() >= 2) {
        src = AxisSource::ofLine(e->vertices);
    } else {
        return kFinish;
    }
    // The terrain, never a design surface that happens to come first ("VOL-", "PLATO", ...).
    const int32_t t = terrainSurfaceIndex(ed);
    if (t < 0) {
        ed.warn("Precisa de uma superficie de terreno (SUPERFICIE).");
        return kFinish;
    }
    const double w = params.bandWidth > 0 ? params.bandWidth : 0;
    const double a = std::max(params.spacingAlong, 0.5), c = std::max(params.spacingAcross, 0.25);
    const double fall = params.crossFallPercent;
    const AxisRange range = rangeOf(src);

    const double cap = double(kMaxAxisLevelNodes);
    const double upper = stationsUpTo(range, a), across = offsetsUpTo(w, c);
    std::vector<double> stations, offsets;
    // The bound counts a vertex on a regular station twice, so a product over the cap is not
    // final: the lists are built and counted exactly, but only when neither bound passes a
    // million. Otherwise the refusal stands.
    bool tooMany = upper * across > cap;
    if (!tooMany || (upper <= 1e6 && across <= 1e6)) {
        stations = stationsOf(range, a);
        offsets = axisLevelOffsets(w, c);
        tooMany = double(stations.size()) * double(offsets.size()) > cap;
    }
    if (tooMany) {
        ed.warn(tooManyNodes(range, w, a, c));
        return kFinish;
    }

    // Station by station, offset by offset; the station index rides along for the volumes.
    struct Placed {
        AxisLevelNode node;
        size_t stationIndex;
    };
    const Surface& terrain = doc.surfaces[size_t(t)];
    std::vector<Placed> nodes;
    double maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    Box levelled;
    for (size_t i = 0; i < stations.size(); ++i)
        for (double off : offsets) {
            Vec2 p;
            double design = 0, ground = 0;
            // A node off the terrain or where the axis has no elevation is left out. The others
            // keep their station index, so their tributary lengths do not grow to fill the gap.
            if (!src.pointAt(stations[i], off, p, design) || !terrain.elevationAt(p, ground)) continue;
            // The absolute offset makes both sides fall alike: -2% at 5 or -5 lowers the design by
            // 0.10.
            nodes.push_back({{p.x, p.y, ground, design + fall / 100 * std::fabs(off), stations[i], off}, i});
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
            levelled.add(p);
        }
    if (nodes.empty()) {
        ed.warn("Nenhum no sobre o terreno.");
        return kFinish;
    }

    // The refusals all lie above this point, so a run that lays nothing takes no undo step.
    ed.pushUndo();
    // Read before the first addition, as recordDrawingSince is given it at the end to mark where
    // this run's drawing begins.
    const int32_t firstId = doc.nextId;
    const std::string layer = "NIVELAMENTO";
    doc.ensureLayer(layer, 7);
    const double h = doc.labelTextHeight(), th = 0.8 * h;
    const size_t n = offsets.size();
    // A mean, as the outermost step may be short: 12 by 5 gives 24 / 6 = 4. Five inner offsets at
    // 4 and two edges at 2 make up the full 24.
    const double meanAcross = n > 1 ? 2 * w / double(n - 1) : 1;
    double cut = 0, fill = 0;
    GroupScope scope(doc, doc.addGroup("Nivelamento pelo eixo", true));
    auto text = [&](double x, double y, std::string s, int32_t colour) {
        Entity e = makeEntity(EntText, layer);
        e.vertices = {{x, y, 0}};
        e.text = std::move(s);
        e.height = th;
        e.color = colour;
        doc.addEntity(std::move(e));
    };
    for (const Placed& pl : nodes) {
        const AxisLevelNode& nd = pl.node;
        const size_t i = pl.stationIndex;
        double along = 0;
        // Half the way to each neighbour, one side only at the ends: stations 0, 20, 30 get 10, 15
        // and 5, together the 30 of the axis.
        if (i > 0) along += (stations[i] - stations[i - 1]) / 2;
        if (i + 1 < stations.size()) along += (stations[i + 1] - stations[i]) / 2;
        const double factor = n > 1 ? (std::fabs(std::fabs(nd.offset) - w) <= 1e-9 ? meanAcross / 2 : meanAcross) : 1;
        // Negative where the design lies under the terrain, which is cut: terrain 102.50 and
        // design 101.00 over 20 along and 4 across give 120 m3. Equal elevations are marked as
        // fill of 0.
        const double d = nd.design - nd.terrain;
        (d < 0 ? cut : fill) += along * factor * std::fabs(d);

        Entity p = makeEntity(EntPoint, layer);
        p.vertices = {{nd.x, nd.y, nd.terrain}};
        doc.addEntity(std::move(p));
        const double x = nd.x + 0.32 * h;
        text(x, nd.y + 0.32 * h, formatComma(nd.terrain, 2), 8);
        text(x, nd.y - 0.88 * h, formatComma(nd.design, 2), 3);
        text(x, nd.y - 2.08 * h, (d < 0 ? "C " : "A ") + formatComma(std::fabs(d), 2), d < 0 ? 5 : 1);
    }
    // One offset only: the sums are areas of the profile along the axis.
    const std::string unit = n > 1 ? " m3" : " m2 (so no eixo: area do perfil)";
    // The items and the unit's note are the program's words, in correct Portuguese; the axis as named.
    const std::string shownUnit = accentuate(unit);
    const std::vector<double> widths{18, 14};
    // Starts beyond the largest x of the nodes, with a margin that grows with the station spacing
    // and the text height.
    insertTableBeside(ed, {maxX + 0.5 * a + 4 * h, maxY}, levelled, "NIVELAMENTO PELO EIXO", {"Item", "Valor"},
                ownWordsAccented({{"Eixo", axisName},
                                  {"Comprimento", formatComma(range.end - range.start, 2) + " m"},
                                  {"Faixa", formatComma(2 * w, 2) + " m"},
                                  {"Malha (ao longo x transversal)", formatComma(a, 2) + " x " + formatComma(c, 2) + " m"},
                                  {"Nos", std::to_string(nodes.size())},
                                  {"Caimento transversal", formatComma(fall, 2) + "%"},
                                  {"Corte", formatComma(cut, 2) + shownUnit},
                                  {"Aterro", formatComma(fill, 2) + shownUnit},
                                  {"Liquido", formatComma(netVolume(cut, fill), 2)}},
                                 {0}),
                widths, h, layer);
    ed.print("Nivelamento pelo eixo: " + std::to_string(nodes.size()) + " nos em " + std::to_string(stations.size()) +
             " estacas; corte " + formatComma(cut, 2) + ", aterro " + formatComma(fill, 2) + unit + ".");
    // Made from the terrain and the axis: marked out of date when they change.
    recordDrawingSince(doc, firstId, "NIVELAREIXO", "nivelamento pelo eixo " + axisName, "NIVELAREIXO", reading);
    ed.markChanged(Change::Drawing);
    return kFinish;
}

} // namespace kz
