/*
 * Builds the question steps of the survey commands: options, free or checked texts, checked
 * numbers, a confirmation, a save path and an opening file path. Each builder appends one step
 * made of a prompt function, run when the question is shown, and a handler that stores the answer
 * through a pointer into the command. The handler's result drives the command: kStay asks again,
 * kNext goes on, kFinish ends it, and a follow-up may give its own. fileFirst also sets onStart,
 * and must be called before the other builders because it counts on its step being number 0.
 */
#include "core/survey/commands/survey_steps.h"

#include "core/commands/api/typed_answer.h"
#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/io/files/file_name.h"
#include "core/io/files/same_path.h"

namespace kz::survey {

std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

void addOpt(W* command, const std::string& prompt, const std::vector<std::string>& options, int* index,
            std::function<int(Editor&)> then) {
    auto promptFn = [prompt, options, index] {
        // An index outside the list shows the first option but is not corrected: with three
        // options and *index 5, the prompt shows option 0, and Enter leaves 5 in place for the
        // follow-up to read.
        const size_t at = *index >= 0 && size_t(*index) < options.size() ? size_t(*index) : 0;
        return prompt + " [" + optionList(options) + "] <" + (options.empty() ? std::string() : options[at]) + ">";
    };
    auto handler = [options, index, then = std::move(then)](Editor& editor, const Input& answer) -> int32_t {
        // The follow-up runs after *index is stored, so it sees the new choice; a refused text
        // returns before reaching it.
        if (typedText(answer)) {
            const int chosen = matchOption(options, answer.text);
            if (chosen < 0) {
                editor.warn("Opcao invalida.");
                return kStay;
            }
            *index = chosen;
        }
        return then ? then(editor) : kNext;
    };
    command->addStep(kStepNumber, std::move(promptFn), std::move(handler));
}

int32_t addOutOfToleranceStep(W* command, const std::string& question, std::function<int(Editor&)> apply) {
    // The count before appending is the new step's index: with four steps, 0 to 3, this one
    // becomes 4.
    const int32_t index = int32_t(command->steps.size());
    auto handler = [apply = std::move(apply)](Editor& editor, const Input& answer) -> int32_t {
        static const std::vector<std::string> options = {"Nao", "Sim"};
        // Enter, or any input that is not typed text, counts as option 0, "Nao", so only an
        // explicit "Sim" applies the result.
        const int chosen = typedText(answer) ? matchOption(options, answer.text) : 0;
        if (chosen < 0) {
            editor.warn("Opcao invalida.");
            return kStay;
        }
        if (chosen == 1) return apply(editor);
        editor.print("Nada foi alterado no desenho.");
        return kFinish;
    };
    command->addStep(kStepNumber, [question] { return question + " [Nao/Sim] <Nao>"; }, std::move(handler));
    return index;
}

void addTxt(W* command, const std::string& prompt, std::string* value, std::function<int(Editor&)> then) {
    auto promptFn = [prompt, value] { return value->empty() ? prompt : prompt + " <" + *value + ">"; };
    auto handler = [value, then = std::move(then)](Editor& editor, const Input& answer) -> int32_t {
        // An empty answer cannot clear a value that is already set, since Enter keeps it.
        if (typedText(answer)) *value = answer.text;
        return then ? then(editor) : kNext;
    };
    command->addStep(kStepText, std::move(promptFn), std::move(handler));
}

void addCheckedTxt(W* command, const std::string& prompt, std::string* value,
                   std::function<std::string(const std::string&)> check) {
    auto promptFn = [prompt, value] { return value->empty() ? prompt : prompt + " <" + *value + ">"; };
    auto handler = [value, check = std::move(check)](Editor& editor, const Input& answer) -> int32_t {
        // The check sees typed text only; a starting value kept with Enter goes through unchecked,
        // so it has to be valid from the start.
        if (!typedText(answer)) return kNext;
        // An empty string from the check means the text is accepted.
        if (const std::string refused = check(answer.text); !refused.empty()) {
            editor.warn(refused);
            return kStay;
        }
        *value = answer.text;
        return kNext;
    };
    command->addStep(kStepText, std::move(promptFn), std::move(handler));
}

void addSaveStep(W* command, const std::string& prompt, std::string* path, const std::function<void(Editor&)>& action,
                 const std::string* readPath) {
    auto handler = [path, action, readPath](Editor& editor, const Input& answer) -> int32_t {
        if (!typedText(answer)) return kFinish;
        *path = answer.text;
        // Both comparisons are made when the answer arrives, so they see the drawing's current
        // path and whatever an earlier step put in *readPath. A refused path still stays in *path.
        if (samePath(*path, editor.doc.filePath) || (readPath && samePath(*path, *readPath))) {
            editor.warn("Erro ao gravar " + *path + " (e o desenho aberto ou o arquivo lido)");
            return kFinish;
        }
        action(editor);
        return kFinish;
    };
    command->addStep(
        kStepText, [prompt] { return prompt; }, std::move(handler));
}

void addCheckedNum(W* command, const std::string& prompt, double* value, std::function<const char*(double)> check,
                   bool whole, std::function<int(Editor&)> then) {
    command->addStep(
        kStepNumber, [prompt, value, whole] { return prompt + " <" + W::defaultText(*value, whole) + ">"; },
        [value, check = std::move(check), then = std::move(then)](Editor& editor, const Input& answer) -> int32_t {
            // Enter skips the check but still runs the follow-up, with the value as it stands.
            if (answer.kind == kInputEnter) return then ? then(editor) : kNext;
            double v = 0;
            // The order matters: parseNum fills `v` before the range test reads it. An input that
            // is neither Enter nor text, such as a picked object, is refused here too.
            if (answer.kind != kInputText || !parseNum(answer.text, v) || !inCoordinateRange(v)) {
                editor.warn("Valor invalido.");
                return kStay;
            }
            // `check` is called without a test for empty, so callers must supply one; a null
            // result accepts the number.
            if (const char* refused = check(v)) {
                editor.warn(refused);
                return kStay;
            }
            *value = v;
            return then ? then(editor) : kNext;
        });
}

void fileFirst(W* command, const std::string& title, const std::string& filter, std::string* path,
               std::function<int(Editor&)> then, bool save, const std::string& defaultExt) {
    // Assigns the command's single onStart, so a command that sets its own afterwards loses the
    // dialog.
    command->onStart = [command, title, filter, path, then, save, defaultExt](Editor& editor) {
        // Reset at each start, since an earlier start through the dialog may have left a later
        // step here.
        command->firstStep = 0;
        if (!editor.dialogsAllowed() || !editor.host->hasFileDialogs()) return true;
        *path = save ? editor.host->saveFileDialog(title, filter, defaultExt) : editor.host->openFileDialog(title, filter);
        // A cancelled dialog has already overwritten *path with the empty string.
        if (path->empty()) return false;
        const int next = then(editor);
        if (next == kFinish) return false;
        // A follow-up that returns 3 starts the command at step 3; kNext is negative and becomes
        // 1, the step after the path question. kFinish was handled above.
        command->firstStep = next >= 0 ? next : 1;
        return true;
    };
    auto handler = [path, then](Editor& editor, const Input& answer) -> int32_t {
        if (!typedText(answer)) return kFinish;
        *path = answer.text;
        return then(editor);
    };
    command->addStep(
        kStepText, [title] { return title + " - caminho do arquivo"; }, std::move(handler));
}

} // namespace kz::survey

namespace kz {

std::string fileStem(const std::string& path) {
    const std::string name = fileNameOf(path);
    // The dot is looked for in the file name alone, so one in a folder name cannot cut the path.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace kz
