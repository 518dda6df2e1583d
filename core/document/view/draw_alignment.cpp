/*
 * Draws one alignment in four passes laid over one another, from the elements up to the profile.
 * The first three work in plan, while the last turns station and elevation into drawing
 * coordinates through profilePoint. Geometry is worked out in world units and then converted to
 * the screen; the PI and PVI markers are offset after that conversion, so they keep their pixel
 * size at any zoom. Each pass sets its own pen, so none depends on what the one before left
 * behind.
 */
#include "core/document/view/draw_alignment.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/platform_records.h"
#include "core/document/view/draw_entity.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/alignment.h"
#include "core/paint/painter.h"
#include "core/host/process_state.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr double kHalfPi = kPi / 2;

void drawElements(const Editor& ed, Painter& p, const Alignment& al) {
    double scale = ed.viewScale;
    std::vector<Vec2> pts;
    for (const AlignElement& e : al.elements) {
        p.setPen(0xFF78DC3Cu, 1.8, false);
        pts.clear();
        if (e.isSpiral) {
            // About one chord per four pixels of length: 200 units at scale 2 give 200 x 2 x 0.25
            // = 100 chords.
            int32_t n = segmentCount(scale * e.length * 0.25, 8, 300);
            for (int32_t i = 0; i <= n; ++i)
                pts.push_back(ed.worldToScreen(Alignment::elementPoint(e, i * e.length / n)));
            p.setPen(0xFF3CBEFFu, 1.8, false);
            p.polyline(pts, false);
        } else if (e.isArc) {
            int32_t n = segmentCount(e.length * scale * 0.25, 8, 400);
            for (int32_t i = 0; i <= n; ++i) {
                // Distance along the arc over the radius is the angle travelled, and turn gives
                // its direction: 25 units along a radius of 50 with turn -1 is 0.5 radian below
                // the start angle.
                double th = e.angle + (i * e.length / n) * e.turn / e.radius;
                pts.push_back(
                    ed.worldToScreen({e.centre.x + e.radius * std::cos(th), e.centre.y + e.radius * std::sin(th)}));
            }
            p.polyline(pts, false);
        } else {
            ed.drawWorldLine(p, e.start, e.end);
        }
    }
}

void drawPis(const Editor& ed, Painter& p, const Alignment& al) {
    p.setPen(0xFF5A8C3Cu, 1.0, true);
    for (size_t i = 1; i < al.pis.size(); ++i) ed.drawWorldLine(p, al.pis[i - 1], al.pis[i]);
    for (Vec2 v : al.pis) {
        p.setPen(0xFF78DC3Cu, 1.0, false);
        Vec2 s = ed.worldToScreen(v);
        p.polyline({{s.x, s.y - 5}, {s.x + 4, s.y + 3}, {s.x - 4, s.y + 3}}, true);
    }
}

void drawStations(const Editor& ed, Painter& p, const Alignment& al) {
    double I = al.stationInterval, scale = ed.viewScale;
    // The negated tests also turn away NaN. An interval of 20 at scale 0.25 would put ticks 5
    // pixels apart, so none are drawn.
    if (!(I > 0) || !(I * scale > 6)) return;
    double lh = ed.doc.labelTextHeight();
    double h = al.profileTextHeight > 0 ? std::min(al.profileTextHeight, lh) : lh;
    double size = ed.paperSpace.annotationFactor * h * scale;
    // A tick reaches at least 4 pixels to either side: 8 drawing units at scale 0.5, or the text
    // height if that is larger.
    double tick = std::max(4 / scale, h);
    double s0 = al.startStation;
    double end = al.elements.empty() ? s0 : al.elements.back().station + al.elements.back().length;
    bool labels = size >= 6 && platformUsingAlignment(ed.doc, al.name) <= 0;
    bool numbered = std::fabs(I - processState().stationInterval) <= 1e-9;
    // One tick per interval; the count is bounded by what the view can show apart.
    double first = I * std::ceil(s0 / I - 1e-9);
    // Stations are multiplied out from the first one, not summed, so rounding does not build up. A
    // start of 105 with interval 20 begins at 20 x ceil(5.25) = 120, then 140.
    for (int64_t k = 0;; ++k) {
        double st = first + double(k) * I;
        if (!(st <= end + 1e-6) || k > 10000000) break;
        Vec2 left, right;
        double dir = 0;
        if (!al.pointAtStation(st, -tick, left, &dir) || !al.pointAtStation(st, tick, right)) continue;
        p.setPen(0xFF78DC3Cu, 1.0, false);
        ed.drawWorldLine(p, left, right);
        if (!labels) continue;
        Vec2 at;
        if (!al.pointAtStation(st, -1.3 * tick, at)) continue;
        // When the interval equals the process setting the label counts intervals: station 140 at
        // interval 20 reads 7.
        std::string text = numbered ? wholeNumberText(st / I) : stationTextShort(st);
        Vec2 s = ed.worldToScreen(at);
        placedText(p, s.x, s.y, text, size, dir + kHalfPi + ed.planRotation, 0xFFB4FF96u);
    }
}

// With start station 100, 10 extended before, horizontal scale 1 and origin x 500, station 150
// lands at x = (50 + 10) x 1 + 500 = 560.
Vec2 profilePoint(const Alignment& al, double station, double elevation) {
    return {(station - al.startStation + al.profileExtendBefore) * al.profileHScale + al.profileOrigin.x,
            (elevation - al.profileDatum) * al.profileVScale + al.profileOrigin.y};
}

void drawProfile(const Editor& ed, Painter& p, const Alignment& al) {
    if (!al.profilePlaced || al.pvis.size() < 2) return;
    double a = al.pvis.front().station, b = al.pvis.back().station;
    // At most about 600 steps, none under 0.2: a 1200 long profile is sampled every 2, a 60 long
    // one every 0.2.
    double step = std::max(0.2, (b - a) / 600);
    std::vector<Vec2> pts;
    p.setPen(0xFF5050FFu, 1.8, false);
    for (int64_t k = 0;; ++k) {
        double st = a + double(k) * step;
        if (!(st <= b + 1e-9) || k > 100000) break;
        double z;
        if (al.gradeElevationAt(st, z)) pts.push_back(ed.worldToScreen(profilePoint(al, st, z)));
    }
    double z;
    // The steps may stop short of the last PVI, so its station is added to make the line reach the
    // end.
    if (al.gradeElevationAt(b, z)) pts.push_back(ed.worldToScreen(profilePoint(al, b, z)));
    p.polyline(pts, false);
    p.setPen(0xFF7878FFu, 1.0, true);
    for (size_t i = 1; i < al.pvis.size(); ++i)
        ed.drawWorldLine(p, profilePoint(al, al.pvis[i - 1].station, al.pvis[i - 1].elevation),
                         profilePoint(al, al.pvis[i].station, al.pvis[i].elevation));
    p.setPen(0xFF7878FFu, 1.0, false);
    for (const Pvi& v : al.pvis) {
        Vec2 s = ed.worldToScreen(profilePoint(al, v.station, v.elevation));
        p.polyline({{s.x - 4, s.y}, {s.x, s.y - 4}, {s.x + 4, s.y}, {s.x, s.y + 4}}, true);
    }
}

} // namespace

void drawAlignment(const Editor& ed, Painter& p, const Alignment& al) {
    drawElements(ed, p, al);
    drawPis(ed, p, al);
    drawStations(ed, p, al);
    drawProfile(ed, p, al);
}

} // namespace kz
