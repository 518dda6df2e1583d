#include "core/io/dxf/dxf_write_explode.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// One line family of a pattern as a pattern file gives it: angle, a point of the first line, the
// step from line to line (along, across) and the dash list (positive dash, negative gap, 0 dot).
struct LineFamily {
    double angle = 0; // radians
    Vec2 origin;
    Vec2 step;
    std::vector<double> dashes;
};

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The families of the hatch's pattern, scaled and turned as the hatch asks; false when the
// pattern is not one the exporter knows.
bool patternFamilies(const Entity& h, std::vector<LineFamily>& out) {
    const double scale = h.height > 0 && std::isfinite(h.height) ? h.height : 1.0;
    if (sameName(h.text, "USER")) {
        const double spacing = h.angle1 > 0 && std::isfinite(h.angle1) ? h.angle1 : 1.0;
        out.push_back({h.rotation, {}, {0, spacing}, {}});
        if (h.angle2 == 1) out.push_back({h.rotation + kPi / 2, {}, {0, spacing}, {}});
        return true;
    }
    constexpr double kQuarter = kPi / 4;
    std::vector<LineFamily> base;
    if (sameName(h.text, "ANSI31")) base = {{kQuarter, {}, {0, 3.175}, {}}};
    else if (sameName(h.text, "ANSI37")) base = {{kQuarter, {}, {0, 3.175}, {}}, {3 * kQuarter, {}, {0, 3.175}, {}}};
    else return false;
    for (LineFamily f : base) {
        f.origin = rotateAbout(f.origin * scale, {}, h.rotation);
        f.angle += h.rotation;
        f.step = f.step * scale;
        for (double& d : f.dashes) d *= scale;
        out.push_back(f);
    }
    return true;
}

struct PieceWriter {
    const Entity& hatch;
    const std::function<void(const Entity&)>& sink;
    Entity piece;
    int64_t segments = 0;

    void start(int32_t type) {
        piece.type = type;
        piece.vertices.clear();
    }

    void segment(Vec2 a, Vec2 b) {
        if (segments >= kMaxHatchSegments) return;
        ++segments;
        if (distance(a, b) < 1e-12) {
            start(EntPoint);
            piece.vertices.push_back(toVec3(a));
        } else {
            start(EntLine);
            piece.vertices.push_back(toVec3(a));
            piece.vertices.push_back(toVec3(b));
        }
        sink(piece);
    }

    void loops() {
        for (const std::vector<Vec2>& loop : hatch.loops) {
            if (loop.empty()) continue;
            start(EntPolyline);
            piece.closed = true;
            for (Vec2 p : loop) piece.vertices.push_back(toVec3(p));
            sink(piece);
            piece.closed = false;
        }
    }

    // Dashes of one inside span [t0, t1] of the line through p along u; the dash list starts at p.
    void span(const LineFamily& f, Vec2 p, Vec2 u, double t0, double t1) {
        double period = 0;
        for (double d : f.dashes) period += std::fabs(d);
        if (f.dashes.empty() || !(period > 1e-9)) {
            segment(p + u * t0, p + u * t1);
            return;
        }
        for (double s = std::floor(t0 / period) * period; s < t1 && segments < kMaxHatchSegments;) {
            const double before = s;
            for (double d : f.dashes) {
                const double a = s, b = s + std::fabs(d);
                s = b;
                if (d < 0) continue;
                const double lo = std::max(a, t0), hi = std::min(b, t1);
                if (d == 0) {
                    if (a >= t0 && a <= t1) segment(p + u * a, p + u * a);
                } else if (hi > lo) {
                    segment(p + u * lo, p + u * hi);
                }
            }
            if (!(s > before)) break; // a period lost to rounding far from the origin
        }
    }

    void family(const LineFamily& f) {
        const Vec2 u{std::cos(f.angle), std::sin(f.angle)}, n{-u.y, u.x};
        const double across = f.step.y;
        if (!(std::fabs(across) > 1e-9) || !std::isfinite(across)) return;
        const Vec2 o = hatch.origin + f.origin;
        double lo = 1e300, hi = -1e300;
        for (const auto& loop : hatch.loops)
            for (Vec2 q : loop) {
                const double d = dot(q - o, n);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
        if (!(lo <= hi)) return;
        const double k0 = std::ceil(std::min(lo / across, hi / across)),
                     k1 = std::floor(std::max(lo / across, hi / across));
        if (!(k1 - k0 < double(kMaxHatchSegments))) {
            segments = kMaxHatchSegments; // spacing far too fine for the area: the budget is gone
            return;
        }
        std::vector<double> cuts;
        const Vec2 stepAlong = u * f.step.x, stepAcross = n * across;
        for (double k = k0; k <= k1 && segments < kMaxHatchSegments; ++k) {
            const Vec2 p = o + stepAlong * k + stepAcross * k;
            cuts.clear();
            for (const auto& loop : hatch.loops)
                for (size_t i = 0, m = loop.size(); i < m && m >= 2; ++i) {
                    const Vec2 a = loop[i], b = loop[(i + 1) % m];
                    const double sa = dot(a - p, n), sb = dot(b - p, n);
                    if ((sa > 0) == (sb > 0)) continue;
                    cuts.push_back(dot(a + (b - a) * (sa / (sa - sb)) - p, u));
                }
            std::sort(cuts.begin(), cuts.end());
            for (size_t i = 0; i + 1 < cuts.size(); i += 2) span(f, p, u, cuts[i], cuts[i + 1]);
        }
    }
};

// mode 0: explodeHatch; mode 1: the export pieces.
void explodeInto(const Entity& h, const std::function<void(const Entity&)>& sink, int mode) {
    PieceWriter w{h, sink, makeEntity(EntLine, h.layer)};
    w.piece.color = h.color;
    w.piece.lineweight = h.lineweight;
    std::vector<LineFamily> families;
    const bool solid = isSolidHatch(h);
    const bool known = solid || patternFamilies(h, families);
    const bool outline = mode == 0 ? (h.style == 1 || solid || !known) : (h.style == 1 || !known);
    if (outline) w.loops();
    for (const LineFamily& f : families) w.family(f);
}

} // namespace

bool isSolidHatch(const Entity& hatch) { return hatch.text.empty() || sameName(hatch.text, "SOLID"); }

std::vector<Entity> explodeHatch(const Entity& hatch) {
    std::vector<Entity> out;
    explodeInto(
        hatch, [&out](const Entity& e) { out.push_back(e); }, 0);
    return out;
}

void forEachHatchExportPiece(const Entity& hatch, const std::function<void(const Entity&)>& sink) {
    explodeInto(hatch, sink, 1);
}

std::vector<std::array<Vec2, 4>> convexFillPieces(const std::vector<Vec3>& ring) {
    std::vector<std::array<Vec2, 4>> out;
    for (size_t i = 1; i + 1 < ring.size(); i += 2) {
        const Vec2 a = ring[0].xy(), b = ring[i].xy(), c = ring[i + 1].xy();
        out.push_back({a, b, c, i + 2 < ring.size() ? ring[i + 2].xy() : c});
    }
    return out;
}

} // namespace kz
