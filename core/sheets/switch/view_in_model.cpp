// A view of a sheet opened in model space: the model window is framed on the area the view shows
// on paper, and coming back may hand the window's framing to the view.
#include <algorithm>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/sheets/paper/paper_view.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

// Opens a sheet's view in model space and brings the user back, with or without handing the
// window's framing to the view. vpMax records sheet, view and shown area in paperSpace, then
// switches to the model and zooms there; vpMin reads that record, clears it and returns to the
// sheet. Both rely on enterSpace, which resets the active view, so what has to survive the switch
// is saved before it or set after it.
void Editor::vpMax(int32_t view) {
    Box rect;
    Vec2 centre;
    int32_t scale = 0;
    if (!sheetViewGeometry(view, rect, centre, scale)) {
        print("Ative ou selecione uma vista (duplo clique dentro dela).");
        return;
    }
    // Paper millimetres times scale / 1000 are metres: 200 x 100 mm at 1:500 shows 100 x 50 m, and
    // the margin below is then 6 m on each side.
    const double mw = (rect.xmax - rect.xmin) * scale / 1000, mh = (rect.ymax - rect.ymin) * scale / 1000;
    PaperSpaceState& ps = paperSpace;
    ps.activeView = -2;
    // Must be read before enterSpace(-1), which sets currentSheet to -1.
    ps.vpMaxSheet = ps.currentSheet;
    ps.vpMaxView = view;
    ps.vpMaxFrame = {centre.x - mw / 2, centre.y - mh / 2, centre.x + mw / 2, centre.y + mh / 2};
    enterSpace(-1);
    const double grow = 0.06 * std::max(mw, mh);
    zoomWindow({ps.vpMaxFrame.xmin - grow, ps.vpMaxFrame.ymin - grow},
               {ps.vpMaxFrame.xmax + grow, ps.vpMaxFrame.ymax + grow});
    print("Editando a vista no modelo: desenhe e edite normalmente. A area tracejada e o que aparece na folha. Clique "
          "\"Voltar para a folha\" (ou VPMIN).");
}

void Editor::vpMin(bool keep) {
    PaperSpaceState& ps = paperSpace;
    const int32_t s = ps.vpMaxSheet, v = ps.vpMaxView;
    // Cleared before the check, so a second call finds no open view and only warns.
    ps.vpMaxSheet = -1;
    ps.vpMaxView = -2;
    if (s < 0 || size_t(s) >= doc.sheets.size()) {
        warn("Nenhuma vista aberta no modelo.");
        return;
    }
    if (keep) {
        Sheet& sheet = doc.sheets[size_t(s)];
        double paperWidth = 0;
        Vec2* centre = nullptr;
        int32_t* scale = nullptr;
        if (v == -1) {
            const Box r = mainViewRect(sheet);
            paperWidth = r.xmax - r.xmin;
            centre = &sheet.mainCenter;
            scale = &sheet.scale;
        } else if (v >= 0 && size_t(v) < sheet.views.size()) {
            SheetView& view = sheet.views[size_t(v)];
            paperWidth = view.width;
            centre = &view.center;
            scale = &view.scale;
        }
        // centre stays null when the recorded view no longer exists; then no undo step is made and
        // the sheet keeps its framing.
        if (centre) {
            pushUndo();
            const Box a = drawingArea();
            *centre = screenToWorld({(a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2});
            const double visible = (a.xmax - a.xmin) / std::max(viewScale, 1e-9);
            // Only the width decides the scale. 100 m visible over a 200 mm view gives 500, and
            // the 0.94 makes it 1:470, slightly closer than the window.
            double n = visible * 1000;
            if (paperWidth > 1) n /= paperWidth;
            n = std::round(n * 0.94);
            *scale = int32_t(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, 10000000.0));
            markChanged(Change::Drawing);
        }
    }
    enterSpace(s);
    // Set after enterSpace, which would otherwise reset it to -2.
    ps.activeView = v;
    print(keep ? "Vista atualizada com o enquadramento do modelo." : "De volta a folha.");
}

} // namespace kz
