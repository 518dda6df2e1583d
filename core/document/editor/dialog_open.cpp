// Opening a dialog on the stack, which modules of every layer do.
#include <string>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/inline_edit_state.h"

namespace kz {

void Editor::pushDialog(std::unique_ptr<Dialog> dialog) {
    if (!dialog) return;
    // A property value or a layer name being edited is settled before the new dialog takes the keys.
    if (inlineEdit->mode == 2 || inlineEdit->mode == 4) editorHooks().commitInlineEdit(*this);
    inlineEdit->mode = 0;
    inlineEdit->replace = false;
    if (dialog->kind == 0) {
        for (size_t i = 0; i < dialog->fields.size(); ++i) {
            const int32_t k = dialog->fields[i].kind;
            // Typing must never edit a field on a tab that is not shown.
            if (!dialog->tabs.empty() && dialog->fields[i].tab != dialog->currentTab) continue;
            if (k == DialogField::kNumber || k == DialogField::kText || k == DialogField::kFile) {
                inlineEdit->mode = 3;
                inlineEdit->field = std::to_string(i);
                inlineEdit->replace = true;
                break;
            }
        }
    }
    mouseDrag.windowPending = false;
    mouseDrag.windowByDrag = false;
    dialogs.push_back(std::move(dialog));
    markChanged(Change::Display);
}

} // namespace kz
