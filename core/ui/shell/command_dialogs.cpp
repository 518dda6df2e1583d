// The dialogs commands open instead of their command-line steps when dialogs are allowed: one row
// per command with the kHasDialog trait; the quick forms are core/ui/forms/quick_forms.cpp's.
#include <string_view>

#include "core/commands/api/command_catalog.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/ui/shell/command_dialogs.h"

namespace kz {

namespace {

const CommandDialogRow kDialogs[] = {
    {"CAMADA",
     [](Editor& e) {
         e.openLayerManager();
         return true;
     }},
    {"HACHURA",
     [](Editor& e) {
         openHatchDialogFor(e, 0);
         return true;
     }},
    {"INSERIR",
     [](Editor& e) {
         e.openInsertDialog();
         return true;
     }},
    // The profile dialog chooses an alignment and a surface; without both the command explains.
    {"PERFIL",
     [](Editor& e) {
         if (e.doc.alignments.empty() || e.doc.surfaces.empty()) return false;
         e.openProfileDialog();
         return true;
     }},
    {"TIPOLINHA",
     [](Editor& e) {
         e.openLinetypeDialog();
         return true;
     }},
    {"OSNAP",
     [](Editor& e) {
         e.openSettings(2);
         return true;
     }},
    {"ASSISTENTE",
     [](Editor& e) {
         e.openAssistant();
         return true;
     }},
    {"CONFIGURAR",
     [](Editor& e) {
         e.openSettings(0);
         return true;
     }},
};

} // namespace

std::span<const CommandDialogRow> commandDialogRows() { return kDialogs; }

bool Editor::openCommandDialog(const std::string& name) {
    if (commandHasTrait(name, kHasQuickForm)) {
        openFormDialog(name);
        return true;
    }
    for (const CommandDialogRow& row : kDialogs)
        if (row.name == name) return row.open(*this);
    return false;
}

} // namespace kz
