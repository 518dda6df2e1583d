#pragma once
#include <string>

namespace kz {

// True when both UTF-8 paths name the same file once made absolute and normal ("a/./b" and
// "a/b"); letter case counts only outside Windows. An empty path names nothing. Writers ask it
// before they replace a file, so that an output never lands on the drawing or on their input.
bool samePath(const std::string& a, const std::string& b);

// The UTF-8 path made absolute (from the working folder) and normal, letter case as given; the
// path as it is when it cannot be.
std::string absolutePath(const std::string& path);

} // namespace kz
