#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/tables/table_definition.h"

namespace kz {

class Editor;

// What the tabs keep between paints: the costly parts of their rows, found once for a state
// of the document (its stamp and sizes) and read again until it changes. Each part is found
// on first use, so a paint reads only what its visible rows need.
struct GridCache {
    uint64_t stamp = 0;
    std::array<size_t, 5> sizes{}; // points, groups, surfaces, layers, entities
    bool valid = false;

    bool pointRowsKnown = false;
    std::string pointRowsFilter;
    std::shared_ptr<const std::vector<int32_t>> pointRows;
    std::vector<int64_t> groupCounts;                // per point group; -1 not yet counted
    std::vector<std::array<double, 2>> surfaceRange; // per surface: lowest and highest vertex
    std::vector<char> surfaceRangeKnown;
    bool layerCountsKnown = false;
    std::unordered_map<std::string, int64_t> layerCounts;
    // The chosen drawn table, read once: tableRead tells whether its definition read.
    bool tableKnown = false, tableRead = false;
    int32_t tableId = 0;
    TableSpec table;
};

// The cache of the editor's spreadsheet window, emptied when the document changed since it was
// filled.
GridCache& gridCache(Editor& editor);

} // namespace kz
