#pragma once
#include <string>

namespace kz {

// The string value of the first "key" in a JSON text, read loosely: from the first double quote
// after the first ":" behind the key to the next unescaped quote. "\uXXXX" gives its character
// below 128 and nothing otherwise; any other escaped character stands for itself. Empty when the
// key, the colon or a quote is missing. Reads outside answers: never past the text's end.
std::string jsonStringField(const std::string& json, const std::string& key);

} // namespace kz
