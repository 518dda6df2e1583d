/*
 * Turns drawing requests into document entities. The pen's methods start from an entity with its
 * layer and colour, fill in the geometry and add it to the document, and the composite symbols are
 * built from those simple shapes. The free functions prepare layers, add hatches that need no pen,
 * and compute outlines for callers to draw. The pen holds a pointer to the document, which must
 * outlive its use.
 */
#include "core/design/drainage/drn_pen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

Entity penEntity(const DrnPen& pen, int32_t type) {
    Entity e;
    e.type = type;
    e.layer = pen.layer;
    e.color = pen.colour;
    return e;
}

void add(const DrnPen& pen, Entity e) { pen.doc->addEntity(std::move(e)); }

} // namespace

void DrnPen::line(Vec2 a, Vec2 b) const {
    Entity e = penEntity(*this, EntLine);
    e.vertices = {toVec3(a), toVec3(b)};
    add(*this, std::move(e));
}

void DrnPen::polyline(const std::vector<Vec2>& points, bool closed, const std::string& linetype) const {
    // Fewer than two points draw nothing.
    if (points.size() < 2) return;
    Entity e = penEntity(*this, EntPolyline);
    e.vertices.reserve(points.size());
    for (Vec2 p : points) e.vertices.push_back(toVec3(p));
    e.closed = closed;
    e.linetype = linetype;
    add(*this, std::move(e));
}

void DrnPen::circle(Vec2 centre, double radius) const {
    Entity e = penEntity(*this, EntCircle);
    e.vertices = {toVec3(centre)};
    e.radius = radius;
    add(*this, std::move(e));
}

void DrnPen::lowerHalfArc(Vec2 centre, double radius) const {
    Entity e = penEntity(*this, EntArc);
    e.vertices = {toVec3(centre)};
    e.radius = radius;
    // From pi to two pi the arc goes from the left end through the lowest point to the right end.
    e.angle1 = kPi;
    e.angle2 = kTwoPi;
    add(*this, std::move(e));
}

void DrnPen::text(Vec2 position, const std::string& value, double height, int32_t justification, double rotation,
                  int32_t textColour) const {
    Entity e = penEntity(*this, EntText);
    e.vertices = {toVec3(position)};
    e.text = value;
    e.height = height;
    // A text entity keeps its justification in the style field.
    e.style = justification;
    e.rotation = rotation;
    // The value -1 keeps the pen's own colour.
    if (textColour != -1) e.color = textColour;
    add(*this, std::move(e));
}

void DrnPen::solid(const std::vector<Vec2>& polygon) const {
    Entity e = penEntity(*this, EntHatch);
    e.loops = {polygon};
    // A hatch keeps its pattern name in text and its scale in height, as addDetailHatch does too.
    e.text = "SOLID";
    e.height = 1.0;
    add(*this, std::move(e));
}

void DrnPen::waterLevel(double x1, double x2, double y) const {
    // The negated test also turns away ends that are not numbers, along with empty or reversed
    // spans.
    if (!(x1 < x2)) return;
    line({x1, y}, {x2, y});
    const double m = (x1 + x2) / 2;
    // The mark is a triangle standing on its tip at the water line, 0.06 wide and 0.048 high.
    polyline({{m, y}, {m - 0.03, y + 0.048}, {m + 0.03, y + 0.048}}, true);
}

void DrnPen::groundLine(Vec2 a, Vec2 b) const {
    line(a, b);
    // A detail is a few metres long; a far longer line keeps a bounded number of ticks.
    const double steps = std::clamp(distance(a, b) / 0.072, 2.0, 10000.0);
    // std::clamp lets a value that is not a number through, and converting that to an integer is
    // undefined, so it becomes 2. With at least 2 steps the division by n below is sound. A line
    // of 3.65 gives 50 steps and 51 ticks.
    const int32_t n = std::isnan(steps) ? 2 : int32_t(steps);
    for (int32_t i = 0; i <= n; ++i) {
        const Vec2 p = a + (b - a) * (double(i) / n);
        line(p, p + Vec2{-0.03, -0.03});
    }
}

void DrnPen::nodeSymbol(int32_t type, Vec2 c, double s) const {
    // The size s is half the side, so the square spans 2s around the centre.
    const auto square = [&] { polyline(drnRect({c.x - s, c.y - s}, {c.x + s, c.y + s}), true); };
    switch (type) {
    case 2:
        circle(c, s);
        circle(c, 0.55 * s);
        break;
    case 3:
        polyline(drnRect({c.x - 1.4 * s, c.y - 0.6 * s}, {c.x + 1.4 * s, c.y + 0.6 * s}), true);
        // Five bars at -s, -0.5s, 0, 0.5s and s stay inside the frame, which reaches 1.4s to each
        // side.
        for (int i = -2; i <= 2; ++i) line({c.x + i * 0.5 * s, c.y - 0.6 * s}, {c.x + i * 0.5 * s, c.y + 0.6 * s});
        break;
    case 4:
        square();
        line({c.x - s, c.y + s}, {c.x + s, c.y - s});
        break;
    case 5:
        square();
        line({c.x - s, c.y - s}, {c.x + s, c.y + s});
        break;
    // The triangle points downwards, with its tip s below the centre.
    case 6: solid({{c.x, c.y - s}, {c.x + s, c.y + 0.7 * s}, {c.x - s, c.y + 0.7 * s}}); break;
    case 7: circle(c, 0.3 * s); break;
    default: square(); break;
    }
}

void ensureStyledLayer(Document& doc, const std::string& name, int32_t colour, const std::string& linetype) {
    // This is asked before ensureLayer, after which the layer exists either way. A layer that was
    // already there keeps the linetype it has.
    const bool existed = doc.findLayer(name) != nullptr;
    Layer& layer = doc.ensureLayer(name, colour);
    if (!existed && !linetype.empty()) layer.linetype = linetype;
}

void ensureSectionLayer(Document& doc, int32_t type) {
    constexpr int32_t kColours[6] = {3, 4, 140, 6, 5, 8}; // types 2 to 7
    // The table starts at type 2, so type 6 takes entry 4, colour 5. Types outside 2 to 7 take
    // colour 4, and the range test keeps the index inside the table.
    const int32_t colour = type >= 2 && type <= 7 ? kColours[type - 2] : 4;
    ensureStyledLayer(doc, drnSectionLayer(type), colour, drnIsClosedSection(type) ? "DASHED" : "CONTINUOUS");
}

void ensureDetailLayers(Document& doc) {
    constexpr std::pair<const char*, int32_t> kLayers[8] = {
        {"DRN-DETALHE", 7},      {"DRN-DETALHE-NA", 4},   {"DRN-DETALHE-SOLO", 8},  {"DRN-DETALHE-HACH", 1},
        {"DRN-DETALHE-TUBO", 3}, {"DRN-DETALHE-COTA", 1}, {"DRN-DETALHE-TEXTO", 2}, {"DRN-DETALHE-TITULO", 4},
    };
    for (const auto& [name, colour] : kLayers) ensureStyledLayer(doc, name, colour, "");
}

void addDetailHatch(Document& doc, const std::vector<std::vector<Vec2>>& loops, const std::string& pattern,
                    double scale, const std::string& layer) {
    Entity e;
    e.type = EntHatch;
    e.loops = loops;
    e.text = pattern;
    e.height = scale;
    e.layer = layer;
    e.color = 256;
    // The pattern origin is tied to the first vertex of the first loop; without one it keeps its
    // default.
    if (!loops.empty() && !loops.front().empty()) e.origin = loops.front().front();
    doc.addEntity(std::move(e));
}

std::vector<Vec2> drnArcPoints(Vec2 centre, double radius, int32_t segments, double a0, double a1) {
    // At least one segment avoids a division by zero below.
    segments = std::max(segments, 1);
    const bool fullTurn = a1 - a0 >= kTwoPi - 1e-9;
    std::vector<Vec2> out;
    // A full turn omits the end point, which would repeat the first, so callers close the outline
    // themselves. Four segments give 4 points for a full turn but 5 for a half turn.
    const int32_t last = fullTurn ? segments - 1 : segments;
    out.reserve(size_t(last) + 1);
    for (int32_t i = 0; i <= last; ++i) {
        const double t = a0 + i * (a1 - a0) / segments;
        out.push_back(centre + Vec2{std::cos(t), std::sin(t)} * radius);
    }
    return out;
}

// The corners run counterclockwise when p is the lower left and q the upper right.
std::vector<Vec2> drnRect(Vec2 p, Vec2 q) { return {{p.x, p.y}, {q.x, p.y}, {q.x, q.y}, {p.x, q.y}}; }

std::string drnPipeLabel(const std::string& liningName) {
    std::string u = upperAscii(liningName);
    // "Tubo PVC" becomes "TUBO PVC", while "PVC" becomes "TUBO DE PVC", so the word is not
    // doubled.
    return u.compare(0, 4, "TUBO") == 0 ? u : "TUBO DE " + u;
}

} // namespace kz
