/*
 * Checks small text helpers of the exchange code against fixed results: cleaning a layer name,
 * choosing a color index for an RGB value, reading a 32-bit word out of a string, and
 * lower-casing. The tests share no state. Their boundary cases hold the rules: a name is cut at 60
 * bytes on a whole character, and a read that does not fit gives 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/text/text.h"
#include "core/exchange/text/byte_order.h"
#include "core/exchange/text/color_index.h"
#include "core/exchange/text/layer_name.h"

namespace {

// Takes a copy because sanitizeLayerName also rewrites the string passed to it, as the end of the
// next test checks.
std::string clean(std::string s) { return kz::sanitizeLayerName(s); }

TEST(LayerName, CleansTrimsAndCutsWholeCharacters) {
    EXPECT_EQ(clean("  a/b:c  "), "a_b_c");
    EXPECT_EQ(clean("\"*/:;<=>?\\`|"), "____________");
    EXPECT_EQ(clean("   "), "KML");
    EXPECT_EQ(clean("rua\nnova\tx"), "rua_nova_x");
    EXPECT_EQ(clean("Área!"), "Área!");
    EXPECT_EQ(clean(std::string(70, 'x')), std::string(60, 'x'));
    // "é" is two bytes; a cut at byte 60 would split the one that starts at byte 59.
    const std::string name = std::string(59, 'a') + "é" + "bcd";
    EXPECT_EQ(clean(name), std::string(59, 'a'));
    // The first euro sign takes bytes 58 to 60, so a plain cut at 60 would keep two of its three
    // bytes.
    EXPECT_TRUE(kz::isWellFormedUtf8(clean(std::string(58, 'a') + "€€")));
    std::string argument = " x ";
    kz::sanitizeLayerName(argument);
    EXPECT_EQ(argument, "x");
}

TEST(ColorIndex, StandardHuesShadesAndBlack) {
    struct Case {
        int r, g, b, index;
    };
    const Case cases[] = {{255, 0, 0, 1},     {128, 128, 128, 8}, {255, 128, 0, 30}, {255, 255, 255, 7},
                          {0, 0, 0, 7},       {20, 20, 20, 7},    {165, 0, 0, 14},   {0, 0, 255, 5},
                          {192, 192, 192, 9}, {0, 128, 255, 150}};
    for (const Case& c : cases)
        EXPECT_EQ(kz::nearestColorIndex(c.r, c.g, c.b), c.index) << c.r << "," << c.g << "," << c.b;
}

TEST(ByteOrder, UnsignedLittleEndianOrAbsent) {
    const std::string bytes("\x01\x02\x03\x04\xff\xff\xff\xff", 8);
    EXPECT_EQ(kz::le32At(bytes, 0), 0x04030201u);
    EXPECT_EQ(kz::le32At(bytes, 4), 0xFFFFFFFFu);
    EXPECT_EQ(kz::le32At(bytes, 5), 0u);
    EXPECT_EQ(kz::le32At(bytes, 8), 0u);
    // This offset plus 4 wraps round to 3, so a bounds check must not rely on that sum.
    EXPECT_EQ(kz::le32At(bytes, size_t(-1)), 0u);
}

TEST(LowerAscii, OnlyAsciiLetters) { EXPECT_EQ(kz::lowerAscii("USSurveyFoot ÁÉ"), "ussurveyfoot ÁÉ"); }

} // namespace
