#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The pieces of a clicked region's action string ("prefix:rest") that the handlers read.
namespace kz {

inline bool actionStartsWith(std::string_view action, std::string_view prefix) {
    return action.substr(0, prefix.size()) == prefix;
}

// A leading decimal number, held within int32 rather than wrapped; 0 when there is none.
inline int32_t actionIndex(std::string_view s) {
    const std::string text(s);
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace kz
