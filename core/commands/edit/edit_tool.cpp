/*
 * Maps the canonical names of the edit family to the functions that build their commands, and
 * gives access to two things those commands share: the remembered values and the selection as a
 * list. Paired commands use one factory with a flag, so DIVIDIR and MEDIR differ only in the bool
 * their lambdas pass.
 */
#include <string_view>

#include "core/commands/edit/edit_commands.h"
#include "core/commands/api/make_command.h"
#include "core/commands/checkends/loose_ends.h"
#include "core/commands/grips/grip_commands.h"
#include "core/commands/match/match_commands.h"
#include "core/commands/select/select_commands.h"
#include "core/document/editor/editor.h"

namespace kz {

namespace {

// Declared ahead because the table below takes its address before the body appears.
std::unique_ptr<Command> cPan();

// One row per command of the family.
constexpr CommandRow kEditCommands[] = {
    {"MOVER", [] { return cMoveCopy(false); }},
    {"COPIAR", [] { return cMoveCopy(true); }},
    {"ROTACIONAR", cRotate},
    {"ESCALA", cScale},
    {"ESPELHAR", cMirror},
    {"APAGAR", cErase},
    {"ALINHAR", cAlign},
    {"APARAR", [] { return cTrimExtend(false); }},
    {"ESTENDER", [] { return cTrimExtend(true); }},
    {"OFFSET", cOffset},
    {"EXPLODIR", cExplode},
    {"JUNTAR", cJoin},
    {"DIVIDIR", [] { return cDivMeasure(true); }},
    {"MEDIR", [] { return cDivMeasure(false); }},
    // The vertex, selection, matching and checking tools, and the view pan.
    {"VERTICE", [] { return vertexCommand(0); }},
    {"VERTADD", [] { return vertexCommand(1); }},
    {"VERTDEL", [] { return vertexCommand(2); }},
    {"SELSEMELHANTE", cSelectSimilar},
    {"CORRESPONDER", cMatchProperties},
    {"PONTASSOLTAS", cCheckEnds},
    {"SELRAPIDA", cQuickSelect},
    {"PAN", cPan},
};

// Only switches the editor into pan mode and prints the hint; no step follows and the document is
// not touched.
std::unique_ptr<Command> cPan() {
    return cOneShot([](Editor& ed) {
        ed.mouseDrag.panMode = true;
        ed.print("PAN: arraste com o botao esquerdo. Esc, Enter ou botao direito para sair.");
    });
}

} // namespace

// The family's commands by canonical name; nothing for any other name.
std::unique_ptr<Command> makeEditTool(const std::string& name) { return buildFromTable(kEditCommands, name); }

// The values live in the process state, not in a command, so the offset distance survives from one
// OFFSET to the next.
EditCommandValues& editCommandValues() { return processState().editCommand; }

// A copy, so callers can clear the selection and still use the ids afterwards.
std::vector<int32_t> selectionIds(const Editor& editor) {
    return std::vector<int32_t>(editor.selection.begin(), editor.selection.end());
}

} // namespace kz
