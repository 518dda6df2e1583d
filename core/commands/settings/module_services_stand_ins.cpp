// The dialogs in their least form: each goes when its part brings the real one, and until then
// says plainly that it is not there yet, so that a command or a button that leads to it never
// seems to do nothing.
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"

namespace kz {

void openNormsDialog(Editor& editor) { editor.print("Perfil de normas ainda nao disponivel nesta versao."); }
void openUtmDialog(Editor& editor) { editor.openUtmDialog(); }
void openPointTypeDialog(Editor& editor) { editor.openPointTypeDialog(); }
void openStyleEditor(Editor& editor, const std::string& style, bool isNew) { editor.openStyleEditor(style, isNew); }

} // namespace kz
