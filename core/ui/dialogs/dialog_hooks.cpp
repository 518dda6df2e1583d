// Fills the hooks of the dialog stack, its inline edit and its tool windows, which lower layers call
// through core/document/editor/editor_hooks.h.
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

// Connects hooks that lower layers call to the Editor methods of the same names, so those layers
// can open, draw, type into and close dialogs without calling the dialog code directly. The object
// sits at namespace scope, so the hooks are set up during static initialisation. The lambdas
// capture nothing and work on the Editor they are handed.
const HookInstaller installed([](EditorHooks& h) {
    h.commitInlineEdit.install([](Editor& e) { e.commitInlineEdit(); });
    h.closeDialog.install([](Editor& e) { e.closeDialog(); });
    h.dialogInWindow.install([](const Editor& e) { return e.dialogInWindow(); });
    h.popupInWindow.install([](const Editor& e) { return e.popupInWindow(); });
    h.pointInDialog.install([](const Editor& e, Vec2 p) { return e.pointInDialog(p); });
    h.dialogChar.install([](Editor& e, uint32_t c) { return e.dialogChar(c); });
    h.dialogTextNewline.install([](Editor& e) { return e.dialogTextNewline(); });
    h.editKey.install([](Editor& e, Key key) { return e.editKey(key); });
    h.openListPopup.install([](Editor& e, double x, double y, double width, std::vector<std::string> items,
                               std::function<void(Editor&, int32_t)> onPick, int32_t current) {
        // The list and the callback arrive by value and are moved on, so they must not be used
        // after this call.
        e.openListPopup(x, y, width, std::move(items), std::move(onPick), current);
    });
    h.drawDialogFrame.install([](Editor& e, Painter& p, Dialog& d, double height, const std::string& icon) {
        e.drawDialogFrame(p, d, height, icon);
    });
    // The lambda spells out interactive, which direct calls in the renderer often leave out.
    h.dialogButton.install(
        [](Editor& e, Painter& p, double x, double y, double w, double height, const std::string& label,
           const std::string& action, bool isDefault, const std::string& tooltip, bool interactive) {
            e.dialogButton(p, x, y, w, height, label, action, isDefault, tooltip, interactive);
        });
});

} // namespace kz
