// HACHURA on the command line (also -HACHURA): hatches by clicks inside areas or from selected
// closed objects, with the pattern, scale and angle options and DESFAZER for the last one.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/hatch/hatch_builders.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/selection_loops.h"
#include "core/document/model/document.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/document/text/typed_values.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

// Ids of the hatches made in this run, oldest first, so that DESFAZER can take them back one by
// one from the end.
struct HatchCmd : W {
    std::vector<int32_t> created;
};

// Handler of step 0, where the command returns after every option. The plain numbers it returns
// are step indexes in the order of the addStep calls in cHatch. The cast holds because cHatch
// installs this handler on a HatchCmd.
int32_t atPoint(W& m, Editor& ed, const Input& in) {
    HatchCmd& c = static_cast<HatchCmd&>(m);
    if (in.kind == kInputPoint) {
        std::vector<std::vector<Vec2>> loops;
        std::string error;
        if (findHatchBoundary(ed, in.point, loops, error, ed.doc.hatchDefaults.detectIslands))
            c.created.push_back(createHatch(ed, loops, 0));
        else
            ed.warn("; " + error);
        return kStay;
    }
    if (in.kind == kInputEnter || in.kind == kInputSelectEnter) {
        ed.print(std::to_string(c.created.size()) + " hachura(s) criada(s).");
        return kFinish;
    }
    if (in.kind != kInputText) return kStay;
    const std::string word = upperAscii(trim(in.text));
    if (word == "S" || word == "SELECIONAR") {
        // Emptied first, so that objects selected earlier do not slip into the new hatch.
        ed.selection.clear();
        return 1;
    }
    if (word == "P" || word == "PADRAO") return 2;
    if (word == "E" || word == "ESCALA") return 3;
    if (word == "A" || word == "ANGULO") return 4;
    if (word == "D" || word == "DESFAZER") {
        if (!c.created.empty()) {
            // The removal is an undo step of its own, taken before the erase. With nothing created
            // in this run the option does nothing.
            ed.pushUndo();
            ed.doc.eraseObject(c.created.back());
            c.created.pop_back();
            ed.markChanged();
            ed.print("Ultima hachura removida.");
        }
        return kStay;
    }
    // Reached only after the option words, so a pattern named like one of them can be chosen only
    // at the pattern step. The choice goes into the drawing's defaults, which createHatch reads
    // for the hatches that follow.
    if (const HatchPattern* p = findPattern(word)) {
        ed.doc.hatchDefaults.pattern = p->name;
        ed.print("Padrao " + p->name + ".");
        return kStay;
    }
    ed.warn("Opcao invalida.");
    return kStay;
}

// All selected loops become one hatch, not one each. They are collected before the selection is
// cleared, and the command returns to the point step even when nothing closed was found.
int32_t fromSelection(W& m, Editor& ed, const Input& in) {
    if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
    int count = 0;
    const std::vector<std::vector<Vec2>> loops = selectionLoops(ed, count);
    ed.selection.clear();
    if (loops.empty()) ed.warn("Nenhum objeto fechado selecionado.");
    else static_cast<HatchCmd&>(m).created.push_back(createHatch(ed, loops, 0));
    return 0;
}

std::string patternPrompt() {
    std::string s = "Padrao (";
    bool first = true;
    for (const HatchPattern& p : patternLibrary()) {
        if (!first) s += ' ';
        s += p.name;
        first = false;
    }
    return s + ")";
}

} // namespace

// The order of the steps is fixed by the numbers the handlers return: 0 point, 1 selection, 2
// pattern, 3 scale, 4 angle. Moving or inserting a step means changing those too.
std::unique_ptr<Command> cHatch() {
    auto c = std::make_unique<HatchCmd>();
    // The inner lambda keeps only the pointer, so the text passed must outlive the command, as
    // string literals do.
    const auto text = [](const char* t) { return [t] { return std::string(t); }; };
    c->addStep(kStepPoint, text("Clique dentro da area [Selecionar objetos/Padrao/Escala/Angulo/Desfazer] <Enter = fim>"),
               nullptr)
        .machineHandler = atPoint;
    c->addStep(kStepSelect, text("Selecione polilinhas fechadas / circulos (Enter = criar)"), nullptr).machineHandler =
        fromSelection;
    c->addStep(kStepText, patternPrompt, [](Editor& ed, const Input& in) {
        if (in.kind == kInputText) {
            const std::string name = upperAscii(trim(in.text));
            if (findPattern(name)) ed.doc.hatchDefaults.pattern = name;
            else ed.warn("Padrao desconhecido: " + name);
        }
        return 0;
    });
    c->addStep(kStepText, text("Escala do padrao (0 = automatica)"), [](Editor& ed, const Input& in) {
        double v = 0;
        // Anything unreadable, negative or above 1e9 leaves the scale as it was, and the command
        // goes back to the point step.
        if (in.kind == kInputText && parseNum(in.text, v) && v >= 0 && v <= 1e9) ed.doc.hatchDefaults.scale = v;
        return 0;
    });
    c->addStep(kStepText, text("Angulo (graus)"), [](Editor& ed, const Input& in) -> int32_t {
        double v = 0;
        if (in.kind != kInputText) return 0;
        // Read whole as every typed angle, or refused at the prompt: never left as it was unsaid.
        if (!parseTypedDegrees(in.text, v)) {
            ed.warn("Angulo invalido.");
            return kStay;
        }
        // Kept in degrees; createHatch converts to radians.
        ed.doc.hatchDefaults.angle = v;
        return 0;
    });
    return c;
}

} // namespace kz
