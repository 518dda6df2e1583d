#pragma once
#include <string>

namespace kz {

// The value with at most `decimals` decimals, "." as the point, trailing zeros after the point
// removed and a bare point dropped ("12.5", "100", "-0"). Used for the numbers the
// coordinate-system dialog shows.
std::string fmtNumTrim(double value, int decimals);

} // namespace kz
