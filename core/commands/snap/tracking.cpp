/*
 * Places the cursor point on a tracking line, a line intersection or a grid node. trackWithoutSnap
 * tries the sources in order: ortho and a parallel hit end the pass, while a polar hit goes on to
 * objectTracking, which may move it to an intersection or replace it; the grid comes last.
 * Distances are in drawing units and become pixels through pass.scale. The polar flag is read here
 * without being reset first, so it must be clear when a pass starts.
 */
#include <algorithm>
#include <cmath>

#include "core/commands/snap/snap.h"
#include "core/commands/snap/snap_entity_lookup.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// The additional tracking angles of the settings, in degrees; none for a text that is no list of
// angles, which the settings refuse where it is given (the dialog, config.ini).
std::vector<double> additionalAngles(const Editor& e) {
    std::vector<double> degrees;
    std::string bad;
    parseAngleList(e.polarAdd, degrees, bad);
    return degrees;
}

constexpr double kDegree = kPi / 180;

// Screen-aligned axes with the plan rotation r: u along (cos r, -sin r), v along (sin r, cos r).
Vec2 orthoPoint(Vec2 base, Vec2 d, double r) {
    // The axis with the larger share of d wins, and a tie goes to v. With r = 0 and d = (5, 3) the
    // result is base + (5, 0).
    Vec2 ax{std::cos(r), -std::sin(r)}, ay{std::sin(r), std::cos(r)};
    double u = dot(d, ax), v = dot(d, ay);
    return std::fabs(u) <= std::fabs(v) ? base + ay * v : base + ax * u;
}

// A direction parallel to the most recently acquired entity, through the base point.
bool parallelTo(Editor& e, const SnapPass& pass, Vec2 d) {
    SnapState& s = snapState(e);
    size_t n = std::min(e.snapEngine.trackedIds.size(), e.snapEngine.trackedIndices.size());
    if (n == 0) return false;
    const Entity* ent = acquiredEntity(e, n - 1);
    if (!ent || ent->vertices.size() < 2) return false;
    const std::vector<Vec3>& v = ent->vertices;
    Vec2 u{1, 0};
    double best = 1e300;
    auto piece = [&](Vec2 a, Vec2 b) {
        Vec2 w = unitVector(b.x - a.x, b.y - a.y);
        // As w has unit length, this is |d| times the sine of the angle between them, so the
        // smallest value marks the piece closest in direction to d.
        double c = std::fabs(cross(w, d));
        if (c < best) {
            best = c;
            u = w;
        }
    };
    for (size_t i = 1; i < v.size(); ++i) piece(v[i - 1].xy(), v[i].xy());
    // The closing edge is not among the consecutive pairs. With two vertices it would only repeat
    // the single piece.
    if (ent->type == EntPolyline && ent->closed && v.size() > 2) piece(v.back().xy(), v.front().xy());
    if (dot(d, u) < 0) u = -u;
    Vec2 p = pass.base + u * dot(d, u);
    // Nothing has been written up to here, so a miss leaves the state untouched for the polar and
    // object tracking that follow.
    if (distance(p, pass.raw) * pass.scale > 7) return false;
    s.parallel = true;
    s.parallelDirection = u;
    s.snapPoint = p;
    e.snapEngine.kind = int32_t(kSnapParallel);
    e.cursorPoint = p;
    return true;
}

void polarTrack(Editor& e, const SnapPass& pass, Vec2 d) {
    SnapState& s = snapState(e);
    // The floor of 0.1 degrees keeps the division below away from zero. With an increment of 45, a
    // cursor at 50 degrees rounds to the ray at 45.
    double inc = (e.polarInc > 0.1 ? e.polarInc : 0.1) * kDegree;
    double bestAngle = 0, bestAcross = 1e300;
    bool found = nearestPolarRay(std::round(std::atan2(d.y, d.x) / inc) * inc, d, bestAngle, bestAcross);
    for (double a : additionalAngles(e)) {
        // Added angles are tried in both directions, since a ray runs only one way from the base.
        // The call stands before the || so that an earlier hit cannot skip it.
        found = nearestPolarRay(a * kDegree, d, bestAngle, bestAcross) || found;
        found = nearestPolarRay(a * kDegree + kPi, d, bestAngle, bestAcross) || found;
    }
    if (!found) return;
    Vec2 dir{std::cos(bestAngle), std::sin(bestAngle)};
    double t = dot(d, dir);
    Vec2 p = pass.base + dir * t;
    if (!(t > 0) || distance(p, pass.raw) * pass.scale > 8) return;
    s.polar = true;
    s.polarAngle = bestAngle;
    e.cursorPoint = p;
}

struct Candidate {
    double across; // pixels
    TrackingLine line;
};

// Treats both inputs as endless lines; a cross product near zero means they are parallel and out
// is left unset.
bool lineIntersection(Vec2 p, Vec2 dp, Vec2 q, Vec2 dq, Vec2& out) {
    double den = cross(dp, dq);
    if (std::fabs(den) < 1e-12) return false;
    out = p + dp * (cross(q - p, dq) / den);
    return true;
}

// Needs at least one line, because the first one's origin becomes the tracking base.
void setLines(Editor& e, const TrackingLine* lines, int32_t count) {
    SnapState& s = snapState(e);
    for (int32_t i = 0; i < count; ++i) s.lines[i] = lines[i];
    e.snapEngine.trackingKind = count;
    e.snapEngine.trackingBase = lines[0].origin;
}

// Object snap tracking: lines through the tracked points at the tracking angles. True when it
// placed the current point.
bool objectTracking(Editor& e, const SnapPass& pass) {
    if (!e.otrack2 || !pass.osnapOn || e.snapEngine.trackedPoints.empty()) return false;
    SnapState& s = snapState(e);
    // Kept between calls to reuse their memory, hence the clearing below.
    thread_local std::vector<double> angles;
    thread_local std::vector<Candidate> found;
    angles.clear();
    found.clear();
    if (e.otrackPolar && e.polarInc > 0.1) {
        double inc = e.polarInc * kDegree;
        // Half a turn is enough because these lines extend both ways: 90 degrees gives 0 and 90.
        // The small margin keeps rounding from adding 180 as a duplicate of 0.
        for (int32_t k = 0; k * inc < kPi - 1e-9; ++k) angles.push_back(k * inc);
        for (double a : additionalAngles(e)) {
            // Folds the angle into the same half turn: 200 becomes 20 and -30 becomes 150.
            double r = std::fmod(a * kDegree, kPi);
            angles.push_back(r < 0 ? r + kPi : r);
        }
    } else {
        angles.push_back(0);
        angles.push_back(kPi / 2);
    }
    for (Vec2 t : e.snapEngine.trackedPoints)
        for (double a : angles) {
            Vec2 dir{std::cos(a), std::sin(a)};
            Vec2 w = pass.raw - t;
            double across = std::fabs(cross(dir, w)) * pass.scale;
            if (across < 7 && std::fabs(dot(dir, w)) * pass.scale > 10) found.push_back({across, {t, dir}});
        }
    if (found.empty()) return false;
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.across < b.across; });
    const TrackingLine& nearest = found[0].line;

    if (s.polar) {
        Vec2 x;
        Vec2 pd{std::cos(s.polarAngle), std::sin(s.polarAngle)};
        if (lineIntersection(pass.base, pd, nearest.origin, nearest.direction, x) &&
            distance(x, pass.raw) * pass.scale <= 12) {
            e.cursorPoint = x;
            setLines(e, &nearest, 1);
            return true;
        }
        // The polar ray meets the line too far from the cursor, so the tracking line takes over
        // alone.
        s.polar = false;
    }
    for (size_t j = 1; j < found.size(); ++j) {
        const TrackingLine& other = found[j].line;
        Vec2 x;
        // The 0.05 rejects lines less than about 3 degrees apart. Two lines through one tracked
        // point meet at that point, which the test above keeps over 10 pixels away, so only lines
        // of different points can pair up.
        if (std::fabs(cross(nearest.direction, other.direction)) >= 0.05 &&
            lineIntersection(nearest.origin, nearest.direction, other.origin, other.direction, x) &&
            distance(x, pass.raw) * pass.scale <= 10) {
            e.cursorPoint = x;
            TrackingLine two[2] = {nearest, other};
            setLines(e, two, 2);
            return true;
        }
    }
    e.cursorPoint = nearest.origin + nearest.direction * dot(pass.raw - nearest.origin, nearest.direction);
    setLines(e, &nearest, 1);
    return true;
}

} // namespace

void trackWithoutSnap(Editor& e, const SnapPass& pass) {
    SnapState& s = snapState(e);
    s.hoverSnapPoint = {1e300, 1e300};
    if (pass.hasBase) {
        Vec2 d = pass.raw - pass.base;
        if (e.ortho) {
            Vec2 p = orthoPoint(pass.base, d, e.planRotation);
            e.cursorPoint = p;
            s.polar = true;
            s.polarAngle = std::atan2(p.y - pass.base.y, p.x - pass.base.x);
            return;
        }
        // Within 12 pixels of the base the direction of d is too unsteady to choose an angle.
        bool far = length(d) * pass.scale > 12;
        if (far && pass.osnapOn && (pass.modes & kSnapParallel) && parallelTo(e, pass, d)) return;
        if (far && e.polar) polarTrack(e, pass, d);
    }
    // A tracking result stands: the grid only rounds a cursor that nothing else placed.
    if (objectTracking(e, pass)) return;
    if (!s.polar && e.snap) {
        // A spacing that is not positive falls back to 1 in x and to the x spacing in y. With 5
        // and 0, the point (12, 8) goes to (10, 10).
        double sx = e.snapX > 0 ? e.snapX : 1;
        double sy = e.snapY > 0 ? e.snapY : sx;
        e.cursorPoint = {std::round(pass.raw.x / sx) * sx, std::round(pass.raw.y / sy) * sy};
    }
}

} // namespace kz
