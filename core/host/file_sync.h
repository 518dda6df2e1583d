#pragma once
#include <string>
#include <system_error>

namespace kz {

// Forces the bytes of a written and closed file onto the disk, so that a power cut right after
// a rename never leaves an empty or short file under the new name. Only the platform can do it:
// it installs the operation at start-up. With none installed nothing is forced and the bytes
// reach the disk when the system writes them back. Safe from any thread. The path is UTF-8.
using FileSync = std::error_code (*)(const std::string& file);
void setFileSync(FileSync sync);

// The installed operation's answer for the file; no error when none is installed.
std::error_code syncFile(const std::string& file);

} // namespace kz
