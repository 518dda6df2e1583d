// Turning the drawing so that a chosen direction reads horizontally or vertically: the model
// plan (GIRARPLANTA) or the model inside one sheet view (VPGIRAR, which leaves the sheet for its
// picks and comes back).
#include "core/sheets/commands/rotation.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/sheets/commands/view_choice.h"
#include "core/sheets/paper/paper_view.h"

namespace kz {

namespace {

// Two commands turn a drawn direction to the horizontal or vertical, sharing one state record and
// their later steps. A first point leads to a second point and the horizontal/vertical question,
// while a typed letter or angle can skip these. The view command runs twice: started on a sheet,
// it stores the view in ed.paperSpace, defers a switch to model space and stops; the second start
// takes up the stored view. turnView then writes the rotation and returns to the sheet.
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

// State carried between the steps of one run. sheet and view stay -1 in the plan command; angle is
// in radians, from first towards the second point.
struct C : W {
    int32_t sheet = -1, view = -1;
    Vec2 first;
    double angle = 0;
};

// Gives 0 for an empty text or input of another kind, so callers can compare letters without
// checking first. The cast is needed because toupper is undefined for negative char values.
char firstLetter(const Input& in) {
    if (in.kind != kInputText || in.text.empty()) return 0;
    return char(std::toupper(static_cast<unsigned char>(in.text[0])));
}

bool degrees(const std::string& text, double& out) {
    double v = 0;
    if (!parseNum(text, v)) return false;
    out = v * kDeg;
    return true;
}

// Draws only while the second point is awaited (step 1). The cast to C holds because both commands
// that install this function are built as C.
void previewLine(Editor& ed, Painter& p, Vec2 cursor) {
    const W* w = dynamic_cast<const W*>(ed.activeCommand.get());
    if (!w || w->stepIndex != 1) return;
    const Vec2 a = ed.worldToScreen(static_cast<const C&>(*w).first), b = ed.worldToScreen(cursor);
    p.setPen(rgba(120, 220, 255), 2, false);
    p.line(a.x, a.y, b.x, b.y);
}

// The second point and the horizontal/vertical question, shared by both commands; `apply` turns.
template <class Apply, class Early> void addDirectionSteps(C& c, Apply apply, Early early) {
    // This is step 1, since each caller adds its first-point step before. The angle step below is
    // then step 3, the number the first handlers return for the letter A, so adding or moving a
    // step means changing that number.
    c.addStep(kStepPoint, [] { return std::string("Segundo ponto da direcao"); }, {}).machineHandler =
        [early](W& w, Editor& ed, const Input& in) -> int32_t {
        C& self = static_cast<C&>(w);
        if (in.kind != kInputPoint) return early(ed, self);
        const Vec2 d = in.point - self.first;
        // Two coincident points give no direction, so the step waits for another.
        if (std::hypot(d.x, d.y) < 1e-9) return kStay;
        self.angle = std::atan2(d.y, d.x);
        return kNext;
    };
    c.addStep(kStepText, [] { return std::string("Deixar a direcao [Horizontal/Vertical] <Horizontal>"); }, {})
        .machineHandler = [apply](W& w, Editor& ed, const Input& in) -> int32_t {
        C& self = static_cast<C&>(w);
        // Anything but V, an empty answer included, means horizontal. A direction at 30 degrees is
        // turned by -30, or by 60 for V.
        return apply(ed, self, alignRotation(self.angle, firstLetter(in) == 'V'));
    };
    c.addStep(kStepText, [] { return std::string("Angulo do giro (graus, anti-horario; 0 = norte para cima)"); }, {})
        .machineHandler = [apply](W& w, Editor& ed, const Input& in) -> int32_t {
        double r = 0;
        if (in.kind != kInputText || !degrees(in.text, r)) return kStay;
        return apply(ed, static_cast<C&>(w), r);
    };
}

int32_t turnPlan(Editor& ed, C&, double r) {
    ed.setPlanRotation(r, true);
    return kFinish;
}

bool viewValid(const Editor& ed, int32_t sheet, int32_t view) {
    return sheet >= 0 && size_t(sheet) < ed.doc.sheets.size() && view >= 0 &&
        size_t(view) < ed.doc.sheets[size_t(sheet)].views.size();
}

int32_t turnView(Editor& ed, C& self, double r) {
    // The picks happen after the indices were stored, so they are checked again before the
    // document is indexed.
    if (!viewValid(ed, self.sheet, self.view)) return kFinish;
    // The undo state is taken before the change. The loops below bring r within half a turn either
    // way: 350 degrees becomes -10.
    ed.pushUndo();
    while (r > kPi) r -= 2 * kPi;
    while (r < -kPi) r += 2 * kPi;
    SheetView& v = ed.doc.sheets[size_t(self.sheet)].views[size_t(self.view)];
    v.rotation = r;
    ed.markChanged(Change::Drawing);
    const std::string name = v.name;
    ed.enterSpace(self.sheet);
    ed.paperSpace.selectedView = self.view;
    ed.fitPaper();
    ed.print("Vista \"" + name + "\" girada " + formatComma(r / kDeg, 3) + " graus (norte NQ" +
             (ed.doc.utmZone != 0 ? " e verdadeiro NV" : "") + " indicado na vista).");
    return kFinish;
}

int32_t backToSheet(Editor& ed, C& self) {
    ed.enterSpace(self.sheet);
    return kFinish;
}

void forgetPendingRotation(Editor& ed) {
    ed.paperSpace.pendingRotationSheet = ed.paperSpace.pendingRotationView = -1;
}

} // namespace

// A direction pointing left is reversed first, so that both picking orders agree. At 150 degrees,
// a becomes 330 and the horizontal result is -330, the same turn as 30; picked the other way, -30
// gives 30 directly.
double alignRotation(double a, bool vertical) {
    if (std::cos(a) < 0) a += kPi;
    return vertical ? kPi / 2 - a : -a;
}

std::unique_ptr<Command> cPlanRotation() {
    auto c = std::make_unique<C>();
    c->onStart = [](Editor& ed) {
        if (ed.paperSpace.currentSheet >= 0) {
            ed.print("GIRARPLANTA gira o modelo. Na folha use VPGIRAR (gira a vista selecionada).");
            return false;
        }
        if (ed.view3dActive) ed.setView("PLANTA");
        return true;
    };
    c->addStep(kStepPoint, [] { return std::string("Primeiro ponto da direcao que deve ficar alinhada  [Angulo/Norte/+15/-15]"); },
               {})
        .machineHandler = [](W& w, Editor& ed, const Input& in) -> int32_t {
        C& self = static_cast<C&>(w);
        if (in.kind == kInputPoint) {
            self.first = in.point;
            w.hasBase = true;
            w.base = in.point;
            return kNext;
        }
        const char letter = firstLetter(in);
        if (letter == 'N') return turnPlan(ed, self, 0);
        if (letter == 'A') return 3;
        double r = 0;
        if (in.kind != kInputText) return kFinish;
        const std::string& t = in.text;
        // A leading sign makes the angle relative to the present rotation. With the plan at 30
        // degrees, +15 gives 45, -15 gives 15 and a plain 20 sets 20. The minus stays in the
        // parsed text, so both cases add r.
        if (!t.empty() && t[0] == '+' && degrees(t.substr(1), r)) return turnPlan(ed, self, ed.planRotation + r);
        if (!t.empty() && t[0] == '-' && degrees(t, r)) return turnPlan(ed, self, ed.planRotation + r);
        if (degrees(t, r)) return turnPlan(ed, self, r);
        return kFinish;
    };
    // Must come before addDirectionSteps, while back() is still the first step.
    c->steps.back().acceptsNumber = true;
    addDirectionSteps(*c, turnPlan, [](Editor&, C&) { return kFinish; });
    c->previewFn = previewLine;
    return c;
}

std::unique_ptr<Command> cViewRotation() {
    auto c = std::make_unique<C>();
    c->onStart = [](Editor& ed) {
        C& self = static_cast<C&>(*ed.activeCommand);
        PaperSpaceState& ps = ed.paperSpace;
        if (ps.currentSheet >= 0) {
            const int32_t v = selectedViewOnly(ed);
            const Sheet* s = shownSheet(ed);
            if (!s || v < 0 || size_t(v) >= s->views.size()) {
                ed.print("Selecione uma vista da folha (clique nela) e rode VPGIRAR.");
                return false;
            }
            const SheetView& view = s->views[size_t(v)];
            if (view.displayLocked) {
                ed.warn("Exibicao da vista travada: destrave antes de girar.");
                return false;
            }
            // This run ends without turning anything, so the view is remembered in the editor and
            // not in the command; the deferred second run reads it from there.
            ps.pendingRotationSheet = ps.currentSheet;
            ps.pendingRotationView = v;
            const double N = view.scale, hh = view.height - (view.decorated && view.titleVisible ? 6 : 0);
            // Half the view's diagonal in drawing units plus a tenth, so that the window covers
            // the view at any rotation. A view of 200 by 150 without a title at 1:500 has halves
            // of 50 and 37.5, half a diagonal of 62.5 and m = 68.75.
            const double m = 1.1 * std::hypot(view.width * N / 2000, hh * N / 2000);
            const Vec2 c0 = view.center;
            ed.deferredCall = [&ed, c0, m] {
                ed.enterSpace(-1);
                ed.zoomWindow(c0 - Vec2{m, m}, c0 + Vec2{m, m});
                ed.runCommand("VPGIRAR");
            };
            return false;
        }
        if (viewValid(ed, ps.pendingRotationSheet, ps.pendingRotationView)) {
            self.sheet = ps.pendingRotationSheet;
            self.view = ps.pendingRotationView;
            // Cleared once taken, so that a later VPGIRAR typed in model space does not turn this
            // view again.
            forgetPendingRotation(ed);
            return true;
        }
        ed.deferredCall = [&ed] { ed.runStage("GIRARPLANTA"); };
        return false;
    };
    c->onEsc = forgetPendingRotation;
    c->addStep(kStepPoint,
               [] {
                   return std::string(
                       "Primeiro ponto da direcao que deve ficar alinhada (ex.: extremidade do alinhamento)  [Angulo/Norte]");
               },
               {})
        .machineHandler = [](W& w, Editor& ed, const Input& in) -> int32_t {
        C& self = static_cast<C&>(w);
        if (in.kind == kInputPoint) {
            self.first = in.point;
            w.hasBase = true;
            w.base = in.point;
            return kNext;
        }
        const char letter = firstLetter(in);
        if (letter == 'N') return turnView(ed, self, 0);
        if (letter == 'A') return 3;
        // Any other answer, a typed number included, leaves the view as it was and goes back to
        // the sheet.
        return backToSheet(ed, self);
    };
    addDirectionSteps(*c, turnView, backToSheet);
    c->previewFn = previewLine;
    return c;
}

} // namespace kz
