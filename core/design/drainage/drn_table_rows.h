#pragma once
#include <string>
#include <vector>

namespace kz {

struct DrnNetwork;

using DrnRow = std::vector<std::string>;

// One row of 16 texts per reach (every reach, computed or not) in the column order of
// drnCalcColumns, by reach label in byte order.
std::vector<DrnRow> drnCalcRows(const DrnNetwork& net);
// The headers of the boxes table.
extern const std::vector<std::string> drnBoxColumns;
// One row of 8 texts per box (a node that is no plain junction and has a reach), by label;
// the coordinates keep a decimal point, every other number a decimal comma.
std::vector<DrnRow> drnBoxRows(const DrnNetwork& net);
// Quantity, unit, material: the lengths by material ("m", up to the next whole metre), then the
// boxes counted by kind and size ("un"), each part in byte order of its texts.
std::vector<DrnRow> drnMaterialRows(const DrnNetwork& net);

// The CSV of the calculation sheet: headers and rows joined by ";" and ended by "\n".
std::string drnCalcCsv(const DrnNetwork& net);

} // namespace kz
