// VISUALIZADOR3D's way into the 3D viewer.
#include <set>

#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"

namespace kz {

void openViewer3d(Editor& editor, const std::vector<int32_t>& ids) {
    editor.openViewer3d(std::set<int32_t>(ids.begin(), ids.end()), ids.empty());
}

} // namespace kz
