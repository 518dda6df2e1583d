// The dialogs the setting commands open, reached through the hooks their interface parts fill.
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
