#pragma once
#include <string>
#include <string_view>

namespace kz {

// What tells one file's bytes from another's wherever the file lies: "fnv64:" and the 16
// lower-case hexadecimal digits of FnvWords over the bytes (their length first).
std::string contentDigest(std::string_view bytes);

} // namespace kz
