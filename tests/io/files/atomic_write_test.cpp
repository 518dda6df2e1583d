#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include <csignal>
#include <functional>
#include <future>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "core/host/file_sync.h"
#include "core/host/process_ids.h"
#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/utf8_path.h"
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
    void TearDown() override { kz::resetProcessState(); }
    // The UTF-8 path the program passes: a name is UTF-8, whatever the system's own code page.
    std::string at(const std::string& name) const { return kz::pathInFolder(kz::utf8FromPath(dir), name); }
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
    std::string name;
    int64_t writer = 0;
    EXPECT_TRUE(kz::parseTemporaryName(fs::path(file).filename().string(), name, writer)) << file;
    EXPECT_EQ(writer, kz::currentProcessId());
    const fs::path target = fs::path(file).parent_path() / name;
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
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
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

namespace {

// The temporaries in a folder, by file name.
std::vector<std::string> temporariesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".tmp") out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Every write has a temporary of its own beside the target, named after the writer's process
// and a number the process never gives twice; the names read back.
TEST_F(AtomicWrite, EachWriteHasATemporaryOfItsOwn) {
    const std::string first = kz::temporaryPathFor(at("p.kzd")), second = kz::temporaryPathFor(at("p.kzd"));
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), dir);
    std::string name;
    int64_t writer = 0;
    ASSERT_TRUE(kz::parseTemporaryName(fs::path(first).filename().string(), name, writer));
    EXPECT_EQ(name, "p.kzd");
    EXPECT_EQ(writer, kz::currentProcessId());
    const struct {
        const char* file;
        bool ours;
        const char* target;
        int64_t writer;
    } rows[] = {
        {"planta.kzd.4711-3.tmp", true, "planta.kzd", 4711},
        {"planta.kzd.bak.12-1.tmp", true, "planta.kzd.bak", 12},
        {"a.b.1-2.tmp", true, "a.b", 1},
        {"planta.kzd.tmp", false, "", 0},      // the fixed name of older versions
        {"planta.kzd.4711.tmp", false, "", 0}, // no number of the process's own
        {"planta.kzd.-3.tmp", false, "", 0},
        {"planta.kzd.47x1-3.tmp", false, "", 0},
        {".1-2.tmp", false, "", 0},
        {"planta.kzd.4711-3.tmpx", false, "", 0},
        {"planta.kzd.1234567890123456789-1.tmp", false, "", 0}, // no process has such an id
    };
    for (const auto& row : rows) {
        std::string target;
        int64_t id = 0;
        EXPECT_EQ(kz::parseTemporaryName(row.file, target, id), row.ours) << row.file;
        if (!row.ours) continue;
        EXPECT_EQ(target, row.target) << row.file;
        EXPECT_EQ(id, row.writer) << row.file;
    }
}

// Two writers of one path at once (threads here; processes in bench/save_race.cpp): each round
// leaves one of the two files whole, never blocks of both, and no temporary.
TEST_F(AtomicWrite, TwoWritersOfOnePathNeverMixTheirBytes) {
    const std::string a(size_t(3) << 20, 'a'), b(size_t(3) << 20, 'b'); // three blocks each
    const std::string path = at("race.kzd");
    for (int round = 0; round < 20; ++round) {
        bool okA = false, okB = false;
        std::string errorA, errorB;
        std::thread first([&] { okA = kz::writeFileAtomically(path, a, errorA); });
        std::thread second([&] { okB = kz::writeFileAtomically(path, b, errorB); });
        first.join();
        second.join();
#ifdef _WIN32
        // Windows may refuse a rename onto a file another writer is replacing that instant: the
        // loser is told so, and the file left is still the winner's whole.
        ASSERT_TRUE(okA || okB) << errorA << " / " << errorB;
        ASSERT_TRUE(okA || !errorA.empty());
        ASSERT_TRUE(okB || !errorB.empty());
#else
        ASSERT_TRUE(okA) << errorA;
        ASSERT_TRUE(okB) << errorB;
#endif
        const std::string left = kztest::fileBytes(path);
        ASSERT_TRUE(left == a || left == b) << "round " << round << ": a mixed file of " << left.size() << " bytes";
        ASSERT_TRUE(temporariesIn(dir).empty()) << "round " << round;
    }
    // The backup copy too: copies made side by side each come whole.
    for (int round = 0; round < 5; ++round) {
        std::thread first([&] { kz::makeBackupCopy(path); });
        std::thread second([&] { kz::makeBackupCopy(path); });
        first.join();
        second.join();
        EXPECT_EQ(kztest::fileBytes(kz::backupPathFor(path)), kztest::fileBytes(path));
        EXPECT_TRUE(temporariesIn(dir).empty());
    }
}

namespace {

// Two writers that draw one number for their temporaries, as two machines or two Wine prefixes
// whose savers share a process id do: the second draw of the number meets the first writer's
// file; every later draw is new.
uint64_t sameNumberTwice(uint64_t count) { return count <= 2 ? 7 : 1000 + count; }

} // namespace

// A writer that shares another's process id and number is in the middle of its write when the
// other saves the same path whole: it must neither write into the other's temporary nor have
// its own taken, so each is told the truth and the file left is the last one renamed, whole.
TEST_F(AtomicWrite, TwoWritersGivenOneIdNeverShareATemporary) {
    kz::processState().temporaryNumberSource.store(sameNumberTwice);
    const std::string path = at("rede.kzd");
    const std::string a(size_t(2) << 20, 'a'), b(size_t(1) << 20, 'b');
    std::string errorA, errorB;
    bool okB = false;
    const bool okA = kz::writeFileAtomically(
        path,
        [&](std::ostream& out) {
            out.write(a.data(), std::streamsize(a.size() / 2));
            out.flush();
            okB = kz::writeFileAtomically(path, b, errorB); // the other saver, all at once
            ASSERT_TRUE(okB) << errorB;
            EXPECT_EQ(kztest::fileBytes(path), b);
            out.write(a.data() + a.size() / 2, std::streamsize(a.size() - a.size() / 2));
        },
        errorA);
    ASSERT_TRUE(okA) << errorA;
    EXPECT_TRUE(okB);
    const std::string left = kztest::fileBytes(path);
    EXPECT_TRUE(left == a) << "a mixed file of " << left.size() << " bytes";
    EXPECT_TRUE(temporariesIn(dir).empty());
}

// A temporary removed under a write while its folder stays: no save of this program takes
// another's temporary, so the message says what happened and no other save is blamed; the file
// there is left as it was.
TEST_F(AtomicWrite, ATemporaryTakenMeanwhileIsSaidSo) {
    const std::string path = at("rede.kzd");
    kztest::writeFileBytes(path, "anterior");
    std::string error;
    bool removed = false;
    const bool ok = kz::writeFileAtomically(
        path,
        [&](std::ostream& out) {
            out << "novo";
            std::error_code ec;
            for (const std::string& name : temporariesIn(dir)) removed = fs::remove(dir / name, ec) && !ec;
        },
        error);
    if (!removed) GTEST_SKIP() << "this system keeps a file open for writing from being removed";
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "nao foi possivel gravar " + path + " (o arquivo temporario foi apagado durante a gravacao)");
    EXPECT_EQ(kztest::fileBytes(path), "anterior");
    EXPECT_TRUE(temporariesIn(dir).empty());
}

namespace {

// What the platform's forcing of a folder saw: the folder, and the target already renamed.
struct FolderSyncSeen {
    std::vector<std::string> folders, targetsThen;
    std::string target;
    std::error_code answer;
};
FolderSyncSeen folderSynced;

std::error_code recordFolderSync(const std::string& folder) {
    folderSynced.folders.push_back(folder);
    folderSynced.targetsThen.push_back(fs::exists(folderSynced.target) ? kztest::fileBytes(folderSynced.target)
                                                                       : "<none>");
    return folderSynced.answer;
}

} // namespace

// The rename itself reaches the disk: the folder is forced after it, so that a power cut right
// after a save never brings the old file back under its name. A folder the system cannot force
// is no failure; one that fails to is said.
TEST_F(AtomicWrite, TheFolderIsForcedOntoTheDiskAfterTheRename) {
    folderSynced = {};
    folderSynced.target = at("g.kzd");
    kz::setFolderSync(recordFolderSync);
    std::string error;
    ASSERT_TRUE(kz::writeFileAtomically(at("g.kzd"), "primeiro", error)) << error;
    ASSERT_TRUE(kz::writeFileAtomically(
        at("g.kzd"), [](std::ostream& out) { out << "segundo"; }, error))
        << error;
    ASSERT_EQ(folderSynced.folders.size(), 2u);
    EXPECT_EQ(fs::path(folderSynced.folders[0]), dir);
    EXPECT_EQ(folderSynced.targetsThen, (std::vector<std::string>{"primeiro", "segundo"}));
    EXPECT_TRUE(kz::makeBackupCopy(at("g.kzd")));
    EXPECT_EQ(folderSynced.folders.size(), 3u) << "the backup copy too";

    folderSynced.answer = std::make_error_code(std::errc::function_not_supported);
    EXPECT_TRUE(kz::writeFileAtomically(at("g.kzd"), "terceiro", error)) << error;
    folderSynced.answer = std::make_error_code(std::errc::io_error);
    EXPECT_FALSE(kz::writeFileAtomically(at("g.kzd"), "quarto", error));
    EXPECT_EQ(error, "nao foi possivel gravar " + at("g.kzd") + " (erro de leitura ou gravacao no disco)");
    EXPECT_TRUE(temporariesIn(dir).empty());
}

// Without a platform's operation the core forces the folder itself where the system lets it.
TEST_F(AtomicWrite, TheCoreForcesAFolderItself) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file systems log a rename; the shell installs what it has";
#else
    EXPECT_FALSE(kz::syncFolder(dir.string()));
    EXPECT_TRUE(kz::syncFolder(at("falta")) == std::errc::no_such_file_or_directory);
#endif
}

// The reason of a failed write is the system's answer to the write itself: a file grown past
// what the system allows says so, whatever later calls leave in errno.
TEST_F(AtomicWrite, AWriteRefusedSaysItsOwnReason) {
#ifndef __linux__
    GTEST_SKIP() << "the limit on a file's size is a POSIX one";
#else
    const std::string path = at("limite.kzd");
    kztest::writeFileBytes(path, "anterior");
    std::string error;
    bool ok = true;
    {
        struct rlimit before {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        ok = kz::writeFileAtomically(path, std::string(size_t(1) << 20, 'x'), error);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "nao foi possivel gravar " + path + " (arquivo grande demais para o disco)");
    EXPECT_EQ(kztest::fileBytes(path), "anterior");
    EXPECT_TRUE(temporariesIn(dir).empty());
#endif
}

// Files that belong together are all written before the first is renamed: a failure in any
// leaves every target as it was.
TEST_F(AtomicWrite, FilesThatBelongTogetherAreWrittenBeforeAnyIsReplaced) {
    kztest::writeFileBytes(at("par.csv"), "csv antigo");
    kztest::writeFileBytes(at("par.dxf"), "dxf antigo");
    std::string error;
    const std::string csv = "1,2,3\n", dxf(size_t(200), 'd');
    kz::processState().saveFaultAfterBytes = 100; // the second file meets a full disk
    EXPECT_FALSE(kz::writeFilesAtomically({{at("par.csv"), csv}, {at("par.dxf"), dxf}}, error));
    EXPECT_EQ(error, "nao foi possivel gravar " + at("par.dxf") + " (disco cheio)");
    EXPECT_EQ(kztest::fileBytes(at("par.csv")), "csv antigo");
    EXPECT_EQ(kztest::fileBytes(at("par.dxf")), "dxf antigo");
    EXPECT_TRUE(temporariesIn(dir).empty());
    kz::processState().saveFaultAfterBytes = -1;
    ASSERT_TRUE(kz::writeFilesAtomically({{at("par.csv"), csv}, {at("par.dxf"), dxf}}, error)) << error;
    EXPECT_EQ(kztest::fileBytes(at("par.csv")), csv);
    EXPECT_EQ(kztest::fileBytes(at("par.dxf")), dxf);
}

// Two writers of one set at once (two exports of a shapefile, two situation plans with their
// world files) each left every file whole, but in 9 of 60 rounds the set was a mix of both: the
// renames of a set are made under a lock of the set, so the set left is one writer's.
TEST_F(AtomicWrite, TwoWritersOfOneSetNeverMixTheirFiles) {
    const std::vector<std::string> paths = {at("conjunto.shp"), at("conjunto.shx"), at("conjunto.dbf")};
    int mixed = 0;
    for (int round = 0; round < 60; ++round) {
        std::promise<void> start;
        std::shared_future<void> go = start.get_future().share();
        auto writer = [&](char tag) {
            const std::string body(size_t(2000 + 10 * (tag - 'A')), tag);
            std::vector<kz::FileBytes> set;
            for (const std::string& p : paths) set.push_back({p, body});
            go.wait();
            std::string error;
            return kz::writeFilesAtomically(set, error) ? std::string() : error;
        };
        auto first = std::async(std::launch::async, writer, 'A');
        auto second = std::async(std::launch::async, writer, 'B');
        start.set_value();
        EXPECT_EQ(first.get(), "");
        EXPECT_EQ(second.get(), "");
        const std::string shp = kztest::fileBytes(paths[0]);
        for (const std::string& p : paths) mixed += kztest::fileBytes(p) != shp;
    }
    EXPECT_EQ(mixed, 0);
    EXPECT_TRUE(temporariesIn(dir).empty());
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".lock") << entry.path();
}

// The set's lock held by another writer holds the renames until it is gone; one left by a writer
// that died (unchanged for a while) is taken over.
TEST_F(AtomicWrite, ASetWaitsForTheLockOfAnotherWriterAndTakesOverALeftOne) {
    const std::string lock = at("par.csv.lock");
    kztest::writeFileBytes(lock, "");
    auto writer = std::async(std::launch::async, [&] {
        std::string error;
        return kz::writeFilesAtomically({{at("par.csv"), "novo"}, {at("par.dxf"), "novo"}}, error) ? std::string()
                                                                                                   : error;
    });
    // Both temporaries written, and nothing renamed while the lock stands.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temporariesIn(dir).size() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(temporariesIn(dir).size(), 2u);
    EXPECT_FALSE(fs::exists(at("par.csv")));
    EXPECT_FALSE(fs::exists(at("par.dxf")));
    fs::remove(lock);
    EXPECT_EQ(writer.get(), "");
    EXPECT_EQ(kztest::fileBytes(at("par.csv")), "novo");
    EXPECT_EQ(kztest::fileBytes(at("par.dxf")), "novo");

    kztest::writeFileBytes(lock, "");
    fs::last_write_time(lock, fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::string error;
    ASSERT_TRUE(kz::writeFilesAtomically({{at("par.csv"), "outro"}, {at("par.dxf"), "outro"}}, error)) << error;
    EXPECT_EQ(kztest::fileBytes(at("par.dxf")), "outro");
    EXPECT_FALSE(fs::exists(lock));
}

namespace {

constexpr int64_t kLiveWriter = 4242;
bool onlyTheLiveWriterRuns(int64_t id) { return id == kLiveWriter; }

} // namespace

// What killed saves left beside a drawing goes when it is next saved or opened: temporaries of
// this program whose process no longer runs and that stopped changing a while ago. A live
// instance's, this process's own, a fresh one and another file's stay.
TEST_F(AtomicWrite, TemporariesOfKilledSavesAreRemoved) {
    kz::setProcessRunning(onlyTheLiveWriterRuns);
    const std::string self = std::to_string(kz::currentProcessId());
    const struct {
        std::string name;
        bool old; // unchanged for longer than a write in progress leaves its file
        bool stays;
    } rows[] = {
        {"planta.kzd.77777-1.tmp", true, false},     // a killed save
        {"planta.kzd.bak.77777-2.tmp", true, false}, // a killed backup copy
        {"planta.kzd.tmp", true, false},             // left by an older version
        {"planta.kzd.bak.tmp", true, false},
        {"planta.kzd.77777-3.tmp", false, true},            // may still be written over a network
        {"planta.kzd.4242-1.tmp", true, true},              // another instance is saving it
        {"planta.kzd." + self + "-999999.tmp", true, true}, // this process's own
        {"outra.kzd.77777-1.tmp", true, true},              // another drawing's
        {"planta.kzd.77777-1.txt", true, true},             // not a temporary
        {"planta.kzd.xyz.tmp", true, true},
    };
    for (const auto& row : rows) {
        kztest::writeFileBytes(dir / row.name, "meio desenho");
        if (row.old)
            fs::last_write_time(dir / row.name,
                                fs::file_time_type::clock::now() - kz::kStaleTemporaryAge - std::chrono::seconds(5));
    }
    size_t expected = 0;
    for (const auto& row : rows) expected += !row.stays;
    EXPECT_EQ(kz::removeStaleTemporaries(at("planta.kzd")), expected);
    for (const auto& row : rows) EXPECT_EQ(fs::exists(dir / row.name), row.stays) << row.name;

    // A save killed halfway leaves its temporary with this process's id: taken for a live one
    // while this process runs, and removed once its process is gone.
    std::string error;
    kz::Document doc;
    for (int i = 0; i < 50; ++i) doc.addEntity(kz::Entity{});
    kz::processState().saveFaultAfterBytes = 100;
    kz::processState().saveFaultMode = 1;
    EXPECT_FALSE(kz::saveKZD(doc, at("morto.kzd"), error));
    kz::processState().saveFaultAfterBytes = -1;
    const std::vector<std::string> left = temporariesIn(dir);
    std::string killed;
    for (const std::string& name : left)
        if (name.rfind("morto.kzd.", 0) == 0) killed = name;
    ASSERT_FALSE(killed.empty());
    fs::last_write_time(dir / killed,
                        fs::file_time_type::clock::now() - kz::kStaleTemporaryAge - std::chrono::seconds(5));
    EXPECT_EQ(kz::removeStaleTemporaries(at("morto.kzd")), 0u);
    fs::rename(dir / killed, dir / ("morto.kzd.77777-" + std::to_string(left.size()) + ".tmp")); // its process gone
    fs::last_write_time(dir / ("morto.kzd.77777-" + std::to_string(left.size()) + ".tmp"),
                        fs::file_time_type::clock::now() - kz::kStaleTemporaryAge - std::chrono::seconds(5));
    EXPECT_EQ(kz::removeStaleTemporaries(at("morto.kzd")), 1u);
    EXPECT_TRUE(kz::removeStaleTemporaries(at("nao/existe.kzd")) == 0u);
}

// Without a platform's operation the core forces a saved file onto the disk itself, so the
// native build saves through the same path as the program: the system's answer comes back.
TEST_F(AtomicWrite, TheCoreForcesFilesOntoTheDiskItself) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows shell installs its flush (tests/platform/win/file_flush_test.cpp)";
#else
    kztest::writeFileBytes(dir / "a.kzd", "desenho");
    EXPECT_FALSE(kz::syncFile(at("a.kzd")));
    const std::error_code missing = kz::syncFile(at("falta.kzd"));
    EXPECT_TRUE(missing == std::errc::no_such_file_or_directory) << missing.message();
    std::string error;
    EXPECT_TRUE(kz::writeFileAtomically(at("b.kzd"), "x", error)) << error;
#endif
}

// A running process is told from one that is gone by the system itself without a platform's
// answer where it can; this process always runs.
TEST_F(AtomicWrite, ProcessesThatRunAreToldFromThoseGone) {
    EXPECT_TRUE(kz::processRunning(kz::currentProcessId()));
#ifndef _WIN32
    EXPECT_FALSE(kz::processRunning(0));
    EXPECT_FALSE(kz::processRunning(int64_t(1) << 40));
#endif
    kz::setProcessRunning(onlyTheLiveWriterRuns);
    EXPECT_TRUE(kz::processRunning(kLiveWriter));
    EXPECT_FALSE(kz::processRunning(kLiveWriter + 1));
    EXPECT_TRUE(kz::processRunning(kz::currentProcessId()));
}

// An id signal 0 answers for may name a thread of some other process: Linux takes thread ids from
// the range of process ids. A leftover temporary whose writer's id now names such a thread is
// a leftover all the same.
TEST_F(AtomicWrite, ATemporaryWhoseIdNowNamesAThreadIsALeftover) {
#ifndef __linux__
    GTEST_SKIP() << "thread ids share the range of process ids on Linux";
#else
    std::promise<int64_t> started;
    std::promise<void> finish;
    std::shared_future<void> finished = finish.get_future().share();
    std::thread worker([&] {
        started.set_value(int64_t(::syscall(SYS_gettid)));
        finished.wait();
    });
    const int64_t thread = started.get_future().get();
    EXPECT_NE(thread, kz::currentProcessId());
    EXPECT_FALSE(kz::processRunning(thread));
    const std::string name = "planta.kzd." + std::to_string(thread) + "-1.tmp";
    kztest::writeFileBytes(dir / name, std::string(4096, 'x'));
    fs::last_write_time(dir / name,
                        fs::file_time_type::clock::now() - kz::kStaleTemporaryAge - std::chrono::seconds(5));
    EXPECT_EQ(kz::removeStaleTemporaries(at("planta.kzd")), 1u);
    EXPECT_FALSE(fs::exists(dir / name));
    finish.set_value();
    worker.join();
#endif
}

// A real full disk says "disco cheio" on every system, whatever the C runtime leaves in errno
// (Wine's answered a write the disk could take only in part with "invalid argument", which read
// "erro do sistema 17" or "nome de arquivo invalido"). Run by tools/full_disk_check.sh, which
// mounts a small file system, fills it and names it in KZ_FULL_DISK, natively and under Wine.
#ifdef __linux__
// What the child process wrote to the pipe (its writing end is the child's alone) up to its end,
// the child waited for.
std::string toldByChild(int fds[2], pid_t child) {
    close(fds[1]);
    std::string told;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) told.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return told;
}

// Runs check(folder) in a child process that has a full disk of its own at folder: a 64 KB tmpfs
// mounted in a mount namespace of the child's own (inside a user namespace of its own where the
// process is not root), filled to its last byte. True with what check answered ("" when every
// check held); false with why the machine gives no such disk.
bool onAFullDisk(const fs::path& folder, const std::function<std::string(const fs::path&)>& check,
                 std::string& answer) {
    int fds[2];
    if (pipe(fds) != 0) {
        answer = "no pipe";
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        answer = "no child process";
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const auto say = [&](const std::string& text) {
            (void)!write(fds[1], text.data(), text.size());
            _exit(0);
        };
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (uid != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) say("NO:no user namespace (" + std::string(strerror(errno)) + ")");
            // Root of the namespace as the user itself, so that the files it makes are its own.
            kztest::writeFileBytes("/proc/self/setgroups", "deny");
            kztest::writeFileBytes("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            kztest::writeFileBytes("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        } else if (unshare(CLONE_NEWNS) != 0) {
            say("NO:no mount namespace (" + std::string(strerror(errno)) + ")");
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            say("NO:no tmpfs mounted (" + std::string(strerror(errno)) + ")");
        {
            std::ofstream fill(folder / "cheio", std::ios::binary);
            const std::string block(4096, 'x');
            while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {}
        }
        say("OK:" + check(folder));
    }
    const std::string told = toldByChild(fds, child);
    if (told.rfind("OK:", 0) == 0) {
        answer = told.substr(3);
        return true;
    }
    answer = told.rfind("NO:", 0) == 0 ? told.substr(3) : "the child process ended without an answer";
    return false;
}
#endif

// What a full disk at folder must make of a save: "disco cheio" for the whole bytes and for a
// stream, of sizes above, near and below a block, and no temporary left. Empty when all held.
std::string savesOnAFullDisk(const fs::path& folder) {
    const std::string path = (folder / "planta.kzd").string();
    std::string failed;
    for (const size_t size : {size_t(1) << 20, size_t(100) << 10, size_t(4) << 10}) {
        std::string error;
        const std::string expected = "nao foi possivel gravar " + path + " (disco cheio)";
        if (kz::writeFileAtomically(path, std::string(size, 'x'), error) || error != expected)
            failed += std::to_string(size) + " bytes: \"" + error + "\"; ";
        const bool streamed = kz::writeFileAtomically(
            path,
            [size](std::ostream& out) {
                for (size_t i = 0; i < size / 16; ++i) out << "linha de desenho\n";
            },
            error);
        if (streamed || error != expected) failed += std::to_string(size) + " bytes streamed: \"" + error + "\"; ";
        if (!temporariesIn(folder).empty()) failed += "a temporary was left; ";
    }
    return failed;
}

// A full disk is said so: on a disk this test makes full itself (a small file system of its own,
// where the machine lets a process mount one), or on the one KZ_FULL_DISK names
// (tools/full_disk_check.sh makes one, and runs this under Wine too).
TEST_F(AtomicWrite, AFullDiskIsSaidSo) {
    const char* full = std::getenv("KZ_FULL_DISK");
    if (full && *full) {
        EXPECT_EQ(savesOnAFullDisk(fs::path(full)), "");
        return;
    }
#ifdef __linux__
    fs::create_directories(dir / "cheio");
    std::string answer;
    if (!onAFullDisk(dir / "cheio", savesOnAFullDisk, answer))
        GTEST_SKIP() << "no full disk: this machine lets no process mount a small file system of its own (" << answer
                     << "), and KZ_FULL_DISK names none";
    EXPECT_EQ(answer, "");
#else
    GTEST_SKIP() << "no full disk: Windows gives a test no file system of its own to fill, and KZ_FULL_DISK names "
                    "none (tools/full_disk_check.sh makes one from the Linux side and runs this under Wine)";
#endif
}

// A file-size limit refuses a save as the disk's own answer says: the file is too large for it.
TEST_F(AtomicWrite, AFileSizeLimitIsSaidSo) {
#ifdef __linux__
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN); // the write is refused, not the process ended
        const rlimit limit{64 << 10, 64 << 10};
        std::string error;
        const bool written = setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
            kz::writeFileAtomically(at("grande.kzd"), std::string(size_t(1) << 20, 'x'), error);
        const std::string told = written ? "written" : error;
        (void)!write(fds[1], told.data(), told.size());
        _exit(0);
    }
    EXPECT_EQ(toldByChild(fds, child),
              "nao foi possivel gravar " + at("grande.kzd") + " (arquivo grande demais para o disco)");
    EXPECT_FALSE(fs::exists(dir / "grande.kzd"));
    EXPECT_TRUE(temporariesIn(dir).empty());
#else
    GTEST_SKIP() << "Windows has no file-size limit a process can set itself";
#endif
}

// A name the system takes is saved whatever its length: the temporary's name, 33 bytes longer,
// made a 240-byte name "nome longo demais" (natively) and "pasta inexistente" (under Wine). Names
// longer than the system takes are refused as such.
TEST_F(AtomicWrite, ANameTheSystemTakesIsSavedWhateverItsLength) {
    const std::string accented = "\xC3\xA1"; // two bytes of UTF-8, one character
    const struct {
        std::string name;
        bool saved;
    } rows[] = {
        {std::string(236, 'p') + ".kzd", true},
        {std::string(250, 'p') + ".kzd", true},
        {std::string(251, 'p') + ".kzd", true},
        {std::string(100, 'p') + [&] {
             std::string a;
             for (int i = 0; i < 75; ++i) a += accented;
             return a;
         }() + ".kzd",
         true}, // 254 bytes, a cut never inside a character
        {std::string(252, 'p') + ".kzd", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.name.size()) + " bytes");
        const std::string path = at(row.name);
        std::string error;
        const bool saved = kz::writeFileAtomically(path, "desenho", error);
        EXPECT_EQ(saved, row.saved) << error;
        if (row.saved) {
            EXPECT_EQ(kztest::fileBytes(fs::path(std::u8string(path.begin(), path.end()))), "desenho");
            EXPECT_TRUE(kz::writeFileAtomically(path, "de novo", error)) << error; // over the old one
        } else {
            EXPECT_EQ(error, "nao foi possivel gravar " + path + " (nome longo demais)");
        }
        EXPECT_TRUE(temporariesIn(dir).empty());
    }
    // The stem stands for the whole name: two long names alike in their first bytes keep
    // temporaries of their own, and the leftovers of each are found by its own cleanup.
    const std::string a = std::string(240, 'q') + "a.kzd", b = std::string(240, 'q') + "b.kzd";
    EXPECT_NE(kz::temporaryStem(a), kz::temporaryStem(b));
    EXPECT_LE(kz::temporaryStem(a).size() + 36, 255u);
    EXPECT_EQ(kz::temporaryStem("planta.kzd"), "planta.kzd");
    kz::setProcessRunning([](int64_t id) { return id == kz::currentProcessId(); });
    const std::string left = kz::temporaryStem(a) + ".77777-1.tmp";
    kztest::writeFileBytes(dir / left, "meio desenho");
    fs::last_write_time(dir / left, fs::file_time_type::clock::now() - kz::kStaleTemporaryAge - std::chrono::seconds(5));
    EXPECT_EQ(kz::removeStaleTemporaries(at(b)), 0u);
    EXPECT_EQ(kz::removeStaleTemporaries(at(a)), 1u);
    kz::setProcessRunning(nullptr);
}

namespace {

// Whether the system's own file functions take the UTF-8 path: a file made there directly, then
// removed. What the program saves and refuses is measured against this, not against a count.
bool systemTakes(const std::string& path) {
    const fs::path file(std::u8string(path.begin(), path.end()));
    bool made = false;
    {
        std::ofstream out(file, std::ios::binary);
        made = bool(out);
    }
    std::error_code ignored;
    if (made) fs::remove(file, ignored);
    return made;
}

// Whether a name in the path is longer than the 255 units (bytes on Linux, UTF-16 units on
// Windows) a name may have.
bool hasOverlongName(const std::string& path) {
    for (const fs::path& name : fs::path(std::u8string(path.begin(), path.end())))
        if (name.native().size() > 255) return true;
    return false;
}

} // namespace

// A path is saved, alone and in a set, exactly when the system takes it, and what the system
// refuses leaves nothing behind: a long folder name, one a ".." undoes (which Windows takes out
// before it looks the file up, Linux never), ".", accented names longer than 255 bytes but not
// 255 UTF-16 units, and the backup copy of a name of 255 bytes, whose ".bak" the system does not
// take. One the system refuses that holds a name too long for it says so.
TEST_F(AtomicWrite, APathIsSavedExactlyWhenTheSystemTakesIt) {
    const auto accented = [](int n) {
        std::string a;
        for (int i = 0; i < n; ++i) a += "\xC3\xA1"; // two bytes of UTF-8, one UTF-16 unit
        return a;
    };
    const std::string root = kz::utf8FromPath(dir);
    const auto in = [](const std::string& folder, const std::string& name) { return kz::pathInFolder(folder, name); };
    const struct {
        const char* what;
        std::string path;
    } rows[] = {
        {"a folder name of 256 bytes", in(at(std::string(256, 'd')), "planta.kzd")},
        {"a folder name of 256 bytes a \"..\" undoes", in(in(at(std::string(256, 'd')), ".."), "planta.kzd")},
        {"a folder name of 255 bytes a \"..\" undoes", in(in(at(std::string(255, 'd')), ".."), "planta.kzd")},
        {"\".\" folders", in(in(in(root, "."), "."), "planta.kzd")},
        {"200 accented letters, 404 bytes", at(accented(200) + ".kzd")},
        {"251 accented letters, 255 UTF-16 units", at(accented(251) + ".kzd")},
        {"252 accented letters, 256 UTF-16 units", at(accented(252) + ".kzd")},
        {"a name of 255 bytes", at(std::string(251, 'p') + ".kzd")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const bool takes = systemTakes(row.path);
        std::string error;
        EXPECT_EQ(kz::writeFileAtomically(row.path, "desenho", error), takes) << error;
        const fs::path file(std::u8string(row.path.begin(), row.path.end()));
        if (takes) {
            EXPECT_EQ(kztest::fileBytes(file), "desenho");
            // Its backup copy is made exactly when the system takes the copy's name, and never
            // touches the file.
            const std::string backup = kz::backupPathFor(row.path);
            const bool backupTaken = systemTakes(backup);
            EXPECT_EQ(kz::makeBackupCopy(row.path), backupTaken);
            EXPECT_EQ(kztest::fileBytes(file), "desenho");
            std::error_code ignored;
            fs::remove(fs::path(std::u8string(backup.begin(), backup.end())), ignored);
        } else if (hasOverlongName(row.path)) {
            EXPECT_EQ(error, "nao foi possivel gravar " + row.path + " (nome longo demais)");
        }
        // A set with it: every member saved, or none and nothing of it left.
        const std::string companion = at("planta.csv");
        EXPECT_EQ(kz::writeFilesAtomically({{companion, "csv"}, {row.path, "conjunto"}}, error), takes) << error;
        EXPECT_EQ(fs::exists(fs::path(std::u8string(companion.begin(), companion.end()))), takes);
        if (takes) {
            EXPECT_EQ(kztest::fileBytes(file), "conjunto");
        }
        std::error_code ignored;
        fs::remove(file, ignored);
        fs::remove(fs::path(std::u8string(companion.begin(), companion.end())), ignored);
        EXPECT_TRUE(fs::is_empty(dir)) << "nothing left behind";
    }
}

// A name beside the set that is not this program's lock (a user's note "par.csv.lock", a folder
// of that name, a link to nothing) is never removed, and holds no save: the renames go on
// without the lock, at once, as in a folder that refuses one.
TEST_F(AtomicWrite, ASetNeverRemovesOrWaitsOnAUsersFileUnderTheLockName) {
    const std::string lock = at("par.csv.lock");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> kept;
    };
    const std::vector<Case> cases = {
        {"a user's file, old",
         [&] {
             kztest::writeFileBytes(lock, "anotacoes do usuario");
             fs::last_write_time(lock, old);
         },
         [&] { return kztest::fileBytes(lock) == "anotacoes do usuario"; }},
        {"a user's file, new", [&] { kztest::writeFileBytes(lock, "anotacoes do usuario"); },
         [&] { return kztest::fileBytes(lock) == "anotacoes do usuario"; }},
        {"a folder with a file in it",
         [&] {
             fs::create_directory(lock);
             kztest::writeFileBytes(lock + "/dentro.txt", "x");
             // Wine sets no time on a folder: a folder is never a lock, old or new.
             std::error_code ignored;
             fs::last_write_time(lock, old, ignored);
         },
         [&] { return fs::exists(lock + "/dentro.txt"); }},
        {"an empty folder",
         [&] {
             fs::create_directory(lock);
             std::error_code ignored;
             fs::last_write_time(lock, old, ignored);
         },
         [&] { return fs::is_directory(lock); }},
#ifndef _WIN32
        // Windows gives links only to administrators.
        {"a link to nothing", [&] { fs::create_symlink(at("nada"), lock); },
         [&] { return fs::is_symlink(fs::symlink_status(lock)); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        auto writer = std::async(std::launch::async, [&] {
            std::string error;
            return kz::writeFilesAtomically({{at("par.csv"), c.what}, {at("par.dxf"), c.what}}, error) ? std::string()
                                                                                                       : error;
        });
        // Far longer than a save takes, far shorter than the wait for a lock to be left.
        ASSERT_EQ(writer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(writer.get(), "");
        EXPECT_EQ(kztest::fileBytes(at("par.dxf")), c.what);
        EXPECT_TRUE(c.kept());
        fs::remove_all(lock);
    }
}
