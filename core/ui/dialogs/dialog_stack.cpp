// The editor's dialog stack: opening, closing without OK, and the two popups other parts open on
// it (the list popup; the colour picker lives with the layer views).
#include <algorithm>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/hit_region.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/popups/tool_windows_state.h"

namespace kz {

void Editor::closeDialog() {
    if (dialogs.empty()) return;
    std::function<void(Editor&)> after = dialogs.back()->onClose;
    dialogs.pop_back();
    inlineEdit->mode = 0;
    mouseDrag.dialog = false;
    // The dialog lay over the drawing's image or in its own window: the image stays as it is.
    markChanged(Change::Display);
    if (after) after(*this);
}

void Editor::openListPopup(double x, double y, double width, std::vector<std::string> items,
                           std::function<void(Editor&, int32_t)> onPick, int32_t current) {
    auto d = std::make_unique<Dialog>();
    d->kind = 3;
    d->x = x;
    d->y = y;
    d->width = width;
    d->items = std::move(items);
    d->selected = current;
    // Opened from a small widget (a drop-down, a button) the list hangs under it, at least as wide.
    for (size_t i = hitRegions.size(); i-- > 0;) {
        const HitRegion& r = hitRegions[i];
        if (!r.contains(cursorScreen.x, cursorScreen.y)) continue;
        if (r.h <= 44 && r.w >= 24) {
            d->x = r.x;
            d->y = r.y + r.h + 1;
            d->anchorTop = r.y - 1;
            d->width = std::max(r.w, width);
        }
        break;
    }
    if (current > 0) d->scroll = std::max(0, (current - 6) * 26);
    if (onPick) d->onPick = [this, onPick](int i) { onPick(*this, i); };
    pushDialog(std::move(d));
    ++toolWindows->popupSerial;
}

} // namespace kz
