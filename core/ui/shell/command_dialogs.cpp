// The dialogs commands open instead of their command-line steps when dialogs are allowed: one row
// per command with the kHasDialog trait; the quick forms are core/ui/forms/quick_forms.cpp's.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/commands/api/command_catalog.h"
#include "core/commands/settings/module_services.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/sheets/commands/sheet_dialog.h"
#include "core/struct/struct_dialog.h"
#include "core/ui/shell/command_dialogs.h"

namespace kz {

namespace {

// The design form of a new member of that kind.
template <int32_t Kind> bool designForm(Editor& e) {
    openStructDialog(e, Kind, -1);
    return true;
}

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
    {"FOLHA",
     [](Editor& e) {
         openSheetsDialog(e);
         return true;
     }},
    {"EDITESTILO",
     [](Editor& e) {
         e.openStyleEditor(e.doc.surfaces.empty() ? std::string("Padrao") : e.doc.surfaces.front().styleName, false);
         return true;
     }},
    {"ESTILOCOTA",
     [](Editor& e) {
         openDimStyleDialog(e, "");
         return true;
     }},
    {"PLANILHA",
     [](Editor& e) {
         e.openTableWindow(0);
         return true;
     }},
    {"VOLUMES", // the spreadsheet's volumes tab
     [](Editor& e) {
         e.openTableWindow(6);
         return true;
     }},
    {"ESTILOSECAO",
     [](Editor& e) {
         e.openSectionStyleDialog();
         return true;
     }},
    {"DIMVIGA", designForm<0>},
    {"DIMPILAR", designForm<1>},
    {"DIMSAPATA", designForm<2>},
    {"DIMLAJE", designForm<3>},
    {"DIMTUBULAO", designForm<4>},
    {"ESTRUTURAS", // the spreadsheet's structures tab
     [](Editor& e) {
         e.openTableWindow(8);
         return true;
     }},
    {"PERFISSECOES", // the spreadsheet's profiles and sections tab, over the model
     [](Editor& e) {
         e.enterSpace(-1);
         e.openTableWindow(11);
         return true;
     }},
    {"NORMAS",
     [](Editor& e) {
         openNormsDialog(e);
         return true;
     }},
    {"TIPOPONTO",
     [](Editor& e) {
         e.openPointTypeDialog();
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
