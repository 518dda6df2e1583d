/*
 * Lets lower modules open forms and list popups: forms go straight onto the editor's dialog stack,
 * popups through a hook held in the process state.
 */
#include "core/document/editor/dialog_push.h"

#include <string>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/host/process_state.h"

namespace kz {

void pushModuleDialog(Editor& editor, std::unique_ptr<Dialog> dialog) {
    if (!dialog) return;
    InlineEditState& edit = *editor.inlineEdit;
    // In modes 2 and 4 typing is still in progress, so the keyboard stays there and the new form
    // gets no active field.
    if (edit.mode != 2 && edit.mode != 4) {
        edit.mode = 0;
        edit.replace = false;
        for (size_t i = 0; i < dialog->fields.size(); ++i) {
            const DialogField& f = dialog->fields[i];
            // Fields on hidden tabs are skipped, so typing cannot change a value out of sight.
            if (f.tab != dialog->currentTab) continue;
            if (f.kind == DialogField::kNumber || f.kind == DialogField::kText || f.kind == DialogField::kFile) {
                edit.mode = 3;
                // The field is kept as its index in text: the third one is "2".
                edit.field = std::to_string(i);
                edit.replace = true;
                break;
            }
        }
    }
    editor.dialogs.push_back(std::move(dialog));
    editor.markChanged(Change::Display);
}

bool openModuleListPopup(Editor& editor, double x, double y, double width, std::vector<std::string> items,
                         std::function<void(Editor&, int32_t)> onPick) {
    auto open = processState().interfaceHooks.listPopup;
    if (!open) return false;
    open(editor, x, y, width, std::move(items), std::move(onPick));
    return true;
}

} // namespace kz
