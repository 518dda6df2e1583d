// Autosave and crash recovery as the Editor runs them: names of this run's copies, the tick that
// hands a copy of the drawing to the background writer, the synchronous copies written on a
// failure or a log-off, and the offer of the copies other runs left behind.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_number.h"
#include "core/document/text/accents.h"
#include "core/host/clock.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/io/recovery/recovery_files.h"
#include "core/io/recovery/recovery_writer.h"
#include "core/io/files/utf8_path.h"
#include "core/commands/files/recovery_state.h"

namespace kz {

namespace {

constexpr double kWaitMs = 6000; // what a stuck writer may hold up any other recovery operation

constexpr const char* kAutosaved = "Salvamento automatico (copia de recuperacao).";

bool exists(const std::string& path) {
    std::filesystem::path p;
    std::error_code ec;
    return pathFromUtf8(path, p) && std::filesystem::exists(p, ec);
}

void reportAutosave(Editor& ed, bool ok, const std::string& error) {
    if (ok) ed.print(kAutosaved);
    else ed.warn("Erro: salvamento automatico falhou: " + error);
}

} // namespace

std::string Editor::recoveryFolder() const { return host ? recoveryFolderFor(host->configPath()) : std::string(); }

std::string Editor::recoveryFileName(Document& drawing) {
    const std::string folder = recoveryFolder();
    if (folder.empty()) return {};
    if (recovery->runId.empty()) {
        // Two runs starting in the same millisecond must not share an id: the clean exit of one
        // would remove the other's copies. A marker names the owner of each id.
        long long ms = static_cast<long long>(steadyMs());
        char id[32];
        do {
            std::snprintf(id, sizeof id, "s%lld", ms++);
        } while (exists(runMarkerName(folder, id)));
        recovery->runId = id;
        const long long self = host->processId();
        writeRunMarker(folder, recovery->runId, {self, host->processStartTime(self)});
    }
    return recoveryCopyName(folder, drawing.filePath, recovery->runId, drawingRunNumber(drawing));
}

void Editor::waitBackgroundSave() {
    if (recovery->writer) recovery->writer->waitIdle(kWaitMs);
}

void Editor::autosaveTick() {
    bool ok = false;
    std::string error;
    if (recovery->writer && recovery->writer->takeFinished(ok, error)) reportAutosave(*this, ok, error);

    if (!(autosave > 0) || !modified) return;
    const double now = steadyMs();
    if (recovery->lastAutosaveMs <= 0) {
        recovery->lastAutosaveMs = now;
        return;
    }
    if (now - recovery->lastAutosaveMs < autosave * 60000.0) return;
    recovery->lastAutosaveMs = now;
    if (recovery->writer && recovery->writer->busy()) return;
    const std::string name = recoveryFileName(doc);
    if (name.empty()) return;
    auto copy = copyForWriter(doc);
    if (!recovery->writer) recovery->writer = std::make_unique<RecoveryWriter>();
    if (recovery->writer->start(std::move(copy), name, recoveryFolder())) return; // reported when it ends
    const bool written = writeRecoveryCopy(doc);
    reportAutosave(*this, written, "nao foi possivel gravar " + name);
}

bool Editor::writeRecoveryCopy(Document& drawing) {
    waitBackgroundSave();
    const std::string name = recoveryFileName(drawing);
    if (name.empty()) return false;
    std::string error;
    return writeRecoveryFiles(drawing, name, recoveryFolder(), error);
}

void Editor::writeAllRecoveryCopies() {
    try {
        if (modified) writeRecoveryCopy(doc);
        for (size_t i = 0; i < tabStrip.tabs.size(); ++i)
            if (int32_t(i) != tabStrip.current && tabStrip.tabs[i].modified)
                writeRecoveryCopy(tabStrip.tabs[i].document);
    } catch (...) {
        // called on the way down: nothing may escape
    }
}

void Editor::deleteRecoveryCopy(Document& drawing) {
    if (drawing.recoveryNumber == 0 || recovery->runId.empty()) return;
    waitBackgroundSave();
    removeRecoveryFiles(recoveryFileName(drawing));
}

void Editor::deleteRecoveryCopy() { deleteRecoveryCopy(doc); }

void Editor::deleteSessionRecoveryCopies() {
    if (recovery->runId.empty()) return;
    waitBackgroundSave();
    removeRunFiles(recoveryFolder(), recovery->runId);
}

namespace {

// Whether the process that owns the run still runs. A marker with the owner's start time
// names one process: another that got the dead owner's id since has another start. An older
// marker, with the id alone, can only be taken at its word.
std::function<bool(const std::string&)> runStillGoing(const std::string& folder, Host& host) {
    return [folder, &host](const std::string& run) {
        const RunOwner owner = readRunMarker(runMarkerName(folder, run));
        if (owner.processId == 0) return false;
        if (owner.startTime != 0) return host.processStartTime(owner.processId) == owner.startTime;
        return host.processRunning(owner.processId);
    };
}

} // namespace

std::vector<RecoveryEntry> Editor::listRecoveryCopies() {
    const std::string folder = recoveryFolder();
    if (folder.empty()) return {};
    return listRecoveryFiles(folder, recovery->runId, runStillGoing(folder, *host));
}

void Editor::removeEndedRecoveryRuns() {
    const std::string folder = recoveryFolder();
    if (!folder.empty()) removeEndedRuns(folder, recovery->runId, runStillGoing(folder, *host));
}

int32_t Editor::restoreRecoveryCopies(const std::vector<RecoveryEntry>& entries, bool deleteCopies) {
    int32_t count = 0;
    for (const RecoveryEntry& entry : entries) {
        if (!openDrawing(entry.copyPath)) continue; // a damaged copy stays where it is
        doc.filePath = entry.drawingPath;
        markChanged();
        updateTitle();
        // The old copy goes only once this run holds its own: a crash right now loses nothing.
        if (deleteCopies && writeRecoveryCopy(doc)) removeRecoveryFiles(entry.copyPath);
        ++count;
    }
    if (deleteCopies) removeEndedRecoveryRuns(); // the markers of runs whose copies all came back
    print(std::to_string(count) + " desenho(s) recuperado(s). Confira e salve.");
    return count;
}

void Editor::offerRecovery() {
    removeEndedRecoveryRuns(); // what runs that ended left beside no copy: markers, temporaries
    const std::vector<RecoveryEntry> entries = listRecoveryCopies();
    if (entries.empty() || !host) return;
    // The program's words in correct Portuguese; the copies' file names and the paths as stored.
    std::string text =
        accentuate("O programa foi fechado sem salvar (falha ou desligamento). Ha copias automaticas:") + "\n";
    for (const RecoveryEntry& entry : entries) {
        const size_t slash = entry.copyPath.find_last_of("/\\");
        std::string label = slash == std::string::npos ? entry.copyPath : entry.copyPath.substr(slash + 1);
        label.resize(std::min(label.size(), label.find('~')));
        text +=
            label + ": " + (entry.drawingPath.empty() ? accentuate("(desenho sem nome)") : entry.drawingPath) + "\n";
    }
    text += "Depois de abrir:";
    const int answer = host->askChoice(accentuate("Recuperar desenhos"), text,
                                       {accentuate("Apagar as copias"), accentuate("Guardar as copias")});
    if (answer < 0) return; // the copies stay and are offered again at the next start
    restoreRecoveryCopies(entries, answer == 0);
}

} // namespace kz
