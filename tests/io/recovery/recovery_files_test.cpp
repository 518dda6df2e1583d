#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A drawing whose own name the system takes has its recovery copy and companion too, whatever
// the name's length: the copy's base is cut (never inside a character) so that both names keep
// within the 255 bytes a file name may have, and the copy is found again by its run.
TEST(RecoveryFiles, ADrawingWhoseNameTheSystemTakesHasACopy) {
    const kztest::TempFolder scratch;
    const std::string folder = scratch.text();
    std::string accented;
    for (int i = 0; i < 78; ++i) accented += "\xC3\xA1"; // two bytes of UTF-8, one character
    const std::string names[] = {
        "planta.kzd",
        std::string(251, 'p') + ".kzd",           // 255 bytes
        std::string(95, 'p') + accented + ".kzd", // 255 bytes, the cut among the accented letters
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        const std::string drawing = scratch / name;
        const std::string copy = kz::recoveryCopyName(folder, drawing, "s123456789012", 12);
        const std::string file = copy.substr(folder.size() + 1), tail = "~s123456789012-12.kzd";
        EXPECT_LE(file.size() + 4, 255u) << "its companion's name too";
        ASSERT_GE(file.size(), tail.size());
        EXPECT_EQ(file.substr(file.size() - tail.size()), tail) << file;
        EXPECT_EQ(kz::runIdOfCopy(file), "s123456789012");
        const std::string base = file.substr(0, file.size() - tail.size());
        EXPECT_EQ(name.compare(0, base.size(), base), 0) << "the drawing's own name, cut";
        if (base.size() < name.size() - 4) {
            EXPECT_NE(uint8_t(name[base.size()]) & 0xC0, 0x80) << "inside a character";
        }
        kz::Document doc;
        doc.filePath = drawing;
        std::string error;
        EXPECT_TRUE(kz::writeRecoveryFiles(doc, copy, folder, error)) << error;
        EXPECT_EQ(kz::readCompanion(copy + ".txt"), drawing);
        const std::vector<kz::RecoveryEntry> found =
            kz::listRecoveryFiles(folder, "s1", [](const std::string&) { return false; });
        EXPECT_EQ(found, (std::vector<kz::RecoveryEntry>{{copy, drawing}}));
        kz::removeRecoveryFiles(copy);
    }
}
