#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/alignment/section.h"
#include "core/geometry/base/vec.h"
#include "core/host/process_state.h"

namespace kz {

class Editor;
struct Alignment;
struct Document;
struct Surface;
struct Entity;
struct Dialog;
struct UserWork;
struct DrawnParts;

// ALINHAMENTO: an alignment from the vertices of a line or polyline.
std::unique_ptr<Command> cAlignment();
// RAIO: the circular-curve radius at an interior PI.
std::unique_ptr<Command> cRadius();
// ESPIRAL: the transition length at an interior PI.
std::unique_ptr<Command> cSpiral();
// ESTACA: station and offset of clicked points.
std::unique_ptr<Command> cStation();
// IRESTACA: a point at a typed station and offset on the first alignment.
std::unique_ptr<Command> cGoStation();
// PERFIL: the longitudinal profile frame of an alignment against the terrain.
std::unique_ptr<Command> cProfile();
// GREIDE: the grade line as PVIs clicked in the profile or typed.
std::unique_ptr<Command> cGrade();
// SECOES (false) and VOLUME (true): cross sections and their cut and fill table.
std::unique_ptr<Command> cSections(bool volume);
// VOLSUP: volume between the first surface and a plane or another surface.
std::unique_ptr<Command> cVolSurf();
// TORRES: towers of a transmission line along its axis, with a table and a CSV report.
std::unique_ptr<Command> cTowers();

// The family's commands by canonical name; nothing for any other name.
std::unique_ptr<Command> makeAlignmentTool(const std::string& name);

AlignmentCommandValues& alignmentCommandValues();

// "EIXO-" + (count + 1), or the next number after it that no alignment bears.
std::string newAlignmentName(const std::vector<Alignment>& alignments);

// A click at a "Clique sobre o eixo" step: the index of the nearest alignment into `index` and
// the next step; "Nenhum eixo aqui." and the same step when none is near; the end of the command
// on anything but a point.
int32_t takeAlignmentAt(Editor& editor, const Input& answer, int32_t& index);

// Length of the alignment: the end of its last element minus its start station.
double alignmentLength(const Alignment& alignment);

// Objects a command drew for one alignment, recorded by the alignment's id and a kind ("SEC",
// "VOL", "PRF") so that a new run replaces exactly them, whatever layers or names are involved.
std::vector<int32_t> ownedObjects(const Document& doc, const std::string& kind, int32_t alignmentId);
void setOwnedObjects(Document& doc, const std::string& kind, int32_t alignmentId, const std::vector<int32_t>& ids);
// Erases the recorded objects that still exist and forgets the record.
void eraseOwnedObjects(Document& doc, const std::string& kind, int32_t alignmentId);
// Ids of the entities added since the document's id counter stood at firstId.
std::vector<int32_t> entitiesSince(const Document& doc, int32_t firstId);

// ---- the longitudinal profile sheet ----
// Most elevation levels one profile grid draws; a smaller interval asked for is raised.
inline constexpr int64_t kMaxProfileLevels = 10000;
// The smallest of 1, 2, 5 and 10 times a power of ten not below span / count (count at least 1).
double niceInterval(double span, double count);
// Draws the whole profile sheet of alignment `index` against the surface with the grid's lower-
// left corner at `base` (exaggeration 0 or less, or an adaptive style: the automatic one),
// replacing what its previous drawing made (saying what the user had done to it, which is not
// kept), all in the group "Perfil " + name, and records the placement on the alignment and what
// the drawing read as its sources (drawn_sources.h). False, with "O eixo nao cruza a superficie."
// printed and nothing changed, when the axis and its grade give no elevation range.
// `replacing` false: nothing drawn before is looked for on the profile's layers (an alignment just
// made, whose name an erased one's drawings may still carry).
bool drawProfile(Editor& editor, int32_t index, const Surface& surface, Vec2 base, double exaggeration,
                 bool replacing = true);
// Records what a drawing of the profile of alignment `index` against the surface reads as its
// sources, the drawing left as it is: for a profile drawn before its reads were recorded.
void recordProfileReads(Editor& editor, int32_t index, const Surface& surface);
// Watches the first of a drawn profile's objects (drawing order) for a move of the whole sheet,
// which the grade, painted from the profile's origin, then follows (not saved: a drawing just read
// is watched from its first refresh).
void watchProfileAnchor(const Document& doc, Alignment& alignment, const std::vector<int32_t>& drawn);
// What a redraw of a drawn profile came to.
enum class ProfileRedraw { Drawn, NoRange, NotCarried, Erased };
// The one redraw of a drawn profile, by the refresh and by every command that draws it again in
// place (its style, its exaggeration, the Toolspace) or where the user asks (MOVERPERFIL, `at`):
// through kz::redrawKeepingUserWork, at the base where the user moved the sheet, the objects the
// user erased from it left out. NotCarried, with the alignment and the drawing as they were and
// `why` saying it, when the user edited its objects apart, mirrored or turned it (the grade is
// painted live from its origin and scales, which a turned sheet leaves) or thinned a part that now
// has another number of objects; NoRange as drawProfile's false; Erased when the user erased the
// whole sheet (nothing drawn).
ProfileRedraw redrawProfileKeepingUserWork(Editor& editor, int32_t index, const Surface& surface, double exaggeration,
                                           std::string& why, const Vec2* at = nullptr);
// A command's redraw of a placed profile through redrawProfileKeepingUserWork: a sheet the user
// erased whole is drawn afresh where it was; one the user's work cannot be carried to is left as it
// was and marked out of date, said once. True when drawn.
bool redrawProfileInPlace(Editor& editor, int32_t index, const Surface& surface, double exaggeration,
                          const Vec2* at = nullptr);
// A solid hatch (pattern "SOLID", scale 1, transparency 62 %) of that colour, without loops yet.
Entity makeSolidHatch(const std::string& layer, int32_t color);
void addLine(Editor& editor, Vec2 a, Vec2 b, const std::string& layer);
// A text justified left on its baseline; rotation in radians.
void addText(Editor& editor, Vec2 at, const std::string& text, double height, const std::string& layer,
             double rotation);
// One point of a cut and fill run: station (or offset), terrain and design elevations.
struct CutFillPoint {
    double station = 0, terrain = 0, grade = 0;
};
// The loops between the terrain and the design of a run, split where they cross, each into the
// cut hatch (design below the terrain) or the fill hatch; `map` takes (station, elevation) to the
// drawing.
void addCutFillRun(const std::vector<CutFillPoint>& run, const std::function<Vec2(double, double)>& map, Entity& cut,
                   Entity& fill);
void addCutFillQuad(const CutFillPoint& a, const CutFillPoint& b, const std::function<Vec2(double, double)>& map,
                    Entity& cut, Entity& fill);

// How SECOES or VOLUME drew its sheet for an alignment, kept in the drawing (under the
// alignment's "SECDEF" or "VOLDEF" record) so that the sheet is drawn again in place when the
// alignment, its grade or the surface change: the typical section, the interval, the half width,
// the sheet's corner and the surface it was drawn against.
struct SectionSheetDef {
    SectionTemplate tpl;
    double interval = 20, halfWidth = 30;
    Vec2 base;
    int32_t surfaceId = 0;
};
// Nine fields separated by ";": the four template values, interval, half width, corner x and y
// (each "%.17g") and the surface id. The reader takes exactly that, finite numbers only.
std::string sectionSheetDefText(const SectionSheetDef& def);
bool readSectionSheetDef(const std::string& text, SectionSheetDef& def);
// Draws again every section sheet and volume table whose recorded sources changed since it was
// drawn, as refreshProfiles does the profiles: the first look after a drawing is read only stamps
// them, a sheet whose objects were all erased is forgotten, no undo step is taken. Returns how
// many it drew or marked.
int32_t refreshSectionSheets(Editor& editor);

// Draws the sections as a sheet of framed sections in columns of the section style's count, from
// the sheet's top-left corner `base`, on the layers name + "-TN", "-PROJ", "-TXT" and "-GRADE", in
// the group "Secoes " + alignment name; halfWidth is the offset shown each side of the axis.
// Returns the ids of what it drew; erases nothing (the caller replaces its earlier drawing). Each
// section is a part of the sheet, named in `parts` when given by its caption's station or label.
std::vector<int32_t> drawSections(Editor& editor, const Alignment& alignment,
                                  const std::vector<SectionResult>& sections, double halfWidth, Vec2 base,
                                  const std::string& name, DrawnParts* parts = nullptr);

// ---- the profile module's commands and style dialogs ----
// MOVERPERFIL, ESTILOPERFIL and ESTILOSECAO by canonical name; nothing for any other name.
std::unique_ptr<Command> makeProfileTool(const std::string& name);
// The profile dialog's field-change action: choosing an alignment ticks "redraw in place" when
// its profile is drawn, and the OK label follows that tick.
void onProfileDialogChange(Editor& editor, Dialog& dialog, int32_t field);
// The profile dialog's OK: stores the style, then redraws the drawn profile in place or hands
// the chosen alignment to the profile command to place a new frame.
void applyProfileStyle(Editor& editor, const Dialog& dialog);
// The section style dialog's OK: stores the style for the next sheets drawn.
void applySectionStyle(Editor& editor, const Dialog& dialog);
// The surface a drawn profile follows: the one it was drawn against while that exists, else the
// terrain (the switch said once on the command line); -1 without any surface.
int32_t followedProfileSurface(Editor& editor, int32_t alignment);
// The Toolspace's "Redesenhar o perfil": one undo step, the profile redrawn where it stands
// against the surface it follows, and "Perfil " + name + " redesenhado."; nothing for an index
// that is no alignment with a drawn profile.
void redrawProfileAction(Editor& editor, int32_t alignment);
// The Toolspace's "Estilo do perfil...": the alignment selected and, with a surface in the
// drawing, the profile dialog opened on it.
void profileStyleAction(Editor& editor, int32_t alignment);

// ---- VOLSUP ----
// Most grid cells one VOLSUP run samples; a finer mesh is coarsened to stay within it.
inline constexpr double kMaxVolumeCells = 4e6;
// The cell size VOLSUP uses for a mesh on a box: at least 0.05 m, and raised so that the box
// holds at most kMaxVolumeCells cells.
double volumeCellSize(double mesh, double width, double height);

// ---- TORRES ----
struct TowerRow;
struct TowerStation;
// Reads one tower entry "name,station" (or ";" or tab as separator); false when refused.
bool parseTowerEntry(const std::string& text, double stationLength, std::string& name, double& station);
// A line of a tower list longer than this is no entry: it is skipped without being held.
inline constexpr size_t kMaxTowerLineBytes = 4096;
// Reads a tower list file's bytes: every line (a trailing carriage return dropped) is offered to
// parseTowerEntry and the accepted ones appended to entries while it holds fewer than
// maxEntries; the rest is skipped. The number of entries taken.
size_t readTowerList(std::istream& in, double stationLength, std::vector<TowerStation>& entries, size_t maxEntries);
// The tower report: a header line and one line per row, ";" separated, fields quoted as RFC 4180
// asks and the typed name kept from being read as a spreadsheet formula.
std::string towerCsv(const std::vector<TowerRow>& rows, double stationLength);

} // namespace kz
