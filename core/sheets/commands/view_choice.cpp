/*
 * Answers which view a command acts on by trying the sources in paper space in a fixed order and
 * returning the first that holds one. The functions differ in whether the active or the selected
 * view goes first, and in what lets the main plan through at the end. They only read the editor,
 * so calling one changes nothing.
 */
#include "core/sheets/commands/view_choice.h"

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/sheets/paper/paper_view.h"

namespace kz {

int32_t activeFirstView(const Editor& ed) {
    const PaperSpaceState& ps = ed.paperSpace;
    if (ps.activeView != -2) return ps.activeView;
    if (ps.selectedView >= 0) return ps.selectedView;
    return ps.mainViewSelected ? -1 : -2;
}

int32_t activationView(const Editor& ed) {
    const PaperSpaceState& ps = ed.paperSpace;
    // An active main plan (-1) is returned here too, because only -2 stands for no active view.
    if (ps.activeView != -2) return ps.activeView;
    if (ps.selectedView >= 0) return ps.selectedView;
    const Sheet* s = shownSheet(ed);
    return s && s->mainPlan ? -1 : -2;
}

int32_t selectedViewOnly(const Editor& ed) {
    const PaperSpaceState& ps = ed.paperSpace;
    if (ps.selectedView >= 0) return ps.selectedView;
    // Testing for 0 and above, not for -2, is what keeps an active main plan out: -1 falls through
    // to -2.
    if (ps.activeView >= 0) return ps.activeView;
    return -2;
}

int32_t selectedFirstView(const Editor& ed) {
    const PaperSpaceState& ps = ed.paperSpace;
    if (ps.selectedView >= 0) return ps.selectedView;
    if (ps.activeView != -2) return ps.activeView;
    return ps.mainViewSelected ? -1 : -2;
}

} // namespace kz
