/*
 * Checks encoding and decoding against each other over fixed vectors and a run of all byte values,
 * then the refusal of malformed text.
 */
#include "core/document/text/base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, Rfc4648VectorsBothWays) {
    const char* const vectors[][2] = {{"", ""},
                                      {"f", "Zg=="},
                                      {"fo", "Zm8="},
                                      {"foo", "Zm9v"},
                                      {"foob", "Zm9vYg=="},
                                      {"fooba", "Zm9vYmE="},
                                      {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(kz::base64Encode(v[0]), v[1]);
        std::string back;
        ASSERT_TRUE(kz::base64Decode(v[1], back)) << v[1];
        EXPECT_EQ(back, v[0]);
    }
    // The 256 values include the zero byte, which the C string vectors can't carry, and leave one
    // byte over after 85 groups of three.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    std::string back;
    ASSERT_TRUE(kz::base64Decode(kz::base64Encode(bytes), back));
    EXPECT_EQ(back, bytes);
}

TEST(Base64, RefusesDamagedText) {
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v=", "Zg==Zg==", "Zm 9", "Zm9*", "=Zm9"}) {
        // Starts non-empty so that the check below shows a refused decode clears it.
        std::string out = "x";
        EXPECT_FALSE(kz::base64Decode(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
}

} // namespace
