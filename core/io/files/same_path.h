#pragma once
#include <string>

namespace kz {

// True when both UTF-8 paths name the same file once made absolute and normal ("a/./b" and
// "a/b"); letter case counts only outside Windows. An empty path names nothing. Writers ask it
// before they replace a file, so that an output never lands on the drawing or on their input.
bool samePath(const std::string& a, const std::string& b);

} // namespace kz
