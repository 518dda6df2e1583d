// The scale of a sheet view chosen from a popup at the mouse (standard scales, fit, centring and
// a custom value in a small form), and the drawing's annotation-scale popup.
#include "core/sheets/commands/scale_popups.h"

#include <algorithm>
#include <cmath>

#include "core/commands/api/dialog.h"
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/sheets/commands/view_choice.h"
#include "core/sheets/paper/paper_view.h"

namespace kz {

namespace {

// Popups choose the scale of a sheet view or the annotation scale. scalePopupItems builds the
// texts with a parallel list of codes, vpScalePopup shows them at the mouse, and
// applyScalePopupCode turns the chosen code into a new centre, a new scale or the custom form. The
// view is held as a sheet and view number and looked up again through viewTarget when an answer
// arrives, since another sheet may be shown by then.
constexpr double kMaxScale = 10000000;

// The centre and scale the view shows, for the main plan those of the sheet.
bool viewTarget(Editor& ed, int32_t view, Vec2*& centre, int32_t*& scale) {
    Box rect;
    Vec2 c;
    int32_t n = 0;
    if (!ed.sheetViewGeometry(view, rect, c, n)) return false;
    Sheet& s = *shownSheet(ed);
    // View -1 is the main plan, whose centre and scale lie in the sheet itself. The pointers lead
    // into the document, so they are for immediate use and not for keeping.
    if (view == -1) {
        centre = &s.mainCenter;
        scale = &s.scale;
    } else {
        centre = &s.views[size_t(view)].center;
        scale = &s.views[size_t(view)].scale;
    }
    return true;
}

// Skips ids without an entity and entities without valid extents. With nothing left the box stays
// invalid, which the caller must test.
Box selectionBox(const Editor& ed) {
    Box b;
    for (int32_t id : ed.selection)
        if (const Entity* e = ed.doc.findEntity(id)) {
            const Box x = entityExtents(*e);
            if (x.valid()) b.add(x);
        }
    return b;
}

void openCustomScale(Editor& ed, int32_t view) {
    Vec2* centre = nullptr;
    int32_t* scale = nullptr;
    if (!viewTarget(ed, view, centre, scale)) return;
    auto d = std::make_unique<Dialog>();
    d->title = "Escala da vista";
    d->width = 420;
    d->subtitle = "Denominador da escala (ex.: 750 para 1:750). O retangulo da vista nao muda.";
    d->fields.push_back(numberField("Escala 1:", *scale, 0, "").within(1, kMaxScale, true));
    const int32_t sheet = ed.paperSpace.currentSheet;
    // Captures the sheet and view numbers, not the pointers found above, because the document may
    // change while the form is open.
    d->onOk = [sheet, view](Editor& e, Dialog& dlg) {
        Vec2* c = nullptr;
        int32_t* n = nullptr;
        if (e.paperSpace.currentSheet != sheet || !viewTarget(e, view, c, n)) return;
        const double v = dlg.numberAt(0, *n);
        // A value that is no finite number of 1 to ten million would leave the view unusable.
        if (!std::isfinite(v) || v < 1 || v > kMaxScale) {
            e.warn("Escala invalida.");
            return;
        }
        e.pushUndo();
        *n = int32_t(std::round(v));
        e.markChanged(Change::Drawing);
        e.print("Vista em 1:" + std::to_string(*n) + ".");
    };
    ed.pushDialog(std::move(d));
}

} // namespace

// Codes above zero are scale denominators; 0 fits the drawing, -1 opens the custom form, -2 and -3
// centre on the drawing or the selection. texts and codes must grow together, since the popup
// answers with a position. A view without geometry gives empty lists.
ScalePopupItems scalePopupItems(const Editor& ed, int32_t view) {
    ScalePopupItems out;
    Box rect;
    Vec2 centre;
    int32_t scale = 0;
    if (!ed.sheetViewGeometry(view, rect, centre, scale)) return out;
    auto add = [&out](std::string text, int32_t code) {
        out.texts.push_back(std::move(text));
        out.codes.push_back(code);
    };
    add("Enquadrar todo o desenho", 0);
    add("Centralizar no desenho (mesma escala)", -2);
    if (!ed.selection.empty()) add("Centralizar na selecao (mesma escala)", -3);
    add("Personalizada...", -1);
    // A listed scale of zero or less would be taken for one of the action codes, so it is left
    // out.
    for (int32_t n : ed.doc.annotationScales)
        if (n > 0) add("1:" + std::to_string(n) + (n == scale ? "   (atual)" : ""), n);
    return out;
}

void applyScalePopupCode(Editor& ed, int32_t sheet, int32_t view, int32_t code) {
    Vec2* centre = nullptr;
    int32_t* scale = nullptr;
    if (ed.paperSpace.currentSheet != sheet || !viewTarget(ed, view, centre, scale)) return;
    if (code > 0) {
        ed.pushUndo();
        *scale = code;
        ed.markChanged(Change::Drawing);
        ed.print("Vista em 1:" + std::to_string(code) + " (mesmo retangulo, mesmo centro).");
        return;
    }
    if (code == -1) {
        openCustomScale(ed, view);
        return;
    }
    const Box b = code == -3 ? selectionBox(ed) : drawingExtents(ed.doc);
    // With nothing to fit or centre on, the command ends before an undo state is taken.
    if (!b.valid()) return;
    if (code == 0) {
        Box rect;
        Vec2 c;
        int32_t n = 0;
        ed.sheetViewGeometry(view, rect, c, n);
        // At least 1, so that a flat rectangle does not lead to a division by zero.
        const double W = std::max(rect.xmax - rect.xmin, 1.0), H = std::max(rect.ymax - rect.ymin, 1.0);
        // The larger of the two denominators fits both ways, with 5 percent of the rectangle left
        // free. A drawing of 400 by 100 in a view of 200 by 100 needs about 2105.3 across and
        // 1052.6 up, so the scale becomes 2106. A drawing without size needs 0, which the clamp
        // raises to 1.
        const double need = std::max((b.ymax - b.ymin) * 1000 / (0.95 * H), (b.xmax - b.xmin) * 1000 / (0.95 * W));
        ed.pushUndo();
        *centre = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
        *scale = int32_t(std::clamp(std::isfinite(need) ? std::ceil(need) : 1.0, 1.0, kMaxScale));
        ed.markChanged(Change::Drawing);
        ed.print("Vista enquadrando o desenho: 1:" + std::to_string(*scale) + ".");
        return;
    }
    // Codes -2 and -3 end here: the centre moves and the scale stays.
    ed.pushUndo();
    *centre = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
    ed.markChanged(Change::Drawing);
    ed.print("Vista centralizada (1:" + std::to_string(*scale) + " mantida).");
}

void Editor::vpScalePopup(int32_t view) {
    Box rect;
    Vec2 centre;
    int32_t scale = 0;
    if (!sheetViewGeometry(view, rect, centre, scale)) {
        print("Selecione (clique) ou ative (duplo clique) uma vista.");
        return;
    }
    if (sheetViewLocked(view, 0)) {
        warn("Exibicao da vista travada: destrave na aba Vista (Travar).");
        return;
    }
    ScalePopupItems items = scalePopupItems(*this, view);
    const int32_t sheet = paperSpace.currentSheet;
    // Keeps a popup 220 wide at least 10 inside the right edge: in a window 1000 wide with the
    // mouse at 900, x is 770 and not 880.
    const double x = std::min(windowWidth - 230, cursorScreen.x - 20);
    const double y = std::min(windowHeight - 300, cursorScreen.y + 8);
    editorHooks().openListPopup(*this, x, y, 220, std::move(items.texts),
                        [codes = std::move(items.codes), sheet, view](Editor& ed, int32_t i) {
                            if (i < 0 || size_t(i) >= codes.size()) return;
                            applyScalePopupCode(ed, sheet, view, codes[size_t(i)]);
                        },
                        -1);
}

void Editor::chooseAnnoScale(double x, double y) {
    std::vector<std::string> items;
    // The callback holds this copy, so a position still means the scale that was listed even if
    // the document's list changes meanwhile.
    const std::vector<int32_t> scales = doc.annotationScales;
    for (int32_t n : scales) items.push_back((n == doc.annotationScale ? "* 1:" : "1:") + std::to_string(n));
    items.push_back("Personalizar...");
    const double n = double(items.size());
    const double px = std::min(windowWidth - 200, x);
    // The popup opens upward from y, allowing 26 a row plus 10, but not above the top band: four
    // rows at y = 700 start at 586.
    const double py = std::max(y - n * 26 - 10, layout.topBandHeight);
    editorHooks().openListPopup(*this, px, py, 180, std::move(items), [scales](Editor& ed, int32_t i) {
        // Positions follow the order of scales; the one just past them is the custom entry, which
        // was added last.
        if (i >= 0 && size_t(i) < scales.size()) ed.setAnnotationScale(scales[size_t(i)]);
        else if (size_t(i) == scales.size()) ed.runCommandWith("-ESCALAANOT", {}, false);
    }, -1);
}

std::unique_ptr<Command> cViewScale() {
    return cOneShot([](Editor& ed) {
        if (!shownSheet(ed)) {
            ed.print("Abra uma folha e selecione ou ative uma vista.");
            return;
        }
        ed.vpScalePopup(activeFirstView(ed));
    });
}

} // namespace kz
