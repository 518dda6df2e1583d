#pragma once
#include <functional>
#include <ostream>
#include <string>

namespace kz {

// Streams a file to a temporary beside the UTF-8 target path (the path plus ".tmp") and renames
// it over the target once body has written everything: a failed or interrupted export leaves an
// existing file as it was. False, with the error "nao foi possivel gravar " and the path, when the
// file cannot be made, written or put in place (a path that is not valid UTF-8 included).
bool writeDxfFileAtomically(const std::string& path, std::string& error,
                            const std::function<void(std::ostream&)>& body);

} // namespace kz
