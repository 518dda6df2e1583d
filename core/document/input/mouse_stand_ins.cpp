// Services from elsewhere in the program that the mouse handlers call, in their least form:
// the sheet display with its views. Each stand-in goes when the real one is written.
#include <algorithm>
#include <cmath>

#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/mouse.h"
#include "core/sheets/paper/paper_view.h"
#include "core/commands/api/dialog.h"

namespace kz {

namespace {

// Gives null for a missing sheet and for an index outside the list, which includes the special
// values -1 and -2, so callers test one pointer.
const SheetView* viewOf(const Editor& ed, int32_t view) {
    if (ed.paperSpace.currentSheet < 0 || size_t(ed.paperSpace.currentSheet) >= ed.doc.sheets.size()) return nullptr;
    const Sheet& sheet = ed.doc.sheets[size_t(ed.paperSpace.currentSheet)];
    if (view < 0 || size_t(view) >= sheet.views.size()) return nullptr;
    return &sheet.views[size_t(view)];
}

SheetView* viewOf(Editor& ed, int32_t view) {
    // Goes through the const overload so that both share the same range checks.
    return const_cast<SheetView*>(viewOf(static_cast<const Editor&>(ed), view));
}

} // namespace

// On false the three outputs are left untouched.
bool Editor::sheetViewGeometry(int32_t view, Box& rect, Vec2& centre, int32_t& scale) const {
    const SheetView* v = viewOf(*this, view);
    if (!v) return false;
    rect = {v->x, v->y, v->x + v->width, v->y + v->height};
    centre = v->center;
    scale = v->scale;
    return true;
}

int32_t Editor::sheetViewAt(Vec2 at) const {
    // -2 stands for no view here, the same value activeView holds when nothing is active.
    if (paperSpace.currentSheet < 0 || size_t(paperSpace.currentSheet) >= doc.sheets.size()) return -2;
    const std::vector<SheetView>& views = doc.sheets[size_t(paperSpace.currentSheet)].views;
    for (size_t i = views.size(); i-- > 0;) {
        const SheetView& v = views[i];
        if (at.x >= v.x && at.x <= v.x + v.width && at.y >= v.y && at.y <= v.y + v.height) return int32_t(i);
    }
    return -2;
}

bool Editor::sheetViewLocked(int32_t view, int32_t kind) const {
    const SheetView* v = viewOf(*this, view);
    // A view that does not exist counts as unlocked, so callers still have to check the index
    // themselves.
    if (!v) return false;
    return kind == 0 ? v->displayLocked : v->frameLocked;
}

void Editor::panActiveView(Vec2 paperDelta) {
    SheetView* v = viewOf(*this, paperSpace.activeView);
    if (!v || v->displayLocked) return;
    // The centre moves against the drag, which makes the model follow the pointer.
    v->center -= paperDeltaToModel(*this, paperSpace.activeView, paperDelta, v->scale);
    markChanged();
}

void Editor::wheelZoomActiveView(double factor, Vec2 at) {
    SheetView* v = viewOf(*this, paperSpace.activeView);
    if (!v) return;
    if (v->displayLocked) {
        print("Exibicao da vista travada (aba Vista > Travar).");
        return;
    }
    // The scale is the n of 1:n, so zooming in divides it.
    double wanted = std::clamp(std::round(v->scale / factor), 1.0, 10000000.0);
    int32_t scale = int32_t(wanted);
    // Rounding can swallow a small step: 3 / 1.1 = 2.73 rounds back to 3, so the scale is forced
    // on to 2. At either limit it stays put.
    if (scale == v->scale) scale = std::clamp(factor > 1 ? v->scale - 1 : v->scale + 1, 1, 10000000);
    Vec2 mid{v->x + v->width / 2, v->y + v->height / 2};
    // The offset of the pointer from the middle is converted at the old scale, then taken off
    // again at the new one, which keeps the model point found here in place. It must be read
    // before v->scale changes.
    Vec2 under = v->center + paperDeltaToModel(*this, paperSpace.activeView, at - mid, v->scale);
    v->scale = scale;
    v->center = under - paperDeltaToModel(*this, paperSpace.activeView, at - mid, scale);
    paperSpace.viewChangeMs = steadyMs();
    markChanged();
}

} // namespace kz
