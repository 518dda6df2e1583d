#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"

namespace kz {

// ESTILOCOTA and TIPOPONTO open their style dialogs, which are not built yet.
std::unique_ptr<Command> makeStyleDialogCommands(const std::string& /*name*/) { return nullptr; }

// NORMAS, VERIFICARPROJETO, IMPORTARNORMA, EXPORTARNORMA, VISUALIZADOR3D, MAPAFUNDO, ORTOFOTO,
// ORTOFOTOS, DISTTOPO, ESCALATL, TIPOLINHA and ESPESSURA come with their modules.
std::unique_ptr<Command> makeSettingFileCommands(const std::string& /*name*/) { return nullptr; }

// The core's main list, in the order it is tested.
std::unique_ptr<Command> makeCoreCommands(const std::string& name) {
    if (name == "U") return cOneShot([](Editor& editor) { editor.undo(); });
    if (name == "REFAZER") return cOneShot([](Editor& editor) { editor.redo(); });
    return nullptr;
}

} // namespace kz
