// Opening a whole drawing: the reader chosen by extension, the result installed in the current
// tab or a new one, the per-drawing state reset and what was read reported.
#include <string>
#include <utility>
#include <vector>

#include "core/commands/files/file_commands.h"
#include "core/commands/files/file_names.h"
#include "core/commands/files/open_times.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/norms/norms_state.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/exchange/exchange_readers.h"
#include "core/host/clock.h"
#include "core/host/host.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_read_notes.h"
#include "core/io/native/kzd_disk.h"
#include "core/survey/commands/point_table.h"

namespace kz {

namespace {

constexpr size_t kWarningsShown = 5;

// Puts the read document in place of the current one (after storing that in a tab of its own
// when it is in use) and starts the drawing afresh: no selection, no undo history, model space.
void install(Editor& ed, Document& read, bool modified) {
    if (ed.currentTabInUse()) ed.newTab();
    std::swap(ed.doc, read);
    ed.selection.clear();
    ed.undoStack.clear();
    ed.redoStack.clear();
    ed.modified = modified;
    ed.paperSpace.currentSheet = -1;
    ed.planRotation = 0;
    ed.paperSpace.savedPlanRotation = 0;
    ed.documentReplaced = true;
    ed.norms->drawingReplaced(); // the findings and the alert were of the drawing before
    ed.markChanged(Change::Shown);
    ed.makeCurrent();
    // What the first edit would otherwise make whole: the live tables' bookkeeping and the undo
    // baseline, so that the edit costs what it changes.
    OpenTimes& times = *ed.openTimes;
    double t0 = steadyMs();
    learnLivePointTables(ed);
    times.liveTablesMs = steadyMs() - t0;
    t0 = steadyMs();
    ed.takeUndoBaseline();
    times.installEndMs = steadyMs();
    times.baselineMs = times.installEndMs - t0;
}

// The zoom to the drawing's extents an open ends with, timed.
void zoomOpened(Editor& ed, bool mainRegion) {
    const double t0 = steadyMs();
    ed.zoomExtents();
    if (mainRegion) ed.zoomMainRegion(false);
    ed.openTimes->zoomMs = steadyMs() - t0;
}

// A crash-recovery copy lives in the "recuperacao" folder and carries "~s" in its name.
bool isRecoveryCopy(const std::string& path) {
    return path.find("~s") != std::string::npos &&
        (path.find("/recuperacao/") != std::string::npos || path.find("\\recuperacao\\") != std::string::npos);
}

bool openExchange(Editor& ed, const std::string& path, const std::string& ext) {
    Document fresh;
    std::string error;
    std::string message;
    std::vector<std::string> notes;
    if (ext == ".XML") {
        int32_t surfaces = 0, points = 0;
        if (!readLandXML(fresh, path, surfaces, points, error, &notes)) {
            ed.warn("Erro: " + error);
            return false;
        }
        message = std::to_string(surfaces) + " superficie(s) e " + std::to_string(points) + " ponto(s) do LandXML.";
    } else {
        ExchangeImportResult result;
        const bool ok = ext == ".SHP" ? readSHP(fresh, path, result, error) : readKML(fresh, path, result, error);
        if (!ok) {
            ed.warn("Erro: " + error);
            return false;
        }
        if (!result.note.empty()) notes.push_back(result.note);
        notes.insert(notes.end(), result.notes.begin(), result.notes.end());
        message = path + ": " + std::to_string(result.points) + " pontos, " + std::to_string(result.lines) +
            " linhas, " + std::to_string(result.polygons) + " poligonos" + emptyShapesText(result.empty) +
            ". UTM fuso " + std::to_string(fresh.utmZone) + (fresh.utmSouth ? "S" : "N") + ".";
        if (result.renumbered > 0) notes.push_back(renumberedText(result.renumbered));
    }
    ed.openTimes->readerEndMs = steadyMs();
    fresh.filePath.clear(); // an imported drawing is untitled
    install(ed, fresh, true);
    printWarnings(ed, notes);
    ed.print(message);
    zoomOpened(ed, false);
    ed.updateTitle();
    ed.addRecentFile(path);
    ed.openTimes->openedMs = steadyMs();
    return true;
}

} // namespace

void printWarnings(Editor& ed, const std::vector<std::string>& warnings) {
    for (size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i) ed.warn("Aviso: " + warnings[i]);
    if (warnings.size() > kWarningsShown)
        ed.warn("Aviso: mais " + std::to_string(warnings.size() - kWarningsShown) + " problema(s) no arquivo.");
}

bool Editor::openDrawing(const std::string& path) {
    if (currentTabInUse() && tabsLocked()) return false; // a new tab now would pull the routine's drawing away
    finishSurfaceParts(*this);                           // of the drawing shown now, before it goes into a tab
    markChanged(Change::Shown);
    *openTimes = OpenTimes{};
    openTimes->startMs = steadyMs();
    const std::string ext = upperExtension(path);
    if (ext == ".KML" || ext == ".KMZ" || ext == ".SHP" || ext == ".XML") return openExchange(*this, path, ext);

    const bool dwg = ext == ".DWG";
    const bool dxf = isDxfPath(path);
    std::string readPath = path;
    std::string error;
    if (dwg) {
        std::string converted;
        if (!host || !host->convertDwgToDxf(path, converted, error) || converted.empty()) {
            print("DWG: " + error, LineKind::Warning);
            return false;
        }
        readPath = converted;
    }

    Document fresh;
    std::string message;
    LineKind kind = LineKind::Plain;
    std::vector<std::string> warnings;
    if (!dxf && !dwg) {
        KzdReadTimes read;
        // A large surface's border and contours are made after the drawing is in place, off the
        // interface thread (makeSurfacePartsAside): the first frame does not wait for them.
        if (!openKZD(fresh, path, error, &warnings, &read, false)) {
            warn("Erro: " + error);
            return false;
        }
        openTimes->recordsReadMs = read.recordsReadMs;
        openTimes->surfacesMs = read.surfacesMs;
        openTimes->surfaces = std::move(read.surfaces);
        message = "Aberto: " + path;
    } else {
        int entities = 0;
        if (!readDXF(fresh, readPath, error, &entities, 0, nullptr, path)) {
            warn("Erro: " + error);
            return false;
        }
        fresh.filePath.clear(); // a DXF or DWG drawing opens untitled
        message = std::string(dwg ? "DWG" : "DXF") + " importado: " + std::to_string(entities) + " entidades";
        if (fresh.importedPointCount > 0)
            message += ", " + std::to_string(fresh.importedPointCount) + " pontos COGO reconhecidos";
        if (!fresh.surfaces.empty()) message += ", " + std::to_string(fresh.surfaces.size()) + " superficie(s) TIN";
        // What the reader left out warns on the summary.
        const std::string notes = dxfReadNotes(fresh);
        if (!notes.empty()) kind = LineKind::Warning;
        message += notes;
        message += ".";
    }
    openTimes->readerEndMs = steadyMs();
    const std::string ended = dxf || dwg ? dxfEndWarning(fresh, path) : std::string();
    install(*this, fresh, false);
    if (!dxf && !dwg) {
        const double t0 = steadyMs();
        openTimes->partsAside = makeSurfacePartsAside(*this);
        openTimes->partsMs = steadyMs() - t0;
    }
    // Once the drawing is the current one: the warnings quote its surfaces and alignments by name,
    // shown as stored.
    printWarnings(*this, warnings);
    print(message, kind);
    if (!ended.empty()) warn(ended);
    if (!isRecoveryCopy(path)) addRecentFile(path);
    zoomOpened(*this, dxf || dwg);
    updateTitle();
    openTimes->openedMs = steadyMs();
    return true;
}

} // namespace kz
