// The 3D viewer's floating tool window, in its least form until the 3D viewer is built.
#include "core/document/editor/editor.h"

namespace kz {

void Editor::paintViewer3dWindow(Painter& /*painter*/, int32_t /*mode*/) {}

void Editor::viewer3dWindowMouse(ViewerMouseEvent /*event*/, MouseButton /*button*/, double /*x*/, double /*y*/,
                                 bool /*shift*/, double /*wheel*/) {}

} // namespace kz
