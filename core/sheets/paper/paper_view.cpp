// Where the shown sheet's paper sits on the screen: the conversions both ways, the fit of the
// whole paper into the drawing area and the model displacement of a drag inside a view.
#include "core/sheets/paper/paper_view.h"

#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/paper_size.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

const Sheet* shownSheet(const Editor& ed) {
    const int32_t s = ed.paperSpace.currentSheet;
    if (s < 0 || size_t(s) >= ed.doc.sheets.size()) return nullptr;
    return &ed.doc.sheets[size_t(s)];
}

Sheet* shownSheet(Editor& ed) { return const_cast<Sheet*>(shownSheet(static_cast<const Editor&>(ed))); }

Vec2 paperAreaCentre(const Editor& ed) {
    const Box a = ed.drawingArea();
    return {(a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2};
}

Vec2 paperToScreen(const Editor& ed, Vec2 paper) {
    const double z = std::max(ed.paperSpace.paperZoom, 1e-9);
    return (paper - ed.paperSpace.paperCenter) * z + paperAreaCentre(ed);
}

Vec2 Editor::screenToPaper(Vec2 s) const {
    const double z = std::max(paperSpace.paperZoom, 1e-9);
    return (s - paperAreaCentre(*this)) / z + paperSpace.paperCenter;
}

void Editor::fitPaper() {
    const Sheet* sheet = shownSheet(*this);
    if (!sheet) return;
    const Box a = drawingArea();
    const double w = paperWidthMm(*sheet), h = paperHeightMm(*sheet);
    paperSpace.paperZoom = std::min((a.xmax - a.xmin - 40) / w, (a.ymax - a.ymin - 60) / h);
    // A window too small for the margins still shows some paper.
    if (!(paperSpace.paperZoom > 0.05)) paperSpace.paperZoom = 0.05;
    paperSpace.paperCenter = {w / 2, h / 2};
    markChanged(Change::Shown);
}

Vec2 paperDeltaToModel(const Editor& ed, int32_t view, Vec2 d, double scale) {
    double r = 0;
    if (const Sheet* sheet = shownSheet(ed); sheet && view >= 0 && size_t(view) < sheet->views.size())
        r = sheet->views[size_t(view)].rotation;
    return paperDeltaToModel(d, scale, r);
}

} // namespace kz
