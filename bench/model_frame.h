#pragma once
// The model view's frame as the main paint composes it, for benchmarks that time frames into a
// painter of their choice: grid, scene, the visible entities through the spatial index (read
// through const access, as the paint reads them) and the selection.
#include <cstdint>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/paint/painter.h"

namespace kzbench {

inline void drawModelFrame(kz::Editor& ed, kz::Painter& p) {
    ++ed.frameState.counter;
    ed.drawGrid(p);
    ed.drawScene(p);
    std::vector<int32_t> visible;
    ed.queryRect(ed.viewRect(), visible);
    const kz::Document& doc = ed.doc;
    for (int32_t i : visible) {
        const kz::Entity& e = doc.entities[size_t(i)];
        if (!doc.isVisible(e) || e.layer.rfind("VE-3D-", 0) == 0) continue;
        kz::drawEntity(ed, p, e, kz::aciColor(doc.colorOf(e)), ed.entityPenWidth(e));
    }
    ed.drawSelectedObjects(p);
}

} // namespace kzbench
