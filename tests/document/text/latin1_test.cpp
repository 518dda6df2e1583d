#include "core/document/text/latin1.h"

#include <gtest/gtest.h>

TEST(Latin1, Conversion) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Cota 12.5 m", "Cota 12.5 m"},
        {"A\xC3\xA7\xC3\xA3o", "A\xE7\xE3o"}, // Ação
        {"\xC3\x89rea", "\xC9rea"},           // Área
        {"\xE2\x82\xAC 5", "? 5"},            // euro sign
        {"1\xE2\x80\x93"
         "2\xE2\x80\x94"
         "3",
         "1-2-3"},                        // en and em dash
        {"\xF0\x9F\x98\x80!", "?!"},      // outside the BMP
        {"\xC2\xA0\xC2\xB0", "\xA0\xB0"}, // no-break space, degree
        // Malformed input: one "?" per bad piece, the characters after it survive.
        {"\xC3"
         "Ab",
         "?Ab"}, // lead byte without continuation
        {"\xE2\x82"
         "B",
         "?B"}, // 3-byte sequence cut short
        {"\x80\xBF"
         "abc",
         "??abc"},       // stray continuation bytes
        {"x\xC3", "x?"}, // cut off by the end
        {"\xE2\x82", "?"},
        {"\xC0\xAF", "??"},        // overlong form of "/"
        {"\xED\xA0\x80z", "???z"}, // a surrogate is not a character
        {"\xF5\x80"
         "c",
         "??c"},                   // beyond U+10FFFF
        {"\xFF\xC3\xA9", "?\xE9"}, // invalid byte, then "é"
    };
    for (const Case& c : cases) EXPECT_EQ(kz::utf8ToLatin1(c.in), c.out) << c.in;
    EXPECT_EQ(kz::utf8ToLatin1(std::string("a\0b", 3)), std::string("a\0b", 3));
}
