#pragma once
#include <cstdint>
#include <vector>

namespace kz {

class Editor;
struct DrnReach;

// Hands DRENTRECHO's selection and record to the reach dialog, posted to run once the command
// step is over; false when there is no dialog to take them, and the command asks on the command
// line instead.
bool offerReachDialog(Editor& editor, const std::vector<int32_t>& ids, const DrnReach& reach);

} // namespace kz
