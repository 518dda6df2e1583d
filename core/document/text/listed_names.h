#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kz {

// The first `most` names joined by ", " and, past them, how many more: "5, 7, 9 e mais 3". A
// message that names what it found stays one line however many there are.
std::string listedNames(const std::vector<std::string>& names, size_t most);

} // namespace kz
