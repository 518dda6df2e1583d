// Services of the interface shell and the dialogs the setting commands call: the named views turn
// the main view's camera; the legend dialog is the interface's own, reached through its hook.
#include "core/commands/settings/view_services.h"

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/text/text.h"

namespace kz {

// The 3D view's presets are the view's own; a name it does not know is said there.
void setViewByName(Editor& editor, const std::string& name) { editor.setView(upperAscii(trim(name))); }

void openLegendDialog(Editor& editor) { editorHooks().openLegendDialog(editor); }

} // namespace kz
