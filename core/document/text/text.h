#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Small text functions shared by the whole program. Every text is UTF-8 in a std::string;
// Latin-1 letters (U+00C0..U+00FF, bytes C3 80..C3 BF) are the only non-ASCII letters handled.
// Case folding never depends on the C locale.
namespace kz {

// The text without leading and trailing spaces, tabs, CR and LF.
std::string trim(std::string_view s);

// Appends a code point as UTF-8 (one to four bytes); a value beyond U+10FFFF adds nothing.
void appendUtf8(std::string& s, uint32_t codePoint);

// a..z upper-cased; bytes of 0x80 and above unchanged.
std::string upperAscii(std::string s);
// Same as upperAscii (second entry point kept for callers that use this name).
std::string upperCopy(std::string s);

// ASCII letters and the Latin-1 lower-case letters upper-cased (à..þ become À..Þ; ÷ and ÿ stay).
std::string upperUtf8(std::string s);

// Latin-1 letters folded to plain ASCII ("Ação" -> "Acao", "ß" -> "Y", "×" -> "/").
std::string stripAccents(std::string_view s);

// Every lead byte is followed by the continuation bytes it announces (overlong forms and
// surrogates are not looked for).
bool isWellFormedUtf8(std::string_view s);
// The text unchanged when it is well-formed UTF-8, else the whole text re-encoded from Latin-1.
std::string ensureUtf8(std::string_view s);

// Wildcard match, byte-wise: "*" any run, "?" any one byte, ASCII letters compare ignoring case.
bool globMatch(const char* pattern, const char* text);
bool globMatch(std::string_view pattern, std::string_view text);

// True when the text matches one of the ";"-separated patterns (each trimmed of spaces;
// empty pieces are skipped, so an empty list matches nothing).
bool matchPatterns(std::string_view patterns, std::string_view text);

} // namespace kz
