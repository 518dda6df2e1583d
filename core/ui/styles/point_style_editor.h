#pragma once
#include <string>
#include <vector>

namespace kz {

// Option texts of the point-style editor, shared by its form and its apply.
std::vector<std::string> pointMarkerNames();
std::vector<std::string> pointSizeUnitNames();

} // namespace kz
