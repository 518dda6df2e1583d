/*
 * Checks the text helpers on literal inputs: trimming, case and accent folding, UTF-8 repair,
 * wildcard patterns, header keys and bounded formatting. The tests are independent, and the tables
 * pair an input with its exact expected result. Their loops use EXPECT and print the input, so a
 * failing row names itself and the rows after it still run.
 */
#include "core/document/text/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct TextCase {
    std::string in, out;
};

// The vertical tab is kept, so the trimmed set is narrower than what isspace accepts.
TEST(Text, TrimRemovesBlanksCrAndLfAtBothEnds) {
    const TextCase cases[] = {
        {" \t\r\n", ""}, {"", ""}, {"  a b  ", "a b"}, {"\tPV1\r\n", "PV1"}, {"x", "x"}, {"\va\v", "\va\v"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::trim(c.in), c.out) << '"' << c.in << '"';
}

TEST(Text, UpperAsciiLeavesNonAsciiBytes) {
    // Only the ASCII a and o change; ç and ã are two bytes each, both above 7F, and pass through.
    EXPECT_EQ(kz::upperAscii("linha-2 ação"), "LINHA-2 AçãO");
    EXPECT_EQ(kz::upperCopy("dxf"), "DXF");
    // The explicit length 3 keeps the zero byte, at which a string built from the bare literal
    // would end.
    EXPECT_EQ(kz::upperAscii(std::string("a\0b", 3)), std::string("A\0B", 3));
}

// In UTF-8 these capitals lie 20 hex below their small letters in the second byte: ç is C3 A7, Ç
// is C3 87. That holds only after C3, so C4 A7, with the same second byte, must come out
// unchanged.
TEST(Text, UpperUtf8CoversLatin1LowerCase) {
    const TextCase cases[] = {
        {"ação", "AÇÃO"},
        {"àéîõüýþ", "ÀÉÎÕÜÝÞ"},
        {"÷", "÷"},   // C3 B7 is no letter
        {"ÿ", "ÿ"},   // its capital is outside Latin-1
        {"ÁÇ", "ÁÇ"}, // already capital
        {"ñ-é", "Ñ-É"},
        {"a\xC3", "A\xC3"}, // C3 as last byte
        {"€x", "€X"},       // 3-byte character skipped whole
        {"\xA9z", "\xA9Z"}, // stray continuation byte
        {"\xC4\xA7"
         "b",
         "\xC4\xA7"
         "B"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::upperUtf8(c.in), c.out) << c.in;
}

// Each accented letter folds to one ASCII byte, so the text gets shorter. ß (C3 9F) lies 20 hex
// below ÿ (C3 BF) and gives Y where ÿ gives y.
TEST(Text, StripAccentsFoldsLatin1Letters) {
    const TextCase cases[] = {
        {"Ação", "Acao"},
        {"ß", "Y"},
        {"×", "/"},
        {"÷", "/"},
        {"ÿ", "y"},
        {"þÞ", "tT"},
        {"ÀÉÎÕÜÇÑÐØ", "AEIOUCNDO"},
        {"àáâãäåæ", "aaaaaaa"},
        {"a\xC3", "a\xC3"},       // C3 as last byte stays
        {"\xC3\x41", "\xC3\x41"}, // C3 followed by a non-letter byte stays
        {"€ é", "€ e"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::stripAccents(c.in), c.out) << c.in;
}

// The choice is made for the whole text, never byte by byte. In the repair, bytes 80 to BF gain a
// C2 before them, and bytes from C0 up become C3 and the byte less 40 hex: E7 gives C3 A7.
TEST(Text, EnsureUtf8KeepsUtf8AndRepairsLatin1) {
    const TextCase cases[] = {
        {"ação", "ação"},
        {"\x61\xE7\xE3\x6F", "ação"}, // Latin-1 bytes
        {"plain", "plain"},
        {"", ""},
        {"ponto \xF0\x9F\x93\x8D", "ponto \xF0\x9F\x93\x8D"}, // 4-byte sequence
        {"a\xC3", "a\xC3\x83"},                               // cut short: the whole text is Latin-1
        {"ç\xE3", "\xC3\x83\xC2\xA7\xC3\xA3"},                // one bad byte converts everything
        {"\xF8x", "\xC3\xB8x"},
        {"\x80", "\xC2\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::ensureUtf8(c.in), c.out) << c.in;
}

// The pattern must cover the whole text; a star may stand for nothing, and a question mark takes
// exactly one byte, so é needs two.
TEST(Text, GlobMatch) {
    struct {
        const char *pattern, *text;
        bool match;
    } cases[] = {
        {"ab*", "AB", true},
        {"*b", "ab", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*", "", true},
        {"?", "", false},
        {"", "", true},
        {"", "a", false},
        {"PV*", "pv12", true},
        {"PV*", "xpv", false},
        {"*1?", "a1b", true},
        {"*1?", "a1", false},
        {"**a", "a", true},
        {"a*", "", false},
        {"*a*", "bab", true},
        {"*x*", "bab", false},
        {"?", "é", false},
        {"??", "é", true},
        {"é*", "É", false}, // byte-wise, ASCII folding only
        {"poste*luz", "Poste de luz", true},
        // Back-tracking over many stars stays quick.
        {"*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", true},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::globMatch(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
}

// An empty piece matches nothing, not even an empty text, although globMatch accepts an empty
// pattern on an empty text.
TEST(Text, MatchPatternsSplitsAtSemicolonsAndTrimsSpaces) {
    struct {
        const char *list, *text;
        bool match;
    } cases[] = {
        {" PV* ; EST*", "est12", true},
        {" PV* ; EST*", "pv3", true},
        {" PV* ; EST*", "MURO", false},
        {"", "", false},
        {"", "x", false},
        {" ; ;; ", "", false},
        {"CERCA", "cerca", true},
        {"\tCERCA", "CERCA", false}, // only spaces are trimmed
        {"A;*", "qualquer", true},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::matchPatterns(c.list, c.text), c.match) << c.list << " / " << c.text;
}

} // namespace

namespace {

// Blanks and double quotes go from the ends in any mix; the quoted variants take apostrophes too.
// The third row thus stops at its apostrophes as a field but is stripped to nothing as quoted.
TEST(Text, FieldAndQuotedTrims) {
    struct {
        std::string in, field, quoted;
    } cases[] = {
        {"  'P1' ", "'P1'", "P1"},
        {"\t\"E1\"\r\n", "E1", "E1"},
        {" \" ' \"' ", "' \"'", ""},
        {"a \"b\" c", "a \"b\" c", "a \"b\" c"}, // inner blanks and quotes stay
        {"", "", ""},
        {"\v1\v", "\v1\v", "\v1\v"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kz::trimField(c.in), c.field) << '[' << c.in << ']';
        EXPECT_EQ(kz::trimQuoted(c.in), c.quoted) << '[' << c.in << ']';
        EXPECT_EQ(kz::trimQuotedView(c.in), c.quoted) << '[' << c.in << ']';
    }
}

// A run of punctuation or blanks becomes one blank between words and vanishes at either end. σ is
// spelled out with no blank after it.
TEST(Text, FoldKeyMakesHeaderKeys) {
    const TextCase cases[] = {
        {"Latitude (°)", "latitude"},
        {"latitude", "latitude"},
        {"Altitude  elipsoidal", "altitude elipsoidal"},
        {"σN", "sigman"},
        {"\xCF\x83" "E (m)", "sigmae m"},
        {"Ç", "c"},
        {"Posição", "posicao"},
        {"ÉPOCA", "epoca"},
        {"×", "/"},
        {"ß", "y"},
        {"--()..", ""},
        {"  Nome do ponto  ", "nome do ponto"},
        {"a\xC3", "a"},          // a lone lead byte at the end is punctuation
        {"\xC3" "Ax", "?x"},     // C3 before no Latin-1 byte
        {"E€N", "e n"},          // any other multi-byte character is a gap
        {"h_ant", "h ant"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::foldKey(c.in), c.out) << c.in;
}

TEST(Text, FormatIntoNeverWritesPastTheBuffer) {
    char b[8];
    std::memset(b, 'x', sizeof b);
    // The five letters and the terminator fill the six bytes allowed, so b[6] must still hold the
    // filler.
    EXPECT_EQ(kz::formatInto(b, 6, "%s=%d", "chave", 12), 8); // what it would have written
    EXPECT_STREQ(b, "chave");
    EXPECT_EQ(b[6], 'x');
    EXPECT_EQ(kz::formatInto(b, sizeof b, "%02d %03ld", 7, 42L), 6);
    EXPECT_STREQ(b, "07 042");
    // With no room the result is 0, where snprintf would return the length 1.
    EXPECT_EQ(kz::formatInto(b, 0, "%d", 1), 0);
    EXPECT_EQ(b[0], '0'); // untouched
    // One byte holds just the terminator, yet the full length 3 is returned.
    EXPECT_EQ(kz::formatInto(b, 1, "%d", 123), 3);
    EXPECT_STREQ(b, "");
}

} // namespace
