#pragma once
#include <cstdint>
#include <string>

namespace kz {

// A spreadsheet cell is named "row:col" while it is edited; each part is read as C's atoi reads
// it, -1 for a part that is missing.
void parseCellKey(const std::string& key, int32_t& row, int32_t& col);

} // namespace kz
