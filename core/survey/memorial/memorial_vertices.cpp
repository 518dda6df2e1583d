/*
 * Builds the vertex list of a memorial from a polyline and measures its plane area and perimeter.
 * memorialOrder settles direction and starting vertex as a list of indices, and both public
 * lookups go through it, so the places and the vertices agree index by index. The measures read
 * only the finished list: the perimeter adds up the side distances stored there, while the area is
 * worked out from the coordinates again.
 */
#include "core/survey/memorial/memorial_vertices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/document/model/document.h"
#include "core/survey/memorial/vertex_height.h"
#include "core/survey/text/neighbour_lines.h"

namespace kz {

namespace {

// Shoelace sum over two members picked by pointer, which lets Vec3 and MemorialVertex share it.
// Positive means counter-clockwise with x to the east and y to the north: (0,0), (2,0), (2,1) sums
// to 2 and gives 1.
template <class P>
double signedArea(const std::vector<P>& pts, double P::*x, double P::*y) {
    double sum = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const P& a = pts[i];
        const P& b = pts[(i + 1) % n];
        sum += a.*x * (b.*y) - a.*y * (b.*x);
    }
    return sum / 2;
}

// East goes first into atan2, so the angle starts at north and grows clockwise, in radians. A side
// due west (de = -1, dn = 0) gives -pi/2, raised by a turn to 3pi/2.
double azimuthOf(double de, double dn) {
    const double turn = 2 * std::numbers::pi;
    double a = std::fmod(std::atan2(de, dn), turn);
    if (a < 0) a += turn;
    return a;
}

// The places of the polyline's ring (indices of its vertices, a closing duplicate dropped) in
// memorial order: turned and rotated as the settings say. Empty for what is no polyline of three
// vertices or more.
std::vector<size_t> memorialOrder(const Document& doc, const Entity* e) {
    if (!e || e->type != EntPolyline || e->vertices.size() < 3) return {};
    std::vector<Vec3> v = e->vertices;
    // Only x and y are compared, so a closing vertex at another height is dropped too.
    if (std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) < 1e-9) v.pop_back();
    std::vector<size_t> place(v.size());
    for (size_t i = 0; i < place.size(); ++i) place[i] = i;
    const MemorialSettings& s = doc.memorialSettings();
    const bool counterClockwise = signedArea(v, &Vec3::x, &Vec3::y) > 0;
    // Equal flags mean the ring runs against the wanted direction. A zero area leaves
    // counterClockwise false.
    if (s.clockwise == counterClockwise) std::reverse(place.begin(), place.end());
    const size_t n = place.size();
    if (n == 0) return {};
    // The rotation follows the reversal, so firstVertex counts in memorial order: places 3 2 1 0
    // with a setting of 2 become 2 1 0 3.
    const int64_t k = std::clamp<int64_t>(s.firstVertex, 1, int64_t(n));
    std::rotate(place.begin(), place.begin() + (k - 1), place.end());
    return place;
}

} // namespace

std::vector<size_t> memorialRingPlaces(const Document& doc, int32_t polylineId) {
    return memorialOrder(doc, doc.findEntity(polylineId));
}

std::vector<MemorialVertex> memorialVertices(const Document& doc, int32_t polylineId) {
    const Entity* e = doc.findEntity(polylineId);
    const std::vector<size_t> place = memorialOrder(doc, e);
    const size_t n = place.size();
    if (n == 0) return {};
    std::vector<Vec3> v(n);
    // The dropped duplicate was the last vertex, so the places still index the entity's own list.
    for (size_t i = 0; i < n; ++i) v[i] = e->vertices[place[i]];
    const MemorialSettings& s = doc.memorialSettings();

    const std::vector<std::string> lines = neighbourLines(s.neighbours);
    std::vector<Vec2> places(n);
    for (size_t i = 0; i < n; ++i) places[i] = {v[i].x, v[i].y};
    const std::vector<const CogoPoint*> standing = pointsAt(doc, places);
    std::vector<MemorialVertex> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = v[i];
        const Vec3& b = v[(i + 1) % n];
        MemorialVertex& m = out[i];
        m.name = s.vertexPrefix + std::to_string(i + 1);
        m.e = a.x;
        m.n = a.y;
        m.z = vertexHeight(doc, places[i], a.z, standing[i]);
        m.azimuth = azimuthOf(b.x - a.x, b.y - a.y);
        m.distance = std::hypot(a.x - b.x, a.y - b.y);
        // Lines are matched by position after the ordering; sides past the last line keep the
        // default neighbour.
        if (i < lines.size()) m.neighbour = lines[i];
    }
    return out;
}

double memorialPlaneArea(const std::vector<MemorialVertex>& vertices) {
    return std::fabs(signedArea(vertices, &MemorialVertex::e, &MemorialVertex::n));
}

double memorialPlanePerimeter(const std::vector<MemorialVertex>& vertices) {
    double sum = 0;
    for (const MemorialVertex& v : vertices) sum += v.distance;
    return sum;
}

} // namespace kz
