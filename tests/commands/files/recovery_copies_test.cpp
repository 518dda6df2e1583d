#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "commands/shell_fixture.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/io/recovery/recovery_files.h"
#include "core/io/recovery/recovery_writer.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

double clockMs = 1000;
double testClock() { return clockMs; }

class RecoveryHost : public kz::Host {
public:
    std::string config;
    int choice = 0;
    long long id = 0;
    std::vector<long long> running;
    std::string configPath() override { return config; }
    int askChoice(const std::string&, const std::string&, const std::vector<std::string>&) override { return choice; }
    long long processId() override { return id; }
    bool processRunning(long long pid) override {
        return std::find(running.begin(), running.end(), pid) != running.end();
    }
};

class Recovery : public kztest::Shell {
protected:
    kztest::TempFolder scratch; // one of its own per test
    fs::path dir;
    RecoveryHost host;
    void SetUp() override {
        Shell::SetUp();
        kz::setTestCommandFactory({});
        clockMs = 1000;
        kz::setClockSource(testClock);
        dir = scratch.path();
        host.config = (dir / "config.ini").string();
        ed->host = &host;
        ed->autosave = 10;
    }
    void TearDown() override {
        if (ed) ed->host = nullptr;
        kz::setClockSource(nullptr);
        Shell::TearDown();
    }
    // Joined the way the program joins it, with "/" on every platform.
    std::string folder() const { return dir.string() + "/recuperacao"; }
    // A later run of the program in the same folder.
    std::unique_ptr<kz::Editor> nextRun(RecoveryHost& h) {
        auto next = std::make_unique<kz::Editor>();
        next->host = &h;
        return next;
    }
    void modify() {
        addLine();
        ed->modified = true;
    }
    void tickAt(double ms) {
        clockMs = ms;
        ed->autosaveTick();
    }
};

TEST_F(Recovery, TheFirstModifiedTickStartsTheIntervalAndACopyFollowsIt) {
    modify();
    tickAt(1000);
    tickAt(1000 + 10 * 60000 - 1);
    EXPECT_FALSE(ed->recoveryWriter) << "nothing due yet";
    tickAt(1000 + 10 * 60000);
    ASSERT_TRUE(ed->recoveryWriter);
    ed->waitBackgroundSave();
    EXPECT_FALSE(printed("Salvamento automatico (copia de recuperacao).")) << "said only once it is known";
    ed->autosaveTick();
    EXPECT_TRUE(printed("Salvamento automatico (copia de recuperacao)."));
    EXPECT_EQ(ed->recoveryRunId, "s601000") << "fixed by the first copy's name";
    const std::string name = folder() + "/SemTitulo~s601000-1.kzd";
    EXPECT_EQ(ed->recoveryFileName(ed->doc), name);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_TRUE(fs::exists(name + ".txt"));
    EXPECT_FALSE(fs::exists(name + ".tmp"));
}

TEST_F(Recovery, AutosaveOffWritesNothingButTheCrashCopiesStill) {
    ed->autosave = 0;
    modify();
    tickAt(1000);
    tickAt(1e9);
    EXPECT_FALSE(ed->recoveryWriter);
    ed->writeAllRecoveryCopies();
    EXPECT_EQ(ed->listRecoveryCopies().size(), 0u) << "this run's copies are never offered to itself";
    RecoveryHost other = host;
    EXPECT_EQ(nextRun(other)->listRecoveryCopies().size(), 1u);
}

TEST_F(Recovery, TheTickSkipsWhileTheWriterRunsAndAFailureIsReported) {
    modify();
    tickAt(1000);
    ed->recoveryWriter = std::make_unique<kz::RecoveryWriter>();
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    ed->recoveryWriter->beforeWrite = [&] {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
    };
    tickAt(1000 + 600000);
    EXPECT_TRUE(ed->recoveryWriter->busy());
    tickAt(1000 + 2 * 600000); // busy: skipped, the interval restarts
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    ed->waitBackgroundSave();
    EXPECT_FALSE(ed->recoveryWriter->busy());

    // A disk that fills up: the failure is said, not a success.
    ed->recoveryWriter->beforeWrite = nullptr;
    kz::processState().saveFaultAfterBytes = 10;
    tickAt(1000 + 3 * 600000);
    ed->waitBackgroundSave();
    ed->autosaveTick();
    kz::processState().saveFaultAfterBytes = -1;
    EXPECT_TRUE(printed("Erro: salvamento automatico falhou: nao foi possivel gravar " + folder() +
                        "/SemTitulo~s601000-1.kzd"));
}

TEST_F(Recovery, AWriteCutOffLeavesThePreviousCopyWholeAndOffered) {
    modify();
    ASSERT_TRUE(ed->writeRecoveryCopy(ed->doc));
    const std::string name = ed->recoveryFileName(ed->doc);
    std::string before;
    {
        std::ifstream in(name, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The writer "dies" part-way: its temporary stays, the copy does not change.
    modify();
    kz::processState().saveFaultAfterBytes = 20;
    kz::processState().saveFaultMode = 1;
    tickAt(1000);
    tickAt(1000 + 600000);
    ed->waitBackgroundSave();
    kz::processState().saveFaultAfterBytes = -1;
    {
        // Closed before the next run deletes it: Windows removes no open file.
        std::ifstream again(name, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
    }
    // The program is gone without cleaning up; the next start offers the copy and restores it.
    ed->host = nullptr;
    RecoveryHost other = host;
    auto next = nextRun(other);
    const auto offered = next->listRecoveryCopies();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].copyPath, name);
    next->offerRecovery();
    EXPECT_EQ(next->doc.entities.size(), 1u);
    EXPECT_TRUE(next->modified);
    EXPECT_TRUE(next->doc.filePath.empty());
    EXPECT_FALSE(fs::exists(name)) << "Apagar as copias, once the new run holds its own copy";
    EXPECT_EQ(next->history.back(), "1 desenho(s) recuperado(s). Confira e salve.");
}

TEST_F(Recovery, CopiesOfARunningInstanceAreNotOfferedAndAreNotDeleted) {
    host.id = 4242;
    modify();
    ASSERT_TRUE(ed->writeRecoveryCopy(ed->doc));
    RecoveryHost other = host;
    other.id = 7;
    other.running = {4242};
    clockMs = 5000;
    auto second = nextRun(other);
    EXPECT_TRUE(second->listRecoveryCopies().empty());
    second->modified = true;
    second->writeAllRecoveryCopies();
    second->deleteSessionRecoveryCopies();
    EXPECT_TRUE(fs::exists(ed->recoveryFileName(ed->doc))) << "the first instance's copy stays";
    other.running.clear(); // the first instance died
    EXPECT_EQ(second->listRecoveryCopies().size(), 1u);
}

TEST_F(Recovery, NamedDrawingsAndCleanExit) {
    modify();
    ed->doc.filePath = "C:\\obras\\pla:n?a.kzd";
    ed->writeAllRecoveryCopies();
    const std::string name = folder() + "/pla_n_a~s1000-1.kzd";
    ASSERT_TRUE(fs::exists(name));
    {
        std::ifstream companion(name + ".txt", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(companion)), {}), "C:\\obras\\pla:n?a.kzd");
    }
    ed->tabs[0].modified = false;
    ed->newTab();
    modify();
    ed->writeAllRecoveryCopies(); // both drawings are modified
    EXPECT_TRUE(fs::exists(folder() + "/SemTitulo~s1000-2.kzd"));
    ed->deleteSessionRecoveryCopies();
    EXPECT_TRUE(fs::is_empty(folder())) << "no copy or marker of this run is left";
}

TEST_F(Recovery, ClosingATabAndSavingRemoveTheCopy) {
    modify();
    ed->writeAllRecoveryCopies();
    const std::string name = ed->recoveryFileName(ed->doc);
    ed->modified = false;
    EXPECT_TRUE(ed->closeTab(0, false));
    EXPECT_FALSE(fs::exists(name));
    EXPECT_FALSE(fs::exists(name + ".txt"));
}

TEST_F(Recovery, DamagedCopiesAreSkippedAndKept) {
    fs::create_directories(folder());
    const std::string bad = folder() + "/velho~s1-1.kzd";
    std::ofstream(bad, std::ios::binary) << "not a drawing\n";
    std::ofstream(bad + ".txt", std::ios::binary) << std::string("C:\\a\x01.kzd");
    const auto offered = ed->listRecoveryCopies();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].drawingPath, "") << "a damaged companion never becomes a save path";
    ed->offerRecovery();
    EXPECT_TRUE(fs::exists(bad));
    EXPECT_TRUE(printed("0 desenho(s) recuperado(s). Confira e salve."));
    EXPECT_EQ(ed->tabs.size(), 1u);
}

} // namespace
