// Field edits of one entity from the properties grid.
#include "core/ui/panels/right/entity_property.h"
#include "core/geometry/base/geom2d.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {
// The coordinate a vertex key names: "x1" is x of vertex 0, "z2" z of vertex 1.
double* vertexField(Entity& e, std::string_view key) {
    // "a1" passes this test and is turned away only by the switch, which leaves it for the arc
    // angle branch; "a0" and longer keys stop here.
    if (key.size() != 2 || (key[1] != '1' && key[1] != '2')) return nullptr;
    const size_t i = size_t(key[1] - '1');
    // "x2" on an entity with a single vertex ends here, and the caller then finds no branch for it
    // and returns false.
    if (i >= e.vertices.size()) return nullptr;
    Vec3& v = e.vertices[i];
    switch (key[0]) {
    case 'x': return &v.x;
    case 'y': return &v.y;
    case 'z': return &v.z;
    default: return nullptr;
    }
}

} // namespace

bool entityKeyWantsNumber(std::string_view key) { return key != "txt" && key != "hpat"; }

bool applyEntityProperty(Entity& e, std::string_view key, const std::string& value, double n, bool valid) {
    if (key == "txt") {
        if (e.type != EntText && e.type != EntDimension) return false;
        e.text = value;
        return true;
    }
    if (key == "hpat") {
        if (e.type != EntHatch) return false;
        std::string upper = value;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        e.text = upper;
        return true;
    }
    // The text keys are answered above because their value need not read as a number; every branch
    // below uses n.
    if (!valid) return false;
    if (double* field = vertexField(e, key)) {
        *field = n;
        return true;
    }
    if (key == "r" || key == "d") {
        if (n <= 0 || (e.type != EntCircle && e.type != EntArc)) return false;
        // A diameter of 10 is stored as radius 5.
        e.radius = key == "d" ? n / 2 : n;
        return true;
    }
    if (key == "a0" || key == "a1") {
        if (e.type != EntArc) return false;
        (key == "a0" ? e.angle1 : e.angle2) = normAngle(n * kPi / 180.0);
        return true;
    }
    if (key == "h") {
        if (n <= 0 || e.type != EntText) return false;
        e.height = n;
        return true;
    }
    if (key == "rot") {
        if (e.type != EntText && e.type != EntInsert) return false;
        e.rotation = n * kPi / 180.0;
        return true;
    }
    if (key == "elev") {
        if (e.vertices.empty()) return false;
        // All vertices get the same z, so a sloped line or polyline becomes level.
        for (Vec3& v : e.vertices) v.z = n;
        return true;
    }
    if (key == "bsx" || key == "bsy") {
        // A negative factor is accepted and only zero is refused; an insert keeps these two
        // factors in height and angle1.
        if (n == 0 || e.type != EntInsert) return false;
        (key == "bsx" ? e.height : e.angle1) = n;
        return true;
    }
    if (key == "hscale") {
        if (n <= 0 || e.type != EntHatch) return false;
        e.height = n;
        return true;
    }
    if (key == "hang") {
        if (e.type != EntHatch) return false;
        e.rotation = n * kPi / 180.0;
        return true;
    }
    if (key == "htr") {
        if (e.type != EntHatch) return false;
        // Out-of-range values are clamped, not refused: 120 is stored as 90.
        e.radius = std::clamp(n, 0.0, 90.0);
        return true;
    }
    if (key == "len") {
        if (e.type != EntLine || e.vertices.size() != 2) return false;
        const Vec3 a = e.vertices[0];
        Vec3& b = e.vertices[1];
        const double dx = b.x - a.x, dy = b.y - a.y, plan = std::hypot(dx, dy);
        // Points closer than 1e-9 in plan give no direction to keep, so the line is laid along +x
        // and the division by zero is avoided.
        const double ux = plan > 1e-9 ? dx / plan : 1.0, uy = plan > 1e-9 ? dy / plan : 0.0;
        // The first vertex stays and the second slides along the plan direction with its z
        // untouched: (0,0) to (3,4) with n = 10 ends at (6,8).
        b.x = a.x + n * ux;
        b.y = a.y + n * uy;
        return true;
    }
    return false;
}

} // namespace kz
