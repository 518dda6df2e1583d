/*
 * Looks up its subject in drawing coordinates, converts it through worldToScreen and only then
 * adds marks sized in pixels, so circles, arrowheads and labels keep their size at any zoom. A
 * step that a preview does not serve, or an entity that is gone, ends it before anything is drawn.
 * The platform and fall previews read the settings held by platformModule(), while the side width
 * preview samples an alignment kept in the caller's EdgePreviewCache.
 */
#include "core/design/platform/platform_previews.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/design/platform/platform_geometry.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/alignment/alignment.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

namespace {

constexpr uint32_t kMarkerGreen = rgba(120, 255, 160);
constexpr uint32_t kMarkerYellow = rgba(255, 255, 120);
constexpr uint32_t kLabelGreen = rgba(150, 255, 180);
constexpr uint32_t kOffsetGreen = rgba(120, 220, 160);
constexpr uint32_t kWidthGreen = rgba(150, 235, 180);

void stationZeroLabel(Painter& painter, Vec2 at) { painter.text(at.x + 12, at.y - 10, "estaca 0", 13, 0, kLabelGreen); }

// The samples of a line offset from it: a fixed count whatever its length, found in one walk
// along the elements.
std::vector<Vec2> offsetSamples(const Alignment& a, double offset) {
    std::vector<Vec2> out;
    if (a.elements.empty()) return out;
    const double start = a.startStation, length = a.endStation() - a.startStation;
    // A 300 m line is sampled every 5 m, which gives 61 points; below 30 m the step stays at 0.5,
    // so 12 m gives 25. The floor also ends the loop for a zero length, where a step of 0 would
    // never pass the end.
    const double step = std::max(length / 60, 0.5);
    // Kept between samples: the stations only grow, so the search for the element never goes back.
    // This needs the elements in station order.
    size_t i = 0;
    for (int k = 0;; ++k) {
        const double s = start + step * k;
        if (s > start + length + 1e-9) break;
        while (i + 1 < a.elements.size() && a.elements[i].station + a.elements[i].length + 1e-9 < s) ++i;
        const AlignElement& e = a.elements[i];
        double theta = 0;
        const Vec2 p = Alignment::elementPoint(e, s - e.station, &theta);
        // A positive offset lies to the right of the heading: with theta 0 and offset 3 the point
        // drops by 3 in y.
        out.push_back({p.x + offset * std::sin(theta), p.y - offset * std::cos(theta)});
    }
    return out;
}

} // namespace

void previewPlatformEnds(Editor& editor, Painter& painter, Vec2 cursor, int32_t step) {
    const VolAxisParams& p = platformModule().currentVolAxis;
    if (step == 1) {
        const Entity* axis = editor.doc.findEntity(p.axis);
        if (!axis || axis->vertices.size() < 2) return;
        const Vec2 a = axis->vertices.front().xy(), b = axis->vertices.back().xy();
        // The nearer end of the centre line is taken; at equal distances the first vertex wins.
        const bool last = std::hypot(cursor.x - b.x, cursor.y - b.y) < std::hypot(cursor.x - a.x, cursor.y - a.y);
        const Vec2 end = editor.worldToScreen(last ? b : a);
        std::vector<Vec2> circle;
        for (int k = 0; k < 24; ++k) {
            const double t = k * std::numbers::pi / 12;
            circle.push_back({end.x + 9 * std::cos(t), end.y + 9 * std::sin(t)});
        }
        painter.setPen(kMarkerGreen, 2, false);
        painter.polyline(circle, true);
        stationZeroLabel(painter, end);
        return;
    }
    if (step != 2 && step != 3) return;
    // In contour mode the record's left line is the closed outline itself.
    const Entity* contour = editor.doc.findEntity(p.left);
    if (!contour) return;
    const OutlineEdge edge = nearestOutlineEdge(*contour, cursor);
    const Vec2 A = editor.worldToScreen(edge.a), B = editor.worldToScreen(edge.b), M = editor.worldToScreen(edge.mid);
    painter.setPen(kMarkerGreen, 3, false);
    painter.line(A.x, A.y, B.x, B.y);
    painter.setPen(kMarkerYellow, 2, false);
    painter.polyline({{M.x, M.y - 8}, {M.x + 8, M.y + 6}, {M.x - 8, M.y + 6}}, true);
    // At step 2 the edge under the cursor is the candidate start, so the label sits on its middle.
    // At step 3 the label stays at contourStart and a line joins it to the candidate end.
    if (step == 3) {
        const Vec2 S = editor.worldToScreen(platformModule().contourStart);
        painter.setPen(kMarkerGreen, 2, false);
        painter.line(S.x, S.y, M.x, M.y);
        stationZeroLabel(painter, S);
    } else {
        stationZeroLabel(painter, M);
    }
}

void prepareEdgePreview(const Editor& editor, int32_t lineId, EdgePreviewCache& cache) {
    const Entity* line = editor.doc.findEntity(lineId);
    if (!line || line->vertices.size() < 2) return;
    // Any change of the document stamp makes the alignment stale, even if this line was not
    // touched.
    if (cache.valid && cache.lineId == lineId && cache.stamp == editor.documentStamp) return;
    Alignment& a = cache.edge;
    // Starting from an empty alignment keeps the PIs of the line cached before from staying in
    // front of the new ones.
    a = Alignment{};
    for (const Vec3& v : line->vertices) a.pis.push_back(v.xy());
    a.radii.assign(a.pis.size(), 0);
    a.spiralLengths.assign(a.pis.size(), 0);
    a.rebuildElements();
    cache.lineId = lineId;
    cache.stamp = editor.documentStamp;
    cache.valid = true;
}

void previewSideWidth(Editor& editor, Painter& painter, Vec2 cursor, int32_t step, int32_t lineId,
                      EdgePreviewCache& cache) {
    if (step != 1) return;
    const Entity* line = editor.doc.findEntity(lineId);
    if (!line || line->vertices.size() < 2) return;
    prepareEdgePreview(editor, lineId, cache);
    double station = 0, offset = 0;
    if (!cache.edge.stationOffsetOf(cursor, station, offset)) return;
    std::vector<Vec2> points = offsetSamples(cache.edge, offset);
    // The offset is applied in drawing units, so the conversion to pixels has to come after the
    // sampling.
    for (Vec2& q : points) q = editor.worldToScreen(q);
    painter.setPen(kOffsetGreen, 1.5, true);
    painter.polyline(points, false);
    const Vec2 mouse = editor.worldToScreen(cursor);
    // The sign of the offset only tells the side: -4.5 is shown as a width of 4.5.
    painter.text(mouse.x + 12, mouse.y + 18, "largura " + formatComma(std::fabs(offset), 2) + " m", 13, 0, kWidthGreen);
}

void previewFallDirection(Editor& editor, Painter& painter, Vec2 cursor, int32_t step, Vec2 highPoint) {
    if (step != 1) return;
    const Vec2 P = editor.worldToScreen(highPoint), Q = editor.worldToScreen(cursor);
    painter.setPen(rgba(255, 200, 80), 2, false);
    painter.line(P.x, P.y, Q.x, Q.y);
    const double len = std::hypot(Q.x - P.x, Q.y - P.y);
    // Below 4 pixels there is no arrowhead, which also avoids dividing by a length near zero. From
    // (0, 0) to (100, 0) the barbs end at (88, 5) and (88, -5).
    if (len >= 4) {
        const Vec2 u = (Q - P) / len, n{-u.y, u.x};
        const Vec2 l = Q - u * 12 + n * 5, r = Q - u * 12 - n * 5;
        painter.line(Q.x, Q.y, l.x, l.y);
        painter.line(Q.x, Q.y, r.x, r.y);
    }
    // The percentage is the module's current setting, not something measured from the arrow.
    painter.text(Q.x + 10, Q.y - 8, "desce  " + formatComma(platformModule().twoPointFallPercent, 2) + "%", 13, 0,
                 rgba(255, 210, 120));
}

} // namespace kz
