#pragma once

// "%.<decimals>f" of the common numbers of drawings and survey files, written without the general
// conversion: the value's exact binary fraction is scaled by the power of ten in integers and
// rounded once, halfway cases to even, which is what the full conversion does, so the text is
// the same byte for byte.
namespace kz {

// Writes the value at `at` (room for 32 characters) and returns the end of the text, or null
// (nothing meant) when the value is not finite, `decimals` is not 0 to 9, or the value times
// 10^decimals reaches 1e18: the caller then formats it in full. A negative value, a negative zero
// included, keeps its "-" also when it rounds to zero ("-0.000000"), as "%f" does.
char* fixedDecimalChars(char* at, double value, int decimals);

} // namespace kz
