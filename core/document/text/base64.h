#pragma once
#include <string>
#include <string_view>

namespace kz {

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);
// False for any character outside the alphabet, a length that is not a multiple of 4 or
// misplaced padding; out is then left empty.
bool base64Decode(std::string_view text, std::string& out);

} // namespace kz
