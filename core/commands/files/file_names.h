#pragma once
#include <initializer_list>
#include <string>

#include "core/io/files/file_name.h"

namespace kz {

// The file name's extension from its last "." on, ASCII upper-cased (".DXF"); empty without a
// dot. A dot in a folder name is no extension.
std::string upperExtension(const std::string& path);
// Longer than 4 bytes and ending in ".DXF" in any letter case.
bool isDxfPath(const std::string& path);
// The path unchanged when it is at least 5 bytes long and ends in one of the extensions (upper
// case, with the dot, in any letter case in the path); else the path with `append` added.
std::string withExtension(const std::string& path, std::initializer_list<const char*> keep, const char* append);

} // namespace kz
