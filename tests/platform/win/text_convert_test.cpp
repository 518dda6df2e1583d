/*
 * Checks that UTF-8 text survives the trip to wide characters and back.
 */
#include "platform/win/text_convert.h"

#include <gtest/gtest.h>

TEST(TextConvert, RoundTripsPortugueseAndAstralText) {
    const std::string cases[] = {
        "",
        "LINHA",
        "Salvar as altera\xC3\xA7\xC3\xB5"
        "es",
        "C\xC3\xB3rrego Alegre",
        "\xF0\x9F\x93\x90 r\xC3\xA9gua", // a character outside the BMP becomes a surrogate pair
    };
    for (const std::string& s : cases) EXPECT_EQ(kz::toUtf8(kz::toWide(s)), s);
    EXPECT_EQ(kz::toWide("\xC3\xA7"), std::wstring(L"\u00E7"));
    // wchar_t has 16 bits on Windows, so size() counts two units for this one character.
    EXPECT_EQ(kz::toWide("\xF0\x9F\x93\x90").size(), 2u);
}
