#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/io/recovery/recovery_files.h"
#include "tests/support/temp_folder.h"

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
    EXPECT_EQ(kz::readRunMarker("/nonexistent/~s1-.run"), kz::RunOwner{});
    EXPECT_EQ(kz::readCompanion("/nonexistent/x.kzd.txt"), "");
    const kztest::TempFolder scratch;
    const std::filesystem::path& dir = scratch.path();
    const struct {
        const char* bytes;
        kz::RunOwner owner;
    } rows[] = {
        {"4242 133456789012345678", {4242, 133456789012345678}},
        {"4242", {4242, 0}}, // an older marker: the id alone
        {"", {}},
        {"4242 ", {}},
        {"42a2 1", {}},
        {"4242 1 2", {}},
        {"1234567890123456789 1", {}}, // more digits than a process id has
        {"-5 1", {}},
    };
    for (const auto& row : rows) {
        const std::filesystem::path marker = dir / "~s1-.run";
        std::ofstream(marker, std::ios::binary) << row.bytes;
        EXPECT_EQ(kz::readRunMarker(marker.string()), row.owner) << row.bytes;
    }
    ASSERT_TRUE(kz::writeRunMarker(dir.string(), "s2", {77, 88}));
    EXPECT_EQ(kz::readRunMarker(kz::runMarkerName(dir.string(), "s2")), (kz::RunOwner{77, 88}));
}
