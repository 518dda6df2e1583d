// Services of other parts of the program that the command shell calls, in their least form: the
// dialogs and inline edits, sheets, point tables, and the stability alert.
// Each stand-in goes when its part brings the real one.
#include "core/commands/api/make_command.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

void Editor::openPlotDialog() {}
void Editor::openViewDialog(int32_t /*sheet*/, int32_t /*view*/) {}

void Editor::enterSpace(int32_t sheet) {
    cancelCommand();
    activeView = -2;
    selectedView = -1;
    sheetSelected = false;
    activeSheet = sheet >= 0 && size_t(sheet) < doc.sheets.size() ? sheet : -1;
    if (activeSheet < 0) print("Modelo.");
    markChanged(Change::Shown);
}

// The view's own editing in model space comes with the sheets; until then the command runs in
// model space.
void Editor::vpMax(int32_t /*view*/) { enterSpace(-1); }
void Editor::activeViewCommand(const std::string& /*name*/, const std::string& /*arguments*/) {}

void Editor::openHatchDialog() { print("Hachuras ainda nao disponiveis nesta versao."); }
// Until the profile dialog is built, its command-line steps stand in for it.
void Editor::openProfileDialog() { runCommand("-PERFIL"); }

bool Editor::inBlockEditor() const { return !blockEdit.name.empty(); }
void Editor::stabilityAlert() {}

void refreshPointTables(Editor& /*editor*/) {}


} // namespace kz
