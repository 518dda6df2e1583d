/*
 * Splits a cell's key into row and column.
 */
#include "core/tables/window/cell_key.h"

#include <cstdlib>

namespace kz {

void parseCellKey(const std::string& key, int32_t& row, int32_t& col) {
    row = col = -1;
    const size_t colon = key.find(':');
    if (key.empty()) return;
    // atoi stops at the colon, so the key needs no cutting.
    row = int32_t(std::atoi(key.c_str()));
    if (colon != std::string::npos) col = int32_t(std::atoi(key.c_str() + colon + 1));
}

} // namespace kz
