#pragma once
#include <cstddef>
#include <string_view>

// Reading decimal numbers the way C's strtod/atof read them in the "C" locale, but never their
// "nan", "inf" or hexadecimal forms, and never dependent on the locale or the C runtime.
namespace kz {

// Length of the longest prefix of s that reads as a decimal number (sign, digits, one point,
// an exponent with digits); 0 when there is none.
size_t decimalPrefix(std::string_view s);

// The decimal number that is the whole of s (as found by decimalPrefix); overflow gives an
// infinity and underflow zero, as the C conversion does.
double decimalValue(std::string_view s);

// The leading number of a text as atof reads it: blanks skipped, 0 when there is none.
double leadingNumber(std::string_view s);

} // namespace kz
