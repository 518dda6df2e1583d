// Commands that do nothing but open one of the style dialogs of this folder.
#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

// TIPOPONTO opens the CAD point dialog; LEGENDA the legend's, or without dialogs switches the
// legend on or off. ESTILOCOTA's dimension-style dialog is not built yet.
std::unique_ptr<Command> makeStyleDialogCommands(const std::string& name) {
    if (name == "TIPOPONTO") return cOneShot([](Editor& e) { e.openPointTypeDialog(); });
    if (name == "LEGENDA")
        return cOneShot([](Editor& e) {
            if (e.dialogsAllowed()) {
                e.openLegendDialog();
                return;
            }
            e.doc.legend.shown = !e.doc.legend.shown;
            e.markChanged(Change::Display);
            e.print(e.doc.legend.shown ? "Legenda ligada." : "Legenda desligada.");
        });
    return nullptr;
}

} // namespace kz
