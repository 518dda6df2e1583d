#pragma once
#include <string>

namespace kz::pdfw {

// A number for PDF text: rounded to 3 decimals, trailing zeros and a trailing "." removed, "-0"
// written "0" (2 -> "2", 1.5 -> "1.5", 0.12345 -> "0.123", -0.0001 -> "0"). The decimal point is
// always "." and the digits never depend on the C runtime or its locale; values that are not
// finite are written "0" so that the file stays readable.
std::string fmtNum(double v);

// The same text appended to out, without a temporary string.
void appendNum(std::string& out, double v);

} // namespace kz::pdfw
