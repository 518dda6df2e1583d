// The editor's dialog stack: opening, closing without OK, and the two popups other parts open on
// it (the list popup and the colour picker).
#include <algorithm>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"

namespace kz {

void Editor::pushDialog(std::unique_ptr<Dialog> dialog) {
    if (!dialog) return;
    // A property value or a layer name being edited is settled by the commit of its own part;
    // until that part exists an edit simply ends.
    editMode = 0;
    editReplace = false;
    if (dialog->kind == 0) {
        for (size_t i = 0; i < dialog->fields.size(); ++i) {
            const int32_t k = dialog->fields[i].kind;
            // Typing must never edit a field on a tab that is not shown.
            if (!dialog->tabs.empty() && dialog->fields[i].tab != dialog->currentTab) continue;
            if (k == DialogField::kNumber || k == DialogField::kText || k == DialogField::kFile) {
                editMode = 3;
                editField = std::to_string(i);
                editReplace = true;
                break;
            }
        }
    }
    windowPending = false;
    windowByDrag = false;
    dialogs.push_back(std::move(dialog));
    ++displayStamp;
}

void Editor::closeDialog() {
    if (dialogs.empty()) return;
    std::function<void(Editor&)> after = dialogs.back()->onClose;
    dialogs.pop_back();
    editMode = 0;
    dialogDrag = false;
    ++displayStamp;
    ++documentStamp;
    if (after) after(*this);
}

void Editor::openListPopup(double x, double y, double width, std::vector<std::string> items,
                           std::function<void(Editor&, int32_t)> onPick, int32_t current) {
    auto d = std::make_unique<Dialog>();
    d->kind = 3;
    d->x = std::max(0.0, x);
    d->y = std::max(0.0, y);
    d->width = width;
    d->items = std::move(items);
    d->selected = current;
    if (onPick) d->onPick = [this, onPick](int i) { onPick(*this, i); };
    ++popupSerial;
    pushDialog(std::move(d));
}

void Editor::openColorPicker(int32_t current, bool allowByLayer, std::function<void(int)> onPick) {
    auto d = std::make_unique<Dialog>();
    d->kind = 2;
    d->title = "Cor";
    d->command = "COR";
    d->width = 430;
    d->number = current;
    d->allowByLayer = allowByLayer;
    d->onPick = std::move(onPick);
    pushDialog(std::move(d));
}

} // namespace kz
