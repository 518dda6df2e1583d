// The display switches of one view and the drawing's annotation scale. Which view a switch acts
// on follows the view state of the shown sheet: the view selected by a click first for the
// title and frame, the selection and then the active view (the main plan included) for the
// annotative switch and the locks.
#include "core/sheets/commands/view_properties.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/sheets/commands/view_choice.h"
#include "core/sheets/paper/paper_view.h"

namespace kz {

namespace {

// The view commands act on the shown sheet only; typed in model space they say so and change
// nothing, as every command answers the user.
bool onSheet(Editor& ed) {
    if (shownSheet(ed)) return true;
    ed.print("Abra uma folha e selecione uma vista.");
    return false;
}

// Null for the main plan (-1) as well as for none (-2), so callers that accept the main plan must
// also look at the index. The pointer goes into the sheet's list and holds only until that list
// changes.
SheetView* viewAt(Editor& ed, int32_t v) {
    Sheet* s = shownSheet(ed);
    if (!s || v < 0 || size_t(v) >= s->views.size()) return nullptr;
    return &s->views[size_t(v)];
}

void viewTitle(Editor& ed) {
    if (!onSheet(ed)) return;
    // selectedViewOnly never answers with the main plan, so with just the main plan active the
    // user is asked to pick a view.
    SheetView* v = viewAt(ed, selectedViewOnly(ed));
    if (!v) {
        ed.print("Selecione uma vista (clique nela).");
        return;
    }
    // Pushed after the checks, so a refused command leaves no empty undo step; the other switches
    // here keep the same order.
    ed.pushUndo();
    v->titleVisible = !v->titleVisible;
    ed.markChanged(Change::Drawing);
    ed.print(v->titleVisible ? "Titulo e escala da vista visiveis."
                             : "Titulo e escala da vista ocultos (a area do desenho ocupa a moldura toda).");
}

void viewFrame(Editor& ed) {
    if (!onSheet(ed)) return;
    SheetView* v = viewAt(ed, selectedViewOnly(ed));
    if (!v) {
        ed.print("Selecione uma vista (clique nela).");
        return;
    }
    ed.pushUndo();
    // An undecorated view shows no frame whatever frameVisible says, so the first use turns both
    // on. A plain toggle would turn a stored true into false and the frame would stay hidden.
    if (!v->decorated) {
        v->decorated = true;
        v->frameVisible = true;
    } else {
        v->frameVisible = !v->frameVisible;
    }
    ed.markChanged(Change::Drawing);
    ed.print(v->frameVisible ? "Moldura da vista visivel."
                             : "Moldura da vista oculta (na tela fica um contorno cinza que nao plota).");
}

void viewAnnotative(Editor& ed) {
    if (!onSheet(ed)) return;
    Sheet* s = shownSheet(ed);
    const int32_t v = selectedFirstView(ed);
    SheetView* view = viewAt(ed, v);
    // The view pointer is null for -1 too, so the index decides: -1 goes on to the sheet's own
    // flag, anything else without a view stops here.
    if (v != -1 && !view) {
        ed.print("Selecione uma vista.");
        return;
    }
    ed.pushUndo();
    // Bound by reference, so the toggle lands in the view or in the sheet's main plan, whichever
    // was chosen.
    bool& flag = view ? view->annotative : s->mainAnnotative;
    flag = !flag;
    ed.markChanged(Change::Drawing);
    ed.print(flag ? "Vista anotativa: textos, cotas, rotulos e simbolos acompanham a escala da vista (legiveis em "
                    "escala pequena)."
                  : "Vista nao anotativa: textos e simbolos no tamanho do modelo.");
}

// Frees the chosen view or main plan; with neither chosen, it frees the main plan and every view
// of the sheet.
void viewUnlock(Editor& ed) {
    if (!onSheet(ed)) return;
    Sheet* s = shownSheet(ed);
    const int32_t v = selectedFirstView(ed);
    SheetView* view = viewAt(ed, v);
    if (v == -1 || view) {
        ed.pushUndo();
        if (view) view->displayLocked = view->frameLocked = false;
        else s->mainLocked = false;
        ed.markChanged(Change::Drawing);
        ed.print("Vista destravada (exibicao e retangulo).");
        return;
    }
    // Looked up first, so that a sheet with nothing locked gets a message and no undo step.
    const bool any = s->mainLocked || std::any_of(s->views.begin(), s->views.end(), [](const SheetView& x) {
                         return x.displayLocked || x.frameLocked;
                     });
    if (!any) {
        ed.print("Nenhuma vista travada nesta folha.");
        return;
    }
    ed.pushUndo();
    s->mainLocked = false;
    for (SheetView& x : s->views) x.displayLocked = x.frameLocked = false;
    ed.markChanged(Change::Drawing);
    ed.print("Todas as vistas da folha destravadas.");
}

void viewTextSize(Editor& ed) {
    if (!onSheet(ed)) return;
    const int32_t v = selectedViewOnly(ed);
    const SheetView* view = viewAt(ed, v);
    if (!view) {
        ed.print("Selecione uma vista (clique nela).");
        return;
    }
    std::vector<std::string> items;
    // One row per factor in the same order, since the row number comes back as the index into
    // vpTextFactors. The tolerance marks the current factor despite rounding in the stored value.
    for (double f : vpTextFactors())
        items.push_back("Textos x" + formatComma(f, 2) + (std::fabs(f - view->textScale) < 1e-9 ? "   (atual)" : ""));
    const int32_t sheet = ed.paperSpace.currentSheet;
    // The list is 220 wide and kept 20 clear of the right edge: in a window 1000 wide with the
    // cursor at 950 it opens at 760. The answer arrives later, so it captures indices rather than
    // the view pointer, and pickViewTextFactor checks them again.
    editorHooks().openListPopup(ed, std::min(ed.windowWidth - 240, ed.cursorScreen.x - 20), ed.cursorScreen.y + 8, 220,
                        std::move(items), [sheet, v](Editor& e, int32_t i) { pickViewTextFactor(e, sheet, v, i); }, -1);
}

void viewLock(Editor& ed) {
    if (!onSheet(ed)) return;
    const int32_t v = selectedFirstView(ed);
    // The main plan is accepted here, because it has a display lock of its own.
    if (v != -1 && !viewAt(ed, v)) {
        ed.print("Selecione uma vista (clique nela).");
        return;
    }
    const int32_t sheet = ed.paperSpace.currentSheet;
    editorHooks().openListPopup(ed, std::min(ed.windowWidth - 400, ed.cursorScreen.x - 20), ed.cursorScreen.y + 8, 380,
                        viewLockItems(), [sheet, v](Editor& e, int32_t i) { pickViewLock(e, sheet, v, i); }, -1);
}

} // namespace

const std::vector<double>& vpTextFactors() {
    static const std::vector<double> factors{0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3};
    return factors;
}

// pickViewLock goes by these positions: 0 the display, 1 the rectangle, 2 both, 3 unlock.
std::vector<std::string> viewLockItems() {
    return {"Travar a exibicao (escala e enquadramento ficam fixos)",
            "Travar o retangulo (posicao e tamanho ficam fixos)", "Travar tudo", "Destravar tudo"};
}

// Does nothing, not even an undo step, when another sheet is shown by now, the row is out of range
// or the view has gone.
void pickViewTextFactor(Editor& ed, int32_t sheet, int32_t view, int32_t item) {
    if (ed.paperSpace.currentSheet != sheet || item < 0 || size_t(item) >= vpTextFactors().size()) return;
    SheetView* v = viewAt(ed, view);
    if (!v) return;
    const double f = vpTextFactors()[size_t(item)];
    ed.pushUndo();
    v->textScale = f;
    // Picking a factor also makes the view annotative, even when the factor is 1.
    v->annotative = true;
    ed.markChanged(Change::Drawing);
    ed.print("Textos da vista x" + formatComma(f, 2) + " (vista anotativa: o tamanho no papel nao muda com a escala).");
}

void pickViewLock(Editor& ed, int32_t sheet, int32_t view, int32_t item) {
    if (ed.paperSpace.currentSheet != sheet || item < 0 || item > 3) return;
    Sheet* s = shownSheet(ed);
    SheetView* v = viewAt(ed, view);
    if (!s || (view != -1 && !v)) return;
    ed.pushUndo();
    bool displayLocked = false;
    if (v) {
        if (item == 0 || item == 2) v->displayLocked = true;
        if (item == 1 || item == 2) v->frameLocked = true;
        if (item == 3) v->displayLocked = v->frameLocked = false;
        displayLocked = v->displayLocked;
    } else {
        // The main plan has only its display lock; the rectangle item leaves it as it was.
        if (item == 0 || item == 2) s->mainLocked = true;
        if (item == 3) s->mainLocked = false;
        displayLocked = s->mainLocked;
    }
    // A view whose display is locked does not stay active. This looks at the state after the
    // change, so locking just the rectangle also ends the activation if the display was locked
    // before. It holds for the main plan too, where both indices are -1.
    if (view == ed.paperSpace.activeView && displayLocked) ed.paperSpace.activeView = -2;
    ed.markChanged(Change::Drawing);
    static const char* const kinds[] = {"exibicao", "retangulo", "exibicao e retangulo"};
    // kinds has no entry for item 3; the condition keeps it from being read in that case.
    ed.print(item == 3 ? std::string("Vista destravada.") : std::string("Vista travada: ") + kinds[item] + ".");
}

std::unique_ptr<Command> cViewTextSize() { return cOneShot(viewTextSize); }
std::unique_ptr<Command> cViewLock() { return cOneShot(viewLock); }

std::unique_ptr<Command> cViewTitle() { return cOneShot(viewTitle); }
std::unique_ptr<Command> cViewFrame() { return cOneShot(viewFrame); }
std::unique_ptr<Command> cViewAnnotative() { return cOneShot(viewAnnotative); }
std::unique_ptr<Command> cViewUnlock() { return cOneShot(viewUnlock); }

// Rescales the annotation sizes kept in model units so that they stay the same on paper. From
// 1:500 to 1:1000 the factor is 2: a text of 1 becomes 2, and both print 2 mm high.
void Editor::setAnnotationScale(int32_t n) {
    if (n <= 0) return;
    // Choosing the current scale again only prints it, with no undo step and nothing rebuilt.
    if (n == doc.annotationScale) {
        print("Escala de anotacao 1:" + std::to_string(n) + ".");
        return;
    }
    // The lower limit of 1 keeps a stored scale of 0 from dividing by zero.
    const double f = double(n) / std::max(doc.annotationScale, 1);
    pushUndo();
    doc.labelHeight *= f;
    for (DimStyle& d : doc.dimStyles) {
        // Styles that are not annotative keep their model size, so their size on paper changes
        // with the scale.
        if (!d.annotative) continue;
        for (double* size : {&d.textHeight, &d.arrowSize, &d.extensionOffset, &d.extensionBeyond, &d.textGap,
                             &d.baselineSpacing, &d.fixedExtensionLength, &d.dimLineExtension})
            *size *= f;
    }
    for (PointStyle& p : doc.pointStyles)
        if (p.textHeight > 0) p.textHeight *= f;
    for (SurfaceStyle& s : doc.surfaceStyles)
        if (s.labelHeight > 0) s.labelHeight *= f;
    // Must follow the loop over the styles: each surface gets its style again with the new label
    // height, and its contours are then rebuilt.
    for (Surface& s : doc.surfaces) {
        doc.applySurfaceStyle(s);
        s.buildContours();
    }
    doc.annotationScale = n;
    markChanged(Change::Drawing);
    // Back to mm on paper, from the height already rescaled: 2 at 1:1000 gives 2.0.
    const double t = 1000 * doc.currentDimStyle().textHeight / n;
    print("Escala de anotacao 1:" + std::to_string(n) + " - rotulos e cotas ajustados (texto " + formatComma(t, 1) +
          " mm no papel).");
}

std::unique_ptr<Command> cAnnotationScale() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        // With dialogs allowed the chooser takes over; otherwise the scale is typed in the step
        // below.
        if (!ed.dialogsAllowed()) return true;
        ed.chooseAnnoScale(ed.windowWidth - 300, ed.windowHeight - ed.layout.statusBarHeight);
        return false;
    };
    c->addStep(
        kStepText, [] { return std::string("Escala de anotacao 1:"); },
        [](Editor& ed, const Input& in) {
            std::string t = in.kind == kInputText ? in.text : std::string();
            // Accepts "1:500" as well as "500" by dropping everything up to the first colon.
            if (const size_t colon = t.find(':'); colon != std::string::npos) t = t.substr(colon + 1);
            double n = 0;
            // The same limits as in the view form, again keeping the rounded value within int32_t.
            // A bad entry warns and stays on the prompt.
            if (!parseNum(t, n) || !(n >= 1) || n > 10000000) {
                ed.warn("Escala invalida.");
                return kStay;
            }
            const int32_t N = int32_t(std::round(n));
            ed.setAnnotationScale(N);
            std::vector<int32_t>& list = ed.doc.annotationScales;
            // Keeps the list sorted and without repeats. layoutScale takes the first scale that is
            // large enough, so with 750 left at the end of 200, 500, 1000 a need of 600 would get
            // 1000.
            if (std::find(list.begin(), list.end(), N) == list.end()) {
                list.push_back(N);
                std::sort(list.begin(), list.end());
            }
            return kFinish;
        });
    return c;
}

} // namespace kz
