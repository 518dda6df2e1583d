#pragma once
#include <span>
#include <string>
#include <string_view>

namespace kz {

struct CommandHint {
    std::string_view name; // exact, upper case
    std::string_view hint;
};

// The usage hints of the commands that have one, in their order of definition.
std::span<const CommandHint> commandHints();

// The hint of exactly that name, or null.
const std::string_view* findCommandHint(std::string_view name);

} // namespace kz
