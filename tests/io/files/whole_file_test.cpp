/*
 * Checks that kz::readWholeFile returns the exact bytes of a file under an accented path, and
 * refuses with an exact message what it cannot open or what passes the caller's limit. The fixture
 * makes the folder before each test; put writes a file there and returns its UTF-8 path for the
 * reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/io/files/atomic_write.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A folder of this test and process only, under a name with an accent as on a Brazilian desktop.
struct WholeFile : ::testing::Test {
    kztest::TempFolder scratch;
    fs::path dir;
    void SetUp() override {
        dir = scratch.path() / fs::path(u8"Área de Trabalho");
        fs::create_directories(dir);
    }
    // The stream is a temporary, closed when its statement ends, so the bytes are written out
    // before the path is handed to a reader.
    std::string put(const std::u8string& name, const std::string& bytes) const {
        std::ofstream(dir / fs::path(name), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return kztest::TempFolder::utf8(dir / fs::path(name));
    }
};

TEST_F(WholeFile, ReadsEveryByteUnderAUtf8Path) {
    // The length is explicit because a zero byte would end the text early: 3 + 9 + 2 + 2 bytes,
    // and the literal's own closing zero as the 17th.
    const std::string bytes("\xEF\xBB\xBFPC;E1;1;2\r\n\0x", 17);
    const std::string path = put(u8"caderneta ção.csv", bytes);
    std::string got = "antes", error;
    ASSERT_TRUE(kz::readWholeFile(path, got, error, 1 << 20)) << error;
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(error.empty());
    // got still holds the 17 bytes of the first read, so an empty file must clear it.
    ASSERT_TRUE(kz::readWholeFile(put(u8"vazio.csv", ""), got, error, 1 << 20));
    EXPECT_TRUE(got.empty());
}

TEST_F(WholeFile, RefusesWhatItCannotReadOrHoldWithAMessage) {
    std::string got, error;
    const std::string missing = kztest::TempFolder::utf8(dir / "falta.csv");
    EXPECT_FALSE(kz::readWholeFile(missing, got, error, 100));
    EXPECT_EQ(error, "nao foi possivel abrir " + missing);
    EXPECT_FALSE(kz::readWholeFile(kztest::TempFolder::utf8(dir), got, error, 100)); // a folder
    EXPECT_EQ(error, "nao foi possivel abrir " + kztest::TempFolder::utf8(dir));

    const std::string eleven = put(u8"onze.csv", "12345678901");
    // The limit is inclusive: 11 bytes pass under 11 and fail under 10.
    EXPECT_TRUE(kz::readWholeFile(eleven, got, error, 11));
    EXPECT_FALSE(kz::readWholeFile(eleven, got, error, 10));
    EXPECT_EQ(error, eleven + ": arquivo grande demais (limite de 10 bytes)");
    EXPECT_TRUE(got.empty());
    const std::string large = put(u8"grande.csv", std::string((3u << 20) + 1, 'x'));
    EXPECT_FALSE(kz::readWholeFile(large, got, error, 3u << 20));
    EXPECT_EQ(error, large + ": arquivo grande demais (limite de 3 MB)");
}

} // namespace
