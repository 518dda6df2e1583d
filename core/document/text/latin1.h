#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kz {

// Each character of a UTF-8 text, in order, given to `character` with its code point and its
// Latin-1 byte: code points below 256 become that byte, en and em dashes "-", every other
// character "?". A malformed sequence (a stray continuation byte, a lead byte without its
// continuation bytes, an overlong form, a surrogate) is one character, U+FFFD as "?", and
// decoding resumes at the first byte that does not belong to it, so the characters after a bad
// byte are never lost.
template <class Character> void forEachCharacter(std::string_view s, Character&& character) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = uint8_t(s[i]);
        if (b < 0x80) {
            character(uint32_t(b), char(b));
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (RFC 3629: no overlong forms,
        // no surrogates, nothing above U+10FFFF).
        int len = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        uint32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        size_t j = i + 1;
        bool ok = len > 0;
        for (int k = 1; ok && k < len; ++k, ++j) {
            const uint8_t c = j < n ? uint8_t(s[j]) : 0;
            if (j >= n || c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // The bytes valid so far go with the "?", the offending one is read again.
        if (!ok) character(uint32_t(0xFFFD), '?');
        else if (cp < 256) character(cp, char(cp));
        else if (cp == 0x2013 || cp == 0x2014) character(cp, '-');
        else character(cp, '?');
        i = j;
    }
}

// The Latin-1 byte of each character of a UTF-8 text, in order, as forEachCharacter gives it:
// what PDF text (WinAnsiEncoding), RTF and the measure of drawn texts (text_metrics.h) all read
// a text as.
template <class Byte> void forEachLatin1(std::string_view s, Byte&& byte) {
    forEachCharacter(s, [&byte](uint32_t, char latin1) { byte(latin1); });
}

// UTF-8 to one byte per character by forEachLatin1.
std::string utf8ToLatin1(std::string_view utf8);

} // namespace kz
