// CONFIGLOTES: the four subdivision minimums stored in the drawing, behind one undo step. The
// dialog refuses a value below 0; the command line's answer below 0 is stored as 0.
#include <algorithm>
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/lots/lots_tool.h"

namespace kz {

namespace {

// One index means the same minimum here, in kFallbacks, in the dialog's fields and in the four
// number prompts: area, front, depth, public share. Reordering one list alone would store answers
// under the wrong key.
constexpr const char* kKeys[] = {"LOT:AMIN", "LOT:FMIN", "LOT:PMIN", "LOT:PUBMIN"};
constexpr double kFallbacks[] = {125, 5, 0, 35};

// The undo step is taken before the first setting is written, so undoing brings back all four old
// values together.
void storeMinimums(Editor& editor, const double (&values)[4]) {
    editor.pushUndo();
    for (size_t i = 0; i < 4; ++i) editor.setNumSetting(kKeys[i], std::max(values[i], 0.0));
    editor.markChanged();
    editor.print("Minimos do loteamento gravados no desenho.");
}

std::unique_ptr<Dialog> minimumsDialog(const double (&values)[4]) {
    auto d = std::make_unique<Dialog>();
    d->title = "Minimos do loteamento";
    d->command = "LOTEAR";
    d->width = 560;
    d->subtitle = "Lei 6.766/79: lote de 125 m2 e 5 m de frente, salvo lei municipal. Confira o plano diretor do "
                  "municipio.";
    d->fields = {numberField("Area minima do lote (m2)", values[0], 2, "").within(0, HUGE_VAL),
                 numberField("Frente minima (m)", values[1], 2, "").within(0, HUGE_VAL),
                 numberField("Profundidade minima (m; 0 = nao verifica)", values[2], 2, "").within(0, HUGE_VAL),
                 numberField("Areas publicas minimas (% da gleba: viario + verde + institucional)", values[3], 2, "")
                     .within(0, HUGE_VAL)};
    // The handler captures nothing and reads the answers by field position, so it does not depend
    // on the command object that opened the dialog.
    d->onOk = [](Editor& ed, Dialog& dialog) {
        double read[4];
        for (size_t i = 0; i < 4; ++i) read[i] = dialog.numberAt(i, kFallbacks[i]);
        storeMinimums(ed, read);
    };
    return d;
}

} // namespace

std::unique_ptr<Command> cConfigLotes() {
    struct C : W {
        double values[4] = {125, 5, 0, 35};
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    // Returning true leaves the questions to the number prompts below. Once the dialog is pushed
    // the answer is false, and storing is left to its onOk.
    c->onStart = [self](Editor& ed) {
        for (size_t i = 0; i < 4; ++i) self->values[i] = ed.numSetting(kKeys[i], kFallbacks[i]);
        if (!ed.fileDialogsAvailable()) return true;
        ed.pushDialog(minimumsDialog(self->values));
        return false;
    };
    // The prompts write straight into the values that onStart has filled, through pointers into
    // the command object, so that array must live as long as the command.
    c->addNum("Area minima do lote (m2)", &self->values[0]);
    c->addNum("Frente minima (m)", &self->values[1]);
    c->addNum("Profundidade minima (m)", &self->values[2]);
    // Only this last answer stores anything; leaving the command at an earlier prompt changes no
    // setting.
    c->addNum("Areas publicas minimas (%)", &self->values[3], false, [self](Editor& ed) {
        storeMinimums(ed, self->values);
        return kFinish;
    });
    return c;
}

} // namespace kz
