// The spreadsheet's verification tab reads the list the project checks keep, and its buttons run
// the checks and open the norm profile.
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/norms/norms_state.h"
#include "core/ui/spreadsheet/module_services.h"

namespace kz {

std::vector<CheckIssue>& lastCheckIssues(Editor& editor) { return editor.norms->verifyIssues; }

void verifyProject(Editor& editor, bool show) {
    editor.verifyProjectCommand();
    if (show) editor.openTableWindow(9);
}

void openNorms(Editor& editor) { openNormsDialog(editor); }

} // namespace kz
