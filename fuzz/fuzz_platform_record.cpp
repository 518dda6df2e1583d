// Fuzz target of a platform record as a drawing may hold it after damage or a hand edit, and of
// the code that reads its numbers first: the whole input is the "VOLEIXO:" text. It is read,
// written and read again (the second reading must equal the first), and the axis, station list
// and sections are computed from it over a small terrain with a centre line, two side lines and
// a contour, whatever widths, spacings, modes and ids it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/design/platform/platform_axis.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"

namespace {

kz::Entity polyline(std::vector<kz::Vec3> v, bool closed) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = std::move(v);
    e.closed = closed;
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kz::VolAxisParams p = kz::readVolAxisParams(text);
    if (!(kz::readVolAxisParams(kz::writeVolAxisParams(p)) == p)) {
        // NaN fields never compare equal; anything else must survive the round trip.
        const std::string again = kz::writeVolAxisParams(kz::readVolAxisParams(kz::writeVolAxisParams(p)));
        if (again != kz::writeVolAxisParams(p)) std::abort();
    }

    static const kz::Surface terrain = [] {
        kz::Surface s;
        for (int j = 0; j <= 8; ++j)
            for (int i = 0; i <= 8; ++i) s.vertices.push_back({i * 25.0, j * 25.0, 100 + 0.02 * i * 25.0});
        s.build({}, 0);
        return s;
    }();
    kz::Document doc;
    // Ids 1 to 4: centre line, two side lines, a contour; the record may name any of them or none.
    doc.addEntity(polyline({{50, 100, 0}, {150, 100, 0}}, false));
    doc.addEntity(polyline({{40, 110, 0}, {160, 112, 0}}, false));
    doc.addEntity(polyline({{40, 90, 0}, {160, 88, 0}}, false));
    doc.addEntity(polyline({{45, 85, 0}, {155, 85, 0}, {155, 115, 0}, {45, 115, 0}}, true));
    kz::PlatformAxis axis;
    std::string error;
    if (!kz::buildPlatformAxis(doc, p, axis, error)) return 0;
    if (axis.stations.size() > size_t(3 * kz::kMaxPlatformStations) + 16) std::abort();
    kz::PlatformSectionInputs in;
    in.terrain = &terrain;
    in.params = p;
    in.params.tCut = std::abs(p.tCut);
    in.axis = &axis.alignment;
    in.axisLength = axis.length;
    in.stations = axis.stations;
    if (in.stations.size() > 400) in.stations.resize(400);
    in.leftLine = doc.findEntity(p.left);
    in.rightLine = doc.findEntity(p.right);
    if (p.contour) {
        in.outline = doc.findEntity(p.left);
        in.contourSlopes = p.talude && in.outline;
    }
    kz::buildPlatformSections(in, p.z0);
    return 0;
}
