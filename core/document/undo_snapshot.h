#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/document.h"
#include "core/document/entity.h"
#include "core/geometry/surface.h"

namespace kz {

// One undo or redo step: the document without its entities and without its surfaces' heavy
// data, plus the entities in shared chunks of 256 and one shared heavy block per surface.
// Moved, never copied.
struct UndoSnapshot {
    Document document;
    std::vector<std::shared_ptr<SurfHeavy>> surfaceHeavy;             // one per surface of document
    std::vector<std::shared_ptr<std::vector<Entity>>> entityChunks;   // 256 entities each, the last the rest
    uint64_t estimatedBytes = 0;                                      // memory this snapshot added

    UndoSnapshot() = default;
    UndoSnapshot(UndoSnapshot&&) = default;
    UndoSnapshot& operator=(UndoSnapshot&&) = default;
    UndoSnapshot(const UndoSnapshot&) = delete;
    UndoSnapshot& operator=(const UndoSnapshot&) = delete;
};

} // namespace kz
