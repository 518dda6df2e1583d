#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Small text functions shared by the whole program. Every text is UTF-8 in a std::string;
// Latin-1 letters (U+00C0..U+00FF, bytes C3 80..C3 BF) are the only non-ASCII letters handled.
// Case folding never depends on the C locale.
namespace kz {

// What a text cut to fit its place ends in, everywhere a person reads it: a label, a cell, a
// caption, a prompt ("Área de tran..." is never "Área de tran..").
inline constexpr const char* kCutMark = "...";

// The text without leading and trailing spaces, tabs, CR and LF.
std::string trim(std::string_view s);

// The text without leading and trailing spaces, tabs, CR, LF and double quotes: a field of a
// delimited file or a cell. Empty when nothing else is left.
std::string trimField(std::string_view s);
// The part of s that trimField keeps, as a view into s.
std::string_view trimFieldView(std::string_view s);

// The same, single quotes stripped as well ("  'P1' " is P1); inner blanks and quotes stay.
std::string trimQuoted(std::string_view s);
// The part of s that trimQuoted keeps, as a view into s.
std::string_view trimQuotedView(std::string_view s);

// A key for comparing column headers written with accents, symbols and varying spacing: Latin-1
// letters (C3 80..BF) become their plain small letter (capitals folded; "×" gives "/", "ß" "y"),
// C3 before any other byte "?", the small sigma (CF 83) "sigma", ASCII letters and digits lower
// case, and every run of other bytes one space, none at the start or the end. "Latitude (°)"
// folds to "latitude", "σN" to "sigman".
std::string foldKey(std::string_view s);

// printf-style formatting into the caller's buffer: at most size - 1 bytes and a terminating zero
// are written, never past the buffer. Returns what printf would have written (the text was cut
// when that is size or more); a negative result leaves an empty text. Numbers follow the C
// locale's rules, which the program never changes; texts that must not depend on the C runtime
// at all use formatFixed and its family instead.
#if defined(__MINGW32__) && !defined(__clang__)
int formatInto(char* buffer, size_t size, const char* format, ...) __attribute__((format(gnu_printf, 3, 4)));
#elif defined(__GNUC__)
int formatInto(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
#else
int formatInto(char* buffer, size_t size, const char* format, ...);
#endif

// Appends a code point as UTF-8 (one to four bytes); a value beyond U+10FFFF adds nothing.
void appendUtf8(std::string& s, uint32_t codePoint);

// a..z upper-cased; every other byte as it is.
constexpr char upperAsciiByte(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
// Whether text, its a..z upper-cased, is the upper-case word (a record type or a tag: "ss" is SS).
constexpr bool isUpperAsciiWord(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (upperAsciiByte(text[i]) != word[i]) return false;
    return true;
}

// a..z upper-cased; bytes of 0x80 and above unchanged.
std::string upperAscii(std::string s);
// Same as upperAscii (second entry point kept for callers that use this name).
std::string upperCopy(std::string s);
// A..Z lower-cased; every other byte (each byte of a multi-byte character too) unchanged.
std::string lowerAscii(std::string s);

// ASCII letters and the Latin-1 lower-case letters upper-cased (à..þ become À..Þ; ÷ and ÿ stay).
std::string upperUtf8(std::string s);

// Latin-1 letters folded to plain ASCII ("Ação" -> "Acao", "ß" -> "Y", "×" -> "/").
std::string stripAccents(std::string_view s);

// True when every lead byte is followed by the continuation bytes it announces (the test
// ensureUtf8 makes); an ASCII run is checked eight bytes at a time.
bool isWellFormedUtf8(std::string_view s);
// The text unchanged when it is well-formed UTF-8, else the whole text re-encoded from Latin-1.
std::string ensureUtf8(std::string_view s);
// The longest start of the text within maxBytes that ends at a UTF-8 character's start: a name or
// field cut to a byte limit never ends inside a character.
std::string cutUtf8(std::string_view s, size_t maxBytes);

// Wildcard match, byte-wise: "*" any run, "?" any one byte, ASCII letters compare ignoring case.
bool globMatch(const char* pattern, const char* text);
bool globMatch(std::string_view pattern, std::string_view text);

// True when the text matches one of the ";"-separated patterns (each trimmed of spaces;
// empty pieces are skipped, so an empty list matches nothing).
bool matchPatterns(std::string_view patterns, std::string_view text);

} // namespace kz
