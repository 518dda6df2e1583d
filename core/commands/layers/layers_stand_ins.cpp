// The property dialogs these commands open, in their least form until the dialog framework
// brings them: opening one does nothing, and the command-line forms ("-TIPOLINHA" and the
// others, or any run without dialogs) do the work meanwhile.
#include <string>

#include "core/document/editor/editor.h"

namespace kz {

void Editor::openLinetypeDialog() {}                               // the linetype dialog of TIPOLINHA

} // namespace kz
