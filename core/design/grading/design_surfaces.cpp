#include "core/design/grading/design_surfaces.h"

#include "core/document/model/document.h"
#include "core/geometry/tin/banded_polygon.h"

namespace kz {

void replaceSurfaceByName(Document& doc, Surface surface) {
    std::vector<Surface>& list = doc.surfaces;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == surface.name) {
            surface.id = list[i].id;
            list.erase(list.begin() + std::ptrdiff_t(i));
            break;
        }
    list.push_back(std::move(surface));
    doc.assignIds();
}

std::vector<Vec3> pointsOutside(const Surface& terrain, const std::vector<Vec2>& ring) {
    Box box;
    for (Vec2 p : ring) box.add(p);
    const BandedPolygon banded(ring);
    std::vector<Vec3> out;
    out.reserve(terrain.vertices.size());
    for (const Vec3& v : terrain.vertices) {
        if (!box.contains(v.xy()) || !banded.contains(v.xy())) out.push_back(v);
    }
    return out;
}

} // namespace kz
