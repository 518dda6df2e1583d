/*
 * Cuts an action text at its first colon and tests the remainder against three fixed words before
 * reading it as a sheet number. Deleting the shown sheet takes the undo step, leaves the sheet and
 * only then erases it, so the editor is not on the sheet when it goes.
 */
#include "core/sheets/commands/space_actions.h"

#include <charconv>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/sheets/commands/view_creation.h"
#include "core/sheets/paper/paper_view.h"

namespace kz {

namespace {

void deleteShownSheet(Editor& ed) {
    const Sheet* shown = shownSheet(ed);
    if (!shown) return;
    ed.pushUndo();
    // Name and index are copied out first: leaving the sheet changes the current index, and the
    // name is still printed after the erase.
    const std::string name = shown->name;
    const int32_t index = ed.paperSpace.currentSheet;
    // Leave first, as enterSpace(-1) does (the plan rotation held aside comes back), then erase.
    ed.enterSpace(-1);
    ed.doc.sheets.erase(ed.doc.sheets.begin() + index);
    ed.markChanged(Change::Drawing);
    ed.print("Folha " + name + " excluida.");
}

} // namespace

bool spaceAction(Editor& ed, std::string_view a) {
    // Without a colon find gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    const std::string_view rest = a.substr(a.find(':') + 1);
    if (rest == "del") {
        deleteShownSheet(ed);
        return true;
    }
    if (rest == "newview") {
        newViewInTheMiddle(ed, " criada no meio da folha: arraste para posicionar, cantos redimensionam, Enter edita "
                               "(escala, centro, tipo), VISTAJANELA escolhe a area.");
        return true;
    }
    if (rest == "new") {
        ed.openSheetDialog(-1, true);
        return true;
    }
    // from_chars leaves n alone when it can read no number, so such a text leads to -1, model
    // space.
    int32_t n = -1;
    std::from_chars(rest.data(), rest.data() + rest.size(), n);
    ed.enterSpace(n);
    return true;
}

} // namespace kz
