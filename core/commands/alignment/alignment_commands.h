#pragma once
#include <cstdint>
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

// ---- the profile and section drawings, in the least form these commands need ----
// Grid-rounded bottom and top elevations of the terrain along the alignment and of its PVIs,
// and the grid interval; false when nothing was sampled.
bool profileElevationRange(const Alignment& alignment, const Surface& surface, double& bottom, double& top,
                           double& grid);
// Frame height of the profile at an exaggeration: (top - bottom) x exaggeration; 0 when nothing
// is sampled.
double profileFrameHeight(const Alignment& alignment, const Surface& surface, double exaggeration);
// The exaggeration that makes the frame about a quarter as high as it is long, in 1..50.
double autoProfileExaggeration(const Alignment& alignment, const Surface& surface);
// Draws the frame and the terrain line of alignment `index` with its lower-left corner at
// `corner` on layers "PRF-" + name + suffix, replacing its previous profile, and stores the frame
// placement on the alignment (the grade line is drawn live from the PVIs). An exaggeration of 0
// or less takes the automatic one. False, with "O eixo nao cruza a superficie." printed and
// nothing drawn, when the axis never meets the surface.
bool drawProfile(Editor& editor, int32_t index, const Surface& surface, Vec2 corner, double exaggeration);
// Draws the sections side by side from `at` on the layers base + "-TN", "-PROJ", "-TXT" and
// "-GRADE"; returns the ids of what it drew.
std::vector<int32_t> drawSections(Editor& editor, const std::vector<SectionResult>& sections, double halfWidth, Vec2 at,
                                  const std::string& base);

// ---- VOLSUP ----
// Most grid cells one VOLSUP run samples; a finer mesh is coarsened to stay within it.
inline constexpr double kMaxVolumeCells = 4e6;
// The cell size VOLSUP uses for a mesh on a box: at least 0.05 m, and raised so that the box
// holds at most kMaxVolumeCells cells.
double volumeCellSize(double mesh, double width, double height);

// ---- TORRES ----
struct TowerRow;
// Reads one tower entry "name,station" (or ";" or tab as separator); false when refused.
bool parseTowerEntry(const std::string& text, double stationLength, std::string& name, double& station);
// The tower report: a header line and one line per row, ";" separated, fields quoted as RFC 4180
// asks and the typed name kept from being read as a spreadsheet formula.
std::string towerCsv(const std::vector<TowerRow>& rows, double stationLength);

} // namespace kz
