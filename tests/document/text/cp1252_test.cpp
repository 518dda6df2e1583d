/*
 * Checks the Windows-1252 table from byte to code point and back, with bytes that have no
 * character and code points that have no byte.
 */
#include <gtest/gtest.h>

#include "core/document/text/cp1252.h"

namespace kztest {
namespace {

TEST(Cp1252, BytesAndCodePointsBothWays) {
    struct Case {
        unsigned char byte;
        uint32_t codePoint; // 0: undefined in the code page
    };
    const Case cases[] = {
        {0x41, 0x41},   {0x80, 0x20AC}, {0x81, 0},    {0x8A, 0x0160}, {0x93, 0x201C},
        {0x9F, 0x0178}, {0xA0, 0xA0},   {0xC1, 0xC1}, {0xE7, 0xE7},   {0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kz::cp1252CodePoint(c.byte), c.codePoint) << int(c.byte);
        // Zero marks an undefined byte such as 0x81, so there is no code point to map back.
        if (c.codePoint != 0) {
            EXPECT_EQ(kz::cp1252Byte(c.codePoint), int(c.byte)) << int(c.byte);
        }
    }
    EXPECT_EQ(kz::cp1252Byte(0x81), -1) << "a C1 control the code page replaced";
    EXPECT_EQ(kz::cp1252Byte(0x4E00), -1);
}

} // namespace
} // namespace kztest
