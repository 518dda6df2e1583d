#include "core/document/editor/editor.h"

#include "core/imagery/base_map_engine.h"

namespace kz {

bool Editor::pollBaseMap() {
    if (!baseMap) return false;
    uint64_t seen = baseMap->changeCount();
    if (seen == baseMapSeenChanges) return false;
    baseMapSeenChanges = seen;
    return true;
}

} // namespace kz
