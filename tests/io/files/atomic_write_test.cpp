#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/native/kzd_file.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct AtomicWrite : ::testing::Test {
    kztest::TempFolder scratch; // one of its own per test
    fs::path dir;
    void SetUp() override {
        kz::resetProcessState();
        dir = scratch.path();
    }
    void TearDown() override {
        kz::resetProcessState();
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(AtomicWrite, WritesTheWholeFileAndLeavesNoTemporary) {
    std::string error;
    ASSERT_TRUE(kz::writeFileAtomically(at("a.txt"), "hello", error)) << error;
    EXPECT_EQ(slurp(dir / "a.txt"), "hello");
    EXPECT_FALSE(fs::exists(dir / "a.txt.tmp"));
    EXPECT_TRUE(error.empty());
}

// A write that stops at any byte count, by a full disk (mode 0) or by the process dying there
// (mode 1), leaves the previous file whole.
TEST_F(AtomicWrite, AnInterruptedWriteLeavesTheOldFile) {
    std::string error;
    kz::Document doc;
    for (int i = 0; i < 200; ++i) doc.addEntity(kz::Entity{});
    std::string newText;
    kz::writeKZD(doc, newText);
    for (int mode : {0, 1})
        for (int64_t stop :
             {int64_t(0), int64_t(1), int64_t(17), int64_t(newText.size() / 2), int64_t(newText.size() - 1)}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " stop " + std::to_string(stop));
            kz::resetProcessState();
            ASSERT_TRUE(kz::writeFileAtomically(at("d.kzd"), "old drawing", error));
            kz::processState().saveFaultAfterBytes = stop;
            kz::processState().saveFaultMode = mode;
            EXPECT_FALSE(kz::saveKZD(doc, at("d.kzd"), error));
            EXPECT_EQ(error, "nao foi possivel gravar " + at("d.kzd"));
            EXPECT_EQ(slurp(dir / "d.kzd"), "old drawing");
            if (mode == 0) {
                EXPECT_FALSE(fs::exists(dir / "d.kzd.tmp"));
            }
        }
    kz::resetProcessState();
    ASSERT_TRUE(kz::saveKZD(doc, at("d.kzd"), error));
    EXPECT_EQ(slurp(dir / "d.kzd"), newText);
}

TEST_F(AtomicWrite, AFolderThatIsGoneIsAnError) {
    std::string error;
    EXPECT_FALSE(kz::writeFileAtomically(at("nao/existe/a.kzd"), "x", error));
    EXPECT_EQ(error, "nao foi possivel gravar " + at("nao/existe/a.kzd"));
}

TEST_F(AtomicWrite, BackupNamesComeFromTheFileName) {
    const struct {
        const char* path;
        const char* backup;
    } rows[] = {
        {"planta.kzd", "planta.kzd.bak"},
        {"planta.dxf", "planta.dxf.bak"},
        {"obra.2024/planta", "obra.2024/planta.bak"},
        {"semextensao", "semextensao.bak"},
    };
    for (const auto& row : rows) EXPECT_EQ(kz::backupPathFor(row.path), row.backup);
}

TEST_F(AtomicWrite, BackupCopiesAnExistingFileOnly) {
    EXPECT_FALSE(kz::makeBackupCopy(at("nada.kzd")));
    EXPECT_FALSE(fs::exists(dir / "nada.kzd.bak"));
    std::string error;
    ASSERT_TRUE(kz::writeFileAtomically(at("p.kzd"), "v1", error));
    EXPECT_TRUE(kz::makeBackupCopy(at("p.kzd")));
    EXPECT_EQ(slurp(dir / "p.kzd.bak"), "v1");
}

TEST_F(AtomicWrite, OpenReadsBackWhatSaveWrote) {
    kz::Document doc;
    doc.addEntity(kz::Entity{});
    std::string error;
    ASSERT_TRUE(kz::saveKZD(doc, at("r.kzd"), error));
    kz::Document back;
    ASSERT_TRUE(kz::openKZD(back, at("r.kzd"), error)) << error;
    EXPECT_EQ(back.entities.size(), 1u);
    EXPECT_EQ(back.filePath, at("r.kzd"));
    kz::Document none;
    EXPECT_FALSE(kz::openKZD(none, at("falta.kzd"), error));
    EXPECT_EQ(error, "nao foi possivel abrir " + at("falta.kzd"));
    EXPECT_FALSE(kz::openKZD(none, dir.string(), error)); // a folder
}

} // namespace
