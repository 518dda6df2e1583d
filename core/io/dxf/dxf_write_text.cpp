/*
 * Turns UTF-8 text and numbers into the characters a DXF file holds. Text goes through
 * appendDxfAnsi, which writes each character as a Windows-1252 byte where there is one and as a
 * \U+XXXX code otherwise; malformed input becomes '?'. Symbol names also lose the characters
 * dxfForbiddenInName lists, by the same rule as in dxfSymbolName, so names compared elsewhere
 * match those written. The number functions fill a buffer of the caller's.
 */
#include "core/io/dxf/dxf_write_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/document/text/cp1252.h"

namespace kz {

namespace {

// Emits exactly four digits, high one first: 0x3A9 gives \U+03A9. Bits above the sixteenth would
// be lost, so larger code points must be split first.
void appendCode(std::string& out, uint32_t unit) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int s = 12; s >= 0; s -= 4) out += hex[(unit >> s) & 0xF];
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

bool dxfForbiddenInName(char c) {
    switch (c) {
    case '<':
    case '>':
    case '/':
    case '\\':
    case '"':
    case ':':
    case ';':
    case '?':
    case '*':
    case '|':
    case '=':
    case ',':
    case '`': return true;
    default: return false;
    }
}

// Replacing byte by byte cannot damage a multi-byte character, whose bytes are all 0x80 or above.
std::string dxfSymbolName(std::string_view utf8) {
    std::string out(utf8);
    for (char& c : out)
        if (dxfForbiddenInName(c)) c = '_';
    return out;
}

void appendDxfAnsi(std::string& out, std::string_view s, bool symbolName) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            // A backslash is plain text, except before "U+" or "M+", where readers see a
            // character code: that one is itself written as the code of a backslash.
            if (c == '\\' && !symbolName && i + 2 < n && s[i + 2] == '+' &&
                (s[i + 1] == 'U' || s[i + 1] == 'u' || s[i + 1] == 'M' || s[i + 1] == 'm')) {
                appendCode(out, 0x5C);
                ++i;
                continue;
            }
            if ((c < 0x20 && c != '\t') || c == 0x7F) out += ' ';
            else out += symbolName && dxfForbiddenInName(char(c)) ? '_' : char(c);
            ++i;
            continue;
        }
        // Length and minimum of a well-formed sequence, so that overlong forms are refused.
        size_t len = 0;
        uint32_t cp = 0, least = 0;
        if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07, least = 0x10000;
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if (!continuation(d)) ok = false;
            else cp = (cp << 6) | (d & 0x3F);
        }
        if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            // One '?' stands for the bad lead byte and the continuation bytes after it; E2 82
            // followed by "A" gives "?A".
            out += '?';
            ++i;
            while (i < n && continuation(static_cast<unsigned char>(s[i]))) ++i;
            continue;
        }
        i += len;
        const int b = cp1252Byte(cp);
        if (b >= 0) out += char(b);
        else if (cp <= 0xFFFF) appendCode(out, cp);
        else {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and
            // DE00.
            appendCode(out, 0xD800 + ((cp - 0x10000) >> 10));
            appendCode(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
}

std::string toDxfAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    appendDxfAnsi(out, utf8);
    return out;
}

// buf must have room for 400 characters; the result is not null-terminated, and the returned
// pointer marks its end.
char* dxfFixed6(char* buf, double v) {
    if (!std::isfinite(v)) v = 0;
    return std::to_chars(buf, buf + 400, v, std::chars_format::fixed, 6).ptr;
}

// Keeps ten significant digits, so 1234567.891234 becomes 1234567.891, and 1e10 is written with an
// exponent.
char* dxfGeneral10(char* buf, double v) {
    if (!std::isfinite(v)) v = 0;
    return std::to_chars(buf, buf + 400, v, std::chars_format::general, 10).ptr;
}

} // namespace kz
