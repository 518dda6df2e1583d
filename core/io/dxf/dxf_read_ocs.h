#pragma once
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

// Object coordinate systems of DXF entities: the arbitrary-axis rule that turns an extrusion
// direction into the axes of the plane an entity was drawn in, and the affine placements that
// carry an entity of such a plane (or of a block) into the drawing's plan.
namespace kz {

// A point map p -> x p.x + y p.y + z p.z + t: the columns and the translation.
struct DxfAffine {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t{0, 0, 0};

    Vec3 point(Vec3 p) const {
        return {x.x * p.x + y.x * p.y + z.x * p.z + t.x, x.y * p.x + y.y * p.y + z.y * p.z + t.y,
                x.z * p.x + y.z * p.y + z.z * p.z + t.z};
    }
    // The linear part alone (directions).
    Vec3 direction(Vec3 d) const {
        return {x.x * d.x + y.x * d.y + z.x * d.z, x.y * d.x + y.y * d.y + z.y * d.z,
                x.z * d.x + y.z * d.y + z.z * d.z};
    }
    // This map after `inner`: p -> this(inner(p)).
    DxfAffine after(const DxfAffine& inner) const;
};

// How an extrusion direction places an object's own coordinates.
enum class DxfOcsKind {
    Upright,  // (0,0,1): coordinates as they stand
    Mirrored, // (0,0,-1): x and z change sign
    Tilted,   // any other direction: the arbitrary-axis rule
};

// The object coordinate system of an extrusion direction (groups 210, 220, 230). A direction
// within 1e-12 of (0,0,1) or (0,0,-1) after normalising, a zero one and one that is not finite
// count as upright or mirrored, so files that write rounding noise read as they always did.
struct DxfOcs {
    DxfOcsKind kind = DxfOcsKind::Upright;
    DxfAffine axes; // columns Ax, Ay, N; no translation

    bool tilted() const { return kind == DxfOcsKind::Tilted; }
    Vec3 toWorld(Vec3 p) const { return axes.point(p); }
};
DxfOcs dxfOcsOf(double nx, double ny, double nz);
// Nearly every object of a file points straight up, decided here without a call.
inline DxfOcs dxfOcs(double nx, double ny, double nz) {
    if (nx == 0 && ny == 0 && nz >= 0) return {};
    return dxfOcsOf(nx, ny, nz);
}

// A 3D vector product and a unit vector (the zero vector stays zero).
Vec3 dxfCross(Vec3 a, Vec3 b);
Vec3 dxfUnit(Vec3 v);

// Appends `e` (an entity of the types the reader makes, in coordinates that `m` carries into
// the drawing) placed in plan: vertices, hatch loops and text points mapped, with their mapped
// z kept as elevation; text and pattern angles follow the mapped directions. A circle or arc
// stays one when its plan image is a circle within 1e-8 drawing units; otherwise it becomes the
// polyline of 72 steps of the ellipse (or part of it) it projects to. Inserts are not handled here.
void placeDxfEntity(const Entity& e, const DxfAffine& m, std::vector<Entity>& out);

} // namespace kz
