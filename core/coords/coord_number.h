#pragma once
#include <string>
#include <string_view>

namespace kz {

// Locale-free number text for the coordinate texts (stored record, .prj). Bounded: no fixed
// buffer, so any double, 1e300 included, prints whole.

// As printf "%.*g": `digits` significant digits, trailing zeros removed, "." as the point.
std::string formatGeneral(double value, int digits);

// As strtod on the start of `text`: blanks skipped, the longest number taken; 0 when there is none.
double leadingDouble(std::string_view text);

// Clamps while still a double, so that a huge or NaN value never reaches an undefined
// float-to-int conversion; NaN gives `lo`.
int clampToInt(double value, int lo, int hi);

} // namespace kz
