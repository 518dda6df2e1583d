// Stands in for the project verification until it is built: the issue list is kept beside the
// spreadsheet window (empty until a verification fills it).
#include <memory>
#include <vector>

#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/spreadsheet/module_services.h"

namespace kz {

std::vector<CheckIssue>& lastCheckIssues(Editor& editor) {
    std::shared_ptr<void>& slot = editor.tableWindow->checkIssues;
    if (!slot) slot = std::make_shared<std::vector<CheckIssue>>();
    return *static_cast<std::vector<CheckIssue>*>(slot.get());
}

void verifyProject(Editor& editor, bool show) {
    verifyProjectCommand(editor);
    if (show) editor.openTableWindow(9);
}

void openNorms(Editor& editor) { openNormsDialog(editor); }

} // namespace kz
