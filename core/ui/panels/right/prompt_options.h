#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// The options a prompt offers between its first "[" and its first "]", split at "/"; pieces that
// are empty or hold "=" or a blank are no options. None unless "]" follows "[".
std::vector<std::string> promptOptions(std::string_view prompt);

} // namespace kz
