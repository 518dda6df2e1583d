#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The little JSON the assistant and the Python bridge need, as text: no parser, no tree.
namespace kz {

// The JSON string form of a text, without the surrounding quotes: tab, line feed, carriage
// return, the quote and the backslash escaped, other bytes below 32 as \u00XX; valid UTF-8 goes
// out raw, and each byte of an invalid sequence becomes U+FFFD, so the result is always valid JSON.
std::string jsonEscape(std::string_view text);

// A number for JSON: "%.12g", and null for NaN and the infinities, which JSON cannot hold.
std::string jsonNumber(double value);

// The first string value of "key" at or after `from`: the quoted key, blanks, a colon, blanks and
// a quote; occurrences whose value is no string are passed over. The value is decoded into out
// (\n \t \b \f \" \\ \/, \r dropped, \uXXXX as UTF-8; a high surrogate joins only a following low
// one, and a lone half becomes U+FFFD). True when a value was read, closed or not.
bool jsonStringAfter(std::string_view text, std::string_view key, std::string& out, size_t from = 0);

} // namespace kz
