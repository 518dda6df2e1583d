#pragma once
#include <cstdint>
#include <vector>

namespace kz {

struct Document;

// The place in doc.entities of the first entity with each of the ids (what findEntity finds),
// -1 for an id no entity has; answers in the order of ids, which may repeat and need no order.
// One pass over the entities instead of a scan per id, stopping once every id is found.
std::vector<int32_t> entityPositions(const Document& doc, const std::vector<int32_t>& ids);

} // namespace kz
