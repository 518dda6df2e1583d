#pragma once
#include <string>

// The number and angle texts of every memorial output.
namespace kz {

// "," as the decimal mark and "." between groups of three digits; decimals clamped to 0..6;
// the sign from the value before rounding (-0.001 with 2 gives -0,00). 1234567.891 with 2 gives
// 1.234.567,89.
std::string memorialNumberText(double value, int decimals);

// Signed geographic degrees: -48.5 gives -48°30'00,0000" (ten-thousandths of a second, the
// degree sign in UTF-8, a double quote as the seconds sign).
std::string memorialDmsText(double degrees);

// An azimuth in radians reduced to a turn, to whole seconds: 0.5 gives 28°38'52".
std::string memorialAzimuthText(double radians);

} // namespace kz
