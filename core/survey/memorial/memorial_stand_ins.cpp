// Stands in for plotting a sheet (Editor::drawSheet of the sheets module, not built yet) on the
// memorial's plan page: the frame, the title, the polygon at the sheet's scale with its vertex
// names, the situation view's frame, and the coordinate table, which the sheet drawing will draw
// through drawCoordinateTable itself.
#include "core/survey/memorial/memorial_plan_page.h"

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/paper_size.h"
#include "core/paint/painter.h"
#include "core/survey/memorial/coordinate_table.h"
#include "core/survey/memorial/memorial_vertices.h"

namespace kz {

void drawMemorialPlanPage(Editor& editor, Painter& painter, const Sheet& sheet, double k) {
    const double w = paperWidthMm(sheet), h = paperHeightMm(sheet);
    const uint32_t ink = 0xFF141414u;
    painter.setPen(ink, std::max(0.5 * k, 0.6), false);
    painter.polyline({{25 * k, 7 * k}, {(w - 7) * k, 7 * k}, {(w - 7) * k, (h - 7) * k}, {25 * k, (h - 7) * k}}, true);
    painter.setBold(true);
    painter.text(30 * k, (h - 11) * k, sheet.title.empty() ? sheet.name : sheet.title, 4 * k, 0, ink);
    painter.setBold(false);
    const std::vector<MemorialVertex> vertices = memorialVertices(editor.doc, sheet.perimeterId);
    const double metresPerMm = sheet.scale / 1000.0;
    const Vec2 centre{(w - 7 + 25) / 2, h / 2};
    auto plan = [&](double e, double n) {
        return Vec2{(centre.x + (e - sheet.mainCenter.x) / metresPerMm) * k,
                    (centre.y - (n - sheet.mainCenter.y) / metresPerMm) * k};
    };
    std::vector<Vec2> ring;
    for (const MemorialVertex& v : vertices) ring.push_back(plan(v.e, v.n));
    if (ring.size() >= 3) painter.polyline(ring, true);
    for (size_t i = 0; i < ring.size(); ++i) painter.text(ring[i].x + k, ring[i].y - k, vertices[i].name, 2.2 * k, 0, ink);
    for (const SheetView& view : sheet.views) {
        painter.polyline({{view.x * k, view.y * k},
                          {(view.x + view.width) * k, view.y * k},
                          {(view.x + view.width) * k, (view.y + view.height) * k},
                          {view.x * k, (view.y + view.height) * k}},
                         true);
        painter.text((view.x + 1) * k, (view.y + view.height + 4) * k, view.name, 2.5 * k, 0, ink);
    }
    drawCoordinateTable(editor, painter, sheet, {0, 0}, k, 25 + 4, 7 + 4, h - 14 - 60);
}

} // namespace kz
