#pragma once
#include <string>
#include <system_error>

namespace kz {

// Forces a closed file's bytes out of the system's cache onto the disk (FlushFileBuffers on a
// handle opened for the purpose: the cache belongs to the file, not to the handle that wrote
// it). The Windows error when the file cannot be opened or flushed. The path is UTF-8. Installed
// as the program's kz::FileSync at start-up.
std::error_code flushFileToDisk(const std::string& path);

} // namespace kz
