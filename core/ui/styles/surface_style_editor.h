#pragma once
#include <string>
#include <vector>

namespace kz {

// Option texts of the surface-style editor, shared by its form and its OK.
std::vector<std::string> surfaceSchemeNames();
std::vector<std::string> contourSmoothingNames();

} // namespace kz
