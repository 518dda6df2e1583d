#include <gtest/gtest.h>

#include <string>

#include "core/io/recovery/recovery_files.h"

TEST(RecoveryFiles, NamesAndFolders) {
    struct Case {
        const char *config, *folder;
    } cases[] = {{"C:\\u\\config.ini", "C:\\u/recuperacao"},
                 {"/h/config.ini", "/h/recuperacao"},
                 {"config.ini", "./recuperacao"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(kz::recoveryFolderFor(c.config), c.folder) << c.config;
    EXPECT_EQ(kz::recoveryBaseName(""), "SemTitulo");
    EXPECT_EQ(kz::recoveryBaseName("/a/b.c/plan*ta.kzd"), "plan_ta");
    EXPECT_EQ(kz::recoveryCopyName("f", "x.kzd", "s12", 3), "f/x~s12-3.kzd");
    EXPECT_EQ(kz::recoveryCopyName("", "x.kzd", "s12", 3), "");
    EXPECT_EQ(kz::runIdOfCopy("a~b~s77-2.kzd"), "s77");
    EXPECT_EQ(kz::runIdOfCopy("plain.kzd"), "");
}

TEST(RecoveryFiles, MarkersAndCompanionsNeverTrustTheirBytes) {
    EXPECT_EQ(kz::readRunMarker("/nonexistent/~s1-.run"), 0);
    EXPECT_EQ(kz::readCompanion("/nonexistent/x.kzd.txt"), "");
}
