/*
 * Turns a typed command name into a command object for the paper-space tools, by looking it up in
 * one constant table that pairs names with builder functions. Plotting to PDF and the two commands
 * that move between a sheet's view and the model are built here; the other builders are declared
 * in the included headers. Plotting goes through the dialog when dialogs are allowed and otherwise
 * asks for the target path in a single text step.
 */
#include "core/sheets/commands/sheet_tool.h"

#include <string>
#include <vector>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/sheets/commands/scale_popups.h"
#include "core/sheets/commands/rotation.h"
#include "core/sheets/commands/sheet_dialog.h"
#include "core/sheets/commands/sheet_navigation.h"
#include "core/sheets/commands/title_block_dialogs.h"
#include "core/sheets/commands/view_choice.h"
#include "core/sheets/commands/view_creation.h"
#include "core/sheets/commands/view_forms.h"
#include "core/sheets/commands/view_properties.h"
#include "core/sheets/commands/view_window.h"
#include "core/sheets/plot/plot_pdf.h"

namespace kz {

std::unique_ptr<Command> cPlot() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& ed) {
        // The path step below is for runs with dialogs off and at least one sheet in the document;
        // the two other cases answer false here.
        if (ed.dialogsAllowed()) {
            ed.openPlotDialog();
            return false;
        }
        if (ed.doc.sheets.empty()) {
            ed.warn("Nenhuma folha (use FOLHA).");
            return false;
        }
        return true;
    };
    c->addStep(
        kStepText, [] { return std::string("Arquivo PDF (todas as folhas, coloridas)"); },
        [](Editor& ed, const Input& in) {
            // A path of blanks counts as no answer: the command finishes without plotting
            // anything.
            if (in.kind != kInputText || trim(in.text).empty()) return kFinish;
            const std::string path = trim(in.text);
            // Indexes of all sheets in document order, so three sheets give 0, 1, 2; the printed
            // count is the size of this list.
            std::vector<int32_t> all;
            for (size_t i = 0; i < ed.doc.sheets.size(); ++i) all.push_back(int32_t(i));
            std::string error;
            if (plotSheetsToPdf(ed, path, all, 1, error))
                ed.print(std::to_string(all.size()) + " folha(s) plotada(s): " + path);
            else ed.warn("Erro: " + error);
            return kFinish;
        });
    return c;
}

namespace {

// The active view, else the selected one, else the main plan when it is selected.
void openViewInModel(Editor& ed) {
    // A negative index means model space, where no view can be opened; the upper bound refuses an
    // index past the list, such as 2 with two sheets.
    if (ed.paperSpace.currentSheet < 0 || size_t(ed.paperSpace.currentSheet) >= ed.doc.sheets.size()) {
        ed.print("Abra uma folha e ative uma vista (duplo clique).");
        return;
    }
    ed.vpMax(activeFirstView(ed));
}

std::unique_ptr<Command> cVpMax() { return cOneShot(openViewInModel); }
std::unique_ptr<Command> cVpMin() {
    return cOneShot([](Editor& ed) { ed.vpMin(false); });
}

// makeSheetTool finds a command only through its row here, so a new builder needs one too.
constexpr CommandRow kSheetCommands[] = {
    {"FOLHA", cDialogOnly},
    {"FOLHAJANELA", cSheetWindow},
    {"FOLHACARIMBO", cTitleBlock},
    {"FOLHATEXTOS", cPaperTexts},
    {"FOLHABLOCO", cFrameBlock},
    {"VPATIVAR", cActivateView},
    {"VPTRAVAR", cViewLock},
    {"VPDESTRAVAR", cViewUnlock},
    {"VPTITULO", cViewTitle},
    {"VPTEXTO", cViewTextSize},
    {"GIRARPLANTA", cPlanRotation},
    {"VPGIRAR", cViewRotation},
    {"VPMOLDURA", cViewFrame},
    {"VPENQUADRAR", cFitView},
    {"VPEXCLUIR", cDeleteView},
    {"VPANOT", cViewAnnotative},
    {"VPNOVA", cNewView},
    {"VPESCALA", cViewScale},
    {"VPMAX", cVpMax},
    {"VPMIN", cVpMin},
    {"FOLHAVISTA", cViewForm},
    {"FOLHALAYOUT", cLayoutForm},
    {"VISTAJANELA", cViewWindow},
    {"PLOTAR", cPlot},
    {"ESCALAANOT", cAnnotationScale},
    {"PLANILHA", cDialogOnly},
};

} // namespace

std::unique_ptr<Command> makeSheetTool(const std::string& name) { return buildFromTable(kSheetCommands, name); }

} // namespace kz
