// The table commands: a new blank table and the editing of a drawn one in the spreadsheet window,
// the profiles tab, and the two interface switches that live with the window.
#include "core/tables/commands/table_commands.h"

#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"
#include "core/tables/window/table_window_state.h"

namespace kz {

namespace {

// Both the new-table and the edit command open the window on this tab, so the two must keep using
// the same number.
constexpr int32_t kTableTab = 10;

// Input other than a point ends the command before the undo step is pushed, so a cancelled
// placement leaves no trace. Both paths return kFinish, which gives one table per run.
int32_t placeBlankTable(Editor& e, const Input& in) {
    if (in.kind != kInputPoint) return kFinish;
    e.pushUndo();
    // A blank table belongs to nobody, whatever a module has set around this command.
    const std::string owner = processState().tableOwnerKey;
    // The key is process-wide, so it is emptied just for the insertTable call and put back right
    // after. An early return added between the two would leave it empty for whatever runs next.
    processState().tableOwnerKey.clear();
    const int32_t id =
        insertTable(e, in.point, "TABELA", {"COLUNA 1", "COLUNA 2", "COLUNA 3"},
                    {{"", "", ""}, {"", "", ""}, {"", "", ""}}, {10, 10, 10}, e.doc.labelTextHeight(), "TABELAS");
    processState().tableOwnerKey = owner;
    e.doc.assignIds();
    // Chosen before the window opens, so that it comes up on the table just placed.
    e.tableWindow->chosenTableId = id;
    e.markChanged();
    e.openTableWindow(kTableTab);
    return kFinish;
}

std::unique_ptr<Command> cNewTable() {
    auto c = std::make_unique<W>();
    c->addP("Canto superior esquerdo da tabela", placeBlankTable);
    return c;
}

// The selected table wins. An id of 0 means none is selected, and the first entry of listTables is
// taken: if the list holds 7 then 12, table 7 opens. With no tables it warns and returns with the
// selection and window untouched.
void editTable(Editor& e) {
    int32_t id = e.selectedTableId();
    if (id == 0) {
        const std::vector<TableEntry> tables = listTables(e);
        if (tables.empty()) {
            e.warn("Nenhuma tabela no desenho. NOVATABELA cria uma.");
            return;
        }
        id = tables.front().id;
    }
    e.tableWindow->chosenTableId = id;
    // Cleared only now, because the id above is read from the selection.
    e.selection.clear();
    e.markChanged(Change::Shown);
    e.enterSpace(-1);
    e.openTableWindow(kTableTab);
    e.print("Edite as celulas: clique, digite, Tab avanca. + Linha, Excluir linha, + Coluna, Subir/Descer, Texto "
            "+/-. A tabela no desenho e refeita na hora.");
}


// A switch of the interface stored at once; the next frame shows it.
void switched(Editor& e, const char* on, const char* off, bool value) {
    e.markChanged(Change::Shown);
    e.saveSettings();
    e.print(value ? on : off);
}

void dialogsOutside(Editor& e) {
    // Flipped before the call, since switched saves the settings and picks the message from the
    // new value.
    e.janelasfora = !e.janelasfora;
    switched(e,
             "Janelas autonomas: os dialogos abrem em janela propria (arraste pela barra de titulo para fora do "
             "programa).",
             "Janelas dentro do programa.", e.janelasfora);
}

void drawings2dIn3d(Editor& e) {
    // A reference, so the flip reaches the process state; a copy would lose it.
    bool& show = processState().show2dIn3d;
    show = !show;
    switched(e, "Vista 3D: desenhos 2D (textos, perfis, secoes, tabelas) aparecem.",
             "Vista 3D: so objetos com cota e superficies (o visualizador 3D da selecao mostra tudo).", show);
}

std::unique_ptr<Command> cEditTable() { return cOneShot(editTable); }
std::unique_ptr<Command> cDialogsOutside() { return cOneShot(dialogsOutside); }
std::unique_ptr<Command> cDrawings2dIn3d() { return cOneShot(drawings2dIn3d); }

constexpr CommandRow kTableCommands[] = {
    {"NOVATABELA", cNewTable},        {"EDITARTABELA", cEditTable},
    {"PERFISSECOES", cDialogOnly},   {"SECAOPLATAFORMA", cPlatformSection},
    {"JANELASFORA", cDialogsOutside}, {"DESENHOS2D3D", cDrawings2dIn3d},
};

} // namespace

std::unique_ptr<Command> makeDrawTableTool(const std::string& name) { return buildFromTable(kTableCommands, name); }

} // namespace kz
