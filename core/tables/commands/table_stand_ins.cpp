// Stands in for the sheet command set's row of PLANILHA (a one-shot that opens the spreadsheet
// window on its first tab) until that set is built; its factory then answers the name first.
#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/tables/commands/table_commands.h"

namespace kz {

std::unique_ptr<Command> makeSpreadsheetStandIn(const std::string& name) {
    if (name != "PLANILHA") return nullptr;
    return cDialogOnly();
}

} // namespace kz
