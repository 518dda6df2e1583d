#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/text/number_text.h"

// Numbers of the native drawing file, written and read with "." as the decimal point whatever
// the locale, through std::to_chars and std::from_chars (no stream, no printf).
namespace kz {

// printf "%d" / "%zu".
void appendInt(std::string& out, int64_t v);
// appendFixed, printf "%.<decimals>f" with 0 for a value that is not finite, is in
// core/document/text/number_text.h.
// printf "%.<digits>g" ("%g" and the stream form are digits 6); not finite is written as 0.
void appendGeneral(std::string& out, double v, int digits);

// The shortest text that reads back as exactly `v` ("0.1", "1e+300"); not finite is written as 0.
void appendShortest(std::string& out, double v);

// atoi: the leading decimal number after blanks, else 0; beyond int32 held at its limit.
int32_t fieldInt(std::string_view s);
// atof: the leading real after blanks, else 0; a value that is not finite reads as 0.
double fieldReal(std::string_view s);
// strtoul: the leading unsigned decimal after blanks, else 0; a minus sign gives 0.
uint64_t fieldCount(std::string_view s);
// The field is exactly "1".
inline bool fieldFlag(std::string_view s) { return s == "1"; }

// Reads up to `n` blank-separated reals from a data line into out[0..n). Returns how many were
// read; `clean` is set false when the line held text that is no number where one was expected.
int scanReals(std::string_view line, double* out, int n, bool& clean);
// The same for integers (triangle indices); false unless exactly n integers and nothing else.
bool scanInts(std::string_view line, int64_t* out, int n);

} // namespace kz
