/*
 * Matches places of the plan to the drawing's COGO points by distance alone, and chooses a
 * vertex's height from what was found. pointsWithinReach does the search: it sorts the places into
 * a hash grid, walks the points once and notes each point found in the document's reading record.
 * pointsAt and pointsAtNote both run that search, so the point that can give the height is the one
 * the note names first. vertexHeight looks for no point itself and relies on the one its caller
 * passes in.
 */
#include "core/survey/memorial/vertex_height.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

#include "core/document/model/document.h"
#include "core/document/model/point_origin_text.h"
#include "core/document/text/listed_names.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// Integer indices of a grid square whose side is kPointReach.
struct Cell {
    int64_t x, y;
    bool operator==(const Cell&) const = default;
};
struct CellHash {
    // The y hash is multiplied before the xor so that cells with x equal to y do not cancel to 0,
    // nor (1,2) and (2,1) collide by symmetry.
    size_t operator()(const Cell& c) const noexcept {
        return std::hash<int64_t>{}(c.x) ^ (std::hash<int64_t>{}(c.y) * 0x9E3779B97F4A7C15ull);
    }
};

// The grid cell of a place; none for a place no cell index holds (beyond any plan, or not a
// number), where nothing can stand.
std::optional<Cell> cellOf(double x, double y) {
    // floor, not truncation: -0.001 belongs to cell -1, while truncating would merge the cells on
    // both sides of zero.
    const double cx = std::floor(x / kPointReach), cy = std::floor(y / kPointReach);
    // The test is negated so that NaN, which fails every comparison, is refused as well; the bound
    // keeps the conversion to int64_t defined.
    if (!(std::fabs(cx) < 1e15 && std::fabs(cy) < 1e15)) return std::nullopt;
    return Cell{int64_t(cx), int64_t(cy)};
}

} // namespace

// The results stay parallel to places, and their pointers lead into doc.points, so they must not
// outlive a change to that list.
std::vector<std::vector<PointNear>> pointsWithinReach(const Document& doc, const std::vector<Vec2>& places) {
    std::vector<std::vector<PointNear>> found(places.size());
    std::unordered_map<Cell, std::vector<size_t>, CellHash> cells;
    cells.reserve(places.size() * 2 + 1);
    // Places may share a cell, as where a ring visits one spot twice, so a cell keeps a list of
    // indices.
    for (size_t i = 0; i < places.size(); ++i)
        if (const auto c = cellOf(places[i].x, places[i].y)) cells[*c].push_back(i);
    if (cells.empty()) return found;
    for (const CogoPoint& p : doc.points)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                // A cell is as wide as the reach, so the point's own cell and its eight neighbours
                // cover it: a point at 0.012 is in cell 2, a place at 0.016, 4 mm away, in cell 3.
                const auto c = cellOf(p.easting + dx * kPointReach, p.northing + dy * kPointReach);
                const auto at = c ? cells.find(*c) : cells.end();
                if (at == cells.end()) continue;
                for (size_t i : at->second) {
                    const double d = std::hypot(p.easting - places[i].x, p.northing - places[i].y);
                    // The grid only narrows the candidates, since a place in a diagonal cell can
                    // be some 14 mm away; exactly 5 mm still counts.
                    if (d <= kPointReach) found[i].push_back({&p, d});
                }
            }
    // Nearest first; equally near ones in drawing order (the points were walked in it).
    for (std::vector<PointNear>& near : found)
        std::stable_sort(near.begin(), near.end(),
                         [](const PointNear& a, const PointNear& b) { return a.distance < b.distance; });
    // Found by place, not through the accessors: what was found is what the caller reads.
    for (const std::vector<PointNear>& near : found)
        for (const PointNear& n : near) doc.reading.note(ReadKind::Point, n.point->id);
    return found;
}

std::vector<const CogoPoint*> pointsAt(const Document& doc, const std::vector<Vec2>& places) {
    std::vector<const CogoPoint*> out;
    out.reserve(places.size());
    for (const std::vector<PointNear>& near : pointsWithinReach(doc, places))
        out.push_back(near.empty() ? nullptr : near.front().point);
    return out;
}

std::string pointsAtNote(const Document& doc, const std::vector<Vec2>& places, const std::vector<std::string>& names,
                         LineKind* kind) {
    const std::vector<std::vector<PointNear>> found = pointsWithinReach(doc, places);
    // Vertices with a single point go to one, those with more to several. The opening count adds
    // both, but each vertex is listed under its own group: three and one give "4 vértice(s)", then
    // a warning about 1.
    std::vector<std::string> one, several;
    for (size_t i = 0; i < found.size(); ++i) {
        const std::vector<PointNear>& near = found[i];
        if (near.empty()) continue;
        std::string text = i < names.size() ? names[i] + ": " : std::string();
        const auto said = [&](const PointNear& n) {
            return pointAndOriginText(doc, *n.point) + ", a " + formatComma(n.distance, 3) + " m";
        };
        text += said(near.front());
        if (near.size() == 1) {
            one.push_back(text);
            continue;
        }
        text += " (também a até 5 mm: ";
        for (size_t k = 1; k < near.size(); ++k) text += (k > 1 ? "; " : "") + said(near[k]);
        several.push_back(text + ")");
    }
    std::string note;
    if (!one.empty() || !several.empty())
        note = "Vértices ligados a pontos COGO só pela distância (o ponto mais próximo a até 5 mm; nada registrado os "
               "liga), altura e precisões tomadas deles: " +
            std::to_string(one.size() + several.size()) + " vértice(s)";
    if (!one.empty()) note += " (" + listedNames(one, 10) + ")";
    // With both groups empty the note stays empty, which writeMemorial tests before printing.
    note += one.empty() && several.empty() ? "" : ".";
    if (kind) *kind = several.empty() ? LineKind::Plain : LineKind::Warning;
    if (!several.empty())
        note += " Aviso: mais de um ponto a até 5 mm de " + std::to_string(several.size()) +
            " vértice(s), tomado o mais próximo: " + listedNames(several, 10) + ".";
    return note;
}

double vertexHeight(const Document& doc, Vec2 at, double z, const CogoPoint* point) {
    // A point without a given height does not end the search; the vertex's own z is tried next.
    if (point && isGivenHeight(point->elevation)) return point->elevation;
    if (isGivenHeight(z)) return z;
    double surface = 0; // the query notes what it read of the surface
    // Where the first surface gives no elevation here, no other surface is tried.
    if (!doc.surfaces.empty() && doc.surfaces.front().elevationAt(at, surface)) return surface;
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace kz
