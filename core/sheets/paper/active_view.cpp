// The views of the shown sheet as the mouse and the commands reach them: one geometry for the
// main plan (-1) and the views (0 and above), the hit test, the locks, and what the wheel, a drag
// and ZOOM, PAN, REGEN and VPESCALA do to the active view.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/typed_values.h"
#include "core/host/clock.h"
#include "core/sheets/paper/paper_view.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

namespace {

// Turns a view number into pointers into the sheet itself, so that pan, wheel and typed commands
// change the main plan and the placed views through the same code. A method fills a ViewRef
// through viewRef, looks at the lock flags it carries, and writes through centre and scale
// straight into the document. The pointers hold while the sheet list and its views are not
// resized, so a ViewRef is made afresh in a call and not kept. Typed scales and fits push an undo
// step before they write; pan and wheel stamp viewChangeMs instead.
struct ViewRef {
    Box rect; // model rectangle, paper mm
    Vec2* centre = nullptr;
    int32_t* scale = nullptr;
    bool displayLocked = false, rectLocked = false;
};

// False leaves out untouched: no shown sheet, -1 on a sheet without a main plan, or an index
// outside the views, which takes in the -2 that sheetViewAt gives for no view.
bool viewRef(Editor& ed, int32_t view, ViewRef& out) {
    Sheet* s = shownSheet(ed);
    if (!s) return false;
    if (view == -1) {
        if (!s->mainPlan) return false;
        out = {mainViewRect(*s), &s->mainCenter, &s->scale, s->mainLocked, false};
        return true;
    }
    if (view < 0 || size_t(view) >= s->views.size()) return false;
    SheetView& v = s->views[size_t(view)];
    out = {viewDrawingRect(v), &v.center, &v.scale, v.displayLocked, v.frameLocked};
    return true;
}

// Clamped before the cast, because converting a double beyond the int32_t range is undefined. NaN
// would pass through the clamp, so callers test for finite values first.
int32_t roundedScale(double n) { return int32_t(std::clamp(std::round(n), 1.0, 10000000.0)); }

// Fits a model box into the view's model rectangle with 5 % to spare; the view's turn is not
// taken into account.
bool fitBox(Editor& ed, ViewRef& v, const Box& b) {
    // Refused before pushUndo, so a fit with nothing to show leaves no undo step.
    if (!b.valid()) {
        ed.print("Nada para enquadrar.");
        return false;
    }
    ed.pushUndo();
    *v.centre = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
    const double W = v.rect.xmax - v.rect.xmin, H = v.rect.ymax - v.rect.ymin;
    // Model metres times 1000 over paper mm gives N, and the larger N is the one that fits both
    // ways. A box 100 m by 40 m in a view of 200 x 150 mm needs 100000 / 190 = 526.3 and 40000 /
    // 142.5 = 280.7, so it gets 1:527; rounding up keeps the margin. A rectangle without size
    // gives no finite N and falls back to 1:1.
    const double n = std::max((b.ymax - b.ymin) * 1000 / (0.95 * H), (b.xmax - b.xmin) * 1000 / (0.95 * W));
    *v.scale = std::isfinite(n) ? int32_t(std::clamp(std::ceil(n), 1.0, 10000000.0)) : 1;
    ed.markChanged(Change::Drawing);
    return true;
}

// The centre stays as it is, so the view scales about its own middle.
void setScale(Editor& ed, ViewRef& v, double n) {
    ed.pushUndo();
    *v.scale = roundedScale(n);
    ed.markChanged(Change::Drawing);
}

// "1:500", "500" or "2XP" (mm of paper per metre of model).
void scaleArgument(Editor& ed, ViewRef& v, std::string t) {
    if (t.rfind("1:", 0) == 0) t = t.substr(2);
    double n = 0;
    // XP is the inverse of N: "2XP" is 2 mm per metre, 1000 / 2 = 1:500. A tiny number whose
    // inverse overflows is refused and ends at the hint below.
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "XP") == 0) {
        if (parseNum(t.substr(0, t.size() - 2), n) && n > 0 && std::isfinite(1000 / n)) {
            setScale(ed, v, 1000 / n);
            ed.print("Vista em 1:" + std::to_string(*v.scale) + ".");
            return;
        }
    } else if (parseNum(t, n) && n >= 1 && std::isfinite(n)) {
        setScale(ed, v, n);
        ed.print("Vista em 1:" + std::to_string(*v.scale) + ".");
        return;
    }
    ed.print("Escala da vista: digite 1:500 (ou 500); atual 1:" + std::to_string(*v.scale) + ".");
}

} // namespace

// The const_cast only serves to share viewRef; nothing is written through it. The outputs keep
// their values on false.
bool Editor::sheetViewGeometry(int32_t view, Box& rect, Vec2& centre, int32_t& scale) const {
    ViewRef v;
    if (!viewRef(const_cast<Editor&>(*this), view, v)) return false;
    rect = v.rect;
    centre = *v.centre;
    scale = *v.scale;
    return true;
}

int32_t Editor::sheetViewAt(Vec2 at) const {
    const Sheet* s = shownSheet(*this);
    if (!s) return -2;
    // Runs from the last view to the first, so of two overlapping views the later one is hit. The
    // test is on the view's whole frame, edges included.
    for (size_t i = s->views.size(); i-- > 0;) {
        const SheetView& v = s->views[i];
        if (at.x >= v.x && at.x <= v.x + v.width && at.y >= v.y && at.y <= v.y + v.height) return int32_t(i);
    }
    // The main plan comes after the views, so a view lying over it wins.
    return s->mainPlan && mainViewRect(*s).contains(at) ? -1 : -2;
}

bool Editor::sheetViewLocked(int32_t view, int32_t kind) const {
    ViewRef v;
    if (!viewRef(const_cast<Editor&>(*this), view, v)) return false;
    // Kind 0 asks for the display lock, any other kind for the rectangle lock; a view that does
    // not exist counts as unlocked.
    return kind == 0 ? v.displayLocked : v.rectLocked;
}

void Editor::panActiveView(Vec2 paperDelta) {
    ViewRef v;
    // A locked view ignores the drag without a message, unlike the wheel. Below, the displacement
    // is subtracted: the centre moves against the hand so that the model follows it.
    if (!viewRef(*this, paperSpace.activeView, v) || v.displayLocked) return;
    *v.centre -= paperDeltaToModel(*this, paperSpace.activeView, paperDelta, *v.scale);
    paperSpace.viewChangeMs = steadyMs();
    markChanged();
}

void Editor::wheelZoomActiveView(double factor, Vec2 at) {
    ViewRef v;
    if (!viewRef(*this, paperSpace.activeView, v)) return;
    if (v.displayLocked) {
        warn("Exibicao da vista travada (aba Vista > Travar).");
        return;
    }
    const int32_t view = paperSpace.activeView, was = *v.scale;
    const Vec2 o = at - Vec2{(v.rect.xmin + v.rect.xmax) / 2, (v.rect.ymin + v.rect.ymax) / 2};
    // The model point under the cursor, taken at the old scale; the new centre is set so that it
    // stays there. With centre x 100 and the cursor 40 mm right of the middle at 1:500, the point
    // is 120. A factor of 1.25 gives 1:400, where 40 mm are 16 m, so the centre becomes 104.
    const Vec2 under = *v.centre + paperDeltaToModel(*this, view, o, was);
    int32_t scale = std::isfinite(was / factor) ? roundedScale(was / factor) : was;
    // Rounding can swallow a wheel step: 3 / 1.1 = 2.7 rounds back to 3. The scale then moves by
    // one, so the wheel keeps working at small N, within 1 and 10000000.
    if (scale == was) scale = std::clamp(factor > 1 ? was - 1 : was + 1, 1, 10000000);
    *v.scale = scale;
    *v.centre = under - paperDeltaToModel(*this, view, o, scale);
    paperSpace.viewChangeMs = steadyMs();
    markChanged();
}

void Editor::activeViewCommand(const std::string& name, const std::string& t) {
    ViewRef v;
    if (!viewRef(*this, paperSpace.activeView, v)) return;
    // REGEN passes the lock because it changes neither centre nor scale.
    if (v.displayLocked && name != "REGEN") {
        warn("Exibicao da vista travada: destrave na aba Vista (Travar) para mudar zoom ou escala.");
        return;
    }
    if (name == "PAN") {
        print("Vista ativa: arraste com o botao esquerdo ou o do meio para mover o modelo dentro da janela.");
        return;
    }
    if (name == "REGEN") {
        markChanged(Change::Shown);
        return;
    }
    if (name == "VPESCALA") {
        if (!t.empty()) scaleArgument(*this, v, t);
        return;
    }
    if (name != "ZOOM") return;
    // Absolute scales are tried before the factor: "2XP" sets a scale, while "2X" further down
    // multiplies the zoom.
    if (t.rfind("1:", 0) == 0 || t.find("XP") != std::string::npos) {
        scaleArgument(*this, v, t);
        return;
    }
    if (t.empty() || t == "E" || t == "EXTENSAO" || t == "EXT" || t == "T" || t == "TUDO" || t == "A") {
        fitBox(*this, v, drawingExtents(doc));
        print("Vista ativa enquadrada no desenho (1:" + std::to_string(*v.scale) +
              "). ZOOM 2 / ZOOM 0.5 / ZOOM 1:500, roda = zoom.");
        return;
    }
    if (t == "S" || t == "SELECAO" || t == "O" || t == "OBJETO") {
        Box b;
        // Ids that find no entity are passed over.
        for (int32_t id : selection)
            if (const Entity* e = std::as_const(doc).findEntity(id)) b.add(entityExtents(*e));
        fitBox(*this, v, b);
        return;
    }
    std::string f = t;
    // A factor works on the current scale, with or without its X: "2" or "2X" at 1:500 gives
    // 1:250, and "0.5" gives 1:1000.
    if (!f.empty() && f.back() == 'X') f.pop_back();
    double n = 0;
    if (parseNum(f, n) && n > 0 && std::isfinite(*v.scale / n)) {
        setScale(*this, v, *v.scale / n);
        print("Vista ativa 1:" + std::to_string(*v.scale) + ".");
        return;
    }
    print("ZOOM na vista ativa: E (extensao), S (selecao), 2 / 0.5 (fator), 1:500 ou 2XP (escala).");
}

} // namespace kz
