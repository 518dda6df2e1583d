// The live point tables belong to the survey commands, above the shell: the shell reaches them
// through the hook they install.
#include "core/commands/shell/command_shell.h"
#include "core/host/process_state.h"

namespace kz {

void refreshPointTables(Editor& editor) {
    if (auto refresh = processState().pointTablesRefresh) refresh(editor);
}

} // namespace kz
