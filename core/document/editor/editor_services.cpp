#include "core/document/editor/editor.h"

#include "core/imagery/base_map_engine.h"

namespace kz {

bool Editor::pollBaseMap() {
    if (!baseMaps.engine) return false;
    uint64_t seen = baseMaps.engine->changeCount();
    if (seen == baseMaps.seenChanges) return false;
    baseMaps.seenChanges = seen;
    return true;
}

} // namespace kz
