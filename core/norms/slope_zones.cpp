/*
 * Measures the plan gradient of single triangles and groups selected ones into connected zones.
 * slopeZones offers each measurable triangle to the caller's predicate and joins the corners of
 * the chosen ones in a union-find over vertex indices. A second pass then collects triangles,
 * area, steepest slope and bounding box per root. The order is fixed by area and lowest triangle
 * index, so callers that stop after a number of zones keep the largest.
 */
#include "core/norms/slope_zones.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/geometry/tin/surface.h"

namespace kz {

bool triangleGradient(const Surface& s, size_t t, double& slope, Vec2& direction, Vec2& centroid, double& area) {
    const Vec3& p0 = s.vertices[size_t(s.triangles[3 * t])];
    const Vec3& p1 = s.vertices[size_t(s.triangles[3 * t + 1])];
    const Vec3& p2 = s.vertices[size_t(s.triangles[3 * t + 2])];
    // Twice the signed plan area. The sign cancels in the divisions below, so the winding of the
    // triangle does not matter.
    const double d = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    area = std::fabs(d) / 2;
    centroid = {(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3};
    // Written as a negated comparison so that a NaN coordinate is rejected too. slope and
    // direction are left untouched in that case.
    if (!(std::fabs(d) >= 1e-12)) return false;
    // Gradient of the plane through the three points. For (0,0,0), (4,0,0) and (0,4,2), d is 16,
    // gx is 0 and gy is 2 * 4 / 16 = 0.5, so the slope is 0.5 towards +y.
    const double gx = ((p1.z - p0.z) * (p2.y - p0.y) - (p2.z - p0.z) * (p1.y - p0.y)) / d;
    const double gy = ((p2.z - p0.z) * (p1.x - p0.x) - (p1.z - p0.z) * (p2.x - p0.x)) / d;
    slope = std::hypot(gx, gy);
    // A flat triangle has no uphill direction; a fixed unit vector avoids dividing by zero.
    direction = slope > 1e-12 ? Vec2{gx / slope, gy / slope} : Vec2{1, 0};
    return true;
}

Vec2 triangleCentroid(const Surface& s, size_t t) {
    const Vec3& p0 = s.vertices[size_t(s.triangles[3 * t])];
    const Vec3& p1 = s.vertices[size_t(s.triangles[3 * t + 1])];
    const Vec3& p2 = s.vertices[size_t(s.triangles[3 * t + 2])];
    return {(p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3};
}

namespace {

int32_t findRoot(std::vector<int32_t>& parent, int32_t i) {
    while (parent[size_t(i)] != i) {
        // Points each visited entry at its grandparent, which shortens the chain for later
        // searches.
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

void join(std::vector<int32_t>& parent, int32_t a, int32_t b) {
    const int32_t ra = findRoot(parent, a), rb = findRoot(parent, b);
    if (ra != rb) parent[size_t(ra)] = rb;
}

} // namespace

std::vector<SlopeZone> slopeZones(const Surface& s, const ZonePredicate& choose) {
    const size_t count = s.triangles.size() / 3;
    std::vector<SlopeZone> zones;
    if (count == 0) return zones;
    std::vector<int32_t> parent(s.vertices.size());
    // Each vertex starts as its own group. Connection goes by index, so triangles whose corners
    // merely coincide in position, under different indices, stay apart.
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = int32_t(i);
    std::vector<uint8_t> chosen(count, 0);
    std::vector<double> areas(count, 0.0);
    bool any = false;
    for (size_t t = 0; t < count; ++t) {
        double slope = 0, area = 0;
        Vec2 dir, c;
        if (!triangleGradient(s, t, slope, dir, c, area)) continue;
        areas[t] = area;
        if (!choose(uint64_t(t), slope, c)) continue;
        chosen[t] = 1;
        any = true;
        const int32_t* v = &s.triangles[3 * t];
        // Two joins are enough to put all three corners in one group.
        join(parent, v[0], v[1]);
        join(parent, v[0], v[2]);
    }
    if (!any) return zones;
    // Roots are final only once every chosen triangle has been joined, hence the second pass.
    std::map<int32_t, SlopeZone> byRoot;
    constexpr double kBig = std::numeric_limits<double>::max();
    for (size_t t = 0; t < count; ++t) {
        if (!chosen[t]) continue;
        const int32_t* v = &s.triangles[3 * t];
        // Any corner would do, since all three share the root.
        auto [it, fresh] = byRoot.try_emplace(findRoot(parent, v[0]));
        SlopeZone& z = it->second;
        if (fresh) {
            // An inverted box, so the first corner sets both limits.
            z.minX = z.minY = kBig;
            z.maxX = z.maxY = -kBig;
        }
        z.triangles.push_back(int32_t(t));
        z.area += areas[t];
        // The slope again in full precision for the steepest test.
        double slope = 0, area = 0;
        Vec2 dir, c;
        triangleGradient(s, t, slope, dir, c, area);
        // The strict comparison keeps the first of equally steep triangles.
        if (slope > z.maxSlope) {
            z.maxSlope = slope;
            z.steepest = int32_t(t);
        }
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = s.vertices[size_t(v[k])];
            z.minX = std::min(z.minX, p.x);
            z.minY = std::min(z.minY, p.y);
            z.maxX = std::max(z.maxX, p.x);
            z.maxY = std::max(z.maxY, p.y);
        }
    }
    zones.reserve(byRoot.size());
    for (auto& [root, z] : byRoot) zones.push_back(std::move(z));
    // Equal areas keep a fixed order, their lowest triangle first, so every run reports alike.
    std::sort(zones.begin(), zones.end(), [](const SlopeZone& a, const SlopeZone& b) {
        if (a.area != b.area) return a.area > b.area;
        return a.triangles.front() < b.triangles.front();
    });
    return zones;
}

double boxViewRadius(double minX, double minY, double maxX, double maxY) {
    if (maxX < minX || maxY < minY) return 5;
    return std::max(2.0, std::hypot(maxX - minX, maxY - minY) / 2);
}

} // namespace kz
