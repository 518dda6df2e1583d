// Switching between model space and the sheets: the model's plan rotation is held aside while
// paper is shown, since sheets turn their own views, and every switch forgets the view
// selection, which only means something on the sheet it was made on.
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/sheets/paper/paper_view.h"

namespace kz {

void Editor::enterSpace(int32_t sheet, bool force) {
    PaperSpaceState& ps = paperSpace;
    const int32_t target = sheet >= 0 && size_t(sheet) < doc.sheets.size() ? sheet : -1;
    const int32_t from = ps.currentSheet >= 0 && size_t(ps.currentSheet) < doc.sheets.size() ? ps.currentSheet : -1;
    if (target == from && !force) return;
    cancelCommand();
    if (from < 0 && target >= 0) {
        ps.savedPlanRotation = planRotation;
        planRotation = 0;
    } else if (from >= 0) {
        ps.lastSheet = from;
        if (target < 0) planRotation = ps.savedPlanRotation;
    }
    ps.selectedView = -1;
    ps.mainViewSelected = false;
    ps.activeView = -2;
    ps.currentSheet = target;
    selection.clear();
    markChanged(Change::Shown);
    if (target < 0) {
        print("Modelo.");
        return;
    }
    ps.lastSheet = target;
    view3dActive = false;
    fitPaper();
    print("Folha: " + doc.sheets[size_t(target)].name + "  (roda = zoom, botao do meio = mover o papel)");
}

} // namespace kz
