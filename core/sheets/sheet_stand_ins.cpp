// The orthophoto under a sheet view, in its least form until images are drawn under the
// drawing: it draws nothing.
#include "core/document/editor/editor.h"

namespace kz {

void Editor::plotOrthophoto(Painter& /*painter*/, const Box& /*device*/, const std::string& /*image*/,
                            bool /*output*/) {}

} // namespace kz
