#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/host/clock.h"
#include "core/host/file_sync.h"
#include "core/host/process_ids.h"
#include "core/host/ui_palette.h"

namespace kz {

class Command;
class Editor;
class LispGlue;
struct BlockDef;
struct Document;

inline constexpr double kDefaultStationInterval = 20.0;

// A value other threads may read while the interface thread writes it, kept copyable so that the
// whole state can be put back by one assignment.
template <class T> struct SharedValue {
    std::atomic<T> value;
    SharedValue(T v = T{}) : value(v) {}
    SharedValue(const SharedValue& o) : value(o.load()) {}
    SharedValue& operator=(const SharedValue& o) {
        value.store(o.load(), std::memory_order_release);
        return *this;
    }
    T load() const { return value.load(std::memory_order_acquire); }
    // The value after adding one, taken in one step (integer values only).
    T next() { return value.fetch_add(1, std::memory_order_acq_rel) + 1; }
    void store(T v) { value.store(v, std::memory_order_release); }
    bool operator==(const SharedValue& o) const { return load() == o.load(); }
};

// Text height and rotation (radians) of TEXTO: they belong to the run, so each TEXTO starts
// with the values of the one before.
struct TextCommandValues {
    double height = 2.5;
    double rotation = 0;
    bool operator==(const TextCommandValues&) const = default;
};

// Values of the editing commands that belong to the run and are not saved: each use starts with
// the last one's.
struct EditCommandValues {
    double offsetDistance = 1.0;
    bool trimQuick = true; // APARAR/ESTENDER mode: every visible object is an edge
    bool operator==(const EditCommandValues&) const = default;
};

// Values of the alignment, profile, section and volume commands that belong to the run and are
// not saved: each use starts with the last one's.
struct AlignmentCommandValues {
    double defaultRadius = 0;          // ALINHAMENTO: radius of every interior PI
    double profileExaggeration = 10.0; // PERFIL
    double gradeCurveLength = 0;       // GREIDE: vertical-curve length of a PVI typed without one
    // The typical section of SECOES and VOLUME, in the order the section kernel takes it.
    double sectionWidth = 7.0;
    double sectionCrossSlope = -0.02; // a fraction, negative for a fall from the axis
    double sectionCutSlope = 1.0;     // H:V
    double sectionFillSlope = 1.5;    // H:V
    double sectionHalfWidth = 30.0;
    double sectionInterval = 20.0;
    double volumeMesh = 1.0; // VOLSUP cell size, m
    bool refreshingProfiles = false; // a refresh of the drawn profiles is running; it never starts another
    bool operator==(const AlignmentCommandValues&) const = default;
};

// Values of the point and surface commands that belong to the run and are not saved.
struct SurveyCommandValues {
    double surfaceMaxEdge = 0; // SUPERFICIE's longest triangle edge; 0 = the newMaxEdge setting
    // The point group SUPERFICIE's quick form chose; the next SUPERFICIE takes it and clears it.
    std::string surfaceFormGroup;
    bool operator==(const SurveyCommandValues&) const = default;
};

// Values of the fillet and chamfer commands, shared by both and kept for the run, never saved.
struct CornerCommandValues {
    double radius = 0.0;
    double chamferDist1 = 1.0;
    double chamferDist2 = 1.0;
    double chamferLength = 1.0;
    double chamferAngle = 0.7853981633974483; // radians
    bool chamferByAngle = false;
    bool trim = true;
    bool operator==(const CornerCommandValues&) const = default;
};

// The dimension the dimension commands stored last, with the drawing it lies in (the drawing's
// run number, kz::drawingRunNumber): ids are per drawing, so the continued and baseline
// dimensions of another drawing must not take up an unrelated one of the same id.
struct DimensionCommandValues {
    int32_t lastDimensionId = 0;
    int32_t lastDimensionDrawing = 0; // 0: none yet
    bool operator==(const DimensionCommandValues&) const = default;
};

// NIVELAMENTO's spacing and slopes, kept for the run and never saved.
struct LevelGridValues {
    double spacing = 10.0; // m
    double slopeX = 0;     // % towards the east
    double slopeY = 0;     // % towards the north
    bool operator==(const LevelGridValues&) const = default;
};

// PLATOSIMPLES's slopes, horizontal for 1 vertical, kept for the run and never saved.
struct PlateauValues {
    double cutSlope = 1.0;
    double fillSlope = 1.5;
    bool operator==(const PlateauValues&) const = default;
};

// Every value the program keeps for the whole process beside the Editor's own members. This is
// their one home: a new program-wide value is a member here, so that resetProcessState covers it
// and the reset test sees it. Written on the interface thread unless a member says otherwise.
// Caches a module keeps for the whole run are held here type-erased (made on first use by
// processCache), so that a reset drops them too.
struct ProcessState {
    // The editor whose document is current (Editor::makeCurrent): measuring dimensions reads
    // its dimension styles, block lookups its block table.
    Editor* currentEditor = nullptr;
    const Document* currentDocument = nullptr;
    const std::vector<BlockDef>* currentBlocks = nullptr;
    // Fingerprint of the block table content, computed by the spatial index check; 0 until the
    // first check, never 0 afterwards. 0 switches the insert memo and the block box cache off.
    uint64_t blockStamp = 0;

    // Program-wide settings of config.ini: "station", "acentos" and "desenhos2d3d".
    double stationInterval = kDefaultStationInterval; // length of one station in metres
    bool accentsEnabled = true;                       // when false, accentuate changes nothing
    bool show2dIn3d = false;                          // 2D drawings shown in the main 3D view
    // Raised while user-made texts and names are drawn so that they are never re-accented.
    int accentSuppressDepth = 0;

    // Replaces the platform clock when set (tests); read from any thread.
    SharedValue<ClockSource> clockSource{nullptr};
    // Forces written files onto the disk (kz::syncFile), installed by the platform; read from
    // any thread.
    SharedValue<FileSync> fileSync{nullptr};
    // Forces a folder's names onto the disk after a rename (kz::syncFolder); read from any thread.
    SharedValue<FolderSync> folderSync{nullptr};
    // Tells whether another process still runs (kz::processRunning), installed by the platform;
    // read from any thread.
    SharedValue<ProcessRunning> processRunning{nullptr};
    // The last number given to a temporary file of this process (kz::writeFileAtomically), so
    // that two saves of one path from two threads never share one; taken from any thread.
    SharedValue<uint64_t> temporaryCounter{0};
    // For tests: replaces the random number of a temporary's name (kz::temporaryNumber), given
    // the counter's value, so that two writers can be made to choose one name.
    SharedValue<TemporaryNumberSource> temporaryNumberSource{nullptr};
    // Threads a whole-data pass may use at most; tests lower it to check that a result does not
    // depend on how the work was split.
    unsigned maxWorkThreads = 8;
    // The shares of side-by-side passes run off their caller's thread (kz::partsRunOffCaller); added to
    // from any thread.
    SharedValue<uint64_t> partsRunOffCaller{0};
    // Passes split in parts that all ran on their caller all the same (kz::passesOnCallerAlone);
    // added to from any thread.
    SharedValue<uint64_t> passesOnCallerAlone{0};
    // For tests (kz::passesLeftToHelpers): a side-by-side pass leaves every part to the threads it
    // runs beside its caller, so that a test knows its split ran side by side, loaded machine or not.
    bool passesLeftToHelpers = false;

    // User command shortcuts from the "aliases" setting: the text they were read from and the map.
    std::string userAliasText;
    std::map<std::string, std::string> userAliases;
    // The interface palette (kz::setUiTheme); read by every panel painter.
    UiPalette uiPalette;
    TextCommandValues textCommand;
    EditCommandValues editCommand;
    AlignmentCommandValues alignmentCommand;
    SurveyCommandValues surveyCommand;
    CornerCommandValues cornerCommand;
    DimensionCommandValues dimensionCommand;
    LevelGridValues levelGrid;
    PlateauValues plateau;

    // The last drawing copy of this process (COPIARCLIP, RECORTAR), kept apart from the system
    // clipboard so that a paste still finds it after another program replaced that.
    std::string internalClipboardText;
    // For tests: a file save behaves as if the disk filled up (mode 0) or the process died
    // (mode 1) once this many bytes were written; -1 writes normally.
    int64_t saveFaultAfterBytes = -1;
    int32_t saveFaultMode = 0;
    // For tests: the file at this UTF-8 path behaves as one another program holds open on Windows
    // without letting it be deleted (a .dbf open in a spreadsheet): a set's save may read it and
    // make a second name of it, but never rename it, put another file in its place or remove any
    // of its names. Empty: none.
    std::string heldOpenForTest;

    // The owner key kz::insertTable gives the tables it makes: a module that wants to find its
    // tables again sets it around its inserts and puts the previous value back.
    std::string tableOwnerKey;

    // The title of the file dialog the platform has open (what it asks the user to choose), empty
    // when none is: the command line shows it as its prompt while the dialog is up.
    std::string fileDialogAsking;

    // How many windows of the platform (a file dialog, a question box) are up over the program's
    // now (PlatformWindowScope).
    int32_t platformWindowsUp = 0;

    // The last run number given to a drawing (kz::drawingRunNumber; 0: none yet).
    int32_t recoveryDrawingCounter = 0;

    // For tests: a command factory asked before every other one.
    std::unique_ptr<Command> (*testCommandFactory)(const std::string& name) = nullptr;
    // The bridge to the Lisp interpreter; null means the built-in one.
    std::shared_ptr<LispGlue> lispGlue;
    // Takes over a finished assistant request (true when the screen must be redrawn); installed by
    // the assistant when it starts its first request.
    bool (*assistantPoll)(Editor& editor) = nullptr;
    // Redraws the live point tables whose points changed; installed by the survey commands the
    // first time their factory is asked (kz::refreshPointTables calls it).
    void (*pointTablesRefresh)(Editor& editor) = nullptr;

    // Module caches, each made on first use (see processCache).
    std::shared_ptr<void> insertMemo, blockBoxes, propertyRows, pointTableMemo;
    // The fixed ribbon (kz::buildRibbon).
    std::shared_ptr<void> ribbonDefinition, ribbonContextGroups, ribbonContextKinds;
    // The 3D scene's raster and per-vertex lists (kz::Editor::build3dScene), reused frame to frame.
    std::shared_ptr<void> sceneBuffers;
    // The platform module's current parameters and flags (kz::platformModule), one set for every
    // drawing of the run.
    std::shared_ptr<void> platformModule;
    // The feature-line commands' offered values (kz::featureLineValues).
    std::shared_ptr<void> featureLineValues;
    // The levelling centre's remembered method and variables (kz::grading::rememberedLevelSettings).
    std::shared_ptr<void> levelSettings;
    // The hydrology commands' offered values and the catchment's hand-off (kz::hydrologyValues).
    std::shared_ptr<void> hydrologyValues;

    bool operator==(const ProcessState&) const = default;
};

// The state of this process. Its address never changes, so a setting may point at a member.
ProcessState& processState();

// A window of the platform up over the program's for as long as the scope lives: a file dialog,
// whose title `asking` the command line says meanwhile (fileDialogAsking), or a question box
// (nothing asked there). Both are put back as they were however the scope ends, a cancelled
// dialog and an exception too.
class PlatformWindowScope {
public:
    explicit PlatformWindowScope(std::string asking = {})
        : before_(processState().fileDialogAsking), asks_(!asking.empty()) {
        if (asks_) processState().fileDialogAsking = std::move(asking);
        ++processState().platformWindowsUp;
    }
    ~PlatformWindowScope() {
        --processState().platformWindowsUp;
        if (asks_) processState().fileDialogAsking = std::move(before_);
    }
    PlatformWindowScope(const PlatformWindowScope&) = delete;
    PlatformWindowScope& operator=(const PlatformWindowScope&) = delete;

private:
    std::string before_;
    bool asks_;
};

// A window of the platform is up (PlatformWindowScope): the cursor is over it, so nothing the
// program's window shows by the cursor (the dynamic-input box, the snap marker and its tip, a
// tip, a tooltip) stands there meanwhile.
inline bool platformWindowUp() { return processState().platformWindowsUp > 0; }

// Puts every program-wide value back to its start-up state: no current editor or block table,
// the default settings, the platform clock, no shortcuts, no test factory, empty caches. For
// tests, between cases.
void resetProcessState();

// The cache held in slot, made when the slot is empty.
template <class T> T& processCache(std::shared_ptr<void>& slot) {
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

} // namespace kz
