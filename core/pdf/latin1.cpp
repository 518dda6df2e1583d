#include "core/pdf/latin1.h"

#include <cstdint>

namespace kz {

std::string utf8ToLatin1(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = uint8_t(s[i]);
        if (b < 0x80) {
            out += char(b);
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
        if (!ok) {
            out += '?';
            i = j; // the bytes that were valid so far go with the "?", the offending one is read again
            continue;
        }
        if (cp < 256) out += char(cp);
        else if (cp == 0x2013 || cp == 0x2014) out += '-';
        else out += '?';
        i = j;
    }
    return out;
}

} // namespace kz
