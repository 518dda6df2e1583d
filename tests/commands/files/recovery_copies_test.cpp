/*
 * Checks the copies an editor writes of unsaved drawings so that a later run can restore them. A
 * test marks the drawing modified, moves a hand-set clock and ticks: the first tick starts the
 * interval, a later one hands the copy to a writer that works in the background, and the tick
 * after that prints the outcome. A test therefore waits for the writer before it looks at such a
 * file. A second editor on the same folder plays the next start of the program, and the host's
 * table of running processes tells copies of a live run from those of a dead one.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include "commands/shell_fixture.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_file.h"
#include "core/io/recovery/recovery_files.h"
#include "core/io/recovery/recovery_writer.h"
#include "core/commands/files/recovery_state.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Milliseconds, moved only by the tests. A run's id comes from the value at its first copy: 1000
// gives "s1000", 601000 gives "s601000". A test that needs a second run with an id of its own
// therefore moves the clock on first.
double clockMs = 1000;
double testClock() { return clockMs; }

// The processes that run, by id, each with its start time.
class RecoveryHost : public kz::Host {
public:
    std::string config;
    // Index of the answer given to any question asked. In these tests 0 ends with the restored
    // copies deleted and 1 with them kept.
    int choice = 0;
    long long id = 0;
    std::map<long long, long long> running;
    std::string configPath() override { return config; }
    int askChoice(const std::string&, const std::string&, const std::vector<std::string>&) override { return choice; }
    long long processId() override { return id; }
    bool processRunning(long long pid) override { return running.count(pid) > 0; }
    // The count comes first because running[pid] would insert an unknown pid, and processRunning
    // would then report it as running.
    long long processStartTime(long long pid) override { return running.count(pid) ? running[pid] : 0; }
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
        // The recovery folder lies beside the config file, so this path keeps the copies inside
        // the test's own folder.
        host.config = (dir / "config.ini").string();
        ed->host = &host;
        // In minutes: a copy falls due 10 * 60000 = 600000 ms after the tick that starts the
        // interval.
        ed->autosave = 10;
    }
    void TearDown() override {
        if (ed) ed->host = nullptr;
        // The clock source is set for the whole process, so it is taken back here or later tests
        // would still run on testClock.
        kz::setClockSource(nullptr);
        Shell::TearDown();
    }
    // Joined the way the program joins it, with "/" on every platform.
    std::string folder() const { return dir.string() + "/recuperacao"; }
    // A later run of the program in the same folder.
    std::unique_ptr<kz::Editor> nextRun(RecoveryHost& h) {
        // The editor keeps only a pointer to h. The host must outlive it, and a change made to the
        // host afterwards is seen by the editor at once.
        auto next = std::make_unique<kz::Editor>();
        next->host = &h;
        return next;
    }
    void modify() {
        addLine();
        ed->modified = true;
    }
    // Moves the clock before ticking, so ten minutes pass without any waiting. A copy that falls
    // due is only handed over here; waitBackgroundSave must come before a check of the file.
    void tickAt(double ms) {
        clockMs = ms;
        ed->autosaveTick();
    }
};

TEST_F(Recovery, TheFirstModifiedTickStartsTheIntervalAndACopyFollowsIt) {
    modify();
    tickAt(1000);
    // Tick at 600999, one millisecond short of the 601000 at which the interval that began at 1000
    // ends.
    tickAt(1000 + 10 * 60000 - 1);
    EXPECT_FALSE(ed->recovery->writer) << "nothing due yet";
    tickAt(1000 + 10 * 60000);
    ASSERT_TRUE(ed->recovery->writer);
    ed->waitBackgroundSave();
    EXPECT_FALSE(printed("Salvamento automatico (copia de recuperacao).")) << "said only once it is known";
    // The result of the background write is picked up by the next tick, which needs no further
    // time to pass on the clock.
    ed->autosaveTick();
    EXPECT_TRUE(printed("Salvamento automatico (copia de recuperacao)."));
    EXPECT_EQ(ed->recovery->runId, "s601000") << "fixed by the first copy's name";
    // The name is made of the drawing's title, here the one for a drawing without a path, then
    // "~", the run id, "-" and the drawing's number within the run.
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
    // About eleven and a half days later by the clock, and still no writer is made: an interval of
    // 0 turns the timed copies off, however long the drawing stays modified.
    tickAt(1e9);
    EXPECT_FALSE(ed->recovery->writer);
    ed->writeAllRecoveryCopies();
    EXPECT_EQ(ed->listRecoveryCopies().size(), 0u) << "this run's copies are never offered to itself";
    // The copied host has an empty table of running processes, so to the next run the first one is
    // dead and its copy may be offered.
    RecoveryHost other = host;
    EXPECT_EQ(nextRun(other)->listRecoveryCopies().size(), 1u);
}

TEST_F(Recovery, TheTickSkipsWhileTheWriterRunsAndAFailureIsReported) {
    modify();
    tickAt(1000);
    // The writer is put in place by hand before any copy is due, because the hook must be set
    // before the first write begins.
    ed->recovery->writer = std::make_unique<kz::RecoveryWriter>();
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // Runs on the writer's side and holds it there until the test sets release, which keeps busy()
    // true for as long as needed. It refers to locals of the test, so the writer must be let go
    // and waited for before they leave scope.
    ed->recovery->writer->beforeWrite = [&] {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
    };
    tickAt(1000 + 600000);
    EXPECT_TRUE(ed->recovery->writer->busy());
    tickAt(1000 + 2 * 600000); // busy: skipped, the interval restarts
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    ed->waitBackgroundSave();
    EXPECT_FALSE(ed->recovery->writer->busy());

    // A disk that fills up: the failure is said, not a success.
    ed->recovery->writer->beforeWrite = nullptr;
    // The write fails after 10 bytes. The fault is process-wide state, so it is switched off again
    // with -1 below, before the check on the message.
    kz::processState().saveFaultAfterBytes = 10;
    tickAt(1000 + 3 * 600000);
    ed->waitBackgroundSave();
    ed->autosaveTick();
    kz::processState().saveFaultAfterBytes = -1;
    // The name still carries s601000 although this tick came at 1801000: the run id stays as the
    // first copy fixed it.
    EXPECT_TRUE(printed("Erro: salvamento automatico falhou: nao foi possivel gravar " + folder() +
                        "/SemTitulo~s601000-1.kzd (disco cheio)"));
}

// The writer shares the drawing's entities instead of a copy made at the tick: whatever the
// drawing goes through while the copy is written, the file is the drawing as it was then.
TEST_F(Recovery, TheCopyWrittenIsTheDrawingAsItWasAtTheTick) {
    for (int i = 0; i < 1500; ++i) addLine(i % 2 ? "A" : "B");
    ed->modified = true;
    ed->doc.filePath = "C:/obras/planta.kzd";
    tickAt(1000);
    std::string expected;
    // Serialised before the tick that makes the copy and with no edit in between, so these are the
    // bytes the copy must hold.
    kz::writeKZD(ed->doc, expected);

    ed->recovery->writer = std::make_unique<kz::RecoveryWriter>();
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    ed->recovery->writer->beforeWrite = [&] {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
    };
    tickAt(1000 + 600000);
    ASSERT_TRUE(ed->recovery->writer->busy());
    // Asked for now because the name follows the drawing's path, and the path changes from planta
    // to outra while the writer waits.
    const std::string name = ed->recoveryFileName(ed->doc);

    // Edits of every kind while the writer waits: through commands and straight on the lists.
    ed->doc.entities[700].color = 1;
    // Takes 300 of the 1500 entities out of the middle; the 3000 added next bring the list from
    // 1200 to 4200.
    ed->doc.entities.erase(ed->doc.entities.begin() + 100, ed->doc.entities.begin() + 400);
    for (int i = 0; i < 3000; ++i) addLine("C");
    ed->doc.layers.clear();
    ed->doc.filePath = "C:/obras/outra.kzd";
    ed->pushUndo();
    ed->doc.entities.clear();
    ed->undo();
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    // Waits at most 60000 ms. Running out of time ends the test here, before a file that may be
    // incomplete is compared.
    ASSERT_TRUE(ed->recovery->writer->waitIdle(60000));
    ed->autosaveTick();
    EXPECT_TRUE(printed("Salvamento automatico (copia de recuperacao)."));

    std::ifstream in(name, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // Compared as a plain condition, since EXPECT_EQ would print both whole drawings on a
    // mismatch.
    EXPECT_TRUE(written == expected) << "the file differs from the drawing at the tick";
    EXPECT_EQ(kz::readCompanion(name + ".txt"), "C:/obras/planta.kzd");
}

TEST_F(Recovery, AWriteCutOffLeavesThePreviousCopyWholeAndOffered) {
    modify();
    // Written directly, without the interval or the background writer, so the copy is complete
    // when the call returns. It holds one line.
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
    // Switched off before the next run starts, because that run writes a copy of its own while
    // restoring.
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
    // One line, not two: the second was added after the whole copy was written and went only into
    // the write that was cut off.
    EXPECT_EQ(next->doc.entities.size(), 1u);
    EXPECT_TRUE(next->modified);
    EXPECT_TRUE(next->doc.filePath.empty());
    EXPECT_FALSE(fs::exists(name)) << "Apagar as copias, once the new run holds its own copy";
    EXPECT_EQ(next->history.back(), "1 desenho(s) recuperado(s). Confira e salve.");
}

TEST_F(Recovery, CopiesOfARunningInstanceAreNotOfferedAndAreNotDeleted) {
    host.id = 4242;
    // Process 4242 started at 900, and the copy's marker records that pair. The second run finds
    // it in its own table too, so it takes the first run to be alive.
    host.running = {{4242, 900}};
    modify();
    ASSERT_TRUE(ed->writeRecoveryCopy(ed->doc));
    RecoveryHost other = host;
    other.id = 7;
    clockMs = 5000;
    auto second = nextRun(other);
    EXPECT_TRUE(second->listRecoveryCopies().empty());
    second->modified = true;
    second->writeAllRecoveryCopies();
    second->deleteSessionRecoveryCopies();
    EXPECT_TRUE(fs::exists(ed->recoveryFileName(ed->doc))) << "the first instance's copy stays";
    // The second editor points at this same host, so the next listing already sees process 4242 as
    // gone.
    other.running.clear(); // the first instance died
    EXPECT_EQ(second->listRecoveryCopies().size(), 1u);
}

// A run that crashed leaves its marker and copies behind; the system may since have given its
// process id to another process. That one's start tells them apart, and the dead run's marker
// goes once nothing of it is left to restore.
TEST_F(Recovery, CrashedRunsAreToldByIdAndStartAndTheirMarkersGoOnceRestored) {
    host.id = 4242;
    host.running = {{4242, 111}};
    modify();
    ASSERT_TRUE(ed->writeRecoveryCopy(ed->doc));
    const std::string copy = ed->recoveryFileName(ed->doc);
    const std::string marker = kz::runMarkerName(folder(), ed->recovery->runId);
    EXPECT_EQ(kz::readRunMarker(marker), (kz::RunOwner{4242, 111}));
    ed->host = nullptr; // the run crashes

    // The folder exists already after the copy above, and create_directories then does nothing.
    // The files put there next are leftovers of other runs.
    fs::create_directories(folder());
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder() + "/" + name, std::ios::binary) << bytes;
    };
    // A marker holds the process id and its start time. Process 555 is not in the later table, so
    // run s7 is dead and its leftovers may go.
    put("~s7-.run", "555 333");                  // a crashed run that left no copy
    put("SemTitulo~s7-1.kzd.tmp", "meio");        // and a copy it never finished
    put("x~s7-2.kzd.txt", "C:/x.kzd");            // and a companion without its copy
    put("~s8-.run", "777");                       // an older marker, its process still running
    put("y~s8-1.kzd.txt", "C:/y.kzd");
    put("notas~s9-1.doc", "do usuario");          // no name of ours
    RecoveryHost later = host;
    later.id = 9;
    // The marker of the crashed run says 4242 started at 111, while the process with that id now
    // started at 999, so the two are not the same. The marker of s8 names no start, and there the
    // running id 777 is enough to keep its files.
    later.running = {{4242, 999}, {9, 5}, {777, 1}}; // 4242 is now another process
    clockMs = 5000;
    auto next = nextRun(later);
    next->offerRecovery();
    EXPECT_EQ(next->history.back(), "1 desenho(s) recuperado(s). Confira e salve.") << "the reused id hides nothing";
    EXPECT_EQ(next->doc.entities.size(), 1u);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(marker)) << "restored and deleted: the dead run's marker goes too";
    EXPECT_FALSE(fs::exists(folder() + "/~s7-.run"));
    EXPECT_FALSE(fs::exists(folder() + "/SemTitulo~s7-1.kzd.tmp"));
    EXPECT_FALSE(fs::exists(folder() + "/x~s7-2.kzd.txt"));
    EXPECT_TRUE(fs::exists(folder() + "/~s8-.run")) << "a run still going keeps its files";
    EXPECT_TRUE(fs::exists(folder() + "/y~s8-1.kzd.txt"));
    EXPECT_TRUE(fs::exists(folder() + "/notas~s9-1.doc"));
    EXPECT_TRUE(fs::exists(kz::runMarkerName(folder(), next->recovery->runId))) << "the new run's own";
    EXPECT_EQ(kz::readRunMarker(kz::runMarkerName(folder(), next->recovery->runId)), (kz::RunOwner{9, 5}));
}

TEST_F(Recovery, KeptCopiesKeepTheirMarkerAndComeBackNextTime) {
    modify();
    ASSERT_TRUE(ed->writeRecoveryCopy(ed->doc));
    const std::string marker = kz::runMarkerName(folder(), ed->recovery->runId);
    ed->host = nullptr;
    RecoveryHost later = host;
    later.choice = 1; // "Guardar as copias"
    clockMs = 5000;
    auto next = nextRun(later);
    next->offerRecovery();
    EXPECT_TRUE(fs::exists(marker));
    next->host = nullptr;
    clockMs = 9000;
    // The third run finds exactly one copy: answering "keep" neither lost it nor left it to be
    // offered twice.
    EXPECT_EQ(nextRun(later)->listRecoveryCopies().size(), 1u);
}

TEST_F(Recovery, NamedDrawingsAndCleanExit) {
    modify();
    ed->doc.filePath = "C:\\obras\\pla:n?a.kzd";
    ed->writeAllRecoveryCopies();
    // Only the last part of the path names the copy, with the characters that a Windows file name
    // cannot hold replaced: "pla:n?a" becomes "pla_n_a". The companion keeps the path unchanged,
    // because the drawing is to be saved there.
    const std::string name = folder() + "/pla_n_a~s1000-1.kzd";
    ASSERT_TRUE(fs::exists(name));
    {
        std::ifstream companion(name + ".txt", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(companion)), {}), "C:\\obras\\pla:n?a.kzd");
    }
    // Clears only the flag stored in the tab; ed->modified is still true. The first drawing must
    // still count as modified once it is no longer the current one.
    ed->tabStrip.tabs[0].modified = false;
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
    // Taken while ed->doc is still the drawing that was copied; after the tab closes it would name
    // another.
    const std::string name = ed->recoveryFileName(ed->doc);
    ed->modified = false;
    EXPECT_TRUE(ed->closeTab(0, false));
    EXPECT_FALSE(fs::exists(name));
    EXPECT_FALSE(fs::exists(name + ".txt"));
}

TEST_F(Recovery, DamagedCopiesAreSkippedAndKept) {
    fs::create_directories(folder());
    // No marker exists for run s1, so nothing claims it is alive and its copy is offered. Listing
    // does not refuse a damaged drawing; that shows only on restoring.
    const std::string bad = folder() + "/velho~s1-1.kzd";
    std::ofstream(bad, std::ios::binary) << "not a drawing\n";
    std::ofstream(bad + ".txt", std::ios::binary) << std::string("C:\\a\x01.kzd");
    const auto offered = ed->listRecoveryCopies();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].drawingPath, "") << "a damaged companion never becomes a save path";
    ed->offerRecovery();
    // The host answers 0, which deletes restored copies, yet this one stays because it could not
    // be restored.
    EXPECT_TRUE(fs::exists(bad));
    EXPECT_TRUE(printed("0 desenho(s) recuperado(s). Confira e salve."));
    EXPECT_EQ(ed->tabStrip.tabs.size(), 1u);
}

} // namespace
