/*
 * Each closed polyline becomes a CheckedLot whose ring, area, box and interior point are worked
 * out once; the later passes read those copies. checkLots gathers the lots and judges their
 * minimums first, since the tolerance c is derived from the whole set of rings and the pair tests
 * depend on it. Pairs then go from coarse to fine: grid, boxes, edges, vertices, samples.
 * verifyLots is the part that changes the drawing, and it does so after the check has returned.
 */
#include "core/lots/lot_check.h"

#include <algorithm>
#include <cmath>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/spatial_index.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/geometry/tin/surface.h"
#include "core/lots/lot_geometry.h"
#include "core/lots/lot_records.h"
#include "core/lots/lot_text.h"

namespace kz {

namespace {

// signedArea keeps the sign of the ring's direction, so sizes are compared through fabs. inner is
// also where the markers for area, frontage and repeated lots are put.
struct CheckedLot {
    std::vector<Vec2> ring;
    std::string name;
    double signedArea = 0;
    Box box;
    Vec2 inner;
};

// A point of the lot lies inside the other lot and at least c from each of its edges.
bool clearlyInside(const CheckedLot& other, Vec2 p, double c) {
    // The distances below are the same on both sides of an edge, so only this test tells inside
    // from outside. A neighbour's vertex on a shared side is at distance 0, less than c, and does
    // not count.
    if (!pointInPolygon(other.ring, p)) return false;
    const size_t n = other.ring.size();
    for (size_t i = 0; i < n; ++i)
        if (pointSegmentDistance(p, other.ring[i], other.ring[(i + 1) % n]) < c) return false;
    return true;
}

// Works one way only, so the caller tries both orders: a small lot wholly within a large one has
// its vertices inside, but no vertex of the large lot lies in the small one. marker is written
// only on success.
bool vertexInside(const CheckedLot& a, const CheckedLot& b, double c, Vec2& marker) {
    for (Vec2 p : a.ring)
        if (clearlyInside(b, p, c)) {
            marker = p;
            return true;
        }
    return false;
}

// The samples that find an overlap along collinear edges: edge midpoints and the interior point.
bool sampleInside(const CheckedLot& a, const CheckedLot& b, double c, Vec2& marker) {
    const size_t n = a.ring.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = a.ring[i], q = a.ring[(i + 1) % n];
        // Example: rectangles x 0 to 10 and x 5 to 15, both y 0 to 20. Every vertex of one is on
        // or outside the other's outline, but the midpoint (10, 10) of the first one's right side
        // lies 5 inside the second.
        const Vec2 mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
        if (clearlyInside(b, mid, c)) {
            marker = mid;
            return true;
        }
    }
    if (n >= 3 && clearlyInside(b, a.inner, c)) {
        marker = a.inner;
        return true;
    }
    return false;
}

// Tries each edge of a against each edge of b, which is why the caller compares boxes first. It
// stops at the first crossing, so a pair gets one marker however often the outlines cross.
bool edgesCross(const CheckedLot& a, const CheckedLot& b, Vec2& marker) {
    const size_t na = a.ring.size(), nb = b.ring.size();
    for (size_t i = 0; i < na; ++i) {
        const Vec2 a0 = a.ring[i], a1 = a.ring[(i + 1) % na];
        for (size_t k = 0; k < nb; ++k) {
            const Vec2 b0 = b.ring[k], b1 = b.ring[(k + 1) % nb];
            if (segmentsCrossProperly(a0, a1, b0, b1)) {
                marker = crossingPoint(a0, a1, b0, b1);
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::vector<std::string> checkLots(const Editor& editor, const std::vector<int32_t>& ids, std::vector<Vec2>* markers) {
    const double amin = editor.numSetting("LOT:AMIN", 125), fmin = editor.numSetting("LOT:FMIN", 5);
    std::vector<std::string> problems;
    auto report = [&](std::string text, Vec2 at) {
        problems.push_back(std::move(text));
        if (markers) markers->push_back(at);
    };
    std::vector<CheckedLot> lots;
    lots.reserve(ids.size());
    const LotNames names(editor);
    for (int32_t id : ids) {
        const Entity* e = editor.doc.findEntity(id);
        // Other ids are skipped silently, so an index into lots is not an index into ids.
        if (!isClosedPolyline(e)) continue;
        CheckedLot lot;
        lot.ring = polylineRing(*e);
        lot.name = names.fields(*e, nullptr);
        if (lot.name.empty()) lot.name = unnamedLot(id);
        lot.signedArea = ringSignedArea(lot.ring);
        for (Vec2 p : lot.ring) lot.box.add(p);
        lot.inner = interiorPoint(lot.ring);
        const double area = std::fabs(lot.signedArea);
        // The slack absorbs rounding: with a minimum of 125, an area of 124.9999995 passes and
        // 124.99 is reported.
        if (area < amin - 1e-6)
            report("Lote " + lot.name + ": area " + commaFixed(area, 2) + " m2 abaixo do minimo de " +
                       commaFixed(amin, 2) + " m2.",
                   lot.inner);
        // A frontage still at -1 after the call counts as unknown and is not judged.
        double frontage = -1, depth = -1;
        lotFrontDepth(editor.doc, id, frontage, depth);
        if (frontage > 0 && frontage < fmin - 1e-6)
            report("Lote " + lot.name + ": frente " + commaFixed(frontage, 2) + " m abaixo do minimo de " +
                       commaFixed(fmin, 2) + " m.",
                   lot.inner);
        lots.push_back(std::move(lot));
    }
    std::vector<std::vector<Vec2>> rings;
    rings.reserve(lots.size());
    for (const CheckedLot& lot : lots) rings.push_back(lot.ring);
    const double c = lotTolerance(rings);
    for (const CheckedLot& lot : lots) {
        Vec2 at;
        if (ringCrossesItself(lot.ring, &at))
            report("Lote " + lot.name + ": o contorno se cruza (poligono invalido).", at);
    }
    std::vector<Box> grown;
    grown.reserve(lots.size());
    for (const CheckedLot& lot : lots) {
        Box b = lot.box;
        // An invalid box is still pushed, ungrown, to keep grown in step with lots: the index
        // answers with positions that are used in both.
        if (b.valid()) b = {b.xmin - c, b.ymin - c, b.xmax + c, b.ymax + c};
        grown.push_back(b);
    }
    SpatialIndex index;
    index.build(grown);
    std::vector<int32_t> near;
    for (size_t a = 0; a < lots.size(); ++a) {
        if (!grown[a].valid()) continue;
        index.query(grown[a], near);
        const CheckedLot& A = lots[a];
        for (int32_t bi : near) {
            // The answer can hold the lot itself and earlier ones. Lots 2 and 5 are compared when
            // a is 2 and passed over when a is 5.
            if (size_t(bi) <= a) continue;
            const CheckedLot& B = lots[size_t(bi)];
            // Both boxes were grown, so the grid can pair lots up to 2c apart; here the gap may be
            // at most c.
            if (!(B.box.xmin - c <= A.box.xmax && A.box.xmin - c <= B.box.xmax && B.box.ymin - c <= A.box.ymax &&
                  A.box.ymin - c <= B.box.ymax))
                continue;
            Vec2 at;
            const std::string pair = "Lotes " + A.name + " e " + B.name;
            if (edgesCross(A, B, at) || vertexInside(A, B, c, at) || vertexInside(B, A, c, at)) {
                // Must come before the samples: the interior point of a lot drawn twice lies
                // inside its copy too, and the pair would be called overlapping.
                report(pair + ": sobrepostos.", at);
            } else if (std::hypot(A.inner.x - B.inner.x, A.inner.y - B.inner.y) < c &&
                       std::fabs(std::fabs(A.signedArea) - std::fabs(B.signedArea)) < 1e-6) {
                report(pair + ": repetidos (um sobre o outro).", A.inner);
            } else if (sampleInside(A, B, c, at) || sampleInside(B, A, c, at)) {
                report(pair + ": sobrepostos.", at);
            }
        }
    }
    return problems;
}

void verifyLots(Editor& editor) {
    const std::vector<int32_t> ids = targetLots(editor);
    if (ids.empty()) {
        editor.warn(kNoLots);
        return;
    }
    std::vector<Vec2> markers;
    const std::vector<std::string> problems = checkLots(editor, ids, &markers);
    Document& doc = editor.doc;
    const auto& items = doc.entities.items();
    // Anything on this layer counts as an old mark and is erased, whether or not it is a circle.
    const bool marked =
        std::any_of(items.begin(), items.end(), [](const Entity& e) { return e.layer == kLotCheckLayer; });
    if (marked || !markers.empty()) {
        editor.pushUndo();
        if (marked) {
            // The ids are copied out first because erasing changes the list that items refers to.
            std::vector<int32_t> old;
            for (const Entity& e : items)
                if (e.layer == kLotCheckLayer) old.push_back(e.id);
            doc.eraseObjects(old);
        }
    }
    if (!markers.empty()) {
        doc.ensureLayer(kLotCheckLayer, 1);
        for (Vec2 p : markers) {
            Entity circle = makeEntity(EntCircle, kLotCheckLayer);
            circle.vertices = {{p.x, p.y, 0}};
            circle.radius = 1.5 * doc.labelTextHeight();
            doc.addEntity(std::move(circle));
        }
    }
    if (problems.empty()) {
        editor.print("Lotes verificados (" + std::to_string(ids.size()) +
                     "): nenhum problema de sobreposicao, contorno ou minimos.");
    } else {
        editor.print(std::to_string(problems.size()) + " problema(s) em " + std::to_string(ids.size()) +
                     " lote(s); marcados com circulos vermelhos na camada " + kLotCheckLayer + ":");
        // Only the printed list is cut: 55 problems still get 55 circles.
        for (size_t i = 0; i < problems.size() && i < 40; ++i) editor.print("  " + problems[i]);
        if (problems.size() > 40) editor.print("  ...");
    }
    editor.markChanged();
}

std::unique_ptr<Command> cVerificarLotes() { return cOneShot(verifyLots); }

} // namespace kz
