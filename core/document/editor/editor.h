#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/api/mouse_codes.h"
#include "core/commands/api/snap_state.h"
#include "core/document/editor/block_edit_state.h"
#include "core/document/editor/command_line_state.h"
#include "core/document/editor/tab_strip.h"
#include "core/document/editor/frame_state.h"
#include "core/document/editor/hit_region.h"
#include "core/document/editor/module_slot.h"
#include "core/document/editor/mouse_drag.h"
#include "core/document/editor/settings.h"
#include "core/document/editor/window_layout.h"
#include "core/document/model/record_names.h"
#include "core/document/records/sheet_view.h"
#include "core/sheets/space/paper_space_state.h"
#include "core/geometry/base/orbit_projection.h"
#include "core/imagery/base_map_state.h"
#include "core/scripting/lisp/lisp_state.h"
#include "core/geometry/base/vec.h"

namespace kz {

class BaseMapEngine;
struct BlockInsertSettings;
class Command;
enum class Key : int32_t;
struct Input;
class Host;
class LispEngine;
class Painter;
class RecPainter;
class RunCheckpoint;
struct Grip;
struct GradingState;
struct CornerOptions;
struct CornerPick;
struct CornerResult;
class SecretProtector;
struct Dialog;
struct DocTab;
struct Document;
struct BackgroundFrames;
struct ElevationMapCache;
struct HatchDrawCache;
struct SurfaceBoxMemo;
struct Entity;
struct PointStyle;
struct RecoveryEntry;
struct ScreenMemo;
struct LayerCountMemo;
struct Sheet;
struct StartScreenState;
struct Surface;
struct TableWindowState;
struct UndoSnapshot;
struct CommandPaletteState;
struct InlineEditState;
struct RightPanelState;
struct ToolspaceState;
struct Alignment;
struct SectionResult;
struct Corridor;
struct CorridorState;
struct AssistantState;
struct NormsState;
struct PickIndex;
struct RecoveryState;
struct OpenTimes;
struct SurfacePartsAside;
struct ToolWindowsState;
struct TraverseOptions;
namespace survey {
class PointNumbers;
struct SourceFile;
}
struct Viewer3dState;
struct VolumeRow;

// What a change touched, for Editor::markChanged; each kind also does what the ones above it do.
enum class Change {
    Display,    // only what is shown around the drawing: a panel, a dialog, the command line
    Shown,      // what is drawn of the drawing: the view, a highlight, a display switch
    Drawing,    // the drawing itself, which is now modified
    Checkpoint, // the drawing, and an undo checkpoint was taken
};

// The application object: the current drawing and the whole editing state around it. One lives
// for the whole run on the user-interface thread; every command, dialog callback and painter
// call receives it. Times are kz::steadyMs milliseconds.
class Editor : public UserSettings, public CommandLineState, public HitRegionState {
    // The drawing lives on the heap so that this header need not include the whole model: most
    // files that include it never touch the drawing's content.
    std::unique_ptr<Document> docStorage_;

public:
    Document& doc;

    // ---- host and window ----
    Host* host = nullptr;                       // not owned; null until the host attaches itself
    SecretProtector* secretProtector = nullptr; // not owned; protects the service keys in config.ini
    double windowWidth = 1200, windowHeight = 800;

    // ---- window layout ----
    WindowLayout layout; // bands, side panels, ribbon scroll, clean screen (window_layout.h)

    // ---- view ----
    Vec2 viewCenter;
    double viewScale = 5;      // interface pixels per drawing unit
    double planRotation = 0;   // radians, counter-clockwise, in (-pi, pi]
    bool viewAnchored = false; // while sheet views are drawn
    Vec2 viewAnchor;
    Box anchoredViewBox;
    bool projAnchored = false; // while the 3D view measures its projection
    Vec2 projAnchor;
    bool view3dActive = false;
    double cam3dYaw = 0;                    // 3D camera of the main view
    double cam3dPitch = 1.5707963267948966; // looking straight down
    Vec3 cam3dTarget;
    double cam3dExaggeration = 1; // vertical exaggeration of the 3D view
    double cam3dScale = 5;        // pixels per drawing unit in the 3D view
    // The floating 3D viewer of the selection (core/document/view/viewer3d_state.h).
    ModuleSlot<Viewer3dState> viewer3d;
    // Opens or refreshes the 3D viewer on the ids (groups expanded) or on the whole drawing.
    void openViewer3d(const std::set<int32_t>& ids, bool wholeDrawing);
    // Fits the viewer to its objects; the main 3D view stays as it was.
    void fitViewer3d();
    // Extents of the given objects (the viewer passes viewer3d->isolatedIds); false, with box untouched,
    // when none of them has extents.
    bool isolatedExtents3d(const std::set<int32_t>& ids, Box3& box) const;
    // The panel and its scene, the north arrow and the hint; registers the panel's regions.
    void draw3dViewer(Painter& painter);
    // The terrain, grid, linework, points and alignments in 3D into the rectangle, with the
    // current 3D view; only the given objects when an isolation set is passed.
    void build3dScene(Painter& painter, double x, double y, double w, double h, const std::set<int32_t>* isolation);
    // The 3D scene over the whole drawing area.
    void draw3dMainView(Painter& painter);
    std::vector<Box> dialogRects; // screen boxes of the floating dialog parts, last frame

    // ---- 3D view ----
    // The main 3D view's camera, centred on the viewer panel, the sheet view or the drawing area.
    OrbitCamera camera3d() const;
    Vec2 project3d(Vec3 p, double* depth = nullptr) const;
    // Surfaces, COGO points and the visible entities outside the profile, section and volume
    // layers; flat ones only when nothing 3D is found or the
    // "desenhos2d3d" setting (processState().show2dIn3d) is on. Never empty.
    Box3 extents3d() const;
    // Switches to plan ("PLANTA", "P", "2D") or to a 3D preset, printing what it did.
    void setView(const std::string& name);
    // Shows the world box in plan with a margin; nothing for an inverted box.
    void zoomToBox(double xmin, double ymin, double xmax, double ymax);
    // The navigation cube with the plan-rotation ring at the top right of the drawing area.
    void drawViewCube(Painter& painter);

    // The drawing area: xmin, xmax between the side panels (30 pixels when one is closed),
    // ymin, ymax between the bands.
    Box drawingArea() const;
    Vec2 worldToScreen(Vec2 p) const;
    Vec2 screenToWorld(Vec2 s) const;
    bool overCanvas(Vec2 s) const;
    // Inside the drawing area and free for drawing input: model space, no dialog, no pan.
    bool inDrawingArea(Vec2 s) const;
    Box viewRect() const;
    void zoomWindow(Vec2 a, Vec2 b);
    void zoomExtents();
    // Replaces every plan coordinate of the drawing's model space by f of it: entity vertices,
    // hatch loops and origins, COGO points, surface points, breaklines and boundaries (border and
    // contours rebuilt), alignment PIs and placed profile origins (elements rebuilt), sheet view
    // centres. f is taken to be smooth and conformal at the size of one object (a change of map
    // projection): circles, arcs, texts, inserts, hatch patterns and dimensions take on its local
    // scale and rotation, and an arc is refitted through the images of its ends and middle so
    // that it still meets the lines at its ends. Elevations stay. With `concurrent`, f may be
    // called from several threads at once. Progress goes to the host when the work runs long.
    // No undo step of its own: callers push it.
    void transformAllPoints(const std::function<Vec2(Vec2)>& f, bool concurrent = false);
    // Narrows the view to the main region when a few objects lie far away.
    void zoomMainRegion(bool quiet);
    void setPlanRotation(double radians, bool announce);
    // Key of the stored image of the drawing.
    uint64_t viewHash() const;

    // ---- paper space (core/sheets) ----
    PaperSpaceState paperSpace; // the sheet shown, its paper on screen, its selected and active views
    // The one way in and out of a sheet: shows sheet `sheet`, or model space for -1 or an index
    // beyond the sheets. Entering the sheet already shown does nothing unless forced.
    void enterSpace(int32_t sheet, bool force = false);
    // Fits the shown sheet's whole paper into the drawing area; nothing in model space.
    void fitPaper();
    // One whole sheet on any painter with the paper's top-left corner at origin and k device
    // units per mm: on screen (output false) in the sheet's own plot style with lock tags and the
    // contours of hidden frames, else in paperSpace.plotStyleOverride. Changes nothing it keeps.
    void drawSheet(Painter& painter, const Sheet& sheet, Vec2 origin, double k, bool output);
    // The drawing area while a sheet is shown: background, the sheet, the active view's frame
    // and hint, the selected view's grips and label.
    void paintPaperSpace(Painter& painter);
    // The "Modelo", sheet and "+" tabs under the drawing area and, on a sheet, its toolbar.
    void drawSpaceTabs(Painter& painter);
    // The default path of a file written beside the drawing: its path without the extension (or
    // "Desenho" when unsaved) + suffix + "." + ext.
    std::string outputPathBeside(const std::string& ext, const std::string& suffix) const;
    // The plot dialog's OK: asks for the file, writes a single chosen sheet's settings into it
    // (one undo step) and plots the chosen sheets.
    void plotToPdf(const Dialog& dialog);
    // Appends a copy of the view to sheet `sheet` and marks the drawing modified; the new index,
    // or -1 with nothing changed for a sheet that does not exist.
    int32_t addSheetView(int32_t sheet, const SheetView& view);
    // One of the seven layout presets on a sheet (replace removes its views first); nothing for a
    // sheet that does not exist. The caller takes the undo step.
    void applySheetLayout(int32_t sheet, int32_t preset, bool replace);
    // The drawing's annotation scale 1:n: every annotative size (label height, annotative
    // dimension styles, point and surface label heights) follows by n / the old scale, behind
    // one undo step, and the contours are rebuilt; n at or below 0 does nothing.
    void setAnnotationScale(int32_t n);
    // The popups of the sheets module (core/sheets/commands): the scale of view `view` of the
    // shown sheet at the mouse, and the drawing's annotation scale opening upward from (x, y).
    void vpScalePopup(int32_t view);
    void chooseAnnoScale(double x, double y);
    // The sheet dialog for sheet `sheet`, or for a new sheet when asked or the index is no sheet.
    void openSheetDialog(int32_t sheet, bool newSheet);
    // The layout form of a sheet; "Abra uma folha (FOLHA)." for an index that is no sheet.
    void openLayoutDialog(int32_t sheet);
    // The standard frame block of the sheet's paper and orientation, its value texts and one view
    // "PLANTA" showing the drawing; false, nothing changed, for an index that is no sheet.
    bool makeStandardSheetFrame(int32_t sheet);
    // A company frame or finished sheet on sheet `sheet`: read from a DXF, DWG (through the host)
    // or native file at `path`, or the drawing's block `blockName` when that is not empty; its
    // layout windows become views when asked. False with `error` set and nothing changed.
    bool importSheetTemplate(int32_t sheet, const std::string& path, bool viewsFromLayout, std::string& error,
                             const std::string& blockName);
    // FOLHACARIMBO's and FOLHATEXTOS's dialogs, on the shown sheet or in model space the last one.
    void openTitleBlockDialog();
    void openPaperTextsDialog();
    // The orthophoto under a sheet view, which sheet drawing calls (core/commands/basemap/sheet_image.cpp).
    void plotOrthophoto(Painter& painter, const Box& device, const std::string& image, bool output);

    // ---- selection and picking ----
    std::set<int32_t> selection;
    int32_t hoverId = 0;
    ModuleSlot<PickIndex> pickIndex; // what picking queries (core/document/view/pick_index.h)

    // Entity indices (not ids) whose box meets r, ascending; likewise COGO point indices.
    void queryRect(const Box& r, std::vector<int32_t>& out);
    void queryPointRect(const Box& r, std::vector<int32_t>& out);
    // Window or crossing selection from mouseDrag.windowCorner to c2 (drawing units).
    void selectWindow(Vec2 c2);
    void selectGroupMembers();
    // ---- grips and vertex editing (core/commands/grips) ----
    // The grips of the selection: per object in id order its vertex grips (at most 2000), then
    // the midpoints of its segments for lines, polylines and alignments. Empty with grips off.
    std::vector<Grip> gripList() const;
    // The first grip of the list within reach of a screen point.
    bool gripAt(Vec2 screen, Grip& out) const;
    void drawGrips(Painter& painter) const;
    // The points an object's vertex grips and the vertex commands address by index.
    std::vector<Vec2> editPoints(int32_t id) const;
    // The vertex operations take no undo checkpoint: their callers do.
    void moveVertex(int32_t id, int32_t index, Vec2 p);
    void insertVertex(int32_t id, int32_t index, Vec2 p);
    bool removeVertex(int32_t id, int32_t index);
    // What the object would look like after the move or the insertion at the cursor.
    void drawVertexPreview(Painter& painter, int32_t id, int32_t index, bool insert, Vec2 cursor) const;

    // ---- command, input and object snaps ----
    std::unique_ptr<Command> activeCommand;
    std::vector<std::unique_ptr<Dialog>> dialogs; // the dialog stack; the last one is on top
    ModuleSlot<InlineEditState> inlineEdit;       // the inline text edit (core/document/editor/inline_edit_state.h)
    int32_t inputDepth = 0;                       // nesting depth of input handlers
    Vec2 cursorScreen;                            // interface pixels
    Vec2 cursorPoint;                             // drawing units, on the snapped point while a snap is found
    SnapState snapEngine; // object snaps, tracking and their hover timers (commands/api/snap_state.h)

    // ---- command shell (the command line's own state is the CommandLineState base) ----
    // Appends one history line per piece between line feeds, dropping the oldest beyond
    // kHistoryLines; advances both change counters. A line is of the kind its writer gives it,
    // plain unless said otherwise: whatever its words, a line of ours is a warning only where its
    // writer says so (warn), as a failed check, a failure, an out-of-date output or an alert.
    void print(const std::string& text);
    // print of a message quoting names of the user's, shown as stored like the drawing's own: a
    // name typed that the drawing does not hold, a point's or a file's name, or a record's name
    // once it is removed.
    void print(const std::string& text, const QuotedNames& names);
    // print of a line whose kind its printer knows (a verdict where it was measured): a passed
    // check is never shown as a warning, whatever its words.
    void print(const std::string& text, LineKind kind, const QuotedNames& names = {});
    // print of a line reporting a failure (what was asked was not done), an output out of date, a
    // check failed or an alert: shown as a warning.
    void warn(const std::string& text, const QuotedNames& names = {}) { print(text, LineKind::Warning, names); }
    // Prints prefix + typed, marking typed as the user's own text: names and answers are shown as
    // they were typed, never with accents restored. The line is of the kind its writer gives it
    // (a refusal of what was typed warns); the typed text never makes it a warning.
    void echoTyped(const std::string& prefix, const std::string& typed, LineKind kind = LineKind::Plain);
    // Prints a text that is not the program's own (what a routine prints or gives back), shown on
    // the command line exactly as it is. No writer of ours gave its lines a kind: each is read
    // by its own words (lineKindByWords), a routine's "; erro LISP: ..." a warning.
    void printAsStored(const std::string& text);
    // Fits the command-line rows to the window and sets layout.bottomBandHeight.
    void fitCommandRows();
    // The object-snap and tracking engine, run on cursor moves and by the timer step.
    void updateSnap();

    std::deque<std::string> answerQueue;                   // prepared answers fed to the running command
    bool commandLineOnly = false;                          // commands ask on the command line, never in dialogs
    int32_t commandDepth = 0;                              // calls into the active command's start or input in progress
    std::function<void()> deferredCall;                    // run once as soon as the running command is gone
    std::vector<std::unique_ptr<Command>> retiredCommands; // replaced from inside their own calls; freed at depth 0
    int32_t pendingProfileAlignment = -1;                  // alignment the profile dialog hands to PERFIL; -1 none

    void enterLine();
    void submitLine(const std::string& text);
    void runCommand(const std::string& line);
    void runCommandWith(const std::string& name, const std::vector<std::string>& answers, bool waitForClick);
    // runCommand and runCommandWith (no click awaited) of a stage the command the user ran starts
    // inside itself, from its dialog or once it has ended: the stage runs shown as that command
    // (runningCommandName while one runs, else lastCommand), so that its card names what the user
    // ran; the recent commands and the command an empty line repeats stay the user's.
    void runStage(const std::string& line);
    void runStageWith(const std::string& name, const std::vector<std::string>& answers);
    // The running command as the user sees it named (its card, a prompt not yet set): the command
    // the user ran where the running one is a stage of it, the routine a LISP turn runs; empty
    // when none runs.
    std::string runningCommandName() const;
    // Enter on an empty line then repeats `name`, or the command the user ran where the running
    // command is a stage of it (a stage is never what the user repeats).
    void repeatOnEnter(const std::string& name);
    void deliverInput(const Input& answer);
    void afterCommandStep();
    void pumpQueuedInputs();
    void cancelCommand();
    void pickOption(int32_t index);
    // Gives ids to objects without one, then selects every visible entity, COGO point, surface and
    // alignment; returns how many objects were taken.
    size_t selectAllVisible();
    bool dialogsAllowed() const;
    // Dialogs are allowed and the host offers file dialogs: the one gate of the commands that
    // open a dialog or a file dialog, and otherwise ask on the command line.
    bool fileDialogsAvailable() const;
    void keyDown(Key key);
    void charTyped(uint32_t codePoint);
    void setCommandRows(int32_t rows, bool save);
    void toggleCommandRows();
    // A click on completion row n.
    void applyCompletionRow(int32_t row);
    // A list popup (a dialog of kind 3) at a point; current is the marked item, -1 none.
    void openListPopup(double x, double y, double width, std::vector<std::string> items,
                       std::function<void(Editor&, int32_t)> onPick, int32_t current);

    // Services of other parts of the program as the command shell calls them: the palette's keys
    // (core/ui/palette) and the inline edit's (core/ui/dialogs).
    bool paletteKey(Key key);
    bool editKey(Key key);
    bool dialogChar(uint32_t codePoint);
    // Ends the inline edit and hands its text to its owner (a layer rename is carried out).
    void commitInlineEdit();
    bool dialogTextNewline();
    void openPlotDialog();
    void openViewDialog(int32_t sheet, int32_t view);
    // Opens a view of the shown sheet in model space, framed on the area it shows on paper.
    void vpMax(int32_t view);
    // Back to the sheet of the view opened in model space; with keep the view takes the model
    // window's centre and scale (one undo step).
    void vpMin(bool keep);
    // The dashed frame of the opened view and the bar with its two ways back, in model space.
    void drawVpMaxBar(Painter& painter);
    void activeViewCommand(const std::string& name, const std::string& arguments);
    void openLayerManager();
    void openInsertDialog();
    void openProfileDialog();
    // "Estilo das secoes transversais": the section style for the next sheets (core/commands/alignment).
    void openSectionStyleDialog();
    // The alignment the selection designates (its id, or an entity on a layer of its profile, the
    // longest "PRF-" + name + "-" prefix winning), only one with a drawn profile when asked; -1.
    int32_t selectedProfileAlignment(bool drawnOnly) const;
    void openSettings(int32_t page);
    void openFormDialog(const std::string& name);
    // The dialog or quick form of a command with the kHasDialog or kHasQuickForm trait (see
    // core/ui/shell/command_dialogs.cpp); false, nothing opened, when it has none or it does not
    // apply now (the profile dialog needs an alignment and a surface).
    bool openCommandDialog(const std::string& name);
    bool inBlockEditor() const;
    void stabilityAlert();
    // ---- norm checks (core/norms) ----
    // The verification list, the stability alert (core/norms/norms_state.h).
    ModuleSlot<NormsState> norms;
    // VERIFICARPROJETO: checks the project against the drawing's profile, lists and marks.
    void verifyProjectCommand();
    // The stability alert's bar over the drawing, while there is an alert (core/ui/norms).
    void drawNormAlertPanel(Painter& painter);
    // The drawing's profile from a ".kzn" file (one undo step) and to one; both print their outcome.
    bool importNormProfile(const std::string& path);
    bool exportNormProfile(const std::string& path);
    // Property dialogs of the property, style and surface commands.
    void openLineweightDialog(); // core/ui/forms
    void openLegendDialog();     // core/ui/forms
    void openPointTypeDialog();  // core/ui/forms
    void openUtmDialog();        // the drawing's coordinate system (core/ui/forms)
    void openLinetypeDialog();   // TIPOLINHA's (core/ui/forms)
    // The point-style editor for the named style; with isNew a new style copying its values.
    void openPointStyleEditor(const std::string& style, bool isNew = false);
    // The surface-style editor, the same way.
    void openStyleEditor(const std::string& style, bool isNew);
    void openSurfaceProps(int32_t surface); // index into the document's surfaces

    // ---- mouse and drag state ----
    // Interface pixels. Down and up return docFingerprint.
    uint64_t mouseDown(MouseButton button, double x, double y, bool shift);
    uint64_t mouseUp(MouseButton button, double x, double y);
    void mouseMove(double x, double y);
    // Notches, positive away from the user.
    void mouseWheel(double delta, double x, double y);
    MouseDragState mouseDrag; // pans, orbits, window selection, dragged dialogs and sheet views

    // Services from elsewhere in the program that the mouse handlers call: the 3D viewer's
    // (core/ui/view3d), the dialog windows' and the interface shell's (core/ui).
    // True when the 3D viewer panel took the event.
    bool viewer3dMouse(ViewerMouseEvent event, MouseButton button, double x, double y, bool shift, double delta);
    bool dialogInWindow() const;
    bool popupInWindow() const;
    // ---- dialog stack (core/ui/dialogs) ----
    // Opens a dialog on top; a form's first number, text or file field takes the keyboard.
    void pushDialog(std::unique_ptr<Dialog> dialog);
    // Closes the top dialog without OK; its onClose runs after it is gone. Nothing when empty.
    void closeDialog();
    // Carries out a "dlg:" action id on the top dialog; false only when no dialog is open.
    bool dialogAction(const std::string& id);
    // The ACI colour picker over the stack; onPick gets the index, 256 for the special choice.
    void openColorPicker(int32_t current, bool allowByLayer, std::function<void(int)> onPick);
    // Draws the whole stack; only the top dialog registers regions.
    void drawDialogs(Painter& painter);
    // Places a dialog of height h and draws its frame, title, icon and close box.
    void drawDialogFrame(Painter& painter, Dialog& dialog, double h, const std::string& iconKey);
    // A button of a dialog; one of a dialog under another (not `interactive`) is drawn without
    // hover and answers no click.
    void dialogButton(Painter& painter, double x, double y, double w, double h, const std::string& label,
                      const std::string& action, bool isDefault, const std::string& tooltip,
                      bool interactive = true);
    void openOsnapMenu(double x, double y);
    void openContextMenu(double x, double y);
    // A list of the drawing's point styles at the point; a pick makes that style current.
    void choosePointStyle(double x, double y);
    Vec2 screenToPaper(Vec2 screen) const;
    // view -1 is the sheet's main view; false when there is no such view.
    bool sheetViewGeometry(int32_t view, Box& rect, Vec2& centre, int32_t& scale) const;
    // Topmost view whose rectangle holds the paper point, -1 the sheet's main view, -2 none.
    int32_t sheetViewAt(Vec2 at) const;
    // kind 0 display lock, 1 rectangle lock.
    bool sheetViewLocked(int32_t view, int32_t kind) const;
    void panActiveView(Vec2 paperDelta);
    void wheelZoomActiveView(double factor, Vec2 at);

    // ---- undo and change tracking ----
    std::vector<UndoSnapshot> undoStack, redoStack; // oldest first
    double undoBudgetMB = 600;
    // The change counters; only markChanged advances them (a save or an open clears modified).
    uint64_t revision = 0; // +1 per undo checkpoint
    bool modified = false;
    uint64_t documentStamp = 0; // the drawing and what is drawn from it
    uint64_t displayStamp = 0;  // everything shown; +1 per input event too
    // The one call that tells the drawing or its display changed: Display advances displayStamp,
    // Shown documentStamp too, Drawing marks the drawing modified as well, Checkpoint also counts
    // an undo checkpoint in revision. The title is left to the caller.
    void markChanged(Change what = Change::Drawing);
    // The drawing now is what its file holds: not modified, and every undo or redo step differs.
    void markSaved();
    bool documentReplaced = true; // watchers take the new state as their baseline
    // Records the document on the undo stack; called before every change, never after it.
    void pushUndo();
    // The same, moving the steps the count and memory limits let go into letGo (oldest first)
    // instead of destroying them: a run that takes its step back can then leave the history as
    // it found it.
    void pushUndo(std::vector<UndoSnapshot>& letGo);
    // Records a snapshot taken before a change that is known only afterwards (a dialog callback
    // that may or may not change the drawing), under the same count and memory limits.
    void pushUndo(UndoSnapshot&& before);
    // Records a snapshot on the stack of a drawing that is not shown (the block editor writing
    // back into its source), under the same limits and above the floor a routine keeps there.
    void pushUndo(DocTab& stored, UndoSnapshot&& before);
    // The runs open now that gather the steps taken inside them into one of their own (a Python
    // replay, a Lisp routine, a move that rebuilds what it moved: run_checkpoint.h), outermost
    // first. While one is open the live drawing's history up to its own step, or up to what it
    // found there, is its floor: undo does not go below it and the limits trim only above it.
    std::vector<RunCheckpoint*> gatheringRuns;
    // The number of steps at the bottom of undoStack below that floor (0: none).
    size_t undoFloor();
    // Undo would take a step back now.
    bool canUndo();
    // A snapshot of the drawing as pushUndo records it: it shares what it holds the same with
    // the newest step, or before the first step with the baseline.
    UndoSnapshot snapshotForUndo();
    // The drawing as it was opened, taken with the open (takeUndoBaseline): before the first step
    // the undo snapshot shares with it what the first edit leaves alone, instead of copying a
    // drawing of millions of entities whole in that edit. Its entities are lent by the drawing's
    // own list (EntityList::lendChunk), not copied: the open copies none of them, and each chunk
    // is copied once, just before the drawing first changes it. Empty once a step was taken from
    // it, or when another drawing came into this tab.
    std::vector<UndoSnapshot> undoBaseline;
    // Takes the baseline of the drawing as it now stands, which nothing may hold a reference
    // into for writing (a drawing just put in place); none when memory runs short (the first
    // step then copies the drawing).
    void takeUndoBaseline();

    // ---- numbers in the drawing properties ----
    // The property under the key read with parseNum; the fallback when it is missing or no number.
    double numSetting(const std::string& key, double fallback) const;
    // Stores the value with six decimals ("%.6f", locale-free) under the key; no undo step.
    void setNumSetting(const std::string& key, double value);
    // ---- survey settings (core/survey/commands) ----
    // The traverse options of the drawing's tolerances ("LEV:ANGK", "LEV:LINREL", "LEV:TRIGK").
    TraverseOptions traverseParams(int compensation) const;
    // ---- survey points, polylines and surfaces the survey commands add (core/survey/commands) ----
    // A new COGO point (survey::addNamedPoints of one): a name that is a number 1..99,999,999
    // not taken becomes its number, else the next free number with the name ahead of the
    // description. numbers, when given, are the drawing's numbers kept by the caller across
    // many calls; from, when given, the file whose record the point keeps. Returns the number.
    int32_t addSurveyPoint(const std::string& name, double easting, double northing, double elevation,
                           const std::string& description, survey::PointNumbers* numbers = nullptr,
                           const survey::SourceFile* from = nullptr);
    void addPolyline(const std::string& layer, const std::vector<Vec2>& vertices, bool closed, int32_t color);
    // A text entity at (at, z 0), rotation 0, colour ByLayer; justification 10 x vertical +
    // horizontal (0 left, 1 centre, 2 right; 0 baseline, 1 bottom, 2 middle, 3 top).
    void addText(const std::string& layer, Vec2 at, const std::string& text, double height, int32_t justification);
    // A new surface of the points read from the file at path, named for the file's stem, " (2)",
    // " (3)"... added while it is taken; styled, triangulated and contoured into out, the drawing
    // untouched. Shows its progress and stops when the user cancels or memory runs out ("path:
    // memória insuficiente para triangular ..."): false, with a message on the command line.
    bool buildPointSurface(const std::string& path, std::vector<Vec3> points, Surface& out);
    // Adds a surface buildPointSurface made and gives it the next id.
    void addPointSurface(Surface surface);
    // The save dialog of a report: false (nothing asked) without a host with file dialogs or
    // when dialogs are not allowed; else the answer is stored in path, then runs when it is not
    // empty, and true.
    bool askReportPath(const std::string& title, const std::string& filter, const std::string& ext, std::string& path,
                       const std::function<void(Editor&)>& then);
    // The azimuth, distance and neighbour of every side of the memorial polygon in the sheet
    // view being drawn (k painter units per paper mm; core/survey/memorial), each off what
    // keepOff holds (painter units) where it can; those that cannot are added to `over`.
    void drawMemorialSides(Painter& painter, int32_t polygonId, double k, const std::vector<Box>* keepOff = nullptr,
                           std::vector<PlacedOver>* over = nullptr);
    // One step back or forward, printed on the command line. The drawing's file path and
    // recovery number stay those of the live drawing.
    void undo();
    void redo();
    // "Gardelmoran 3D - " and the drawing's path or tab caption, " *" when modified.
    void updateTitle();

    // ---- surfaces built from the drawing's COGO points ----
    // False, the surface untouched, when it holds its own vertices or when poll (see
    // Surface::build) stopped the build; else rebuilt (or emptied when fewer than 3 points
    // remain) and true; then its change count has moved past the old one's, so that the profiles
    // and corridors drawn on it follow on the next paint.
    bool rebuildSurface(Surface& surface, const std::function<bool(double)>& poll = {});
    uint64_t surfaceSourceStamp(const Surface& surface) const;
    // Rebuilds every automatic point-based surface whose sources changed; the number rebuilt.
    int32_t refreshSurfaces();

    // ---- earthwork volumes and cut/fill maps (core/design/grading) ----
    std::shared_ptr<GradingState> grading; // the module's record; gradingState makes it on first use
    // Measures a definition between its surfaces (looked up by exact name) or against its level:
    // true with area, cut and fill (times the factors) stored and valid set; false with valid
    // cleared, the results left, and the reason in *error when given. Builds a missing grid index
    // of the base. Prints nothing.
    bool computeVolume(VolumeRow& row, std::string* error = nullptr);
    // The volumes tab's actions "add", "calc", "del" and "map"; row is the selected definition
    // or -1 ("del" and "map" need one in range). Results are printed.
    void volumePanelAction(const std::string& action, int32_t row);
    // All definitions with their last results as a ";" file with decimal commas, written under a
    // temporary name and renamed; false (the reason in *error) when the path is not UTF-8 or the
    // file could not be written, an existing file then left as it was.
    bool exportVolumesCsv(const std::string& path, std::string* error = nullptr);
    // Builds or replaces the "VOL-" difference surface of a definition (comparison or level minus
    // base) at the end of the surface list; false, nothing changed, when the base is missing or
    // fewer than three points are shared. The caller takes the undo step.
    bool makeCutFillSurface(const VolumeRow& row, std::string& surfaceName);
    // MAPACORTE's dialog; applyCutFillMap is its OK.
    void openCutFillMapDialog();
    void applyCutFillMap(const Dialog& dialog);
    // The "QUADRO DE VOLUMES" table at its upper-left corner, computing the definitions not valid.
    void insertVolumeTable(Vec2 corner);

    // ---- drawn tables and the spreadsheet window (core/tables, core/ui/spreadsheet) ----
    ModuleSlot<TableWindowState> tableWindow; // core/tables/window/table_window_state.h
    // The table a selected entity belongs to (the one of the smallest id whose group has a stored
    // definition), or 0.
    int32_t selectedTableId() const;
    // Opens the spreadsheet window on a tab (clamped to 0..11), or brings the open one to the top
    // on that tab; makes sure the group "Todos os pontos" exists when there are points or groups.
    void openTableWindow(int32_t tab);
    // The elevations tab on an alignment or a line, in model space.
    void openGradeTable(int32_t id);
    // Lays out and paints one spreadsheet window; only the top one registers regions and hovers.
    void paintTableWindow(Painter& painter, Dialog& dialog, bool isTop);
    // One action of the top spreadsheet window ("dlg:ttab:", "dlg:trow:", "dlg:tc:" ids whole,
    // toolbar actions "tb:..."); false when no such window is on top or the action is not its.
    bool tableAction(const std::string& action);
    // Writes the cell being edited when its text changed: one undo step, the drawing modified only
    // when the tab's setter changed something.
    void commitTableCellEdit();
    // Moves the cell edit to the next text or number cell after (row, col), the Tab key.
    void tableEditNextCell(int32_t row, int32_t col);
    // ---- longitudinal profiles (core/commands/alignment) ----
    // The height of a profile grid at a vertical factor, (top - bottom) x factor, the grid on a
    // tidy elevation interval with one interval of margin; 0, nothing written, without any
    // terrain sample, PVI or slope foot.
    double profileRange(const Alignment& alignment, const Surface& surface, double factor, double* bottom = nullptr,
                        double* top = nullptr, double* interval = nullptr) const;
    // The candidate exaggeration that makes the profile about 0.3 times as high as it is long; 10
    // when it has no height or length.
    double autoProfileExaggeration(const Alignment& alignment, const Surface& surface) const;
    // Redraws every drawn profile whose recorded sources changed (what its drawing read, as
    // drawn_sources.h records it; the first look after a drawing is read only stamps them), and
    // the section sheets and volume tables after them; the number redrawn or marked. Never from
    // inside itself.
    int32_t refreshProfiles();
    // Redraws one drawn profile where the user put it against a surface (indices), keeping what
    // the user did to it (kz::redrawProfileInPlace), and records what it read. False when it was
    // left as it was and marked out of date, or has no range. `afresh`: a profile
    // of an alignment just made (a platform's), at its origin, with nothing before it to replace.
    bool redrawProfile(int32_t alignment, int32_t surface, bool afresh = false);
    // kz::drawSections for the design modules beside the profile commands: the sections as a
    // framed sheet from its top-left corner on the layers name + "-TN", "-PROJ", "-TXT", "-GRADE".
    std::vector<int32_t> drawSectionSheet(const Alignment& alignment, const std::vector<SectionResult>& sections,
                                          double halfWidth, Vec2 base, const std::string& name);

    // ---- corridors (core/design/corridor) ----
    ModuleSlot<CorridorState> corridorModule; // the module's run state (core/design/corridor/corridor_state.h)
    // Rebuilds a corridor's sections, volumes, drawn objects and "COR-" surface from its record,
    // and records what the rebuild read of the drawing as the corridor's sources (drawn_sources.h:
    // the part of the terrain under its sections, its alignment's plan and grade, its edge lines,
    // the norm where it superelevates); false, with the reason in *error and the record and
    // drawing as they were, when it cannot. Takes no undo step and prints nothing.
    bool rebuildCorridor(Corridor& corridor, std::string* error = nullptr);
    // Records what a rebuild of the corridor reads as its sources, changing nothing else: for a
    // corridor built before its reads were recorded (a drawing of an older version).
    void recordCorridorReads(const Corridor& corridor);
    bool buildCorridor(Corridor& corridor, std::string* error, bool commit);
    // Rebuilds every corridor whose recorded sources changed (the first look after a drawing is
    // read only stamps them); the number rebuilt. Says what a rebuild left out (its stations off
    // the terrain), and that a corridor whose sources are gone is out of date.
    int32_t autoUpdateCorridors();
    // The five-tab corridor dialog on corridor `index`, or on a new corridor for any index out of
    // the list; "O corredor precisa de ..." and no dialog without an alignment or a surface.
    void openCorridorDialog(int32_t index);
    // QUADROCORREDOR's point: the volume table of the current corridor inserted there (one undo
    // step); any other answer inserts nothing. A corridor without results (read from a file) is
    // rebuilt first; when that fails nothing is inserted and the message says why. Always finishes.
    int32_t insertCorridorVolumeTable(const Input& answer);

    // ---- editing commands (core/commands/edit) ----
    // Trims (or extends) entity id at the pick point against the edge ids (every nearby visible
    // object in quick mode); 0 nothing changed, 1 trimmed or extended, 2 erased because quick
    // mode found nothing to cut. With pushUndo one snapshot is pushed before the change.
    int32_t trimOrExtendAt(int32_t id, Vec2 pick, bool extend, const std::vector<int32_t>& edgeIds, bool quick,
                           bool pushUndo);
    // The cutting edges (or boundaries) for a target; pointers valid until the document changes.
    std::vector<const Entity*> cuttingEdges(const Entity& target, const std::vector<int32_t>& edgeIds, bool quick,
                                            bool extend);
    // Trims or extends every object the fence from a to b crosses; the number of cuts made.
    int32_t fenceCut(Vec2 a, Vec2 b, bool extend, const std::vector<int32_t>& edgeIds, bool quick);
    // The one handler of JUNTAR; returns the step machine's finish result.
    int32_t joinSelection();

    // Copies the properties chosen by matchFlags from the source to each target; the number of
    // targets changed. One undo step, none when nothing changed.
    int32_t matchProperties(int32_t source, const std::vector<int32_t>& targets);
    // The "Corresponder propriedades" dialog: which properties matchProperties copies.
    void openMatchSettings();
    // The "Selecao rapida" dialog; its confirmation filters the selection.
    void openQuickSelect();

    // ---- fillet and chamfer (core/commands/corners) ----
    // Computes the corner of two picks without touching the drawing: the objects to change and
    // the arc or segment to add, or the reason it cannot be made.
    bool makeCorner(const CornerPick& first, const CornerPick& second, const CornerOptions& options,
                    CornerResult& result, std::string& error) const;

    // ---- dimensions (core/commands/dims) ----
    // Stores a finished dimension: the undo checkpoint, the entity (its layer made in colour 3
    // when missing), the last-dimension record, and "<kind name>: <text>" on the command line.
    void addDimension(const Entity& dimension);
    // The segment of the picked line or polyline nearest the pick's point (the first of equally
    // near ones); false for any other object, or none.
    bool pickedSegment(const Input& pick, Vec2& a, Vec2& b) const;
    // What COTA does with the selection: one line an aligned dimension, one circle or arc a
    // radius one, anything else quick dimensions; "Nada selecionado." when empty.
    void dimensionSelection();
    // COTARAPIDA's click: an aligned dimension of every segment of the selected lines and
    // polylines, on the side and at the distance of the click from the nearest one, in one undo
    // step; the step machine's answer.
    int32_t quickDimensions(Vec2 click);

    // ---- drawing state ----
    FrameState frameState; // what the last frame saw and how it drew (frame_state.h)

    double lineweightPx(const Entity& e) const;
    double entityPenWidth(const Entity& e) const;
    double pointSymbolPx() const;
    double pointMarkerPx(const PointStyle& style) const;
    void drawWorldLine(Painter& painter, Vec2 a, Vec2 b) const;
    // Surfaces, COGO points and alignments of the current view.
    void drawScene(Painter& painter);
    void drawObjectHighlight(Painter& painter, int32_t id, uint32_t color);
    void drawSelectedObjects(Painter& painter);
    void drawTransformedSelection(Painter& painter, const std::function<void(Entity&)>& transform);
    void drawGrid(Painter& painter);
    // A hatch or multi-polygon with its pattern (core/document/view/draw_hatch.cpp); the lines
    // generated for the view are kept in hatchDraw (core/document/view/hatch_draw_cache.h).
    void drawHatch(Painter& painter, const Entity& hatch, uint32_t color, double width) const;
    ModuleSlot<HatchDrawCache> hatchDraw;
    void drawSurfaceRaster(Painter& painter, const Surface& surface, int32_t mode);
    std::shared_ptr<ElevationMapCache> elevationMaps; // the surfaces' elevation maps; made on first use
    // The boxes of what each surface draws, kept while it shows what they were made from
    // (core/document/view/surface_box_memo.h).
    ModuleSlot<SurfaceBoxMemo> surfaceBoxes;
    // The thread the main view's exact frames are made on (core/document/view/background/).
    ModuleSlot<BackgroundFrames> backgroundFrames;
    // The border and contours of large surfaces just opened, made on that thread
    // (core/document/view/background/surface_parts_aside.h).
    ModuleSlot<SurfacePartsAside> surfaceParts;
    uint32_t drawingBackground() const;
    void fit3dView();

    // ---- settings: the members are those of the UserSettings base (settings.h) ----
    std::string settingsText() const;
    void applySettings(const std::string& text);
    void loadSettings();
    // False when nothing was written (no host, no path, or the file could not be replaced).
    bool saveSettings();
    void resetSettings();
    // layout.topBandHeight from the bands, the ribbon counting 0 while collapsed.
    void updateTopBand();

    // ---- scripting and services ----
    LispState lisp;        // core/scripting/lisp/lisp_state.h
    BaseMapState baseMaps; // core/imagery/base_map_state.h
    // The AI assistant (core/scripting/assistant/assistant_state.h).
    ModuleSlot<AssistantState> assistant;
    // Sends the assistant's request to the configured provider on a worker thread (nothing while
    // one is pending; the status line says why when it cannot start).
    void aiStart();
    // Takes over a finished AI request; true when one was taken.
    bool aiPoll();
    // The assistant's window and its settings (core/ui/assistant): opened anew from the record;
    // assistantAction carries out one "dlg:ai:" button (run, save, copy, paste, cfg).
    void openAssistant();
    void openAiSettings();
    void assistantAction(const std::string& action);
    void drawAssistantArea(Painter& painter, Dialog& dialog, double x, double y, double w, double h, bool interactive);
    // True when the base-map engine's change counter moved since the last call.
    bool pollBaseMap();
    // The base-map engine, made on first use (its disk cache beside config.ini, in "mapas"),
    // given the user's current keys and own URL at every call.
    BaseMapEngine* baseMapEngine();
    // The base map and the visible orthophotos under the 2D drawing of the model, composed into
    // one picture of the drawing area (device pixels); and the credits box at the bottom right
    // (core/commands/basemap).
    void drawBaseMap(Painter& painter, double x, double y, double width, double height);
    void drawBaseMapCredits(Painter& painter);

    // ---- drawing clipboard (core/commands/files) ----
    // Reads the clipboard into `into`: the host's text first, this process's own copy second.
    // When neither reads, *error (when given) says why a clipboard text was refused, or is empty.
    bool readClipboardDrawing(Document& into, Vec2* base, std::string* error = nullptr);
    bool clipboardHasObjects();
    // Writes the selection to both clipboards; when cutting, records an undo step and erases it.
    void copySelectionToClipboard(Vec2 base, bool cut);
    // Merges a clipboard document displaced by offset; the new ids in the order they were made.
    // Running out of memory on the way prints an error and leaves the drawing as it was.
    std::vector<int32_t> pasteDocument(const Document& clip, Vec2 offset);

    // ---- tabs ----
    TabStrip tabStrip;        // the open drawings and the live one (tab_strip.h)
    BlockEditState blockEdit; // what the current tab edits when it is a block editor

    // Makes that tab live (nothing for an index out of range or the live one); refused while a
    // Lisp routine runs.
    void switchTab(int32_t index);
    // Closes a tab, asking first through the host about unsaved changes unless force; true when
    // it was closed now.
    bool closeTab(int32_t tab, bool force);
    void storeTabState(DocTab& into);
    void loadTabState(DocTab& from);
    // A Lisp routine runs and works on the live drawing: tab operations wait for it. Prints the
    // refusal when it does.
    bool tabsLocked();
    // The strip between the ribbon and the drawing area, with its regions.
    void drawDocumentTabs(Painter& painter);

    // ---- insert settings of the block commands (core/commands/blocks/insert_settings.h) ----
    ModuleSlot<BlockInsertSettings> blockInsert;

    // ---- autosave and recovery copies ----
    ModuleSlot<RecoveryState> recovery; // core/commands/files/recovery_state.h
    // Starts a background copy of the current drawing when one is due; reports finished ones.
    void autosaveTick();
    // Waits for the background writer, at most about 6 s.
    void waitBackgroundSave();
    std::string recoveryFolder() const;
    // The recovery copy name of a drawing; may fix the run id and the drawing's number.
    std::string recoveryFileName(Document& drawing);
    bool writeRecoveryCopy(Document& drawing);
    void deleteRecoveryCopy(Document& drawing);
    std::vector<RecoveryEntry> listRecoveryCopies();
    // Removes the markers and leftovers of runs that ended (crashed) once none of their copies
    // is left to restore.
    void removeEndedRecoveryRuns();

    // ---- interface shell (core/ui) ----
    // The frame's clickable regions are the HitRegionState base (hit_region.h).
    ModuleSlot<StartScreenState> startScreen;       // core/ui/startscreen/start_screen_state.h
    ModuleSlot<CommandPaletteState> commandPalette; // core/ui/palette/palette_state.h

    // Runs the action of the topmost region under the point; false when none was hit.
    bool uiClick(double x, double y);
    // Runs a clicked region's action string; false when no handler knows it.
    bool uiAction(const std::string& action);
    // Fills the palette for the "visual" and "accent" settings; the accent colour.
    uint32_t applyUiTheme();
    // Records the five panels around the drawing rectangle for this frame (0 Toolspace, 1 right
    // panel, 2 top band, 3 command line, 4 status bar); the screen memo keeps them until the frame
    // has put them through the painter's panel images. measure gives the text widths.
    void layoutUi(Painter& measure, double x, double y, double w, double h);
    // The frame's memory of what is on the screen (core/ui/shell/screen_memo.h).
    ModuleSlot<ScreenMemo> screenFrames;
    ModuleSlot<LayerCountMemo> layerCounts; // core/ui/layers/layer_usage.h
    ModuleSlot<ToolspaceState> toolspace;   // core/ui/toolspace/toolspace_state.h
    void drawToolspace(Painter& painter);
    void drawRightPanel(Painter& painter);
    void drawTopBar(Painter& painter);
    void drawCommandLine(Painter& painter);
    void drawAutocomplete(Painter& painter);
    void drawStatusBar(Painter& painter);
    // The position read-out at the left of the status bar, over the bar's own background up to
    // the layer box; drawn on its own, after the panels, since it follows every mouse move.
    void statusText(Painter& painter);
    // Stamps of the interface layout and of the chrome (the hovered control included).
    uint64_t viewStamp() const;
    uint64_t chromeStamp() const;
    bool viewer3dInOwnWindow() const;
    bool startScreenVisible() const;
    void openCommandPalette(const std::string& text);
    void closeCommandPalette();
    // One UTF-16 code unit as the window delivers it; true when the palette is open and took it.
    bool paletteTypeChar(uint32_t codeUnit);
    void toggleCleanScreen();
    // A value typed in the properties grid for the key of its row: a setting, or a field of every
    // selected object the key fits, all behind one undo step; bad input is reported and changes nothing.
    void setPropertyValue(const std::string& key, const std::string& value);
    ModuleSlot<RightPanelState> rightPanelState; // core/ui/panels/right/right_panel_state.h
    void drawCommandPalette(Painter& painter);
    // The selected drawing entities in ascending id order; valid until the entity list changes.
    std::vector<Entity*> selectedEntities();

    // ---- window shell ----
    // What the Windows shell calls, defined by the parts that own it (core/ui/shell/editor_paint.cpp,
    // core/ui/shell/hit_regions.cpp, core/commands/files and core/commands/shell/lisp_file.cpp).
    // One whole frame of the main window through the screen painter, in interface pixels.
    void paint(Painter& painter);
    CursorKind cursorKind() const;
    bool loadLispFile(const std::string& path);
    // A typed Lisp expression, and a routine C:name run as a command (false when there is none);
    // both go through the installed Lisp glue (core/commands/shell/lisp_glue.h).
    void lispEval(const std::string& text);
    bool lispRunCommand(const std::string& name);
    // Opens a drawing by extension (native, DXF, DWG through the host's converter, or an
    // exchange format) into the current tab, or a new one when the current is in use; true when
    // a drawing was installed. A failed open changes nothing. See core/commands/files.
    bool openDrawing(const std::string& path);
    // What the last open took, part by part, and when its first frame ended
    // (core/commands/files/open_times.h).
    ModuleSlot<OpenTimes> openTimes;
    // Saves as DXF or native by extension, keeping a ".bak" copy first when "backup" is on;
    // true only when the file was really written (then "Gravado: " is printed).
    bool saveDrawing(const std::string& path);
    // Puts the path at the front of the recent list (at most 10, no duplicates) and saves the
    // settings; an empty path is skipped.
    void addRecentFile(const std::string& path);
    // Asks the disk which recent files are gone; called whenever the list changes, so that
    // painting the list never touches the disk.
    void checkRecentFiles();
    // Stores the current drawing in its tab record and opens an empty one in a new tab at the end.
    void newTab();
    // The current drawing is modified, has a path or holds any object.
    bool currentTabInUse() const;
    // Removes the recovery copy of the current drawing.
    void deleteRecoveryCopy();
    // Restores chosen recovery copies as modified drawings under their paths; the count.
    int32_t restoreRecoveryCopies(const std::vector<RecoveryEntry>& entries, bool deleteCopies);
    // Unsaved changes of a tab; false for an index out of range.
    bool tabModified(int32_t tab) const;
    // "[Bloco] " + block name, else the file name, else "Desenho" + number.
    std::string tabTitle(int32_t tab) const;
    void offerRecovery();
    void writeAllRecoveryCopies();
    void deleteSessionRecoveryCopies();
    // The tool windows of the floating form dialogs and the open popup (core/ui/popups/tool_windows_state.h).
    ModuleSlot<ToolWindowsState> toolWindows;
    // The top dialog is a list popup, the object-snap menu or the context menu.
    bool popupOpen() const;
    // The point (interface pixels) lies in the rectangle of any dialog on the stack, edges included.
    bool pointInDialog(Vec2 point) const;
    // Dialogs are shown in tool windows and a form (not a popup) is open.
    bool formInWindow() const;
    void drawDialogWindow(Painter& painter);
    void drawPopupWindow(Painter& painter);
    // A frame of the dialog window (1) or the popup window (2), width x height interface pixels,
    // onto a surface that kept its last frame when `kept`: only what changed since is drawn, the
    // rectangles drawn going to `drawn`.
    void paintToolWindowFrame(int32_t window, Painter& painter, double width, double height, bool kept,
                              std::vector<Box>& drawn);
    // x, y in interface pixels of the tool window.
    void dialogWindowMouse(ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift,
                           double wheel);
    void popupWindowMouse(ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift, double wheel);
    void paintViewer3dWindow(Painter& painter, int32_t mode);
    void viewer3dWindowMouse(ViewerMouseEvent event, MouseButton button, double x, double y, bool shift, double wheel);

    // Makes this editor's document the one that measuring dimensions and block lookups read
    // (ProcessState::currentEditor and the members beside it). The one place they are set.
    void makeCurrent();

    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Timer step every 60 ms; true asks for a repaint.
    bool tick();
    // Whether the timer step runs the snap engine now; keep tells that a pending tracking
    // candidate is due.
    bool trackingDue(double now, bool& keep) const;
    // Hash of what the stored image of the drawing depends on; reads counts and a few fields
    // per layer and surface only.
    uint64_t docFingerprint() const;

    // A typed point: "x,y", "x;y", "@dx,dy", "d<angle", "d<<azimuth", or a distance toward
    // the cursor. command is the running command (its base point) or null. Prints nothing.
    bool parsePoint(const std::string& text, Vec2& out, const Command* command) const;
};

// Made at the start of every mouse and key handler: counts the input when the handler ends, and
// when the handler changed the drawing advances documentStamp so that the stored image is drawn
// again.
struct InputGuard {
    Editor* editor;
    uint64_t fingerprint;

    explicit InputGuard(Editor& e);
    ~InputGuard();
    InputGuard(const InputGuard&) = delete;
    InputGuard& operator=(const InputGuard&) = delete;
};

} // namespace kz
