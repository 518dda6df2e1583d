#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/host/file_sync.h"
#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/write_failure.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/native/kzd_file.h"
#include "support/temp_folder.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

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
    EXPECT_EQ(kztest::fileBytes(dir / "a.txt"), "hello");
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
            EXPECT_EQ(error, "nao foi possivel gravar " + at("d.kzd") + (mode == 0 ? " (disco cheio)" : ""));
            EXPECT_EQ(kztest::fileBytes(dir / "d.kzd"), "old drawing");
            if (mode == 0) {
                EXPECT_FALSE(fs::exists(dir / "d.kzd.tmp"));
            }
        }
    kz::resetProcessState();
    ASSERT_TRUE(kz::saveKZD(doc, at("d.kzd"), error));
    EXPECT_EQ(kztest::fileBytes(dir / "d.kzd"), newText);
}

TEST_F(AtomicWrite, AFolderThatIsGoneIsAnError) {
    std::string error;
    EXPECT_FALSE(kz::writeFileAtomically(at("nao/existe/a.kzd"), "x", error));
    EXPECT_EQ(error, "nao foi possivel gravar " + at("nao/existe/a.kzd") + " (pasta inexistente)");
}

// What the platform's forcing onto the disk saw: the temporary already whole, the target not
// yet replaced.
struct SyncSeen {
    std::vector<std::string> temporaries, targetsThen;
    std::error_code answer;
};
SyncSeen synced;

std::error_code recordSync(const std::string& file) {
    synced.temporaries.push_back(kztest::fileBytes(file));
    std::string target = file;
    target.resize(target.size() - 4); // ".tmp"
    synced.targetsThen.push_back(fs::exists(target) ? kztest::fileBytes(target) : "<none>");
    return synced.answer;
}

TEST_F(AtomicWrite, TheTemporaryIsForcedOntoTheDiskBeforeTheRename) {
    synced = {};
    kz::setFileSync(recordSync);
    std::string error;
    ASSERT_TRUE(kz::writeFileAtomically(at("f.kzd"), "first", error)) << error;
    ASSERT_TRUE(kz::writeFileAtomically(at("f.kzd"), "second", error)) << error;
    EXPECT_EQ(synced.temporaries, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(synced.targetsThen, (std::vector<std::string>{"<none>", "first"}));
    EXPECT_TRUE(kz::makeBackupCopy(at("f.kzd")));
    EXPECT_EQ(synced.temporaries.size(), 3u) << "the backup copy too";

    // A disk that cannot take the bytes keeps the old file; one that cannot force them has
    // nothing to force.
    synced.answer = std::make_error_code(std::errc::io_error);
    EXPECT_FALSE(kz::writeFileAtomically(at("f.kzd"), "third", error));
    EXPECT_EQ(error, "nao foi possivel gravar " + at("f.kzd") + " (erro de leitura ou gravacao no disco)");
    EXPECT_EQ(kztest::fileBytes(dir / "f.kzd"), "second");
    EXPECT_FALSE(fs::exists(dir / "f.kzd.tmp"));
    synced.answer = std::make_error_code(std::errc::function_not_supported);
    EXPECT_TRUE(kz::writeFileAtomically(at("f.kzd"), "fourth", error));
    EXPECT_EQ(kztest::fileBytes(dir / "f.kzd"), "fourth");
}

TEST_F(AtomicWrite, AFailedWriteSaysWhyBesideThePath) {
    std::string error;
    ASSERT_TRUE(kz::writeFileAtomically(at("arquivo"), "x", error));
    const struct {
        std::string path, reason;
    } rows[] = {
        {at("arquivo/dentro.kzd"), " (pasta inexistente)"}, // a file where a folder should be
        {at("falta/a.kzd"), " (pasta inexistente)"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(kz::writeFileAtomically(row.path, "x", error)) << row.path;
        EXPECT_EQ(error, "nao foi possivel gravar " + row.path + row.reason);
    }
}

TEST_F(AtomicWrite, SystemErrorsReadInTheUsersWords) {
    const struct {
        std::error_code ec;
        const char* text;
    } rows[] = {
        {{}, ""},
        {std::make_error_code(std::errc::no_space_on_device), "disco cheio"},
        {std::error_code(ENOSPC, std::generic_category()), "disco cheio"},
        {std::make_error_code(std::errc::permission_denied), "acesso negado"},
        {std::make_error_code(std::errc::operation_not_permitted), "acesso negado"},
        {std::make_error_code(std::errc::read_only_file_system), "disco somente para leitura"},
        {std::make_error_code(std::errc::no_such_file_or_directory), "pasta inexistente"},
        {std::make_error_code(std::errc::device_or_resource_busy), "arquivo em uso por outro programa"},
        {std::make_error_code(std::errc::filename_too_long), "nome longo demais"},
        {std::make_error_code(std::errc::io_error), "erro de leitura ou gravacao no disco"},
        {std::make_error_code(std::errc::connection_refused), nullptr},
    };
    for (const auto& row : rows) {
        const std::string want = row.text ? row.text : "erro do sistema " + std::to_string(row.ec.value());
        EXPECT_EQ(kz::systemErrorText(row.ec), want) << row.ec.message();
    }
    EXPECT_EQ(kz::writeFailureText("C:/a.kzd", std::make_error_code(std::errc::no_space_on_device)),
              "nao foi possivel gravar C:/a.kzd (disco cheio)");
    EXPECT_EQ(kz::writeFailureText("C:/a.kzd", {}), "nao foi possivel gravar C:/a.kzd");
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
    EXPECT_EQ(kztest::fileBytes(dir / "p.kzd.bak"), "v1");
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
