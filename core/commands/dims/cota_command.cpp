// COTA: the one entry point of the dimensions. Two clicks give a linear or aligned dimension
// (the kind chosen from the segment and the cursor), a click on a line takes its segment, a
// click on a circle or an arc hands it to COTARAIO, and a selection picks the command that suits
// it.
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/dims/dim_builders.h"
#include "core/commands/dims/dim_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// In radians, like the angle cotaDimAt compares it with.
constexpr double kOneDegree = 0.017453292519943295;

// Being both the command and the shared state, one object can be passed twice to secondOriginStep,
// which changes the base point of the one and the origins of the other.
class C : public W, public LinearDimState {};

// The typed options of the first step and the command each starts.
constexpr std::array<std::pair<const char*, const char*>, 16> kOptions = {{
    {"R", "COTARAPIDA"},
    {"RAPIDA", "COTARAPIDA"},
    {"A", "COTAALINHADA"},
    {"ALINHADA", "COTAALINHADA"},
    {"AN", "COTAANGULAR"},
    {"ANGULAR", "COTAANGULAR"},
    {"I", "COTARAIO"},
    {"RAIO", "COTARAIO"},
    {"D", "COTADIAMETRO"},
    {"DIAMETRO", "COTADIAMETRO"},
    {"C", "COTACONTINUA"},
    {"CONTINUA", "COTACONTINUA"},
    {"B", "COTABASE"},
    {"BASE", "COTABASE"},
    {"O", "COTAORDENADA"},
    {"ORDENADA", "COTAORDENADA"},
}};

// Leaves step 0: the hover highlight belongs to it alone.
int32_t leaveFirst(C& c, int32_t step) {
    c.hoverPick = false;
    return step;
}

int32_t firstClick(C& c, Editor& ed, const Input& in) {
    // With any other snap kind the objects under the cursor are not looked at, and the click
    // counts as a plain first point even on top of a line.
    if (ed.snapEngine.kind == 0) {
        // Candidates are tried in the order given and the first usable one wins; missing ids and
        // other entity types are passed over.
        for (int32_t id : pickNearest(ed, in.point, ed.pickbox2)) {
            const Entity* e = std::as_const(ed.doc).findEntity(id);
            if (!e) continue;
            if (e->type == EntLine || e->type == EntPolyline) {
                Vec2 a, b;
                // When no segment can be had from this object, the next candidate gets its turn.
                if (!ed.pickedSegment(Input{kInputPicked, in.point, {}, id, false}, a, b)) continue;
                c.firstPoint = a;
                c.secondPoint = b;
                c.hasBase = false;
                // Both origins are known from the segment, so the second point's step is skipped
                // and the place is asked for next.
                return leaveFirst(c, 3);
            }
            if (e->type == EntCircle || e->type == EntArc) {
                // The pick is handed over only once this command has finished, which is why
                // kFinish follows at once.
                runWithPick(ed, "COTARAIO", Input{kInputPicked, in.point, {}, id, false});
                return kFinish;
            }
        }
    }
    c.firstPoint = in.point;
    c.base = in.point;
    c.hasBase = true;
    return leaveFirst(c, 2);
}

int32_t firstStep(C& c, Editor& ed, const Input& in) {
    if (in.kind == kInputPoint) return firstClick(c, ed, in);
    // Enter leads to the selection step instead of ending the command.
    if (in.kind == kInputEnter) return leaveFirst(c, 1);
    if (in.kind != kInputText) return kStay;
    const std::string t = upperAscii(in.text);
    // The whole text must match, so "A" never shadows "AN" and the order of the table does not
    // matter.
    for (const auto& [option, command] : kOptions)
        if (t == option) {
            // Deferred so that this command ends before the other starts; the name is copied into
            // the closure, which outlives this call.
            ed.deferredCall = [&ed, name = std::string(command)] { ed.runStage(name); };
            return kFinish;
        }
    ed.warn("Opcao invalida.");
    return kStay;
}

// The options offered follow the orientation in force, so the prompt is built from the state and
// not fixed when the step is added.
std::string positionPrompt(const C& c) {
    switch (c.orientation) {
    case DimOrientation::Aligned: return "Posicao da cota alinhada [Horizontal/Vertical/Girada/Automatica/Texto]";
    case DimOrientation::Auto:
        return "Posicao da cota (na faixa da linha = alinhada; fora = horizontal/vertical) "
               "[Alinhada/Horizontal/Vertical/Girada/Texto]";
    default: return "Posicao da cota [Alinhada/Automatica/Texto]";
    }
}

// Orientation options change the state and stay, so the preview follows at once; only the angle
// (4) and the text (5) need a step of their own, and both return here. "R" means Girada at this
// step, whereas at the first step it starts COTARAPIDA.
int32_t position(C& c, Editor& ed, const Input& in) {
    if (in.kind == kInputPoint) {
        ed.addDimension(cotaDimAt(ed, c, in.point));
        return kFinish;
    }
    if (in.kind != kInputText) return kFinish;
    const std::string t = upperAscii(in.text);
    if (t == "A" || t == "ALINHADA") c.orientation = DimOrientation::Aligned;
    else if (t == "H" || t == "HORIZONTAL") c.orientation = DimOrientation::Horizontal;
    else if (t == "V" || t == "VERTICAL") c.orientation = DimOrientation::Vertical;
    else if (t == "AU" || t == "AUTOMATICA") c.orientation = DimOrientation::Auto;
    else if (t == "G" || t == "GIRADA" || t == "R") return 4;
    else if (t == "T" || t == "TEXTO") return 5;
    else ed.warn("Opcao invalida.");
    return kStay;
}

// Shortest text that reads back as the same double, so that the aligned command gets the
// line's very points (a "%.10g" text would move a UTM northing by up to half a millimetre).
std::string pointAnswer(Vec2 p) {
    // The shortest form of a double takes at most 24 characters, so x fits in its 30 and y in what
    // is left after the comma. The point (500000.25, 9000000.5) becomes "500000.25,9000000.5";
    // to_chars ignores the locale, so the comma can only be the separator.
    char buffer[64];
    auto x = std::to_chars(buffer, buffer + 30, p.x);
    *x.ptr = ',';
    auto y = std::to_chars(x.ptr + 1, buffer + sizeof buffer, p.y);
    return std::string(buffer, y.ptr);
}

} // namespace

Entity cotaDimAt(const Editor& editor, const LinearDimState& s, Vec2 c) {
    const Vec2 d = s.secondPoint - s.firstPoint;
    const double len = length(d);
    // Coincident points get a horizontal direction in place of a division by zero; their angle is
    // 0 as well, so the automatic choice ends up linear.
    const Vec2 u = len <= 1e-12 ? Vec2{1, 0} : d / len;
    // Folds the direction into 0 to pi/2, so that the smaller of m and pi/2 - m is the distance to
    // the nearest axis: 170 degrees folds to 80, which is 10 off an axis.
    const double m = std::fmod(std::fabs(std::atan2(d.y, d.x)), kPi / 2);
    // The automatic test measures the cursor along the segment from its middle. From (0,0) to
    // (6,8) the half length is 5: a cursor at (9,4) projects to 3.6 and gives an aligned
    // dimension, one at (15,4) projects to 7.2 and gives a linear one.
    bool aligned = s.orientation == DimOrientation::Aligned;
    // Near an axis the automatic choice is always linear.
    if (s.orientation == DimOrientation::Auto && std::min(m, kPi / 2 - m) > kOneDegree)
        aligned = std::fabs(dot(c - (s.firstPoint + s.secondPoint) * 0.5, u)) <= len / 2;
    return linDimAt(editor, s, aligned ? 1 : 0, c);
}

void Editor::dimensionSelection() {
    // Only ids the document still gives a kind for are counted, so one line beside such leftovers
    // is still treated as a single line.
    std::vector<int32_t> ids;
    for (int32_t id : selection)
        if (doc.kindOfId(id) != 0) ids.push_back(id);
    if (ids.empty()) {
        warn("Nada selecionado.");
        return;
    }
    const Entity* e = ids.size() == 1 ? std::as_const(doc).findEntity(ids[0]) : nullptr;
    if (e && e->type == EntLine && e->vertices.size() >= 2) {
        // The coordinates are copied as typed answers because COTAALINHADA runs later, when the
        // entity pointer may no longer hold.
        const std::vector<std::string> answers = {pointAnswer(e->vertices[0].xy()), pointAnswer(e->vertices[1].xy())};
        selection.clear();
        deferredCall = [this, answers] { runStageWith("COTAALINHADA", answers); };
        return;
    }
    if (e && (e->type == EntCircle || e->type == EntArc) && !e->vertices.empty()) {
        // The pick lies at the centre and not on the curve, which is enough because the radius
        // command finds the curve by its id.
        const Input pick{kInputPicked, e->vertices[0].xy(), {}, e->id, false};
        selection.clear();
        runWithPick(*this, "COTARAIO", pick);
        return;
    }
    // The selection stays: the quick dimensions' selection step takes it at once.
    deferredCall = [this] { runStage("COTARAPIDA"); };
}

// The handlers name steps by index: 0 first click, 1 selection, 2 second point, 3 place, 4 angle,
// 5 text. The addStep calls must keep this order, or the jumps land on the wrong prompt.
std::unique_ptr<Command> cotaCommand() {
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->hoverPick = true;
    const auto with = [](int32_t (*fn)(C&, Editor&, const Input&)) {
        return [fn](W& m, Editor& ed, const Input& in) { return fn(static_cast<C&>(m), ed, in); };
    };
    // With objects already selected the work is passed on at once, and false keeps the first
    // prompt from being asked.
    c->onStart = [](Editor& ed) {
        if (ed.selection.empty()) return true;
        ed.dimensionSelection();
        return false;
    };
    c->addStep(
         kStepPoint,
         [] {
             return std::string("Clique na linha/arco/circulo ou no 1o ponto (Enter = selecionar objetos) "
                                "[Rapida/Alinhada/Angular/raIo/Diametro/Continua/Base/Ordenada]");
         },
         nullptr)
        .machineHandler = with(firstStep);
    c->addStep(
        kStepSelect,
        [] {
            return std::string("Selecione o que cotar: 1 linha = alinhada; varias linhas ou polilinha = cota rapida; "
                               "circulo/arco = raio (Enter)");
        },
        [](Editor& ed, const Input& in) {
            // Either way of confirming the selection is taken; any other input leaves the step
            // waiting.
            if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
            ed.dimensionSelection();
            return kFinish;
        });
    c->addStep(
         kStepPoint, [] { return std::string("Segundo ponto da cota"); }, nullptr)
        .machineHandler =
        with([](C& cmd, Editor& ed, const Input& in) { return secondOriginStep(cmd, cmd, ed, in, 3); });
    c->addStep(
         kStepPoint, [self] { return positionPrompt(*self); }, nullptr)
        .machineHandler = with(position);
    c->addStep(
         kStepNumber, [] { return std::string("Angulo da linha de cota (graus)"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) {
        C& cmd = static_cast<C&>(m);
        return rotatedAngleStep(cmd.orientation, cmd.angle, ed, in, 3);
    };
    c->addStep(
         kStepText, [] { return std::string(kDimTextPrompt); }, nullptr)
        .machineHandler = [](W& m, Editor&, const Input& in) {
        return dimTextStep(static_cast<C&>(m).textOverride, in, 3);
    };
    c->previewFn = [self](Editor& ed, Painter& p, Vec2 cursor) {
        // Calls the same function as the final click, so the grey dimension switches between
        // aligned and linear exactly where the stored one would.
        if (self->stepIndex == 3) drawDimPreview(ed, p, cotaDimAt(ed, *self, cursor));
    };
    return c;
}

} // namespace kz
