// The surface properties dialog that PROPSUP and ESTILOSUP open, in its least form until the
// dialog framework brings it: opening it does nothing; the command-line forms ("-PROPSUP",
// "-ESTILOSUP", or any run without dialogs) print and set the same things meanwhile.
#include <cstdint>

#include "core/document/editor/editor.h"

namespace kz {

void Editor::openSurfaceProps(int32_t /*surface*/) {}

} // namespace kz
