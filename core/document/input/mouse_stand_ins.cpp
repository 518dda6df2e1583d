// Services from elsewhere in the program that the mouse handlers call, in their least form:
// the sheet display with its views. Each stand-in goes when the real one is written.
#include <algorithm>
#include <cmath>

#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/mouse.h"
#include "core/commands/api/dialog.h"

namespace kz {

namespace {

const SheetView* viewOf(const Editor& ed, int32_t view) {
    if (ed.activeSheet < 0 || size_t(ed.activeSheet) >= ed.doc.sheets.size()) return nullptr;
    const Sheet& sheet = ed.doc.sheets[size_t(ed.activeSheet)];
    if (view < 0 || size_t(view) >= sheet.views.size()) return nullptr;
    return &sheet.views[size_t(view)];
}

SheetView* viewOf(Editor& ed, int32_t view) {
    return const_cast<SheetView*>(viewOf(static_cast<const Editor&>(ed), view));
}

// Paper y grows downwards, model y upwards.
Vec2 modelShift(const Editor& ed, int32_t view, Vec2 paperDelta, double scale) {
    return paperDeltaToModel(ed, view, {paperDelta.x, -paperDelta.y}, scale);
}

} // namespace

Vec2 paperDeltaToModel(const Editor& ed, int32_t view, Vec2 d, double scale) {
    double r = 0;
    if (const SheetView* v = viewOf(ed, view)) r = v->rotation;
    Vec2 m = d * (scale / 1000.0);
    if (r == 0) return m;
    double c = std::cos(r), s = std::sin(r);
    return {m.x * c - m.y * s, m.x * s + m.y * c};
}

Vec2 Editor::screenToPaper(Vec2 s) const {
    double z = std::max(paperZoom, 1e-9);
    Box a = drawingArea();
    return {(s.x - (a.xmin + a.xmax) / 2) / z + paperView.x, (s.y - (a.ymin + a.ymax) / 2) / z + paperView.y};
}

bool Editor::sheetViewGeometry(int32_t view, Box& rect, Vec2& centre, int32_t& scale) const {
    const SheetView* v = viewOf(*this, view);
    if (!v) return false;
    rect = {v->x, v->y, v->x + v->width, v->y + v->height};
    centre = v->center;
    scale = v->scale;
    return true;
}

int32_t Editor::sheetViewAt(Vec2 at) const {
    if (activeSheet < 0 || size_t(activeSheet) >= doc.sheets.size()) return -2;
    const std::vector<SheetView>& views = doc.sheets[size_t(activeSheet)].views;
    for (size_t i = views.size(); i-- > 0;) {
        const SheetView& v = views[i];
        if (at.x >= v.x && at.x <= v.x + v.width && at.y >= v.y && at.y <= v.y + v.height) return int32_t(i);
    }
    return -2;
}

bool Editor::sheetViewLocked(int32_t view, int32_t kind) const {
    const SheetView* v = viewOf(*this, view);
    if (!v) return false;
    return kind == 0 ? v->displayLocked : v->frameLocked;
}

void Editor::panActiveView(Vec2 paperDelta) {
    SheetView* v = viewOf(*this, activeView);
    if (!v || v->displayLocked) return;
    v->center -= modelShift(*this, activeView, paperDelta, v->scale);
    markChanged();
}

void Editor::wheelZoomActiveView(double factor, Vec2 at) {
    SheetView* v = viewOf(*this, activeView);
    if (!v) return;
    if (v->displayLocked) {
        print("Exibicao da vista travada (aba Vista > Travar).");
        return;
    }
    double wanted = std::clamp(std::round(v->scale / factor), 1.0, 10000000.0);
    int32_t scale = int32_t(wanted);
    if (scale == v->scale) scale = std::clamp(factor > 1 ? v->scale - 1 : v->scale + 1, 1, 10000000);
    Vec2 mid{v->x + v->width / 2, v->y + v->height / 2};
    Vec2 under = v->center + modelShift(*this, activeView, at - mid, v->scale);
    v->scale = scale;
    v->center = under - modelShift(*this, activeView, at - mid, scale);
    viewportFlashMs = steadyMs();
    markChanged();
}

} // namespace kz
