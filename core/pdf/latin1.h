#pragma once
#include <string>
#include <string_view>

namespace kz {

// UTF-8 to one byte per character, for PDF text (WinAnsiEncoding) and RTF: code points below
// 256 become that byte, en and em dashes become "-", every other character becomes "?".
// A malformed sequence (a stray continuation byte, a lead byte without its continuation bytes,
// an overlong form, a surrogate) becomes one "?" and conversion resumes at the first byte that
// does not belong to it, so the characters after a bad byte are never lost.
std::string utf8ToLatin1(std::string_view utf8);

} // namespace kz
