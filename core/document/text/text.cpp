/*
 * Trims, folds, re-encodes, cuts and matches UTF-8 text byte by byte; apart from formatInto,
 * nothing here consults the C locale. The trim functions differ only in their byte tests, each of
 * which widens the one before, and the trimField and trimQuoted strings are copies of what their
 * view forms select. foldKey and stripAccents read the same accent table, so a change to one of
 * its entries shows in both header keys and plain ASCII texts. ensureUtf8 acts on the verdict of
 * isWellFormedUtf8, and matchPatterns and the pointer form of globMatch both end in the
 * string_view matcher.
 */
#include "core/document/text/text.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kz {

namespace {

constexpr bool isTrimByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr bool isFieldTrimByte(char c) { return isTrimByte(c) || c == '"'; }
constexpr bool isQuotedTrimByte(char c) { return isFieldTrimByte(c) || c == '\''; }
// Plain char may be signed, which would make a byte such as 0xC3 negative and fail the range tests
// below; they compare through this conversion.
constexpr unsigned char byteAt(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Plain ASCII for the Latin-1 letters; index = position inside U+00C0..U+00DF or U+00E0..U+00FF.
// Entry 23 stands for × and ÷, entry 31 for ÿ (and ß in the upper half).
constexpr char kAccentFold[33] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";

} // namespace

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isTrimByte(s[b])) ++b;
    while (e > b && isTrimByte(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// The result points into the caller's bytes, so it must not outlive them. When everything is
// trimmed, b and e meet and the view is empty.
std::string_view trimFieldView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isFieldTrimByte(s[b])) ++b;
    while (e > b && isFieldTrimByte(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string trimField(std::string_view s) { return std::string(trimFieldView(s)); }

std::string_view trimQuotedView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isQuotedTrimByte(s[b])) ++b;
    while (e > b && isQuotedTrimByte(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string trimQuoted(std::string_view s) { return std::string(trimQuotedView(s)); }

std::string foldKey(std::string_view s) {
    std::string key;
    key.reserve(s.size());
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = byteAt(s, i);
        // Takes both bytes of the pair at once. For "É" (C3 89), 0x89 | 0x20 is 0xA9, index 9,
        // which gives "e", the same as for "é" (C3 A9). The range check keeps a following byte
        // that is no continuation byte, such as a letter, from indexing outside the table.
        if (c == 0xC3 && i + 1 < n) {
            // Setting bit 0x20 maps each capital of the range onto its small letter.
            const int at = int(byteAt(s, i + 1) | 0x20) - 0xA0;
            key += (at >= 0 && at < 32) ? kAccentFold[at] : '?';
            ++i;
        } else if (c == 0xCF && i + 1 < n && byteAt(s, i + 1) == 0x83) {
            key += "sigma";
            ++i;
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            key += char(c);
        } else if (c >= 'A' && c <= 'Z') {
            key += char(c - 'A' + 'a');
        } else if (!key.empty() && key.back() != ' ') {
            key += ' ';
        }
    }
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

int formatInto(char* buffer, size_t size, const char* format, ...) {
    if (!buffer || size == 0) return 0;
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length wanted, not the length stored, so callers must compare the
    // result with size before using it as an offset into the buffer.
    const int n = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    buffer[size - 1] = '\0';
    if (n < 0) buffer[0] = '\0';
    return n;
}

std::string upperAscii(std::string s) {
    for (char& c : s) c = upperAsciiByte(c);
    return s;
}

std::string upperCopy(std::string s) { return upperAscii(std::move(s)); }

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string upperUtf8(std::string s) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = byteAt(s, i);
        if (c < 0x80) {
            s[i] = upperAsciiByte(s[i]);
            ++i;
        } else if (c == 0xC3) {
            if (i + 1 < n) {
                const unsigned char d = byteAt(s, i + 1);
                // In this range small and capital letters lie 0x20 apart in the second byte: "ã"
                // (C3 A3) becomes "Ã" (C3 83). The text keeps its length, so it can be changed in
                // place. B7 (÷) and BF (ÿ) have no capital at that distance.
                if (d >= 0xA0 && d <= 0xBE && d != 0xB7) s[i + 1] = char(d - 0x20);
            }
            // The second byte, changed or not, is passed over by the continuation rule below.
            ++i;
        } else if (c >= 0xC0) {
            ++i;
            while (i < n && byteAt(s, i) >= 0x80 && byteAt(s, i) <= 0xBF) ++i;
        } else {
            ++i; // stray continuation byte
        }
    }
    return s;
}

std::string stripAccents(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = byteAt(s, i);
        if (c == 0xC3 && i + 1 < n) {
            const unsigned char d = byteAt(s, i + 1);
            if (d >= 0xA0 && d <= 0xBF) {
                out += kAccentFold[d - 0xA0];
            } else if (d >= 0x80 && d <= 0x9F) {
                // The table holds small letters, so the capital half is upper-cased after the
                // lookup: "Ç" (C3 87) takes index 7, "c", and comes out as "C".
                out += upperAsciiByte(kAccentFold[d - 0x80]);
            } else {
                out += s[i];
                out += s[i + 1];
            }
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool isWellFormedUtf8(std::string_view s) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        // Files are mostly ASCII: eight bytes without a high bit pass at once.
        if (n - i >= 8) {
            uint64_t word;
            // memcpy reads the eight bytes without any alignment requirement. The mask tests the
            // high bit of each byte, so the byte order of the machine does not matter.
            std::memcpy(&word, s.data() + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = byteAt(s, i);
        size_t follow;
        if (c < 0x80) follow = 0;
        else if ((c & 0xE0) == 0xC0) follow = 1;
        else if ((c & 0xF0) == 0xE0) follow = 2;
        else if ((c & 0xF8) == 0xF0) follow = 3;
        else return false;
        // i is below n here, so the unsigned subtraction cannot wrap. The check must precede the
        // loop, which reads up to follow bytes past i; a text that ends inside a character is thus
        // rejected.
        if (n - i - 1 < follow) return false;
        for (size_t k = 1; k <= follow; ++k)
            if ((byteAt(s, i + k) & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

std::string cutUtf8(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return std::string(s);
    // s[cut] is the first byte dropped. While it is a continuation byte the cut would split a
    // character, so it moves back to that character's lead byte: "aé" (61 C3 A9) cut to 2 bytes
    // gives "a".
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return std::string(s.substr(0, cut));
}

std::string ensureUtf8(std::string_view s) {
    if (isWellFormedUtf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    // One malformed sequence makes the whole text count as Latin-1, so a valid pair elsewhere in
    // it is re-encoded too. Byte E9 becomes C3 A9; no byte needs more than two.
    for (char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out += char(0xC0 | (b >> 6));
            out += char(0x80 | (b & 0x3F));
        }
    }
    return out;
}

bool globMatch(std::string_view pattern, std::string_view text) {
    // Iterative matching with one back-track point (the latest star): the same answers as
    // trying every split after each star, in O(pattern x text) time even for "*a*a*a*b".
    size_t p = 0, t = 0;
    // starP is the pattern position just after the latest star, and starT the text position where
    // the retry starts. With "*ab" on "aab" the first try fails at the second "a"; starT moves to
    // 1 and "ab" then matches to the end.
    size_t starP = std::string_view::npos, starT = 0;
    const size_t np = pattern.size(), nt = text.size();
    while (true) {
        if (p < np && pattern[p] == '*') {
            while (p < np && pattern[p] == '*') ++p;
            if (p == np) return true;
            starP = p;
            starT = t;
            continue;
        }
        // At the end of the text only a used-up pattern matches. Otherwise control falls through
        // to the retry, which gives up once the star has no bytes left to swallow.
        if (t == nt) {
            if (p == np) return true;
        } else if (p < np && (pattern[p] == '?' || upperAsciiByte(pattern[p]) == upperAsciiByte(text[t]))) {
            ++p;
            ++t;
            continue;
        }
        // Mismatch: let the latest star swallow one more byte.
        if (starP == std::string_view::npos || starT >= nt) return false;
        p = starP;
        t = ++starT;
    }
}

bool globMatch(const char* pattern, const char* text) {
    // A null pointer counts as an empty string: a null pattern matches only an empty or null text,
    // while "*" matches a null text.
    return globMatch(std::string_view(pattern ? pattern : ""), std::string_view(text ? text : ""));
}

bool matchPatterns(std::string_view patterns, std::string_view text) {
    size_t start = 0;
    // The bound includes size() so that the piece after the last ";" is examined. The last piece
    // sets end to size(), and start then passes the bound and ends the loop.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view piece = patterns.substr(start, end - start);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        if (!piece.empty() && globMatch(piece, text)) return true;
        start = end + 1;
    }
    return false;
}

// Each range takes the shortest form that holds the value, six bits to a continuation byte: U+00B0
// gives C2 B0, U+20AC gives E2 82 AC.
void appendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

} // namespace kz
