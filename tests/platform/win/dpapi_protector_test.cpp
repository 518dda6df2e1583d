#include "platform/win/dpapi_protector.h"

#include <gtest/gtest.h>

#include <string>

namespace kz::test {
namespace {

TEST(DpapiProtector, SealedKeysOpenOnlyUndamaged) {
    DpapiProtector protector;
    const std::string key = std::string("sk-ant-api03-") + std::string(80, 'x') + "\xC3\xA7";
    std::string sealed, plain;
    ASSERT_TRUE(protector.protect(key, sealed));
    EXPECT_EQ(sealed.find("sk-ant"), std::string::npos) << "the key does not appear in the sealed bytes";
    ASSERT_TRUE(protector.unprotect(sealed, plain));
    EXPECT_EQ(plain, key);

    std::string damaged = sealed;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    std::string out = "antes";
    EXPECT_FALSE(protector.unprotect(damaged, out));
    EXPECT_FALSE(protector.unprotect(sealed.substr(0, 10), out));
    EXPECT_FALSE(protector.unprotect("", out));
    EXPECT_EQ(out, "antes") << "a refused key leaves the output alone";

    ASSERT_TRUE(protector.protect("", sealed));
    ASSERT_TRUE(protector.unprotect(sealed, plain));
    EXPECT_EQ(plain, "");
}

} // namespace
} // namespace kz::test
