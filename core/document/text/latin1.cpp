/*
 * Gathers the bytes from forEachLatin1 in a string reserved once, as the output never outgrows the
 * input.
 */
#include "core/document/text/latin1.h"

namespace kz {

std::string utf8ToLatin1(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    forEachLatin1(s, [&out](char c) { out += c; });
    return out;
}

} // namespace kz
