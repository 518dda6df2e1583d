// Commands that do nothing but open one of the style dialogs of this folder.
#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"

namespace kz {

// TIPOPONTO opens the CAD point dialog; ESTILOCOTA's dimension-style dialog is not built yet.
std::unique_ptr<Command> makeStyleDialogCommands(const std::string& name) {
    if (name == "TIPOPONTO") return cOneShot([](Editor& e) { e.openPointTypeDialog(); });
    return nullptr;
}

} // namespace kz
