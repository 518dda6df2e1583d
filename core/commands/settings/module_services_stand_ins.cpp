// The dialogs in their least form: each goes when its part brings the real one, and until then
// says plainly that it is not there yet, so that a command or a button that leads to it never
// seems to do nothing.
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

void openUtmDialog(Editor& editor) { editorHooks().openUtmDialog(editor); }
void openPointTypeDialog(Editor& editor) { editorHooks().openPointTypeDialog(editor); }
void openStyleEditor(Editor& editor, const std::string& style, bool isNew) {
    editorHooks().openStyleEditor(editor, style, isNew);
}

} // namespace kz
