/*
 * Runs a command as a list of steps, each with a prompt and a handler. Entering a step copies its
 * kind and prompt into the command, an answer goes to the current step's handler, and the number
 * the handler returns decides whether to stay, go on, jump or end. Going past either end of the
 * list finishes the command, so the last step needs no special mark. The step builders keep
 * pointers to the caller's values, which must stay valid while the command can still show a prompt
 * or take an answer.
 */
#include "core/commands/api/step_machine.h"

#include <cmath>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/text/typed_values.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/coordinate_range.h"

namespace kz {

void W::start(Editor& editor) {
    // An onStart that returns false ends the command before any step is entered.
    if (onStart && !onStart(editor)) {
        done = true;
        return;
    }
    enterStep(editor, firstStep);
}

void W::enterStep(Editor& editor, int32_t n) {
    // Going on from the last step arrives here: with three steps, kNext from index 2 asks for 3
    // and the command is done.
    if (n < 0 || n >= int32_t(steps.size())) {
        done = true;
        return;
    }
    const Step& step = steps[size_t(n)];
    stepIndex = n;
    kind = step.kind;
    acceptsNumber = step.acceptsNumber;
    prompt = step.prompt ? step.prompt() : std::string();
    // Objects selected beforehand answer the step at once. This comes last because input reads
    // stepIndex, and it may already enter the following step before returning here.
    if (step.kind == kStepSelect && step.answerPreselection && !editor.selection.empty())
        input(editor, Input{kInputSelectEnter, {}, {}, 0, false});
}

void W::input(Editor& editor, const Input& answer) {
    // Answers that arrive after the end, or before a step is entered, are dropped.
    if (done || stepIndex < 0 || stepIndex >= int32_t(steps.size())) return;
    // Copied: a handler may add steps, which would move the one running.
    const Step& step = steps[size_t(stepIndex)];
    int32_t result = 0;
    // machineHandler goes first: addNum leaves the plain handler empty and sets this one.
    if (step.machineHandler) {
        MachineHandler handler = step.machineHandler;
        result = handler(*this, editor, answer);
    } else {
        Handler handler = step.handler;
        result = handler(editor, answer);
    }
    // A handler that ended the command from inside (cancelCommand) has the last word.
    if (done) return;
    apply(editor, result);
}

// kStay and kNext are told apart first; any other value is a step index when it is zero or more,
// and ends the command when negative.
void W::apply(Editor& editor, int32_t result) {
    if (result == kStay) {
        // Looked up again because the handler may have added steps and moved the list. The prompt
        // is rebuilt since the values it shows may have changed.
        const Step& step = steps[size_t(stepIndex)];
        prompt = step.prompt ? step.prompt() : std::string();
    } else if (result == kNext) {
        enterStep(editor, stepIndex + 1);
    } else if (result >= 0) {
        enterStep(editor, result);
    } else {
        done = true;
    }
}

void W::preview(Editor& editor, Painter& painter, Vec2 cursor) {
    if (previewFn) previewFn(editor, painter, cursor);
}

// The reference is into the step list, so it is good only until another step is added.
W::Step& W::addStep(StepKind stepKind, PromptFn promptFn, Handler handler, bool answerPreselection) {
    steps.push_back(Step{stepKind, std::move(promptFn), std::move(handler), answerPreselection, false});
    return steps.back();
}

W::Step& W::addP(std::string promptText, Handler handler) {
    return addStep(
        kStepPoint, [text = std::move(promptText)] { return text; }, std::move(handler));
}

std::string W::defaultText(double value, bool whole) {
    // 2.0000000001 is written as a whole number, while 2.5 gets three decimals unless whole is
    // set.
    const bool integral = std::isfinite(value) && std::fabs(value - std::round(value)) < 1e-9;
    return whole || integral ? wholeNumberText(value) : formatFixed(value, 3);
}

W::Step& W::addWholeNum(std::string promptText, double* value, Callback then) {
    // promptText is copied here and moved only on the next line; the new prompt replaces the one
    // addNum set.
    Step& step = addNum(promptText, value, false, std::move(then));
    step.prompt = [text = std::move(promptText), value] { return text + " <" + defaultText(*value, true) + ">"; };
    return step;
}

W::Step& W::addNum(std::string promptText, double* value, bool pickDistance, Callback then) {
    // The value is read each time the prompt is built, so the default shown is the current one.
    auto promptFn = [text = std::move(promptText), value] { return text + " <" + defaultText(*value, false) + ">"; };
    auto handler = [value, cb = std::move(then)](W& machine, Editor& editor, const Input& answer) -> int32_t {
        double v = 0;
        bool read = answer.kind == kInputEnter; // Enter keeps the value
        // A value beyond the program's range, however it came, is no size, distance or value.
        if (answer.kind == kInputText) {
            // The parsed number goes to v, so a refused answer leaves the caller's value as it
            // was.
            read = parseNum(answer.text, v) && inCoordinateRange(v);
        } else if (answer.kind == kInputPoint && machine.hasBase) {
            // A click counts as a distance only from a base point; without one it is refused like
            // a bad number.
            v = distance(machine.base, answer.point);
            read = inCoordinateRange(v); // two points far apart on either side of the range
        }
        if (!read) {
            editor.warn("Valor invalido.");
            return kStay;
        }
        if (answer.kind != kInputEnter) *value = v;
        return cb ? cb(editor) : kNext;
    };
    // The handler is set apart from addStep because it needs the machine itself, for its base
    // point.
    Step& step = addStep(pickDistance ? kStepPoint : kStepNumber, std::move(promptFn), nullptr);
    step.machineHandler = std::move(handler);
    // A step that waits for a number reads a typed "1,5" as 1.5 even where a click also answers.
    step.acceptsNumber = pickDistance;
    return step;
}

W::Step& W::addHV(std::string promptText, double* value) {
    auto promptFn = [text = std::move(promptText), value] { return text + " <" + defaultText(*value, false) + ">"; };
    auto handler = [value](Editor& editor, const Input& answer) -> int32_t {
        double v = 0;
        if (answer.kind == kInputEnter) return kNext;
        // A ratio is read as well as a plain number, and a click is refused. On a bad answer the
        // value is left alone and the step stays.
        if (answer.kind == kInputText && parseScale(answer.text, v)) {
            *value = v;
            return kNext;
        }
        editor.warn("Valor invalido (ex.: 1,5 ou 1:1,5).");
        return kStay;
    };
    return addStep(kStepNumber, std::move(promptFn), std::move(handler));
}

W::Step& W::addSel(Callback then) {
    auto promptFn = [] { return std::string("Selecione objetos (Enter p/ terminar, T = todos)"); };
    auto handler = [cb = std::move(then)](Editor& editor, const Input& answer) -> int32_t {
        // kInputSelectEnter is what enterStep sends for objects selected beforehand; other answers
        // leave the step waiting.
        if (answer.kind != kInputEnter && answer.kind != kInputSelectEnter) return kStay;
        // Ending with nothing selected finishes the command instead of asking again.
        if (editor.selection.empty()) {
            editor.warn("Nada selecionado.");
            return kFinish;
        }
        return cb ? cb(editor) : kNext;
    };
    // The final true lets an earlier selection answer this step.
    return addStep(kStepSelect, std::move(promptFn), std::move(handler), true);
}

W::Step& W::addTextLine(std::string promptText, std::string* value, Callback then) {
    auto promptFn = [text = std::move(promptText), value] {
        return value->empty() ? text : text + " <" + *value + ">";
    };
    auto handler = [value, cb = std::move(then)](Editor& editor, const Input& answer) -> int32_t {
        // Enter keeps the earlier text, and the step moves on either way.
        if (answer.kind == kInputText) *value = answer.text;
        return cb ? cb(editor) : kNext;
    };
    return addStep(kStepText, std::move(promptFn), std::move(handler));
}

std::unique_ptr<Command> cOneShot(std::function<void(Editor&)> action) {
    auto command = std::make_unique<W>();
    // No steps are added: the action runs inside start, and the false that follows ends the
    // command there.
    command->onStart = [action = std::move(action)](Editor& editor) {
        action(editor);
        return false;
    };
    return command;
}

namespace {

// Stands for a command that does nothing but warn: it is done within start, so no answer is
// awaited. The warning uses name, which must be set before start.
class DialogOnly : public Command {
public:
    void start(Editor& editor) override {
        editor.warn("O comando " + name + " precisa da sua janela e nao tem forma na linha de comando; nada foi feito.");
        done = true;
    }
    void input(Editor&, const Input&) override {}
};

} // namespace

std::unique_ptr<Command> cDialogOnly() { return std::make_unique<DialogOnly>(); }

std::unique_ptr<Command> buildFromTable(std::span<const CommandRow> rows, const std::string& name) {
    // The first row with exactly this name wins, so a repeated name further down is not reached.
    for (const CommandRow& row : rows)
        if (row.name == name) return row.build();
    return nullptr;
}

} // namespace kz
