#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct DrnReach;
struct DrnConfig;
struct DrnNetwork;
struct Document;

// The drainage module's factory: the DREN* commands; nothing for any other name.
std::unique_ptr<Command> makeDrainageTool(const std::string& name);

// DRENTRECHO: selected lines and polylines become reaches of a section typed on the command line.
std::unique_ptr<Command> cReach();

// Writes the reach record to each of the ids that is a line or polyline of two or more vertices,
// after one undo step, and moves the entities on layer "0" or a "DRN-" layer to the section's
// layer; prints the counts. From the command line each reach takes the section (type,
// dimensions, lining, n) and, when they were typed, the area and C; everything else stays its
// own (a new reach's are the defaults), whatever the first selected reach showed. From a dialog
// the record replaces the stored one whole, except that with several ids an existing reach keeps
// its name, direction and elevation fields and a new one gets no name. A new reach drawn uphill on
// the terrain (first end over 0.05 m below the last) has its flow reversed.
void applyDrainageReach(Editor& editor, const std::vector<int32_t>& ids, const DrnReach& reach, bool fromDialog,
                        bool areaTyped = true, bool coefficientTyped = true);

// DRENDIVIDIR's point step: cuts the reach nearest the click in two at the point of it nearest the
// click; both parts keep the reach's data without its name and the new part is selected.
// Returns the step result: stay after a message, finish after a cut or any answer but a point.
int32_t splitDrainageReach(Editor& editor, const Input& answer);

// DRENCAIXA: picks the node at a reach end, reports its elevations, then asks type, size and name.
std::unique_ptr<Command> cDrnNode();

// What DRENCAIXA sets on a node, found again by its position in a network computed anew.
struct DrnNodeChoice {
    Vec2 point;       // the picked node's position
    int32_t type = 0; // 0..7, drnNodeTypeName
    double size = 0;  // inner size, m; 0 or less automatic
    std::string name; // empty: the automatic label
};

// DRENCAIXA's pick radius: 12 pixels in drawing units (at least 1) or 4 joining tolerances.
double drnNodePickTolerance(double viewScale, double snap);

// Writes the choice into the node nearest to its point of a freshly computed network, in one undo
// step, and reports it; without nodes the typed path says so and the dialog path does nothing.
void applyDrainageNode(Editor& editor, const DrnNodeChoice& choice, bool fromDialog);

// DRENREDE: the network's rain curve and design criteria.
std::unique_ptr<Command> cDrnNet();

// Checks and stores the criteria under "DRN:CFG" in one undo step. Values outside the usable
// ranges are clamped (yD, yO 0.1..1, snap at least 0.001, ex at least 1); false, nothing stored,
// when a value is not finite or the rain curve cannot be evaluated (tc0 + b not positive), with
// the reason in *why.
bool checkDrainageCriteria(DrnConfig& config, std::string* why);
void storeDrainageCriteria(Editor& editor, const DrnConfig& config);

// DRENPERFIL: picks the start reach (Enter: the head of the longest path), then the corner.
std::unique_ptr<Command> cDrnProfile();

// The elevation grid of a profile: multiples of its step with at least one step of margin.
struct DrnProfileGrid {
    double base = 0, top = 0, step = 0.5;
};
DrnProfileGrid drnProfileGrid(double zmin, double zmax);

// Draws, in one undo step with the recalculated records, the profile from the reach of that
// entity down to the outfall with its lower left corner at the point; a start that is no longer a
// reach of the recalculated network is refused with a message.
void drawDrainageProfile(Editor& editor, int32_t startEntity, Vec2 corner);

// DRENTABELA: the tables and the legend at a picked corner.
std::unique_ptr<Command> cDrnTable();
// In one undo step with the recalculated records: the calculation sheet at the corner, under it
// the boxes table and the material list (each left out without rows), and the legend beside them.
void insertDrainageTables(Editor& editor, Vec2 corner);

// DRENRELATORIO: the memorial's path from the host's save dialog, or typed.
std::unique_ptr<Command> cDrnReport();
// The calculation memorial as an A4 PDF at the UTF-8 path and the calculation sheet as a ";" CSV
// beside it (drnCsvPathBeside), after one undo step with the recalculated records. An earlier
// sheet of the memorial (its header line) is replaced; another file there only when replaceCsv
// (the user agreed), otherwise the message names it as kept. A read-only file is always kept and
// one that cannot be opened (a folder) is skipped, each with its message. Returns false after an
// error message when the PDF could not be written; a CSV that could not be written is reported.
bool writeDrainageMemorial(Editor& editor, const std::string& path, bool replaceCsv);
// The PDF path with its file name's last extension replaced by ".csv" (appended without one).
std::string drnCsvPathBeside(const std::string& pdfPath);

// The measures of a box detail: inner side s (at least 0.5) and its half u, drawn height H (at
// least 0.5), wall w (0.20 above 2 m of depth, else 0.15), outer half a and width P, the outlet
// depth, the deepest inlet's depth and its invert above the floor e (held inside the box).
struct DrnBoxDims {
    double s = 0.5, u = 0.25, H = 0.5, w = 0.15, a = 0.4, P = 0.8;
    double out = 0, in = 0, e = 0;
};
struct DrnNode;
DrnBoxDims drnBoxDims(const DrnNetwork& net, const DrnNode& node);
// The plan (centred on origin) and the section (to its right) of the node's box, with the title
// "DETALHE " + number and two note lines under them.
void drawBoxDetail(Document& doc, const DrnNetwork& net, const DrnNode& node, Vec2 origin, int32_t number);

// The typical cross-section of the reach at full size (invert at the bottom centre, origin),
// titled "DETALHE " + number, with its hydraulic line and notes.
void drawTypicalSection(Document& doc, const DrnReach& reach, const DrnConfig& config, Vec2 origin, int32_t number);

// One row of details: each detail drawn is moved so that its lower-left corner lands on the
// point, which then moves right past it with a gap of 0.6 or a quarter of its height; a detail
// that drew nothing measurable neither moves nor counts.
struct DrnDetailRow {
    Document* doc = nullptr;
    Vec2 point;
    int32_t count = 0;
    void place(const std::function<void(Vec2)>& draw);
};

// DRENSECAO: picks a reach (Enter: the whole network), then the row's corner.
std::unique_ptr<Command> cDrnSection();
// In one undo step with the recalculated records and one group: one typical section per section
// label (from its reach of largest flow) and one box detail per box kind (from its deepest node),
// only those of the reach with that entity id when filter is not 0.
void drawDrainageDetails(Editor& editor, int32_t filter, Vec2 corner);

} // namespace kz
