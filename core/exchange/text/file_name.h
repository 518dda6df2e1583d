#pragma once
#include <string>
#include <string_view>

namespace kz {

// The file name after the last "/" or "\", without its last extension (the part before the
// last "."); a name without "." whole.
std::string fileStem(std::string_view path);

// The bytes after the last "." of the path, lower-cased (ASCII); "" when the path has none.
std::string fileExtLower(std::string_view path);

} // namespace kz
