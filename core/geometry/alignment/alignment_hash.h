#pragma once
#include "core/geometry/base/fnv_hash.h"

namespace kz {

struct Alignment;

// Feeds what fixes an alignment's geometry into a stamp: its PVIs (station, elevation, curve
// length), its PIs and radii, and its start station. The caches of the drawn profile and of the
// corridor add what else their results depend on.
void hashAlignmentGeometry(Fnv64& h, const Alignment& a);

} // namespace kz
