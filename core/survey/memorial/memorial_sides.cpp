#include "core/survey/memorial/memorial_sides.h"

#include <cmath>
#include <numbers>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/box_noting_painter.h"
#include "core/paint/painter.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/memorial_vertices.h"

namespace kz {

std::vector<MemorialVertexLabel> memorialVertexLabels(const Editor& editor, int32_t polygonId) {
    std::vector<MemorialVertexLabel> out;
    for (const MemorialVertex& v : memorialVertices(editor.doc, polygonId)) out.push_back({v.name, {v.e, v.n}});
    return out;
}

namespace {

// The first of the places a label may take (its baseline starts, in order of preference) whose
// text, as the noting painter notes it, keeps `gap` off what is taken; else the one covering least,
// noted as placed over the drawing. The label's boxes are added to what is taken.
Vec2 freeLabelStart(FreePlaces& places, const std::string& text, const std::vector<Vec2>& starts, double width,
                    double size, double angle, double gap) {
    std::vector<std::vector<Box>> boxes(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) textNoteBoxes(starts[i].x, starts[i].y, width, size, angle, boxes[i]);
    const size_t chosen = places.place(text, boxes, gap);
    return chosen < starts.size() ? starts[chosen] : starts.front();
}

} // namespace

// Each side's azimuth and distance inside the parcel and its neighbour outside, along the side,
// never upside down, shrunk to the side's length as this painter measures the texts; sides
// shorter than 18 paper millimetres (u painter units each) get none. Each label takes the first
// place, measured by the boxes the sheet notes of a text, that keeps off what `keepOff` holds and
// the labels placed before it: its usual place, then slid along its side, then further from it.
// Those with no free place go to `over` (painter units) when given.
void Editor::drawMemorialSides(Painter& painter, int32_t polygonId, double k, const std::vector<Box>* keepOff,
                               std::vector<PlacedOver>* over) {
    const double u = k;
    const std::vector<MemorialVertex> vertices = memorialVertices(doc, polygonId);
    const size_t n = vertices.size();
    if (n < 3 || !(u > 0)) return;
    FreePlaces taken(keepOff ? *keepOff : std::vector<Box>{});
    const double gap = 0.25 * u;
    std::vector<Vec2> screen(n);
    for (size_t i = 0; i < n; ++i) screen[i] = worldToScreen({vertices[i].e, vertices[i].n});
    // Where a label of `width` may start: from the usual distance `o` off the side (toward `away`),
    // at the middle, then slid along it as far as it stays on the side, then one and two heights
    // further off.
    auto places = [](Vec2 mid, Vec2 base, Vec2 away, double width, double length, double o, double size) {
        std::vector<Vec2> out;
        const double room = std::max(0.0, (length - width) / 2);
        for (double further : {0.0, 1.2 * size, 2.4 * size})
            for (double slide : {0.0, -0.5, 0.5, -1.0, 1.0}) {
                if (slide != 0 && !(room > 0)) continue;
                const double along = slide * room - width / 2, off = o + further;
                out.push_back({mid.x + along * base.x + off * away.x, mid.y + along * base.y + off * away.y});
            }
        return out;
    };
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = screen[i], b = screen[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length >= 18 * u)) continue;
        const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const Vec2 d{(b.x - a.x) / length, (b.y - a.y) / length};
        double w = std::atan2(-d.y, d.x);
        if (w > std::numbers::pi / 2) w -= std::numbers::pi;
        if (w < -std::numbers::pi / 2) w += std::numbers::pi;
        const Vec2 base{std::cos(w), -std::sin(w)}, up{-std::sin(w), -std::cos(w)};
        Vec2 m{d.y, -d.x};
        if (pointInPolygon(screen, {mid.x + 0.5 * u * m.x, mid.y + 0.5 * u * m.y})) m = {-m.x, -m.y};
        const double upDotOut = up.x * m.x + up.y * m.y;

        const std::string side = memorialAzimuthText(vertices[i].azimuth) + "  " +
            memorialNumberText(vertices[i].distance, 2) + " m";
        double s = 2.5 * u;
        double width = textAdvance(side, s);
        if (width > 0.95 * length) {
            s *= 0.95 * length / width;
            width = textAdvance(side, s);
        }
        double o = 0.9 * u + (upDotOut >= 0 ? 0.75 * s : 0);
        const Vec2 inward{-m.x, -m.y};
        Vec2 at = freeLabelStart(taken, side, places(mid, base, inward, width, length, o, s), width, s, w, gap);
        placedText(painter, at.x, at.y, side, s, w, 0xFF1E1E1Eu);

        const std::string& neighbour = vertices[i].neighbour;
        if (neighbour.empty()) continue;
        s = 2.4 * u;
        width = textAdvance(neighbour, s);
        if (width > 1.2 * length) {
            s *= 1.2 * length / width;
            width = textAdvance(neighbour, s);
        }
        o = 1.4 * u + (upDotOut <= 0 ? 0.75 * s : 0);
        at = freeLabelStart(taken, neighbour, places(mid, base, m, width, length, o, s), width, s, w, gap);
        placedText(painter, at.x, at.y, neighbour, s, w, 0xFF964614u);
    }
    if (over) over->insert(over->end(), taken.over().begin(), taken.over().end());
}

void drawMemorialVertexNames(Editor& editor, Painter& painter, int32_t polygonId, double k, uint32_t ink,
                             const std::vector<Box>& keepOff, std::vector<PlacedOver>* over) {
    const std::vector<MemorialVertexLabel> labels = memorialVertexLabels(editor, polygonId);
    FreePlaces taken(keepOff);
    const double size = 2.4 * k;
    for (size_t i = 0; i < labels.size(); ++i) {
        const double width = textAdvance(labels[i].name, size);
        const Vec2 s = editor.worldToScreen(labels[i].position);
        // Right and above first, then the other corners, then above, below and the sides, twice as far.
        std::vector<Vec2> starts;
        for (double far : {1.0, 2.0})
            for (Vec2 corner : {Vec2{1, -1}, Vec2{-1, -1}, Vec2{1, 1}, Vec2{-1, 1}, Vec2{0, -1}, Vec2{0, 1},
                                Vec2{1, 0}, Vec2{-1, 0}}) {
                const double x = corner.x > 0 ? s.x + 1.6 * far * k : corner.x < 0 ? s.x - 1.6 * far * k - width
                                                                                 : s.x - width / 2;
                const double y = corner.y < 0 ? s.y - 1.4 * far * k
                    : corner.y > 0            ? s.y + 1.4 * far * k + 0.9 * size
                                              : s.y + 0.3 * size;
                starts.push_back({x, y});
            }
        const Vec2 p = freeLabelStart(taken, labels[i].name, starts, width, size, 0, 0.25 * k);
        placedText(painter, p.x, p.y, labels[i].name, size, 0, ink);
    }
    if (over) over->insert(over->end(), taken.over().begin(), taken.over().end());
}

} // namespace kz
