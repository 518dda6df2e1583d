// The sheet commands that navigate, fit and remove: the model area a sheet shows, the active
// view, the fit of the drawing into a view, a view's removal and the frame block's editor.
#include "core/sheets/commands/sheet_navigation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/sheets/commands/view_choice.h"
#include "core/sheets/commands/window_preview.h"
#include "core/sheets/paper/paper_view.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

namespace {

// Runs the sheet commands that choose what a sheet or view shows, delete a view or open the frame
// block for editing. The window command takes two steps and keeps its first corner in this struct
// between them; the others run in one go. Those that change a view first check that there is a
// sheet, then the view, then its lock, and only then save an undo step, so a refusal alters
// nothing. View -1 stands for the sheet's main plan, and indexes from 0 are entries of its
// `views`.
struct C : W {
    Vec2 first;
};

bool lockedDisplay(const Editor& ed, int32_t view) { return ed.sheetViewLocked(view, 0); }

// The view commands act on the shown sheet; typed in model space they say so, as every command
// answers the user.
Sheet* sheetOrSay(Editor& ed) {
    Sheet* s = shownSheet(ed);
    if (!s) ed.print("Abra uma folha e selecione uma vista.");
    return s;
}

} // namespace

int32_t sheetWindowScale(const Editor& ed, const Sheet& sheet, double dx, double dy) {
    const Box f = frameRect(sheet);
    // In a 400 x 280 mm frame other than type 2, 238 mm of height count. A 100 x 100 m box then
    // needs 400 mm at 1:250, which is too high, and 200 mm at 1:500, which fits.
    const double Wf = f.xmax - f.xmin, Hf = (f.ymax - f.ymin) * (sheet.frameTemplate == 2 ? 1 : 0.85);
    for (int32_t n : ed.doc.annotationScales)
        if (n > 0 && Wf >= dx * 1000 / n && Hf >= dy * 1000 / n) return n;
    // The tighter direction decides: 100000 m across a 400 mm frame needs 1:250000. A frame
    // without width or height gives an infinite need, which falls back to 1, and the upper bound
    // keeps the cast within int32_t.
    const double need = std::max(dx * 1000 / Wf, dy * 1000 / Hf);
    return int32_t(std::clamp(std::isfinite(need) ? std::ceil(need) : 1.0, 1.0, 10000000.0));
}

std::unique_ptr<Command> cSheetWindow() {
    auto c = std::make_unique<C>();
    c->onStart = [](Editor& ed) {
        if (ed.paperSpace.currentSheet >= 0) {
            ed.enterSpace(-1); // ends the running command, which is this one, just starting
            // Clears the flag that leaving the sheet has just set; otherwise the command would be
            // over before asking for its first corner.
            ed.activeCommand->done = false;
        }
        return true;
    };
    c->addStep(kStepPoint, [] { return std::string("Primeiro canto da area a mostrar na folha"); }, {}).machineHandler =
        [](W& w, Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        static_cast<C&>(w).first = in.point;
        w.hasBase = true;
        w.base = in.point;
        return kNext;
    };
    c->addStep(kStepPoint, [] { return std::string("Canto oposto"); }, {}).machineHandler =
        [](W& w, Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        const Vec2 a = static_cast<C&>(w).first, b = in.point;
        const double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
        // A window without width or height frames no area, so the step stays and waits for another
        // corner.
        if (dx < 1e-9 || dy < 1e-9) return kStay;
        ed.pushUndo();
        // Done after the undo step, so undoing also removes a sheet created here.
        if (ed.doc.sheets.empty()) ed.doc.sheets.push_back(Sheet());
        const int32_t last = ed.paperSpace.lastSheet;
        // The sheet shown last is the target while its index still exists; after deletions it may
        // not, and sheet 0 is used.
        const int32_t target = last >= 0 && size_t(last) < ed.doc.sheets.size() ? last : 0;
        Sheet& s = ed.doc.sheets[size_t(target)];
        s.scale = sheetWindowScale(ed, s, dx, dy);
        s.mainCenter = (a + b) * 0.5;
        ed.markChanged(Change::Drawing);
        const std::string message = "Folha " + s.name + ": escala 1:" + std::to_string(s.scale) + ", centro E " +
            formatComma(s.mainCenter.x, 2) + " N " + formatComma(s.mainCenter.y, 2) + ".";
        ed.enterSpace(target);
        ed.fitPaper();
        ed.print(message);
        return kFinish;
    };
    c->previewFn = [](Editor& ed, Painter& p, Vec2 cursor) {
        const W* w = dynamic_cast<const W*>(ed.activeCommand.get());
        // There is a rectangle to draw only while the second corner is awaited, as `first` is not
        // set before that.
        if (!w || w->stepIndex != 1) return;
        drawPickWindow(ed, p, static_cast<const C&>(*w).first, cursor, rgba(120, 200, 255));
    };
    return c;
}

std::unique_ptr<Command> cActivateView() {
    return cOneShot([](Editor& ed) {
        if (!sheetOrSay(ed)) return;
        const int32_t v = activationView(ed);
        Box rect;
        Vec2 centre;
        int32_t scale = 0;
        // Also catches an index that names no view, so activationView's result needs no check of
        // its own.
        if (!ed.sheetViewGeometry(v, rect, centre, scale)) {
            ed.print("Selecione uma vista (clique nela).");
            return;
        }
        // Refused because an active view lets the wheel and dragging change what it displays.
        if (lockedDisplay(ed, v)) {
            ed.warn("Exibicao travada: destrave antes (Travar).");
            return;
        }
        ed.paperSpace.activeView = v;
        ed.print("Vista ativa: roda = zoom, arrastar = mover o modelo; Esc sai.");
        // Only the editor's state changed, not the drawing, hence no undo step and the lighter
        // change mark.
        ed.markChanged(Change::Shown);
    });
}

std::unique_ptr<Command> cFitView() {
    return cOneShot([](Editor& ed) {
        Sheet* s = sheetOrSay(ed);
        if (!s) return;
        const int32_t v = activeFirstView(ed);
        Box rect;
        Vec2 centre;
        int32_t scale = 0;
        if (!ed.sheetViewGeometry(v, rect, centre, scale)) {
            ed.print("Selecione uma vista.");
            return;
        }
        if (lockedDisplay(ed, v)) {
            ed.warn("Exibicao travada.");
            return;
        }
        const Box e = drawingExtents(ed.doc);
        if (!e.valid()) return;
        const double w = rect.xmax - rect.xmin, h = rect.ymax - rect.ymin;
        // Leaves 5 % of the view free in each direction and takes the tighter one. A 190 x 95 m
        // drawing in a 400 x 200 mm view gives 190000 / 380 = 500 and 95000 / 190 = 500, so 1:500.
        // The result is the next whole number, not a standard scale.
        const double need = std::max((e.ymax - e.ymin) * 1000 / (h * 0.95), (e.xmax - e.xmin) * 1000 / (w * 0.95));
        const int32_t n = int32_t(std::clamp(std::isfinite(need) ? std::ceil(need) : 1.0, 1.0, 10000000.0));
        ed.pushUndo();
        const Vec2 mid{(e.xmin + e.xmax) / 2, (e.ymin + e.ymax) / 2};
        // The main plan keeps its centre and scale on the sheet itself, not in `views`.
        if (v == -1) {
            s->mainCenter = mid;
            s->scale = n;
        } else {
            s->views[size_t(v)].center = mid;
            s->views[size_t(v)].scale = n;
        }
        ed.markChanged(Change::Drawing);
        ed.print("Vista enquadrando o desenho (1:" + std::to_string(n) + ").");
    });
}

std::unique_ptr<Command> cDeleteView() {
    return cOneShot([](Editor& ed) {
        Sheet* s = sheetOrSay(ed);
        if (!s) return;
        const int32_t v = ed.paperSpace.selectedView;
        // The main plan's -1 is refused too, as it is no entry that could be erased.
        if (v < 0 || size_t(v) >= s->views.size()) {
            ed.print("Selecione uma vista (clique nela).");
            return;
        }
        if (s->views[size_t(v)].frameLocked) {
            ed.warn("Vista travada: destrave antes de excluir.");
            return;
        }
        ed.pushUndo();
        s->views.erase(s->views.begin() + v);
        // Erasing moves the later views down by one, so an index kept here would point at a
        // different view or past the end.
        ed.paperSpace.selectedView = -1;
        ed.paperSpace.activeView = -2;
        ed.markChanged(Change::Drawing);
    });
}

std::unique_ptr<Command> cFrameBlock() {
    return cOneShot([](Editor& ed) {
        const int32_t index = ed.paperSpace.currentSheet >= 0 ? ed.paperSpace.currentSheet : ed.paperSpace.lastSheet;
        if (index < 0 || size_t(index) >= ed.doc.sheets.size()) {
            ed.print("Abra uma folha (FOLHA).");
            return;
        }
        // The first insert among the paper entities counts as the frame block; later ones are not
        // looked at.
        for (const Entity& e : ed.doc.sheets[size_t(index)].paperEntities)
            if (e.type == EntInsert) {
                const std::string name = e.text;
                ed.enterSpace(-1); // the selection goes with it, so the block editor asks for the name
                ed.runCommandWith("EDITARBLOCO", {name}, false);
                return;
            }
        ed.warn("A folha nao tem bloco de moldura.");
    });
}

} // namespace kz
