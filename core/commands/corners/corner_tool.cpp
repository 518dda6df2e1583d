/*
 * Drives the fillet and chamfer commands from one step machine, with the chamfer flag choosing
 * prompts and branches. Step 0 takes the first object or an option, and leads to the value steps
 * (1, 5 and 6), the second object (2), the whole polyline (3) or the trim question (4). The values
 * go into settings that both commands share through the process state, so they outlast the
 * command. For two picks, Editor::makeCorner computes the result without touching the document;
 * then the undo step is taken and the entities are written. Handlers name steps by number, so the
 * order of the addStep and addNum calls must match those numbers.
 */
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/commands/corners/corner_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/edit/corner.h"
#include "core/paint/painter.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
constexpr uint32_t kPreviewColor = 0xFF78E650u;

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The fillet and chamfer command: one class for both, told apart by `chamfer`.
class C : public W {
public:
    bool chamfer = false;
    bool multiple = false;
    // The first pick is kept as an id and a click point, not as a pointer, so the entity is looked
    // up afresh when the second object arrives.
    CornerPick first;
    std::string noun;
};

CornerOptions optionsFrom(bool chamfer, bool sharp) {
    const CornerCommandValues& v = cornerCommandValues();
    // The values are matched to the fields of CornerOptions by position, so their order here has
    // to follow that struct.
    CornerOptions o{chamfer,        v.trim,         v.chamferByAngle, v.radius,
                    v.chamferDist1, v.chamferDist2, v.chamferLength,  v.chamferAngle};
    // A sharp corner is one with zero radius and zero distances. Angle mode is turned off too, or
    // the chamfer length and angle would still apply.
    if (sharp) {
        o.radius = o.dist1 = o.dist2 = 0;
        o.byAngle = false;
    }
    return o;
}

// Gives the entity only when it can carry a corner: a line or polyline with at least two vertices.
// Id 0 stands for a click that hit nothing.
const Entity* validPick(const Editor& ed, int32_t id) {
    if (id == 0) return nullptr;
    const Entity* e = ed.doc.findEntity(id);
    if (!e || (e->type != EntLine && e->type != EntPolyline) || e->vertices.size() < 2) return nullptr;
    return e;
}

std::string cornerPrompt(const C& c) {
    const CornerCommandValues& v = cornerCommandValues();
    std::string settings;
    if (!c.chamfer) settings = "raio=" + formatFixed(v.radius, 3);
    else if (!v.chamferByAngle)
        settings = "dist1=" + formatFixed(v.chamferDist1, 3) + " dist2=" + formatFixed(v.chamferDist2, 3);
    else
        settings =
            "comprimento=" + formatFixed(v.chamferLength, 3) + " angulo=" + formatFixed(v.chamferAngle * 180 / kPi, 2);
    settings += std::string(", aparar=") + (v.trim ? "sim" : "nao");
    return "Selecione o primeiro objeto ou [" +
        std::string(c.chamfer ? "Distancia/Angulo/Polilinha/aParar" : "Raio/Polilinha/Aparar") + "/Multiplo] (" +
        settings + (c.multiple ? ", multiplo" : "") + ")";
}

// A typed value of 0 or more; false when the text is no such number.
bool readLength(const std::string& text, double& out) { return parseNum(text, out) && out >= 0; }

int32_t firstObject(C& c, Editor& ed, const Input& in) {
    CornerCommandValues& v = cornerCommandValues();
    if (in.kind == kInputPicked || in.kind == kInputPoint) {
        if (!validPick(ed, in.objectId)) {
            ed.print("Selecione uma LINHA ou POLILINHA.");
            return kStay;
        }
        c.first = {in.objectId, in.point};
        // The selection marks the first object on screen until secondObject clears it.
        ed.selection.insert(in.objectId);
        return 2;
    }
    // Enter ends the command here, which is also the way out of multiple mode.
    if (in.kind != kInputText || in.text.empty()) return kFinish;
    const std::string t = upper(in.text);
    const char f = t[0];
    // The chamfer uses A for angle, so trimming needs AP there: A goes to step 5 and AP to step 4.
    // The fillet has no angle, and a plain A means trim.
    const bool ap = t.rfind("AP", 0) == 0;
    if (c.chamfer && f == 'D') return 1;
    if (c.chamfer && f == 'A' && !ap) return 5;
    if (!c.chamfer && f == 'R') return 1;
    if (f == 'P') return 3;
    if (ap || f == 'T' || f == 'A') return 4;
    if (f == 'M') {
        c.multiple = !c.multiple;
        ed.print(c.multiple ? "Multiplo: repete ate Enter." : "Multiplo desligado.");
        return kStay;
    }
    double r = 0;
    // For a fillet, a bare number at the first prompt sets the radius directly: 2.5 changes it and
    // the step asks again. Option letters are tested earlier.
    if (!c.chamfer && readLength(in.text, r)) {
        v.radius = r;
        return kStay;
    }
    ed.warn("Opcao invalida.");
    return kStay;
}

int32_t secondObject(C& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPicked && in.kind != kInputPoint) {
        ed.selection.clear();
        return kFinish;
    }
    if (!validPick(ed, in.objectId)) {
        ed.print("Selecione uma LINHA ou POLILINHA.");
        return kStay;
    }
    CornerResult result;
    std::string error;
    // Shift on this click asks for a sharp corner. On failure the first pick is kept, so another
    // second object can be tried at once.
    if (!ed.makeCorner(c.first, {in.objectId, in.point}, optionsFrom(c.chamfer, in.shift), result, error)) {
        ed.warn("Nao foi possivel fazer o " + c.noun + ": " + error + ".");
        return kStay;
    }
    // Taken after the geometry has succeeded and before the first change, so a refused corner
    // leaves no undo step behind.
    ed.pushUndo();
    for (auto& [id, record] : result.changed)
        if (Entity* e = ed.doc.findEntity(id)) {
            // The changed record takes over the id of the entity it replaces, so the object keeps
            // its identity in the document. Added pieces go in with id 0 and carry over no id from
            // the result.
            record.id = id;
            *e = std::move(record);
        }
    for (Entity& e : result.added) {
        e.id = 0;
        ed.doc.addEntity(std::move(e));
    }
    ed.markChanged();
    ed.selection.clear();
    return c.multiple ? 0 : kFinish;
}

int32_t wholePolyline(C& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPicked && in.kind != kInputPoint) return kFinish;
    // This lookup only reads, hence the const view of the document. The writable lookup comes
    // later, after pushUndo.
    const Entity* e = in.objectId ? std::as_const(ed.doc).findEntity(in.objectId) : nullptr;
    // Two vertices make a single segment, which has no corner.
    if (!e || e->type != EntPolyline || e->vertices.size() < 3) {
        ed.print("Selecione uma POLILINHA com 3 vertices ou mais.");
        return kStay;
    }
    if (!c.chamfer && cornerCommandValues().radius <= 1e-12) {
        ed.warn("Defina um raio maior que zero (opcao Raio).");
        return 0;
    }
    // The corners are cut on a copy. If none fits, the document is unchanged and no undo step is
    // taken.
    Entity copy = *e;
    int32_t failed = 0;
    const int32_t n = cornerAllVertices(copy, optionsFrom(c.chamfer, false), failed);
    if (n > 0) {
        ed.pushUndo();
        const int32_t id = e->id;
        copy.id = id;
        *ed.doc.findEntity(id) = std::move(copy);
        ed.markChanged();
        ed.print(std::to_string(n) + " vertice(s) com " + c.noun +
                     (failed ? "; " + std::to_string(failed) + " nao couberam (segmento curto)." : std::string(".")),
                 failed ? LineKind::Warning : LineKind::Plain);
        return c.multiple ? 0 : kFinish;
    }
    ed.warn("Nenhum vertice alterado" +
             (failed ? " (" + std::to_string(failed) + " nao couberam)." : std::string(".")));
    return kFinish;
}

// A typed length; a text that is none is told, and the step asks again.
bool typedLength(Editor& ed, const std::string& text, double& d) {
    if (readLength(text, d)) return true;
    ed.warn("Valor invalido.");
    return false;
}

int32_t firstValue(C& c, Editor& ed, const Input& in) {
    CornerCommandValues& v = cornerCommandValues();
    if (typedText(in)) {
        double d = 0;
        if (!typedLength(ed, in.text, d)) return kStay;
        if (!c.chamfer) {
            v.radius = d;
            return 0;
        }
        // Both distances take the typed value, so the second prompt offers it as its default:
        // typing 5 and then Enter gives a 5 by 5 chamfer.
        v.chamferDist1 = v.chamferDist2 = d;
    }
    if (!c.chamfer) return 0;
    v.chamferByAngle = false;
    return 6;
}

int32_t chamferLength(Editor& ed, const Input& in) {
    CornerCommandValues& v = cornerCommandValues();
    if (typedText(in)) {
        double d = 0;
        if (!typedLength(ed, in.text, d)) return kStay;
        v.chamferLength = d;
    }
    // Angle mode is set even when Enter keeps the old length, because step 6 decides from it
    // whether to ask for an angle or a second distance.
    v.chamferByAngle = true;
    return 6;
}

int32_t secondValue(Editor& ed, const Input& in) {
    CornerCommandValues& v = cornerCommandValues();
    if (in.kind != kInputText || in.text.empty()) return 0;
    double d = 0;
    if (!typedLength(ed, in.text, d)) return kStay;
    if (!v.chamferByAngle) {
        v.chamferDist2 = d;
        return 0;
    }
    // typedLength has already refused negative numbers; this also excludes 0 and everything from
    // 180 up. The angle is typed in degrees and stored in radians, so 45 becomes about 0.785.
    if (!(d > 0 && d < 180)) {
        ed.print("Angulo entre 0 e 180.");
        return kStay;
    }
    v.chamferAngle = d * kPi / 180;
    return 0;
}

// Runs the same computation as the second pick, but on results that are drawn and then dropped.
// Shift is not considered, so the preview shows the current values even when the click will make a
// sharp corner. Failures are silent, as this only follows the cursor.
void preview(C& c, Editor& ed, Painter& painter, Vec2 cursor) {
    if (c.stepIndex != 2) return;
    const std::vector<int32_t> hits = pickNearest(ed, cursor, ed.pickbox2);
    if (hits.empty() || !validPick(ed, hits.front())) return;
    CornerResult result;
    std::string error;
    if (!ed.makeCorner(c.first, {hits.front(), cursor}, optionsFrom(c.chamfer, false), result, error)) return;
    for (const auto& changed : result.changed) drawEntity(ed, painter, changed.second, kPreviewColor, 2);
    for (const Entity& e : result.added) drawEntity(ed, painter, e, kPreviewColor, 2);
}

} // namespace

CornerCommandValues& cornerCommandValues() { return processState().cornerCommand; }

std::unique_ptr<Command> cCorner(bool chamfer) {
    auto c = std::make_unique<C>();
    c->chamfer = chamfer;
    c->noun = chamfer ? "chanfro" : "concordancia";
    C* self = c.get();
    // Prompts read the command they belong to through a pointer fixed at construction: the
    // command is never copied once it runs.
    const auto on = [](int32_t (*fn)(C&, Editor&, const Input&)) {
        // Adapts a plain function on C to the machine's handler type. The cast is valid because
        // these handlers are attached only to the C built here.
        return [fn](W& m, Editor& ed, const Input& in) { return fn(static_cast<C&>(m), ed, in); };
    };
    c->addStep(
         kStepPick, [self] { return cornerPrompt(*self); }, nullptr)
        .machineHandler = on(firstObject);
    c->addStep(
         kStepNumber,
         [self] {
             const CornerCommandValues& v = cornerCommandValues();
             return self->chamfer ? "Primeira distancia do chanfro <" + W::defaultText(v.chamferDist1, false) + ">"
                                  : "Raio da concordancia <" + W::defaultText(v.radius, false) + ">";
         },
         nullptr)
        .machineHandler = on(firstValue);
    c->addStep(
         kStepPick, [] { return std::string("Selecione o segundo objeto (Shift+clique = canto vivo)"); }, nullptr)
        .machineHandler = on(secondObject);
    c->addStep(
         kStepPick, [self] { return "Selecione a polilinha (" + self->noun + " em todos os vertices)"; }, nullptr)
        .machineHandler = on(wholePolyline);
    c->addStep(
        kStepNumber,
        [] { return "Aparar os objetos [Sim/Nao] <" + std::string(cornerCommandValues().trim ? "Sim" : "Nao") + ">"; },
        [](Editor&, const Input& in) -> int32_t {
            // Any typed answer not beginning with N turns trimming on; Enter leaves the setting as
            // it was.
            if (typedText(in)) cornerCommandValues().trim = !(in.text[0] == 'N' || in.text[0] == 'n');
            return 0;
        });
    // addNum supplies the prompt and its default, but its own answer handling is replaced:
    // chamferLength refuses negative values and switches to angle mode.
    W::Step& length = c->addNum("Comprimento do chanfro no primeiro objeto", &cornerCommandValues().chamferLength);
    length.machineHandler = nullptr;
    length.handler = chamferLength;
    c->addStep(
        kStepNumber,
        [] {
            const CornerCommandValues& v = cornerCommandValues();
            return v.chamferByAngle
                ? "Angulo do chanfro com o primeiro objeto (graus) <" + W::defaultText(v.chamferAngle * 180 / kPi, false) + ">"
                : "Segunda distancia do chanfro <" + W::defaultText(v.chamferDist2, false) + ">";
        },
        secondValue);
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) { preview(*self, ed, painter, cursor); };
    return c;
}

namespace {

constexpr CommandRow kCornerCommands[] = {
    {"CONCORDAR", [] { return cCorner(false); }},
    {"CHANFRO", [] { return cCorner(true); }},
};

} // namespace

std::unique_ptr<Command> makeCornerTool(const std::string& name) { return buildFromTable(kCornerCommands, name); }

} // namespace kz
