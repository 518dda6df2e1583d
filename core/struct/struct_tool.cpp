// The structural commands: the design forms, the members' spreadsheet tab, the section drawing
// of the chosen member and the table of all members.
#include "core/struct/struct_tool.h"

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/struct/struct_dialog.h"
#include "core/struct/struct_section.h"
#include "core/struct/struct_table.h"
#include "core/tables/window/table_window_state.h"

namespace kz {

// The index is stored unchecked; its range is tested in chosenStructScenario. The whole list is
// copied, not just the member, so that a later comparison can reveal any change.
void chooseStructScenario(Editor& editor, int32_t index) {
    TableWindowState& state = *editor.tableWindow;
    state.structSectionRequest = index;
    state.structSectionMembers = editor.doc.structMembers;
}

// The lists are compared by content, so editing or removing even another member drops the choice.
// With index 2 of three members, deleting one leaves two, and the answer is -1.
int32_t chosenStructScenario(Editor& editor) {
    TableWindowState& state = *editor.tableWindow;
    const std::vector<StructMember>& members = editor.doc.structMembers;
    const int32_t index = state.structSectionRequest;
    if (index >= 0 && size_t(index) < members.size() && members == state.structSectionMembers) return index;
    // Only a chosen member is forgotten here; a request of -2 also returns -1 but stays in the
    // state.
    if (index >= 0) {
        state.structSectionRequest = -1;
        state.structSectionMembers.clear();
    }
    return -1;
}

namespace {

// The choice is tested at the start and again at the click. It is not cleared after drawing, so
// the command can run again for the same member.
std::unique_ptr<Command> cSection() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& e) {
        if (chosenStructScenario(e) >= 0) return true;
        e.print("Escolha um cenario na planilha Estruturas.");
        return false;
    };
    c->addP("Clique onde desenhar a secao (canto inferior esquerdo; desenho em metros)",
            [](Editor& e, const Input& in) {
                if (in.kind != kInputPoint) return kFinish;
                // Asked again because the list may have changed while the command waited for the
                // point.
                const int32_t index = chosenStructScenario(e);
                if (index < 0) {
                    e.print("Escolha um cenario na planilha Estruturas.");
                    return kFinish;
                }
                // Reached only once the point and the choice are valid, so a refused click adds no
                // undo step.
                e.pushUndo();
                // Held by value, so the drawing does not depend on a reference into a list owned
                // by the document being changed.
                const StructMember member = e.doc.structMembers[size_t(index)];
                drawStructSection(e, member, in.point);
                e.print("Secao desenhada (camadas EST-*).");
                return kFinish;
            });
    return c;
}

// Works on the whole list and ignores the chosen member. No undo is pushed here because
// insertStructTable pushes its own.
std::unique_ptr<Command> cTable() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& e) {
        if (!e.doc.structMembers.empty()) return true;
        e.warn("Nenhum cenario (DIMVIGA / DIMPILAR).");
        return false;
    };
    c->addP("Clique onde inserir o quadro de vigas e pilares", [](Editor& e, const Input& in) {
        // The list is tested again, as it may have been emptied since the start; the command then
        // ends without drawing.
        if (in.kind == kInputPoint && !e.doc.structMembers.empty()) insertStructTable(e, in.point);
        return kFinish;
    });
    return c;
}

constexpr CommandRow kStructCommands[] = {
    // The design forms and the structures tab are windows only (the dialog table opens them).
    {"DIMVIGA", cDialogOnly},     {"DIMPILAR", cDialogOnly},      {"DIMSAPATA", cDialogOnly},
    {"DIMLAJE", cDialogOnly},     {"DIMTUBULAO", cDialogOnly},    {"ESTRUTURAS", cDialogOnly},
    {"SECAOESTRUTURA", cSection}, {"QUADROESTRUTURA", cTable},
};

} // namespace

std::unique_ptr<Command> makeStructTool(const std::string& name) { return buildFromTable(kStructCommands, name); }

} // namespace kz
