#pragma once
#include <string>

namespace kz {

// The file name part of a path: after its last "/" or "\" (either separator whatever the
// platform: a path may come from a drawing saved on another system).
std::string fileNameOf(const std::string& path);

} // namespace kz
