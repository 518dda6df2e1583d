// The floating 3D viewer's objects, opening and fit.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_flat.h"
#include "core/document/model/extents.h"
#include "core/geometry/tin/surface.h"

namespace kz {

void Editor::openViewer3d(const std::set<int32_t>& ids, bool wholeDrawing) {
    if (&ids != &isolatedIds) isolatedIds = ids;
    viewer3dWholeDrawing = wholeDrawing;
    doc.assignIds();
    // Isolating one member of a group shows the whole group.
    std::set<int32_t> groups;
    for (int32_t id : isolatedIds)
        if (const Entity* e = doc.findEntity(id); e && e->group != 0) groups.insert(e->group);
    if (!groups.empty())
        for (const Entity& e : doc.entities)
            if (groups.count(e.group) && e.id != 0) isolatedIds.insert(e.id);
    if (!viewer3dOpen) {
        viewer3dOpen = true;
        if (!viewer3dPlaced) {
            const Box a = drawingArea();
            viewer3dWidth = std::min((a.xmax - a.xmin) * 0.5, 620.0);
            viewer3dHeight = std::min((a.ymax - a.ymin) * 0.62, 460.0);
            viewer3dPos = {a.xmax - viewer3dWidth - 16, a.ymin + 16};
            viewer3dPlaced = true;
        }
        viewer3dYaw = 3.14159265358979323846 / 4;
        viewer3dPitch = kIsoPitch;
    }
    fitViewer3d();
    ++displayStamp;
    ++documentStamp;
    print(std::string("Visualizador 3D: arraste = orbitar, Shift/botao do meio = deslocar, roda = zoom. ") +
          (wholeDrawing ? std::string("Desenho inteiro.")
                        : std::to_string(isolatedIds.size()) + " objeto(s) isolado(s)."));
}

void Editor::fitViewer3d() {
    Box3 b = extents3d();
    if (!viewer3dWholeDrawing) isolatedExtents3d(isolatedIds, b);
    viewer3dTarget = (b.lo + b.hi) * 0.5;
    OrbitCamera k;
    k.yaw = viewer3dYaw;
    k.pitch = viewer3dPitch;
    k.exaggeration = viewer3dExaggeration;
    k.scale = 1;
    k.target = viewer3dTarget;
    Box range;
    for (int i = 0; i < 8; ++i)
        range.add(
            orbitProjectPoint(k, {(i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z}).at);
    const double s = 0.85 *
        std::min((viewer3dHeight - 70) / std::max(range.ymax - range.ymin, 1e-9),
                 (viewer3dWidth - 16) / std::max(range.xmax - range.xmin, 1e-9));
    viewer3dScale = s > 0 && s <= 1e7 ? s : 1;
}

bool Editor::isolatedExtents3d(const std::set<int32_t>& ids, Box3& out) const {
    Box3 box;
    double groundLo = 1e300, groundHi = -1e300;
    bool solid = false; // a surface or a 3D entity hides the flat ones
    for (const Surface& s : doc.surfaces) {
        const bool isolated = s.id != 0 && ids.count(s.id);
        solid = solid || isolated;
        for (const Vec3& v : s.vertices) {
            groundLo = std::min(groundLo, v.z);
            groundHi = std::max(groundHi, v.z);
            if (isolated) box.add(v);
        }
    }
    if (groundLo > groundHi) groundLo = groundHi = 0;
    for (const CogoPoint& p : doc.points)
        if (p.id != 0 && ids.count(p.id)) box.add({p.easting, p.northing, p.elevation});
    for (const Entity& e : doc.entities)
        if (e.id != 0 && ids.count(e.id) && !isFlat(e)) solid = true;
    for (const Entity& e : doc.entities) {
        if (e.id == 0 || !ids.count(e.id)) continue;
        if (solid && isFlat(e)) continue;
        const Box plan = entityExtents(e);
        if (!plan.valid()) continue;
        double lo = 1e300, hi = -1e300;
        bool raised = false;
        for (const Vec3& v : e.vertices) {
            lo = std::min(lo, v.z);
            hi = std::max(hi, v.z);
            raised = raised || std::fabs(v.z) > 1e-12;
        }
        // A flat drawing is shown at ground level.
        if (!raised) {
            lo = groundLo;
            hi = groundHi;
        }
        box.add({plan.xmin, plan.ymin, lo});
        box.add({plan.xmax, plan.ymax, hi});
    }
    if (box.empty()) return false;
    if (box.hi.z - box.lo.z < 1e-9) {
        box.lo.z -= 0.5;
        box.hi.z += 0.5;
    }
    out = box;
    return true;
}

} // namespace kz
