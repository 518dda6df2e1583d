#include "core/io/dxf/dxf_read_ocs.h"

#include <cmath>

#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// Below this in x and y a normalised extrusion is taken as the Z axis itself.
constexpr double kUprightTolerance = 1e-12;
// A projected circle stays a circle while it strays less than this from one (drawing units).
constexpr double kCircleTolerance = 1e-8;
constexpr int kCurveSteps = 72;

double dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Plan angle of a mapped direction; when it points straight up or down, the angle of the mapped
// perpendicular turned back by a right angle.
double planAngle(const DxfAffine& m, double a) {
    const Vec3 d = m.direction({std::cos(a), std::sin(a), 0});
    if (std::hypot(d.x, d.y) > 1e-12 * std::sqrt(dot3(d, d))) return std::atan2(d.y, d.x);
    const Vec3 up = m.direction({-std::sin(a), std::cos(a), 0});
    return std::atan2(up.y, up.x) - kPi / 2;
}

void placeCurve(const Entity& e, const DxfAffine& m, std::vector<Entity>& out) {
    const Vec3 c = e.vertices.empty() ? Vec3{} : e.vertices[0];
    const double r = e.radius;
    const Vec3 ux = m.direction({r, 0, 0}), uy = m.direction({0, r, 0});
    const Vec2 u = ux.xy(), v = uy.xy();
    const double lu = length(u), lv = length(v);
    const bool arc = e.type == EntArc;
    if (std::fabs(lu - lv) < kCircleTolerance && std::fabs(dot(u, v)) < kCircleTolerance * (lu > 0 ? lu : 1)) {
        Entity p = e;
        p.vertices = {m.point(c)};
        p.radius = (lu + lv) / 2;
        const auto angleOf = [&](double a) {
            const Vec2 d = u * std::cos(a) + v * std::sin(a);
            return normAngle(std::atan2(d.y, d.x));
        };
        const bool reversed = cross(u, v) < 0;
        const double a1 = angleOf(e.angle1), a2 = angleOf(e.angle2);
        p.angle1 = arc && reversed ? a2 : a1;
        p.angle2 = arc && reversed ? a1 : a2;
        out.push_back(std::move(p));
        return;
    }
    Entity p = e;
    p.type = EntPolyline;
    p.radius = 0;
    p.angle1 = p.angle2 = 0;
    p.vertices.clear();
    double start = 0, sweep = kTwoPi;
    if (arc) {
        start = e.angle1;
        sweep = normAngle(e.angle2 - e.angle1);
        if (!(sweep > 0)) sweep = kTwoPi;
    }
    p.closed = !arc;
    const int count = arc ? kCurveSteps + 1 : kCurveSteps;
    p.vertices.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double t = start + i * sweep / kCurveSteps;
        p.vertices.push_back(m.point({c.x + r * std::cos(t), c.y + r * std::sin(t), c.z}));
    }
    out.push_back(std::move(p));
}

} // namespace

DxfAffine DxfAffine::after(const DxfAffine& in) const {
    DxfAffine r;
    r.x = direction(in.x);
    r.y = direction(in.y);
    r.z = direction(in.z);
    r.t = point(in.t);
    return r;
}

Vec3 dxfCross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec3 dxfUnit(Vec3 v) {
    const double l = std::sqrt(dot3(v, v));
    return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : v;
}

DxfOcs dxfOcsOf(double nx, double ny, double nz) {
    DxfOcs o;
    // No x or y at all: decided without normalising.
    if (nx == 0 && ny == 0) {
        if (nz < 0) {
            o.kind = DxfOcsKind::Mirrored;
            o.axes.x = {-1, 0, 0};
            o.axes.z = {0, 0, -1};
        }
        return o;
    }
    if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(nz)) return o;
    const Vec3 n = dxfUnit({nx, ny, nz});
    if (!(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) > 0)) return o;
    if (std::fabs(n.x) <= kUprightTolerance && std::fabs(n.y) <= kUprightTolerance) {
        if (n.z < 0) {
            o.kind = DxfOcsKind::Mirrored;
            o.axes.x = {-1, 0, 0};
            o.axes.z = {0, 0, -1};
        }
        return o;
    }
    // The arbitrary-axis rule: Ax is Wy x N near the poles, Wz x N elsewhere; Ay = N x Ax.
    constexpr double kPole = 1.0 / 64;
    const Vec3 ax =
        dxfUnit(std::fabs(n.x) < kPole && std::fabs(n.y) < kPole ? dxfCross({0, 1, 0}, n) : dxfCross({0, 0, 1}, n));
    o.kind = DxfOcsKind::Tilted;
    o.axes.x = ax;
    o.axes.y = dxfUnit(dxfCross(n, ax));
    o.axes.z = n;
    return o;
}

void placeDxfEntity(const Entity& e, const DxfAffine& m, std::vector<Entity>& out) {
    if (e.type == EntCircle || e.type == EntArc) {
        placeCurve(e, m, out);
        return;
    }
    Entity p = e;
    for (Vec3& v : p.vertices) v = m.point(v);
    if (e.type == EntText) {
        p.rotation = planAngle(m, e.rotation);
        // The text keeps its shape; its height follows the mapped up direction.
        const Vec3 up = m.direction({-std::sin(e.rotation), std::cos(e.rotation), 0});
        p.height = e.height * std::sqrt(dot3(up, up));
    } else if (e.type == EntHatch) {
        for (auto& loop : p.loops)
            for (Vec2& q : loop) q = m.point(toVec3(q)).xy();
        p.origin = m.point(toVec3(e.origin)).xy();
        if (e.text != "SOLID") p.rotation = planAngle(m, e.rotation);
    }
    out.push_back(std::move(p));
}

} // namespace kz
