#pragma once
#include <cstdint>

namespace kz {

class Editor;

// Brings the entity and COGO point grids up to date (throttled while nothing reports a change)
// and makes the editor's document current.
void ensureSpatialIndex(Editor& editor);

// The fingerprint the entity grid is built for (dimension styles, entity geometry and the
// block table's deep hash, which ensureSpatialIndex keeps).
uint64_t entityFingerprint(const Editor& editor, uint64_t blockDeepHash);

} // namespace kz
